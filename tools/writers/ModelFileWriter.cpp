/*
 * Builds a binary model file in memory from a spec, records where each table landed, and saves it
 * to disk. The writer runs front to back in one pass: it leaves zero words for offsets it can't
 * know yet, notes where they sit, and patches them once the target is written. The header is
 * filled last, when the counts, offsets and sizes are settled. The returned image keeps unmarked
 * offsets, so a test can patch chosen words and save the changed bytes. The builders at the end
 * derive bounds, colours and vertices by formula from the indices, so expected values can be
 * recomputed instead of stored.
 */
#include "tools/writers/ModelFileWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "tools/writers/ByteWriter.h"

namespace testsupport {

namespace {

// Converts to 16.16 and drops the rest toward zero: 0.25 gives 16384 and 0.2 gives 13107. The
// value must lie within -32768 to just under 32768 to fit.
std::int32_t Fixed(double v) { return static_cast<std::int32_t>(v * 65536.0); }

// Wraps modulo 2^32. The bytes are taken as unsigned, so characters above 127 add the same amount
// on every platform. "A" gives 5381 * 33 + 65 = 177638.
std::uint32_t Hash(const std::string& text) {
    std::uint32_t h = 5381;
    for (unsigned char c : text) h = h * 33u + c;
    return h;
}

void Colour(ByteWriter& w, const std::array<double, 4>& c) {
    for (double v : c) w.S32(Fixed(v));
}

// The fields must add up to kMaterialSize: 40 bytes of ids and zeros, 64 of colours, 4 of zeros,
// 32 of texture name, 20 of texture transform, 9 flags and 3 bytes of padding make 172.
void WriteMaterial(ByteWriter& w, const MmdMaterial& m) {
    w.U32(m.id).U32(Hash(m.name)).Zeros(32);
    Colour(w, m.ambient);
    Colour(w, m.diffuse);
    Colour(w, m.emission);
    Colour(w, m.specular);
    w.U32(0);
    // Cutting to 31 characters leaves at least one of the 32 bytes free after the name.
    w.FixedString(m.texture.substr(0, 31), 32);
    w.S32(Fixed(m.texTranslate[0])).S32(Fixed(m.texTranslate[1])).S32(Fixed(m.texRotate));
    w.S32(Fixed(m.texScale[0])).S32(Fixed(m.texScale[1]));
    w.U8(0).U8(0).U8(m.wrapS).U8(m.wrapT).U8(m.decal).U8(m.normals).U8(m.colors).U8(m.alphaTest).U8(m.transparent);
    w.Zeros(3);
}

} // namespace

// Stores the lowest byte first, whatever the host's byte order. An offset past the end throws from
// at().
void ModelFileImage::PatchU32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
}

// Blocks lie back to back, so the new size runs from this block's start to the next one's end:
// blocks of 64 bytes at 1000 and 1064 give 128. The last keyframe has no next block and throws
// before anything is changed. Since the recorded size is updated too, covering keyframe 1 and then
// keyframe 0 makes block 0 span three blocks.
void ModelFileImage::CoverNextBlock(std::uint32_t keyFrame) {
    const std::uint32_t size = blockOffsets.at(keyFrame + 1) + blockSizes.at(keyFrame + 1) - blockOffsets.at(keyFrame);
    PatchU32(keyFrameOffset + keyFrame * mmd::kKeyFrameSize + mmd::kKeyFrameDataSize, size);
    blockSizes[keyFrame] = size;
    if (size > largestKeyFrame) {
        largestKeyFrame = size;
        PatchU32(mmd::kLargestKeyFrame, size);
    }
}

std::uint32_t ModelFileImage::U32At(std::size_t offset) const {
    std::uint32_t v = 0;
    // The cast comes before the shift because a byte promotes to signed int, where a shift by 24
    // could reach the sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
    return v;
}

// Offset 0 stands for "no table" in most fields, which is unambiguous because the header occupies
// the start of the file. With an empty spec the keyframe data starts at 84 + 8 + 4 = 96 and the
// static size is 12.
ModelFileImage WriteModelFile(const ModelFileSpec& spec) {
    ModelFileImage image;
    ByteWriter w;
    const std::uint32_t mark = spec.markedOffsets ? mmd::kMarked : 0u;
    auto here = [&w]() { return static_cast<std::uint32_t>(w.Size()); };
    // Reserves the header so that here() yields final file offsets from the first table on.
    w.Zeros(mmd::kHeaderSize);
    const std::uint32_t aux = here();
    w.U32(0xA0A0A0A0u).U32(0);

    image.materialOffset = spec.materials.empty() ? 0 : here();
    for (const MmdMaterial& m : spec.materials) WriteMaterial(w, m);

    image.meshOffset = spec.meshes.empty() ? 0 : here();
    // All mesh records come first to keep them contiguous. Each is 44 zero bytes, the sub-mesh
    // count at 44 and an offset at 48 that the next loop patches.
    for (const MmdMesh& mesh : spec.meshes) w.Zeros(44).U32(static_cast<std::uint32_t>(mesh.subMeshes.size())).U32(0);
    std::vector<std::size_t> subMeshRecords;
    for (std::size_t i = 0; i < spec.meshes.size(); ++i) {
        const MmdMesh& mesh = spec.meshes[i];
        const std::uint32_t at = mesh.subMeshes.empty() ? 0 : here();
        image.subMeshOffsets.push_back(at);
        w.PatchU32(image.meshOffset + i * mmd::kMeshSize + 48, at);
        for (const MmdSubMesh& sub : mesh.subMeshes) {
            // Triangles follow only after all the sub-mesh tables, so the record's position is
            // kept for patching its offset word at +4.
            subMeshRecords.push_back(w.Size());
            w.U32(static_cast<std::uint32_t>(sub.triangles.size())).U32(0).U32(sub.material);
        }
    }
    // Walks subMeshRecords in the order it was filled, mesh by mesh, so both loops must visit the
    // sub-meshes alike.
    std::size_t record = 0;
    for (const MmdMesh& mesh : spec.meshes) {
        for (const MmdSubMesh& sub : mesh.subMeshes) {
            const std::uint32_t at = sub.triangles.empty() ? 0 : here();
            image.triangleOffsets.push_back(at);
            // The mark is added only to a real offset; otherwise an empty list would read as
            // 0x80000000 instead of 0.
            w.PatchU32(subMeshRecords[record++] + 4, at ? (at | mark) : 0);
            for (const MmdTriangle& t : sub.triangles) {
                for (std::uint16_t v : t.v) w.U16(v);
                for (std::uint16_t c : t.t) w.U16(c);
            }
        }
    }

    image.keyFrameOffset = spec.keyFrames.empty() ? 0 : here();
    // Each entry is 16 bytes: block size, block offset and mesh table are patched later, and the
    // fourth word stays 0.
    for (std::size_t k = 0; k < spec.keyFrames.size(); ++k) w.U32(0).U32(0).U32(0).U32(0);
    // Per keyframe and mesh: where its record's three array words sit.
    std::vector<std::vector<std::size_t>> recordAt(spec.keyFrames.size());
    for (std::size_t k = 0; k < spec.keyFrames.size(); ++k) {
        const MmdKeyFrame& frame = spec.keyFrames[k];
        const std::uint32_t table = spec.meshes.empty() ? 0 : here();
        image.meshTableOffsets.push_back(table);
        w.PatchU32(image.keyFrameOffset + k * mmd::kKeyFrameSize + mmd::kKeyFrameMeshTable, table);
        for (std::size_t m = 0; m < spec.meshes.size(); ++m) w.U32(0);
        image.meshDataOffsets.emplace_back(spec.meshes.size(), 0u);
        recordAt[k].assign(spec.meshes.size(), 0);
        // A frame may list fewer meshes than the spec; the missing ones keep 0 in the table, like
        // those not present. Extra ones are ignored.
        for (std::size_t m = 0; m < spec.meshes.size() && m < frame.meshes.size(); ++m) {
            const MmdMeshFrame& mf = frame.meshes[m];
            if (!mf.present) continue;
            image.meshDataOffsets[k][m] = here();
            w.PatchU32(table + 4 * m, here());
            recordAt[k][m] = w.Size();
            // Four triples of words take 48 bytes, which puts the three array words below at 48,
            // 52 and 56, as the kMeshData constants expect.
            for (const std::array<double, 3>* field : {&mf.scale, &mf.offset, &mf.boundsMin, &mf.boundsMax}) {
                for (double v : *field) w.S32(Fixed(v));
            }
            w.U32(0).U32(0).U32(0);
        }
    }

    // Shared colours must be written here, before the keyframe blocks, to count as part of the
    // static size.
    if (spec.shareColors) {
        for (std::size_t m = 0; m < spec.meshes.size(); ++m) {
            const MmdMeshFrame* first = nullptr;
            for (const MmdKeyFrame& frame : spec.keyFrames) {
                if (m < frame.meshes.size() && frame.meshes[m].present) {
                    first = &frame.meshes[m];
                    break;
                }
            }
            // Only the first frame that has the mesh decides: if it has no colours, the mesh gets
            // none in any keyframe, even where later frames list some.
            const std::uint32_t at = (first && !first->colors.empty()) ? here() : 0;
            image.sharedColorOffsets.push_back(at);
            if (first)
                for (std::uint32_t c : first->colors) w.U8(c >> 24).U8((c >> 16) & 0xFF).U8((c >> 8) & 0xFF).U8(c & 0xFF);
            for (std::size_t k = 0; k < spec.keyFrames.size(); ++k) {
                // A recordAt of 0 means this keyframe has no record for the mesh, so there is
                // nothing to patch.
                if (recordAt[k][m] && at) w.PatchU32(recordAt[k][m] + mmd::kMeshDataColors, at | mark);
            }
        }
    }

    image.sequenceOffset = spec.sequences.empty() ? 0 : here();
    for (const MmdSequence& s : spec.sequences) {
        // The id, 32 zeros, rate, a zero word, frames per key, key count, list offset, loop byte
        // and padding add up to kSequenceSize, 60 bytes.
        w.U32(Hash(s.name)).Zeros(32).S32(Fixed(s.frameRate)).U32(0).U32(s.framesPerKey);
        w.U32(static_cast<std::uint32_t>(s.keys.size())).U32(0).U8(s.loop ? 1 : 0).Zeros(3);
    }
    for (std::size_t i = 0; i < spec.sequences.size(); ++i) {
        // Unlike the other tables, an empty key list still gets a nonzero offset, the place where
        // the next data begins.
        const std::uint32_t at = here();
        image.keyListOffsets.push_back(at);
        w.PatchU32(image.sequenceOffset + i * mmd::kSequenceSize + mmd::kSequenceKeyList, at);
        // Keys are stored as file offsets of keyframe entries, not as indices: key 3 becomes
        // keyFrameOffset + 48. An index must be below the keyframe count to land inside the table.
        for (std::uint32_t k : spec.sequences[i].keys)
            w.U32(image.keyFrameOffset + k * static_cast<std::uint32_t>(mmd::kKeyFrameSize));
    }
    const std::uint32_t aux2 = here();
    w.U32(0xB0B0B0B0u);

    // The static part ends here; from this point on only keyframe blocks are appended.
    image.keyFrameDataOffset = here();
    for (std::size_t k = 0; k < spec.keyFrames.size(); ++k) {
        const MmdKeyFrame& frame = spec.keyFrames[k];
        // A frame without any arrays still gets a block, with this start and size 0, so
        // blockOffsets and blockSizes stay indexed by keyframe.
        const std::uint32_t start = here();
        for (std::size_t m = 0; m < spec.meshes.size() && m < frame.meshes.size(); ++m) {
            const MmdMeshFrame& mf = frame.meshes[m];
            if (!mf.present) continue;
            const std::size_t rec = recordAt[k][m];
            if (!mf.vertices.empty()) {
                // The offset shares its word with the mark in bit 31, so it must stay below 2^31
                // to be told apart from it.
                w.PatchU32(rec + mmd::kMeshDataVertices, here() | mark);
                for (const MmdVertex& v : mf.vertices) w.U8(v.x).U8(v.y).U8(v.z).U8(v.normal);
            }
            // With shared colours the record already points into the static part, and patching it
            // here would overwrite that offset.
            if (!spec.shareColors && !mf.colors.empty()) {
                w.PatchU32(rec + mmd::kMeshDataColors, here() | mark);
                for (std::uint32_t c : mf.colors) w.U8(c >> 24).U8((c >> 16) & 0xFF).U8((c >> 8) & 0xFF).U8(c & 0xFF);
            }
            if (!mf.texCoords.empty()) {
                w.PatchU32(rec + mmd::kMeshDataTexCoords, here() | mark);
                for (const std::pair<double, double>& st : mf.texCoords) w.S32(Fixed(st.first)).S32(Fixed(st.second));
            }
        }
        const std::uint32_t size = here() - start;
        image.blockOffsets.push_back(start);
        image.blockSizes.push_back(size);
        image.largestKeyFrame = std::max(image.largestKeyFrame, size);
        const std::size_t entry = image.keyFrameOffset + k * mmd::kKeyFrameSize;
        w.PatchU32(entry + mmd::kKeyFrameDataSize, size);
        w.PatchU32(entry + mmd::kKeyFrameDataOffsetField, start);
    }

    w.PatchU32(0, 0x31444D4Du); // "MMD1": the words up to 12 are not read
    w.PatchU32(mmd::kMaterialCount, static_cast<std::uint32_t>(spec.materials.size()));
    w.PatchU32(mmd::kMaterialOffset, image.materialOffset);
    w.PatchU32(20, aux);
    w.PatchU32(mmd::kMeshCount, static_cast<std::uint32_t>(spec.meshes.size()));
    w.PatchU32(mmd::kMeshOffset, image.meshOffset);
    w.PatchU32(mmd::kSequenceCount, static_cast<std::uint32_t>(spec.sequences.size()));
    w.PatchU32(mmd::kSequenceOffset, image.sequenceOffset);
    w.PatchU32(mmd::kKeyFrameCount, static_cast<std::uint32_t>(spec.keyFrames.size()));
    w.PatchU32(mmd::kKeyFrameOffset, image.keyFrameOffset);
    w.PatchU32(mmd::kLargestKeyFrame, image.largestKeyFrame);
    // The static size leaves out the header: keyframe data at 1000 gives 916.
    w.PatchU32(mmd::kStaticSize, image.keyFrameDataOffset - static_cast<std::uint32_t>(mmd::kHeaderSize));
    w.PatchU32(72, aux2);
    w.PatchU32(mmd::kKeyFrameDataOffset, image.keyFrameDataOffset);
    image.bytes = w.Bytes();
    return image;
}

std::string SaveModelBytes(const std::string& folder, const std::string& name, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".mmd";
    // Binary mode keeps bytes equal to a line feed from being expanded on Windows, which would
    // shift every later offset.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The image's offsets are dropped here. To patch a file first, call WriteModelFile and pass its
// bytes to SaveModelBytes.
std::string SaveModelFile(const std::string& folder, const std::string& name, const ModelFileSpec& spec) {
    return SaveModelBytes(folder, name, WriteModelFile(spec).bytes);
}

// Keyframe 0 and mesh 1 give (-1, -3, -0.5) to (2, 2, 0.75). Counting from 1 keeps the box of
// keyframe 0 from being flat, and the quarter steps are exact in 16.16.
void TestModelBounds(std::uint32_t keyFrame, std::uint32_t mesh, std::array<double, 3>& min, std::array<double, 3>& max) {
    const double k = keyFrame + 1.0, m = mesh;
    min = {{-k, -2 * k - m, -0.5}};
    max = {{k + m, 2 * k, 0.5 + 0.25 * k}};
}

// Keyframe 1, mesh 1 and corner 2 give 41, 12, 103 and 255, so 0x290C67FF. Red wraps from keyframe
// 7 on, and a mesh index above 25 spills green into red.
std::uint32_t TestModelColour(std::uint32_t keyFrame, std::uint32_t mesh, std::uint32_t corner) {
    return (static_cast<std::uint32_t>(40 * keyFrame + 1) << 24) | ((10 * mesh + 2) << 16) | ((50 * corner + 3) << 8) |
           0xFFu;
}

ModelFileSpec MakeTestModel(std::uint32_t meshCount, std::uint32_t keyFrameCount) {
    ModelFileSpec spec;
    MmdMaterial skin;
    skin.id = 10;
    skin.name = "Skin";
    skin.texture = "skin";
    skin.normals = 1;
    MmdMaterial shell;
    shell.id = 20;
    shell.name = "Shell";
    shell.colors = 1;
    shell.transparent = 1;
    shell.diffuse = {{0.25, 0.5, 0.75, 1}};
    spec.materials = {skin, shell};

    for (std::uint32_t m = 0; m < meshCount; ++m) {
        MmdSubMesh quad;
        quad.material = m % 2;
        // The two triangles share the edge between corners 1 and 2, and texture coordinates use
        // the same indices as vertices.
        quad.triangles = {MmdTriangle{{0, 1, 2}, {0, 1, 2}}, MmdTriangle{{2, 1, 3}, {2, 1, 3}}};
        spec.meshes.push_back(MmdMesh{{quad}});
    }
    for (std::uint32_t k = 0; k < keyFrameCount; ++k) {
        MmdKeyFrame frame;
        for (std::uint32_t m = 0; m < meshCount; ++m) {
            MmdMeshFrame mf;
            mf.scale = {{0.125, 0.25, 0.5}};
            mf.offset = {{-1, -2, static_cast<double>(m)}};
            TestModelBounds(k, m, mf.boundsMin, mf.boundsMax);
            for (std::uint32_t corner = 0; corner < 4; ++corner) {
                // Wraps at 256. Keyframe 1, mesh 1 and corner 2 give b = 4 and the vertex (4, 8,
                // 251).
                const std::uint8_t b = static_cast<std::uint8_t>(k + m + corner);
                mf.vertices.push_back(MmdVertex{b, static_cast<std::uint8_t>(2 * b), static_cast<std::uint8_t>(255 - b), 5});
                mf.colors.push_back(TestModelColour(k, m, corner));
                // Bit 0 of the corner selects s and bit 1 selects t, so corners 0 to 3 map to
                // (0,0), (1,0), (0,1) and (1,1).
                mf.texCoords.push_back({(corner & 1) ? 1.0 : 0.0, (corner & 2) ? 1.0 : 0.0});
            }
            frame.meshes.push_back(mf);
        }
        spec.keyFrames.push_back(frame);
    }
    return spec;
}

// The keys stay plain keyframe indices here; WriteModelFile turns them into offsets, so they must
// suit the model the sequence is added to.
MmdSequence MakeSequence(const std::string& name, const std::vector<std::uint32_t>& keys, std::uint32_t framesPerKey,
                         double frameRate, bool loop) {
    MmdSequence s;
    s.name = name;
    s.keys = keys;
    s.framesPerKey = framesPerKey;
    s.frameRate = frameRate;
    s.loop = loop;
    return s;
}

} // namespace testsupport
