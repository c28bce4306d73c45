// Model files: writer-made files loaded whole and streamed, the records they decode to,
// the keyframe slot cache, offsets resolved from the stored words, the normal table
// helpers, and damaged files refused with a debug line.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/math/NormalTable.h"
#include "engine/model/ModelFile.h"
#include "engine/model/VertexCompression.h"
#include "tests/engine/model/FixedExpect.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ModelFileWriter.h"
#include "tests/support/TempDir.h"

using fixedexpect::F;
using fixedexpect::V;
using mw::FileFrame;
using mw::KeyFrame;
using mw::MeshRenderData;
using mw::ModelFile;
using testsupport::ModelFileImage;
using testsupport::ModelFileSpec;
namespace mmd = testsupport::mmd;

namespace {

// Three meshes over five keyframes and two sequences.
ModelFileSpec Spec(bool marked, bool shareColors) {
    ModelFileSpec spec = testsupport::MakeTestModel(3, 5);
    // The arguments after the name are the keyframe indices, frames per key, frame rate and
    // looping.
    spec.sequences.push_back(testsupport::MakeSequence("Swim", {0, 1, 2, 3}, 4, 12, true));
    // The keys run backwards and skip entries, so a reader that took keyframes in table order
    // instead of following the list would fail.
    spec.sequences.push_back(testsupport::MakeSequence("Turn", {4, 2, 0}, 2, 24, false));
    // A marked offset word has mmd::kMarked set and may point into a keyframe block. A streamed
    // file needs this for the arrays in its blocks, because there a plain word resolves in the
    // static part only.
    spec.markedOffsets = marked;
    spec.shareColors = shareColors;
    return spec;
}

// Copies n bytes into a vector, so that a failed comparison prints the contents. The pointer must
// be valid for n bytes, which is why callers rule out null first where an array may be absent.
std::vector<unsigned char> Bytes(const unsigned char* p, std::size_t n) { return std::vector<unsigned char>(p, p + n); }

// What the writer stored for mesh m of keyframe k of the test model.
std::vector<unsigned char> ExpectedVertices(std::uint32_t k, std::uint32_t m) {
    std::vector<unsigned char> out;
    for (std::uint32_t corner = 0; corner < 4; ++corner) {
        // A vertex is three position bytes and a normal index. Keyframe 4, mesh 2, corner 3 gives
        // b = 9 and the bytes 9, 18, 246, 5. The value changes with each of the three numbers, so
        // reading a neighbour's array is noticed.
        const unsigned char b = static_cast<unsigned char>(k + m + corner);
        out.insert(out.end(), {b, static_cast<unsigned char>(2 * b), static_cast<unsigned char>(255 - b), 5});
    }
    return out;
}

std::vector<unsigned char> ExpectedColours(std::uint32_t k, std::uint32_t m) {
    std::vector<unsigned char> out;
    for (std::uint32_t corner = 0; corner < 4; ++corner) {
        const std::uint32_t c = testsupport::TestModelColour(k, m, corner);
        // The colour word is stored top byte first. Splitting it by shifts keeps the expectation
        // independent of the machine's byte order.
        out.insert(out.end(), {static_cast<unsigned char>(c >> 24), static_cast<unsigned char>(c >> 16),
                               static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)});
    }
    return out;
}

// Every array of every mesh of keyframe k reads back as written.
void ExpectKeyFrameArrays(const ModelFile& file, std::uint32_t k, bool shareColors) {
    // In a streamed file the caller must have loaded keyframe k, or the array checks below fail on
    // null.
    const KeyFrame* key = file.GetKeyFrame(k);
    for (std::uint32_t m = 0; m < file.GetMeshCount(); ++m) {
        SCOPED_TRACE(testing::Message() << "keyframe " << k << " mesh " << m);
        const MeshRenderData* d = file.GetMeshRenderData(key, m);
        // A fatal assertion leaves this helper only; the calling test goes on with its next step.
        ASSERT_NE(nullptr, d);
        ASSERT_NE(nullptr, file.GetVertices(*d));
        // Four vertices of four bytes make 16; the colours have the same size.
        EXPECT_EQ(ExpectedVertices(k, m), Bytes(file.GetVertices(*d), 16));
        ASSERT_NE(nullptr, file.GetColors(*d));
        // With shared colours every keyframe points at one set, the one the test model makes for
        // keyframe 0.
        EXPECT_EQ(ExpectedColours(shareColors ? 0 : k, m), Bytes(file.GetColors(*d), 16));
        const unsigned char* st = file.GetTexCoords(*d);
        ASSERT_NE(nullptr, st);
        for (std::uint32_t corner = 0; corner < 4; ++corner) {
            mw::FixedPoint s, t;
            ModelFile::ReadTexCoord(st, corner, s, t);
            // Bit 0 of the corner is s and bit 1 is t, so corners 0 to 3 are (0,0), (1,0), (0,1)
            // and (1,1).
            EXPECT_EQ(F((corner & 1) ? 1 : 0), s);
            EXPECT_EQ(F((corner & 2) ? 1 : 0), t);
        }
        const mw::Vertex v = ModelFile::ReadVertex(file.GetVertices(*d), 3);
        // ReadVertex returns the stored byte, without the mesh's scale and offset: corner 3 of
        // keyframe 4, mesh 2 gives 9.
        EXPECT_EQ(k + m + 3, v.x);
        EXPECT_EQ(5, v.normalIndex);
    }
}

class ModelFileTest : public ::testing::Test {
protected:
    // Returns the path to open. Saving again under the same name replaces the file, which the
    // tests that loop over cases rely on.
    std::string Save(const std::vector<unsigned char>& bytes, const std::string& name = "model") {
        return testsupport::SaveModelBytes(m_dir.Path(), name, bytes);
    }
    testsupport::TempDir m_dir;
};

} // namespace

TEST_F(ModelFileTest, WriterFilesDecodeToTheirRecords) {
    const std::string path = Save(testsupport::WriteModelFile(Spec(false, false)).bytes);
    // A slot count of 0 asks for the whole file in memory.
    ModelFile file(path, 0);
    ASSERT_TRUE(file.IsLoaded());
    EXPECT_EQ(path, file.GetName());
    EXPECT_EQ(mw::HashString(path.c_str()), file.GetNameHash());
    // A new file starts with no references; whoever keeps it has to call AddRef.
    EXPECT_EQ(0u, file.GetRefCount());
    EXPECT_FALSE(file.IsStreaming());

    ASSERT_EQ(2u, file.GetMaterialCount());
    const mw::Material* skin = file.GetMaterial(0);
    EXPECT_EQ(10u, skin->id);
    EXPECT_EQ(mw::HashString("Skin"), skin->nameHash);
    EXPECT_STREQ("skin", skin->textureName);
    EXPECT_EQ(F(0.8), skin->diffuse[0]);
    EXPECT_EQ(F(1), skin->texScale[1]);
    EXPECT_EQ(1, skin->normals);
    const mw::Material* shell = file.GetMaterial(1);
    EXPECT_STREQ("", shell->textureName);
    EXPECT_EQ(F(0.75), shell->diffuse[2]);
    EXPECT_EQ(1, shell->colors);
    EXPECT_EQ(1, shell->transparent);
    // An index past the end gives null rather than a neighbouring record; sub-meshes and keys
    // below answer the same way.
    EXPECT_EQ(nullptr, file.GetMaterial(2));

    ASSERT_EQ(3u, file.GetMeshCount());
    for (std::uint32_t m = 0; m < 3; ++m) {
        const mw::ModelMesh* mesh = file.GetMesh(m);
        ASSERT_EQ(1u, mesh->subMeshCount);
        EXPECT_EQ(4u, mesh->vertexCount);
        EXPECT_EQ(4u, mesh->texCoordCount);
        const mw::ModelSubMesh* sub = file.GetSubMesh(*mesh, 0);
        ASSERT_NE(nullptr, sub);
        EXPECT_EQ(nullptr, file.GetSubMesh(*mesh, 1));
        // The two materials alternate: meshes 0 and 2 use Skin, mesh 1 uses Shell.
        EXPECT_EQ(m % 2, sub->materialIndex);
        ASSERT_EQ(2u, sub->triangleCount);
        const mw::ModelTriangle* t = file.GetTriangles(*sub);
        EXPECT_EQ(2, t[1].vertexIndex[0]);
        EXPECT_EQ(3, t[1].texCoordIndex[2]);
    }

    ASSERT_EQ(5u, file.GetKeyFrameCount());
    for (std::uint32_t k = 0; k < 5; ++k) {
        for (std::uint32_t m = 0; m < 3; ++m) {
            const MeshRenderData* d = file.GetMeshRenderData(file.GetKeyFrame(k), m);
            ASSERT_NE(nullptr, d);
            std::array<double, 3> lo, hi;
            testsupport::TestModelBounds(k, m, lo, hi);
            // Each check picks another component, so a record read with its fields shifted by one
            // word does not pass.
            EXPECT_EQ(F(lo[1]), d->boundsMin[1]);
            EXPECT_EQ(F(hi[2]), d->boundsMax[2]);
            EXPECT_EQ(F(0.25), d->scale[1]);
            EXPECT_EQ(F(m), d->offset[2]);
        }
        ExpectKeyFrameArrays(file, k, false);
    }

    ASSERT_EQ(2u, file.GetSequenceCount());
    const mw::Sequence* turn = file.FindSequence(mw::HashString("Turn"));
    // The search returns the entry in the file's own table, so the pointer equals the one
    // GetSequence gives.
    ASSERT_EQ(file.GetSequence(1), turn);
    EXPECT_EQ(F(24), turn->frameRate);
    EXPECT_EQ(2u, turn->framesPerKey);
    EXPECT_EQ(0, turn->loop);
    EXPECT_EQ(1, file.GetSequence(0)->loop);
    ASSERT_EQ(3u, turn->keyCount);
    // A key resolves to the keyframe entry itself, not to a copy, so pointers can be compared.
    EXPECT_EQ(file.GetKeyFrame(4), file.GetKey(*turn, 0));
    EXPECT_EQ(file.GetKeyFrame(2), file.GetKey(*turn, 1));
    EXPECT_EQ(file.GetKeyFrame(0), file.GetKey(*turn, 2));
    EXPECT_EQ(nullptr, file.GetKey(*turn, 3));
    EXPECT_EQ(nullptr, file.FindSequence(mw::HashString("Fly")));
}

// Plain or marked offsets, shared or separate colours: whole files read every array at
// once; streamed files read a keyframe's arrays once its block is in a slot.
TEST_F(ModelFileTest, FilesLoadWholeAndStreamed) {
    struct Case {
        bool marked, shared;
        std::uint32_t slots;
        bool streams;
    };
    // Streaming takes fewer slots than keyframes: 2 and 3 slots stream the five keyframes, while 5
    // and 9 could hold them all, so the file is loaded whole and reports a cache of 0.
    const Case cases[] = {
        {false, false, 0, false}, {false, true, 0, false}, {true, false, 0, false}, {true, true, 0, false},
        {true, false, 2, true},   {true, true, 3, true},   {true, false, 5, false}, {true, false, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "marked " << c.marked << " shared " << c.shared << " slots " << c.slots);
        ModelFile file(Save(testsupport::WriteModelFile(Spec(c.marked, c.shared)).bytes), c.slots);
        ASSERT_TRUE(file.IsLoaded());
        EXPECT_EQ(c.streams, file.IsStreaming());
        EXPECT_EQ(c.streams ? c.slots : 0u, file.GetCacheCount());
        if (!c.streams) {
            for (std::uint32_t k = 0; k < 5; ++k) ExpectKeyFrameArrays(file, k, c.shared);
            continue;
        }
        // The mesh record is in the static part and can be read at once; only the arrays it points
        // to wait for the block.
        const MeshRenderData* d = file.GetMeshRenderData(file.GetKeyFrame(1), 2);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(nullptr, file.GetVertices(*d)); // not resident yet
        EXPECT_EQ(c.shared, file.GetColors(*d) != nullptr); // shared colours live in the static part
        for (std::uint32_t k = 0; k < 5; ++k) {
            file.LoadKeyFrame(file.GetKeyFrame(k));
            ExpectKeyFrameArrays(file, k, c.shared);
            // Without the release, two slots would be used up by keyframes 0 and 1, and keyframe 2
            // would stay absent.
            file.ReleaseKeyFrame(file.GetKeyFrame(k));
        }
    }
}

TEST_F(ModelFileTest, ZeroOffsetsStayNone) {
    ModelFileSpec spec = testsupport::MakeTestModel(2, 3);
    // An absent mesh gets a 0 in the keyframe's mesh table, which must read as no record, while
    // mesh 1 of the same keyframe still resolves.
    spec.keyFrames[1].meshes[0].present = false;
    spec.keyFrames[2].meshes[1].colors.clear();
    spec.keyFrames[2].meshes[1].texCoords.clear();
    spec.meshes.push_back(testsupport::MmdMesh{}); // a mesh without sub-meshes
    // A keyframe has an entry for every mesh, so the added mesh needs one in each keyframe too.
    for (testsupport::MmdKeyFrame& k : spec.keyFrames) k.meshes.push_back(testsupport::MmdMeshFrame{});
    spec.markedOffsets = true;
    // The same expectations hold for a whole file and for one streamed through a single slot.
    // LoadKeyFrame is called in both runs and does not disturb the whole file.
    for (std::uint32_t slots : {0u, 1u}) {
        ModelFile file(Save(testsupport::WriteModelFile(spec).bytes), slots);
        ASSERT_TRUE(file.IsLoaded());
        EXPECT_EQ(nullptr, file.GetMeshRenderData(file.GetKeyFrame(1), 0));
        EXPECT_NE(nullptr, file.GetMeshRenderData(file.GetKeyFrame(1), 1));
        file.LoadKeyFrame(file.GetKeyFrame(2));
        const MeshRenderData* d = file.GetMeshRenderData(file.GetKeyFrame(2), 1);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(0u, d->colorOffset);
        EXPECT_EQ(0u, d->texCoordOffset);
        EXPECT_EQ(nullptr, file.GetColors(*d));
        EXPECT_EQ(nullptr, file.GetTexCoords(*d));
        // Shows that the block is there, so the two nulls above come from the zero offsets and not
        // from a missing block.
        EXPECT_NE(nullptr, file.GetVertices(*d));
        const mw::ModelMesh* empty = file.GetMesh(2);
        EXPECT_EQ(0u, empty->subMeshCount);
        EXPECT_EQ(0u, empty->vertexCount);
        EXPECT_EQ(nullptr, file.GetMeshRenderData(nullptr, 0));
        EXPECT_EQ(nullptr, file.GetMeshRenderData(file.GetKeyFrame(0), 3));
    }
}

// Blocks go into the last free slot; a slot keeps its block at count 0 until reused.
TEST_F(ModelFileTest, TheSlotCacheSharesReleasesAndReusesBlocks) {
    ModelFileSpec spec = Spec(true, false);
    const ModelFileImage image = testsupport::WriteModelFile(spec);
    ModelFile file(Save(image.bytes), 2);
    ASSERT_TRUE(file.IsStreaming());
    const KeyFrame* k0 = file.GetKeyFrame(0);
    const KeyFrame* k1 = file.GetKeyFrame(1);
    const KeyFrame* k2 = file.GetKeyFrame(2);
    // Looks the array up again on each call, since a pointer into a slot no longer belongs to its
    // keyframe once the slot is reused.
    auto vertices = [&](const KeyFrame* k) { return file.GetVertices(*file.GetMeshRenderData(k, 0)); };
    // Returns a copy of the slot's state at this moment, so each check sees the latest counts.
    auto slot = [&](std::uint32_t i) { return *file.GetFrame(i); };
    // A slot that was never filled has offset 0 and size 0.
    EXPECT_EQ(0u, slot(0).fileOffset);
    EXPECT_EQ(0u, slot(1).size);

    file.LoadKeyFrame(k0);
    // With both slots free the block goes into slot 1, the last one.
    EXPECT_EQ(image.blockOffsets[0], slot(1).fileOffset);
    EXPECT_EQ(image.blockSizes[0], slot(1).size);
    EXPECT_EQ(1u, slot(1).refCount);
    EXPECT_EQ(0u, slot(0).refCount);
    file.LoadKeyFrame(k0);
    // The block is already resident, so a second load only raises the count and slot 0 stays
    // empty.
    EXPECT_EQ(2u, slot(1).refCount);
    EXPECT_EQ(0u, slot(0).size);
    FileFrame* found = nullptr;
    // FindFrame gives two answers: true with the slot that holds the block, or false with a slot
    // free to take it, which is null when every slot is in use.
    EXPECT_TRUE(file.FindFrame(k0->dataOffset, found));
    EXPECT_EQ(file.GetFrame(1), found);
    EXPECT_FALSE(file.FindFrame(k1->dataOffset, found));
    EXPECT_EQ(file.GetFrame(0), found); // the only free slot

    file.LoadKeyFrame(k1);
    EXPECT_EQ(image.blockOffsets[1], slot(0).fileOffset);
    EXPECT_FALSE(file.FindFrame(k2->dataOffset, found));
    EXPECT_EQ(nullptr, found);
    file.LoadKeyFrame(k2); // every slot in use: stays absent
    EXPECT_EQ(nullptr, vertices(k2));
    EXPECT_EQ(ExpectedVertices(0, 0), Bytes(vertices(k0), 16));
    EXPECT_EQ(ExpectedVertices(1, 0), Bytes(vertices(k1), 16));

    // Two releases match the two loads of k0. After one of them the slot would still be in use.
    file.ReleaseKeyFrame(k0);
    file.ReleaseKeyFrame(k0);
    EXPECT_EQ(0u, slot(1).refCount);
    EXPECT_EQ(ExpectedVertices(0, 0), Bytes(vertices(k0), 16)); // still there
    file.ReleaseKeyFrame(k0); // past zero: no change
    EXPECT_EQ(0u, slot(1).refCount);
    // Slot 0 still holds k1 at count 1, so slot 1 is the only free one and k0's block is
    // overwritten there.
    file.LoadKeyFrame(k2);
    EXPECT_EQ(image.blockOffsets[2], slot(1).fileOffset);
    EXPECT_EQ(nullptr, vertices(k0));
    EXPECT_EQ(ExpectedVertices(2, 0), Bytes(vertices(k2), 16));
}

TEST_F(ModelFileTest, FixupPointerResolvesTheStoredWord) {
    const ModelFileImage image = testsupport::WriteModelFile(Spec(true, true));
    // Shared colours lie in the static part, which gives the cases an offset that resolves in both
    // files without any block.
    const std::uint32_t below = image.sharedColorOffsets[1];
    const std::uint32_t block = image.blockOffsets[3];
    const std::uint32_t end = static_cast<std::uint32_t>(image.bytes.size());
    ModelFile whole(Save(image.bytes, "whole"), 0);
    // One slot, and nothing loaded yet: until LoadKeyFrame below, words into a block have nowhere
    // to resolve.
    ModelFile streamed(Save(image.bytes, "streamed"), 1);
    struct Case {
        const char* name;
        std::uint32_t word;
        std::uint32_t length;
        std::int64_t whole;    // offset expected in the whole image, -1: none
        std::int64_t streamed; // offset expected in the streamed image, -1: none
    };
    // The length counts as much as the start: end - 8 lies inside the file, but 16 bytes from
    // there run 8 past its end. A plain word into a block resolves in the whole file, while the
    // streamed one looks for it in the static part only.
    const Case cases[] = {
        {"zero", 0, 4, -1, -1},
        {"marked zero", mmd::kMarked, 4, -1, -1},
        {"plain offset", below, 16, below, below},
        {"marked offset below the blocks", below | mmd::kMarked, 16, below, below},
        {"marked offset in a block not resident", block | mmd::kMarked, 16, block, -1},
        {"plain offset past the static part", block, 16, block, -1},
        {"past the end of the file", end - 8, 16, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned char* w = whole.FixupPointer(c.word, c.length);
        const unsigned char* s = streamed.FixupPointer(c.word, c.length);
        // Compares contents rather than addresses, because each file keeps its data in its own
        // memory.
        if (c.whole < 0) EXPECT_EQ(nullptr, w);
        else EXPECT_EQ(Bytes(image.bytes.data() + c.whole, c.length), Bytes(w, c.length));
        if (c.streamed < 0) EXPECT_EQ(nullptr, s);
        else EXPECT_EQ(Bytes(image.bytes.data() + c.streamed, c.length), Bytes(s, c.length));
    }
    // Resident, a block answers for what lies wholly inside it.
    streamed.LoadKeyFrame(streamed.GetKeyFrame(3));
    EXPECT_EQ(Bytes(image.bytes.data() + block, 16), Bytes(streamed.FixupPointer(block | mmd::kMarked, 16), 16));
    // The start is resident, but one byte more than the block holds must give null, or a caller
    // would read into whatever follows the slot's data.
    EXPECT_EQ(nullptr, streamed.FixupPointer(block | mmd::kMarked, image.blockSizes[3] + 1));
}

TEST_F(ModelFileTest, ReleaseIsFalseExactlyWhenTheLastReferenceGoes) {
    ModelFile file(Save(testsupport::WriteModelFile(Spec(false, false)).bytes), 0);
    EXPECT_EQ(&file, file.AddRef());
    file.AddRef();
    EXPECT_EQ(2u, file.GetRefCount());
    EXPECT_TRUE(file.Release());
    // False tells the owner that the last reference is gone. Release does not delete the object:
    // this one is on the stack, and its count is read afterwards.
    EXPECT_FALSE(file.Release());
    EXPECT_EQ(0u, file.GetRefCount());
}

TEST_F(ModelFileTest, AFileThatCannotBeOpenedIsEmpty) {
    testsupport::DebugCapture capture;
    ModelFile file(m_dir / "missing.mmd", 0);
    EXPECT_FALSE(file.IsLoaded());
    // Construction does not fail outwardly, so callers check IsLoaded. On an empty file the
    // accessors answer null or 0 and LoadKeyFrame accepts a null keyframe, so none of these calls
    // needs a guard.
    EXPECT_EQ(nullptr, file.GetHeader());
    EXPECT_EQ(0u, file.GetMeshCount());
    EXPECT_EQ(nullptr, file.FindSequence(0));
    EXPECT_EQ(nullptr, file.FixupPointer(100, 4));
    file.LoadKeyFrame(nullptr);
    EXPECT_TRUE(capture.Contains("missing.mmd"));
}

TEST_F(ModelFileTest, VectorToIndexFindsTheNearestTableNormal) {
    EXPECT_EQ(5, mw::VectorToIndex(V(0, 0, 1)));
    // A zero vector has no direction; it falls back to entry 0.
    EXPECT_EQ(0, mw::VectorToIndex(V(0, 0, 0)));
    // Only the direction counts: 0.001 is about 65 raw units in 16.16, and it must still find the
    // same entry as a unit vector.
    EXPECT_EQ(5, mw::VectorToIndex(V(0, 0, 0.001)));
    // Brute force: every table normal finds itself, also when long or short.
    for (unsigned i = 0; i < mw::kNormalTableSize; ++i) {
        EXPECT_EQ(i, mw::VectorToIndex(mw::g_NormalTable[i])) << i;
        // Three times the length must give the same index, so callers need not normalise first.
        EXPECT_EQ(i, mw::VectorToIndex(mw::g_NormalTable[i] * F(3))) << i;
    }
}

TEST_F(ModelFileTest, CompressedPositionsMapToObjectSpace) {
    MeshRenderData d{};
    d.scale[0] = F(0.5);
    d.scale[1] = F(0.25);
    d.scale[2] = F(2);
    d.offset[0] = F(-10);
    d.offset[1] = F(3);
    d.offset[2] = F(0.5);
    // The matrix applies byte * scale + offset on each axis.
    const mw::Matrix4 m = mw::CreateCompressedToObject(&d);
    // x is 255 * 0.5 - 10 = 117.5, y is 4 * 0.25 + 3 = 4 and z is 7 * 2 + 0.5 = 14.5. The 255 also
    // shows that the bytes are read as unsigned; as a signed byte it would be -1.
    const unsigned char bytes[3] = {255, 4, 7};
    mw::Vector3 p;
    m.FastTransformPoint(bytes, p);
    EXPECT_EQ(V(-10 + 127.5, 3 + 1, 0.5 + 14), p);
}

// Each damage is refused with one line naming the file, and the model file stays empty.
TEST_F(ModelFileTest, DamagedFilesAreRefused) {
    const ModelFileSpec plain = Spec(false, false);
    const ModelFileSpec marked = Spec(true, false);
    const ModelFileImage p = testsupport::WriteModelFile(plain);
    const ModelFileImage m = testsupport::WriteModelFile(marked);
    typedef std::function<void(ModelFileImage&)> Damage;
    // Makes a damage that overwrites one 32-bit word. Offset and value are captured by copy,
    // because the returned function runs long after this call has ended.
    auto set = [](std::size_t offset, std::uint32_t value) {
        return [offset, value](ModelFileImage& image) { image.PatchU32(offset, value); };
    };
    const std::uint32_t size = static_cast<std::uint32_t>(p.bytes.size());
    const std::size_t seq0 = p.sequenceOffset, seq1 = p.sequenceOffset + mmd::kSequenceSize;
    const std::size_t key0 = p.keyFrameOffset, key2 = p.keyFrameOffset + 2 * mmd::kKeyFrameSize;
    // Keyframe 1, mesh 1: a record from the middle of the file, so checking only the first record
    // is not enough.
    const std::size_t mesh1Data = p.meshDataOffsets[1][1];
    struct Case {
        const char* name;
        bool streamed; // damage the marked file and load it with 2 slots
        Damage damage;
    };
    // Each entry breaks one rule of an otherwise good file. A key must hit the start of a keyframe
    // entry: entries are 16 bytes, so + 8 falls between two and + 5 * 16 is the first past the
    // five. Frame rates are 16.16: 0xFFF40000 is -12, and a raw 100 is about 0.0015, which makes
    // the time between keys far too long.
    const Case cases[] = {
        {"header cut short", false, [](ModelFileImage& i) { i.bytes.resize(60); }},
        {"static part past the end", true, set(mmd::kStaticSize, size)},
        {"material table past the end", false, set(mmd::kMaterialCount, 4000)},
        {"material offset missing", false, set(mmd::kMaterialOffset, 0)},
        {"mesh table past the end", false, set(mmd::kMeshOffset, size - 60)},
        {"sub-mesh table past the end", false, set(p.meshOffset + 44, 100000)},
        {"sub-mesh material past the table", false, set(p.subMeshOffsets[2] + mmd::kSubMeshMaterial, 2)},
        {"triangles past the end", false, set(p.subMeshOffsets[1], 0x10000000)},
        {"triangles in a block of a streamed file", true,
         set(m.subMeshOffsets[0] + 4, m.blockOffsets[0] | mmd::kMarked)},
        {"keyframe table past the end", false, set(mmd::kKeyFrameCount, 100000)},
        {"keyframe blocks past the end", false, set(mmd::kKeyFrameDataOffset, size + 1)},
        {"block larger than the largest", false,
         set(key2 + mmd::kKeyFrameDataSize, p.largestKeyFrame + 1)},
        {"block past the end", false, set(key2 + mmd::kKeyFrameDataOffsetField, size - 8)},
        {"block over the header", false, set(key0 + mmd::kKeyFrameDataOffsetField, 0)},
        {"largest keyframe larger than the file", true, set(mmd::kLargestKeyFrame, size + 1)},
        {"mesh table missing", false, set(key2 + mmd::kKeyFrameMeshTable, 0)},
        {"mesh table past the end", false, set(key2 + mmd::kKeyFrameMeshTable, size - 4)},
        {"mesh data past the end", false, set(p.meshTableOffsets[3] + 4, size - 20)},
        {"vertices past the end", false, set(mesh1Data + mmd::kMeshDataVertices, size - 8)},
        {"texture coordinates past the end", false, set(mesh1Data + mmd::kMeshDataTexCoords, size - 16)},
        {"colours past the end", false, set(mesh1Data + mmd::kMeshDataColors, 0x7FFFFFF0)},
        {"marked array outside its own block", true,
         set(m.meshDataOffsets[1][1] + mmd::kMeshDataVertices, m.blockOffsets[2] | mmd::kMarked)},
        {"marked array running past its block", true,
         set(m.meshDataOffsets[4][2] + mmd::kMeshDataColors, (size - 8) | mmd::kMarked)},
        {"plain array past the static part of a streamed file", true,
         set(m.meshDataOffsets[1][0] + mmd::kMeshDataTexCoords, m.blockOffsets[1])},
        {"normal past the table", false, [](ModelFileImage& i) { i.bytes[i.blockOffsets[1] + 7] = 162; }},
        {"sequence table past the end", false, set(mmd::kSequenceCount, 3000)},
        {"sequence without keys", false, set(seq1 + mmd::kSequenceKeyCount, 0)},
        {"key list past the end", false, set(seq0 + mmd::kSequenceKeyCount, 100000)},
        {"key between keyframe entries", false, set(p.keyListOffsets[0] + 4, p.keyFrameOffset + 8)},
        {"key past the keyframe table", false, set(p.keyListOffsets[1], p.keyFrameOffset + 5 * 16)},
        {"key before the keyframe table", false, set(p.keyListOffsets[1], p.keyFrameOffset - 16)},
        {"frame rate zero", false, set(seq0 + mmd::kSequenceFrameRate, 0)},
        {"frame rate negative", false, set(seq0 + mmd::kSequenceFrameRate, 0xFFF40000u)},
        {"no frames per key", false, set(seq0 + mmd::kSequenceFramesPerKey, 0)},
        {"too many frames per key", false, set(seq0 + mmd::kSequenceFramesPerKey, 33)},
        {"interval too long", false, set(seq0 + mmd::kSequenceFrameRate, 100)},
        {"interval too short", false, set(seq1 + mmd::kSequenceFrameRate, 3000 << 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so damages do not add up.
        ModelFileImage image = c.streamed ? m : p;
        c.damage(image);
        const std::string path = Save(image.bytes, "damaged");
        testsupport::DebugCapture capture;
        ModelFile file(path, c.streamed ? 2 : 0);
        EXPECT_FALSE(file.IsLoaded());
        // A refused file must not keep part of its tables: the counts are 0 even when the damage
        // sits in a section that is checked late.
        EXPECT_EQ(0u, file.GetMeshCount());
        EXPECT_EQ(0u, file.GetKeyFrameCount());
        EXPECT_EQ(0u, file.GetCacheCount());
        // Exactly one line, so checking stops at the first fault found.
        EXPECT_EQ(1u, capture.Count("ModelFile::Load"));
        EXPECT_EQ(1u, capture.Count("damaged.mmd"));
    }
}

// In a streamed file the vertices of a block are checked when the block comes in.
TEST_F(ModelFileTest, AStreamedBlockWithABadNormalIsNotTaken) {
    ModelFileImage image = testsupport::WriteModelFile(Spec(true, false));
    // Byte 3 of a block is the normal index of the first vertex of mesh 0.
    image.bytes[image.blockOffsets[2] + 3] = 200;
    ModelFile file(Save(image.bytes), 2);
    // Loading the file succeeds, because the block's vertices are not looked at until LoadKeyFrame
    // reads them.
    ASSERT_TRUE(file.IsLoaded());
    testsupport::DebugCapture capture;
    file.LoadKeyFrame(file.GetKeyFrame(2));
    EXPECT_TRUE(capture.Contains("ModelFile::LoadKeyFrame"));
    EXPECT_EQ(nullptr, file.GetVertices(*file.GetMeshRenderData(file.GetKeyFrame(2), 0)));
    // Slot 1 is the one the block would have gone into. It has to stay at count 0, or the refused
    // load would take it out of use.
    EXPECT_EQ(0u, file.GetFrame(1)->refCount);
    file.LoadKeyFrame(file.GetKeyFrame(3));
    // The next load gets slot 1 again, which shows that the refusal left it free.
    EXPECT_EQ(image.blockOffsets[3], file.GetFrame(1)->fileOffset);
    EXPECT_NE(nullptr, file.GetVertices(*file.GetMeshRenderData(file.GetKeyFrame(3), 0)));
}

// A refused keyframe resolves nothing, not even through another resident block that holds
// its bytes: that block was checked for its own keyframe's vertices only.
TEST_F(ModelFileTest, ARefusedKeyframeResolvesNothingThroughABlockThatCoversIt) {
    ModelFileImage image = testsupport::WriteModelFile(Spec(true, false));
    // Stretches the block of keyframe 0 over the one that follows it, so the bytes of keyframe 1
    // lie inside both.
    image.CoverNextBlock(0);
    image.bytes[image.blockOffsets[1] + 3] = 200; // keyframe 1, mesh 0, first normal
    // Two slots, so the second load has a free one and can fail only because of the bad normal.
    ModelFile file(Save(image.bytes), 2);
    ASSERT_TRUE(file.IsLoaded());
    const KeyFrame* covering = file.GetKeyFrame(0);
    const KeyFrame* refused = file.GetKeyFrame(1);
    // Passes, because the bad normal belongs to keyframe 1 and only the arrays of keyframe 0 are
    // checked here.
    file.LoadKeyFrame(covering);
    testsupport::DebugCapture capture;
    file.LoadKeyFrame(refused);
    EXPECT_TRUE(capture.Contains("ModelFile::LoadKeyFrame: Vertex normal past the table"));
    for (std::uint32_t m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        const MeshRenderData* d = file.GetMeshRenderData(refused, m);
        // The record itself is in the static part and stays readable; only its arrays are
        // withheld.
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(nullptr, file.GetVertices(*d));
        EXPECT_EQ(nullptr, file.GetColors(*d));
        EXPECT_EQ(nullptr, file.GetTexCoords(*d));
        // The covering keyframe's own arrays still come from its block.
        const unsigned char* own = file.GetVertices(*file.GetMeshRenderData(covering, m));
        ASSERT_NE(nullptr, own);
        EXPECT_EQ(ExpectedVertices(0, m), Bytes(own, 16));
    }
}

// Keyframes that share a block offset are checked together: the first to bring the block
// in cannot pass another's vertices unchecked.
TEST_F(ModelFileTest, KeyframesSharingABlockAreCheckedTogether) {
    ModelFileImage image = testsupport::WriteModelFile(Spec(true, false));
    image.CoverNextBlock(0);
    // Keyframe 1 names the covering block, its arrays where they were.
    image.PatchU32(image.keyFrameOffset + mmd::kKeyFrameSize + mmd::kKeyFrameDataOffsetField, image.blockOffsets[0]);
    // Offset and size are patched together, so both keyframes describe the same block.
    image.PatchU32(image.keyFrameOffset + mmd::kKeyFrameSize + mmd::kKeyFrameDataSize, image.blockSizes[0]);
    // The damage goes where block 1 was written, since the arrays of keyframe 1 still point there.
    image.bytes[image.blockOffsets[1] + 3] = 200;
    ModelFile file(Save(image.bytes), 2);
    ASSERT_TRUE(file.IsLoaded());
    testsupport::DebugCapture capture;
    // Keyframe 0 has no bad vertex of its own. It is refused because keyframe 1 names the same
    // block, and once resident the block would serve both.
    file.LoadKeyFrame(file.GetKeyFrame(0));
    EXPECT_TRUE(capture.Contains("ModelFile::LoadKeyFrame: Vertex normal past the table"));
    file.LoadKeyFrame(file.GetKeyFrame(1));
    EXPECT_EQ(nullptr, file.GetVertices(*file.GetMeshRenderData(file.GetKeyFrame(1), 0)));
    EXPECT_EQ(nullptr, file.GetVertices(*file.GetMeshRenderData(file.GetKeyFrame(0), 0)));
}

// A word of offset 0 is no array, marked or not and wherever the header says the blocks
// begin: its keyframe's block is checked for the arrays it does hold, and refused in one
// line when one of them is damaged. Nothing is read outside the block (a header with the
// blocks at 0 once made a marked 0 read as an array that far before the block's start).
TEST_F(ModelFileTest, AMarkedZeroWordOfAStreamedKeyframeIsNoArray) {
    const ModelFileImage written = testsupport::WriteModelFile(Spec(true, false));
    struct Case {
        const char* name;
        bool blocksFromZero; // the header says the keyframe blocks begin at offset 0
        bool allArrays;      // colours and texture coordinates marked 0 too, not only vertices
        bool damaged;        // a normal of mesh 1 past the table
    };
    const Case cases[] = {
        {"blocks from 0, damaged block", true, false, true},
        {"blocks from 0, sound block", true, false, false},
        {"blocks from 0, every array marked 0", true, true, false},
        {"blocks where written, damaged block", false, false, true},
        {"blocks where written, every array marked 0", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFileImage image = written;
        // The record of keyframe 1, mesh 0; meshes 1 and 2 of that keyframe keep their arrays.
        const std::size_t record = image.meshDataOffsets[1][0];
        // The mark alone, with offset 0 under it.
        image.PatchU32(record + mmd::kMeshDataVertices, mmd::kMarked);
        if (c.allArrays) {
            image.PatchU32(record + mmd::kMeshDataColors, mmd::kMarked);
            image.PatchU32(record + mmd::kMeshDataTexCoords, mmd::kMarked);
        }
        if (c.blocksFromZero) image.PatchU32(mmd::kKeyFrameDataOffset, 0);
        if (c.damaged) {
            // The stored word carries the mark, which has to be masked off to get a file offset.
            // From there, byte 7 is the normal index of the second vertex.
            const std::uint32_t vertices = image.U32At(image.meshDataOffsets[1][1] + mmd::kMeshDataVertices);
            image.bytes[(vertices & ~mmd::kMarked) + 7] = 200;
        }
        ModelFile file(Save(image.bytes), 2);
        // The patched words must not make the file load whole, as the block check in LoadKeyFrame
        // would then not be tested.
        ASSERT_TRUE(file.IsStreaming());
        testsupport::DebugCapture capture;
        for (std::uint32_t k = 0; k < 5; ++k) {
            const KeyFrame* key = file.GetKeyFrame(k);
            file.LoadKeyFrame(key);
            // Only keyframe 1 was changed, so the other four must read back in full, also after a
            // refusal in between.
            if (k != 1) {
                ExpectKeyFrameArrays(file, k, false);
            } else {
                const MeshRenderData* none = file.GetMeshRenderData(key, 0);
                EXPECT_EQ(nullptr, file.GetVertices(*none));
                // The colours are null for either of two reasons: their own word is a marked 0, or
                // the whole block was refused. With only the vertices marked 0 in a sound block
                // they still resolve.
                EXPECT_EQ(c.allArrays || c.damaged, file.GetColors(*none) == nullptr);
                for (std::uint32_t m = 1; m < 3; ++m) {
                    const unsigned char* v = file.GetVertices(*file.GetMeshRenderData(key, m));
                    // The damage is in mesh 1, but mesh 2 is null as well, since a block is taken
                    // or refused as a whole.
                    if (c.damaged) EXPECT_EQ(nullptr, v) << m;
                    else EXPECT_EQ(ExpectedVertices(1, m), Bytes(v, 16)) << m;
                }
            }
            // Frees the slot for the next keyframe, as two slots serve five. After the refused
            // load it must do no harm either.
            file.ReleaseKeyFrame(key);
        }
        // A sound case prints nothing about the file. In particular, a marked 0 is not reported as
        // an error.
        EXPECT_EQ(c.damaged ? 1u : 0u, capture.Count("model.mmd"));
        EXPECT_EQ(c.damaged ? 1u : 0u, capture.Count("ModelFile::LoadKeyFrame: Vertex normal past the table"));
    }
}
