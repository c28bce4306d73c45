#ifndef TOOLS_WRITERS_MODELFILEWRITER_H
#define TOOLS_WRITERS_MODELFILEWRITER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Generates ".mmd" model files: the 84-byte header, the static part holding every table
// (materials, meshes, sub-meshes, triangles, keyframes with their per-mesh data, sequences
// and key lists), then one block per keyframe holding its vertex, colour and
// texture-coordinate arrays. All little endian; fractions are 16.16.
//
//   ModelFileSpec model = MakeTestModel(2, 6);           // 2 meshes, 6 keyframes
//   model.sequences.push_back(MakeSequence("Walk", {0, 1, 2, 3}, 4, 12.0, true));
//   model.markedOffsets = true;                          // arrays by marked offsets: streamable
//   SaveModelFile(dir / "Title/Models", "Fish", model);  // Fish.mmd
//
// Arrays in keyframe blocks are addressed by plain offsets, or with markedOffsets by marked
// ones (bit 31 set), which a file needs to be streamed; markedOffsets marks the triangle
// offsets too. shareColors stores each mesh's colours once in the static part (from the
// first keyframe that has the mesh) for every keyframe. Tests that need damaged files patch
// the bytes at the offsets the image records.
struct MmdMaterial {
    std::uint32_t id = 0;
    std::string name;
    std::array<double, 4> ambient{{0.2, 0.2, 0.2, 1}};
    std::array<double, 4> diffuse{{0.8, 0.8, 0.8, 1}};
    std::array<double, 4> emission{{0, 0, 0, 1}};
    std::array<double, 4> specular{{0, 0, 0, 1}};
    std::string texture; // base name; empty: untextured (cut to 31 characters)
    std::array<double, 2> texTranslate{{0, 0}};
    double texRotate = 0;
    std::array<double, 2> texScale{{1, 1}};
    std::uint8_t wrapS = 0, wrapT = 0, decal = 0, normals = 0, colors = 0, alphaTest = 0, transparent = 0;
};

struct MmdTriangle {
    std::uint16_t v[3];
    std::uint16_t t[3];
};

struct MmdSubMesh {
    std::uint32_t material = 0;
    std::vector<MmdTriangle> triangles;
};

struct MmdMesh {
    std::vector<MmdSubMesh> subMeshes;
};

struct MmdVertex {
    std::uint8_t x, y, z, normal;
};

// One mesh in one keyframe; not present: the keyframe has no data for the mesh.
struct MmdMeshFrame {
    bool present = true;
    std::array<double, 3> scale{{1, 1, 1}};
    std::array<double, 3> offset{{0, 0, 0}};
    std::array<double, 3> boundsMin{{0, 0, 0}};
    std::array<double, 3> boundsMax{{0, 0, 0}};
    std::vector<MmdVertex> vertices;
    std::vector<std::uint32_t> colors;                  // 0xRRGGBBAA; empty: none
    std::vector<std::pair<double, double>> texCoords;  // s, t; empty: none
};

struct MmdKeyFrame {
    std::vector<MmdMeshFrame> meshes; // one per mesh
};

struct MmdSequence {
    std::string name;          // the id is its hash
    double frameRate = 12;
    std::uint32_t framesPerKey = 1;
    std::vector<std::uint32_t> keys; // keyframe indices in playing order
    bool loop = false;
};

struct ModelFileSpec {
    std::vector<MmdMaterial> materials;
    std::vector<MmdMesh> meshes;
    std::vector<MmdKeyFrame> keyFrames;
    std::vector<MmdSequence> sequences;
    bool markedOffsets = false;
    bool shareColors = false;
};

// The bytes and where each table went.
struct ModelFileImage {
    std::vector<unsigned char> bytes;
    std::uint32_t materialOffset = 0;
    std::uint32_t meshOffset = 0;
    std::uint32_t keyFrameOffset = 0;
    std::uint32_t sequenceOffset = 0;
    std::uint32_t keyFrameDataOffset = 0;
    std::uint32_t largestKeyFrame = 0;
    std::vector<std::uint32_t> subMeshOffsets;                  // per mesh
    std::vector<std::uint32_t> triangleOffsets;                 // per sub-mesh, mesh by mesh
    std::vector<std::uint32_t> meshTableOffsets;                // per keyframe
    std::vector<std::vector<std::uint32_t>> meshDataOffsets;    // per keyframe, per mesh (0: none)
    std::vector<std::uint32_t> blockOffsets;                    // per keyframe
    std::vector<std::uint32_t> blockSizes;
    std::vector<std::uint32_t> sharedColorOffsets;              // per mesh, with shareColors
    std::vector<std::uint32_t> keyListOffsets;                  // per sequence

    void PatchU32(std::size_t offset, std::uint32_t value);
    std::uint32_t U32At(std::size_t offset) const;
    // Keyframe k's block grows over the block of keyframe k + 1 (the header's largest
    // keyframe grows with it): two blocks that overlap, as a damaged file may have them.
    void CoverNextBlock(std::uint32_t keyFrame);
};

// Header words and record fields, for patching.
namespace mmd {
const std::size_t kHeaderSize = 84;
const std::size_t kMaterialCount = 12, kMaterialOffset = 16, kMeshCount = 24, kMeshOffset = 28;
const std::size_t kSequenceCount = 32, kSequenceOffset = 36, kKeyFrameCount = 40, kKeyFrameOffset = 44;
const std::size_t kLargestKeyFrame = 48, kStaticSize = 68, kKeyFrameDataOffset = 80;
const std::size_t kMaterialSize = 172, kMeshSize = 52, kSubMeshSize = 12, kKeyFrameSize = 16;
const std::size_t kMeshDataSize = 60, kSequenceSize = 60;
// Fields inside records.
const std::size_t kSubMeshMaterial = 8;
const std::size_t kKeyFrameDataSize = 0, kKeyFrameDataOffsetField = 4, kKeyFrameMeshTable = 8;
const std::size_t kMeshDataVertices = 48, kMeshDataColors = 52, kMeshDataTexCoords = 56;
const std::size_t kSequenceFrameRate = 36, kSequenceFramesPerKey = 44, kSequenceKeyCount = 48;
const std::size_t kSequenceKeyList = 52;
const std::uint32_t kMarked = 0x80000000u;
} // namespace mmd

ModelFileImage WriteModelFile(const ModelFileSpec& spec);
// Writes <folder>/<name>.mmd (creating the folder) and returns its path.
std::string SaveModelFile(const std::string& folder, const std::string& name, const ModelFileSpec& spec);
std::string SaveModelBytes(const std::string& folder, const std::string& name, const std::vector<unsigned char>& bytes);

// A model of meshCount meshes, each one quad (two triangles over four vertices and four
// texture coordinates) drawn with material m % 2 of two: "Skin" (id 10, textured "skin")
// and "Shell" (id 20, vertex colours). In keyframe k mesh m has the bounds
// TestModelBounds(k, m), vertices with bytes k + m + corner, normal 5 and colours
// TestModelColour(k, m, corner). No sequences.
ModelFileSpec MakeTestModel(std::uint32_t meshCount, std::uint32_t keyFrameCount);
void TestModelBounds(std::uint32_t keyFrame, std::uint32_t mesh, std::array<double, 3>& min, std::array<double, 3>& max);
std::uint32_t TestModelColour(std::uint32_t keyFrame, std::uint32_t mesh, std::uint32_t corner);
MmdSequence MakeSequence(const std::string& name, const std::vector<std::uint32_t>& keys, std::uint32_t framesPerKey,
                         double frameRate, bool loop);

} // namespace testsupport

#endif
