// Seeds for fuzz_model_file: writer-made models with plain and marked offsets, shared and
// separate colours, several sequences, keyframes without data for a mesh.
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
    return seeds;
}
