// Seeds for fuzz_model_file: writer-made models with plain and marked offsets, shared and
// separate colours, several sequences, keyframes without data for a mesh, overlapping
// blocks, and marked 0 words in a file whose header has the blocks begin at 0.
#include "tests/support/FuzzSeeds.h"
#include "tests/support/ModelFileWriter.h"

using namespace testsupport;

MW_FUZZ_SEEDS(model_file) {
    SeedList seeds;
    for (bool marked : {false, true}) {
        for (bool shared : {false, true}) {
            ModelFileSpec spec = MakeTestModel(2, 4);
            spec.sequences.push_back(MakeSequence("Swim", {0, 1, 2, 3}, 4, 12, true));
            spec.sequences.push_back(MakeSequence("Turn", {3, 1}, 2, 24, false));
            spec.sequences.push_back(MakeSequence("Rest", {2}, 1, 8, true));
            spec.markedOffsets = marked;
            spec.shareColors = shared;
            seeds.push_back(WriteModelFile(spec).bytes);
        }
    }
    ModelFileSpec gaps = MakeTestModel(3, 3);
    gaps.keyFrames[1].meshes[2].present = false;
    gaps.keyFrames[2].meshes[0].colors.clear();
    gaps.sequences.push_back(MakeSequence("Hop", {0, 1, 2}, 1, 10, false));
    gaps.markedOffsets = true;
    seeds.push_back(WriteModelFile(gaps).bytes);
    seeds.push_back(WriteModelFile(ModelFileSpec()).bytes);
    // Keyframe 0's block covers keyframe 1's, whose first normal is past the table: read
    // through two slots, keyframe 1 is refused while keyframe 0 stays resident.
    ModelFileSpec covered = MakeTestModel(2, 4);
    covered.sequences.push_back(MakeSequence("Swim", {0, 1, 2, 3}, 4, 12, true));
    covered.markedOffsets = true;
    ModelFileImage overlap = WriteModelFile(covered);
    overlap.CoverNextBlock(0);
    overlap.bytes[overlap.blockOffsets[1] + 3] = 170;
    seeds.push_back(overlap.bytes);
    // A header with the keyframe blocks at 0 and a marked 0 for keyframe 1's vertices, the
    // vertices once there damaged. With mesh 0 drawing nothing (as a fuzzed file had it) the
    // block holds no array to refuse; with mesh 0 drawn, its word is the marked 0 and mesh
    // 1's damaged vertices are refused in one line. Nothing is read outside either block.
    for (bool firstMeshDrawn : {false, true}) {
        ModelFileSpec spec = MakeTestModel(2, 4);
        if (!firstMeshDrawn) spec.meshes[0].subMeshes.clear();
        spec.sequences.push_back(MakeSequence("Swim", {0, 1, 2, 3}, 4, 12, true));
        spec.markedOffsets = true;
        ModelFileImage zero = WriteModelFile(spec);
        zero.CoverNextBlock(0);
        const std::size_t vertexWord = zero.meshDataOffsets[1][firstMeshDrawn ? 0 : 1] + mmd::kMeshDataVertices;
        const std::size_t damaged = zero.U32At(zero.meshDataOffsets[1][1] + mmd::kMeshDataVertices) & ~mmd::kMarked;
        zero.bytes[damaged + 3] = 250;
        zero.PatchU32(vertexWord, mmd::kMarked);
        zero.PatchU32(mmd::kKeyFrameDataOffset, 0);
        seeds.push_back(zero.bytes);
    }
    return seeds;
}
