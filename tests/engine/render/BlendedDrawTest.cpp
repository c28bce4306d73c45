// Two-keyframe and four-keyframe draws: every variant against the scalar reference over
// the edge values of the factors and weights, shared and separate colour arrays and
// keyframes repeated in the pairs, with a buffer small enough to flush several times; the
// worked values of positions and colours; and a two-keyframe model played in a headless
// frame and read back.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/gl/GLTexture.h"
#include "engine/math/NormalTable.h"
#include "engine/render/ModelRenderer.h"
#include "tests/engine/render/DrawHarness.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempDir.h"

using drawtest::DrawCall;
using drawtest::DrawModel;
using drawtest::FlushRecorder;
using drawtest::ModelParams;
using mw::FixedPoint;

namespace {

// Factors and weights are raw 16.16 values, so 0x10000 is 1.0 and 0x8000 a half.
const std::int32_t kOne = 0x10000;
// 1.0 and 0 exactly, one raw unit inside either end, a half and just under, an odd value
// in between, and values outside 0 to 1.0 (the largest wrap on every product).
const std::int32_t kFactors[] = {0, kOne, 1, 0xFFFF, 0x8000, 0x7FFF, 0x5A3C, -0x8000, 0x18000, INT_MAX, INT_MIN};

// The GL context is a member and so exists before SetUp runs. Each test gets its own context,
// directory and vertex buffer.
class BlendedDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.Ok());
        // This static outlives the context of the test before. It goes back to 0 to agree with the
        // new context, in which no texture is bound.
        mw::GLTexture::m_iBoundTexture = 0;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Draws the call on the variant with a 400-byte buffer (3 to 11 triangles a batch) and
    // checks the batches against the reference and the state the draw leaves.
    template <typename Variant>
    void ExpectReference(Variant& variant, DrawModel& model, const DrawCall& call) {
        const std::uint32_t mask = variant.GetMask();
        SCOPED_TRACE(testing::Message() << "mask " << mask << " form " << call.form << " keys " << call.key[0] << ","
                                        << call.key[1] << "," << call.key[2] << "," << call.key[3] << " t " << call.t
                                        << " t2 " << call.t2 << " w " << call.w);
        FlushRecorder recorder;
        // Only 400 of the buffer's 4096 bytes are offered to the variant. A vertex takes 12 bytes
        // with a position alone and 36 with all attributes, so a triangle takes 36 to 108 bytes
        // and a batch holds 400 / 36 = 11 down to 400 / 108 = 3.
        const unsigned long size = 400;
        variant.Begin(&model.Material(), m_buffer.data(), size);
        const FixedPoint t = FixedPoint::FromRaw(call.t), t2 = FixedPoint::FromRaw(call.t2), w = FixedPoint::FromRaw(call.w);
        // Only forms 2 and 4 belong here: any form other than 2 is drawn with four keyframes.
        if (call.form == 2) {
            variant.Draw(&model.Instance(), model.SubMesh(), model.Key(call.key[0]), model.Key(call.key[1]), t);
        } else {
            variant.Draw(&model.Instance(), model.SubMesh(), model.Key(call.key[0]), model.Key(call.key[1]), t,
                         model.Key(call.key[2]), model.Key(call.key[3]), t2, w);
        }
        // Checked before End, so it is Draw itself that must send the last, partly filled batch
        // and rewind the write position.
        EXPECT_EQ(0u, variant.GetPendingTriangles());
        EXPECT_EQ(m_buffer.data(), variant.GetWritePosition());
        const std::uint32_t capacity = variant.GetTriangleCapacity();
        variant.End();
        const std::vector<unsigned char> expected = drawtest::Reference(mask, model, call);
        // Two empty streams would compare equal, so an empty reference stops the check instead of
        // passing it.
        ASSERT_FALSE(expected.empty());
        // The stream joins the bytes of all batches, so it shows what was written but not where it
        // was split. The triangle counts of the batches cover that.
        EXPECT_EQ(expected, recorder.Stream());
        EXPECT_EQ(drawtest::ExpectedCounts(model.SubMesh()->triangleCount, capacity), recorder.Counts());
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        // A new matrix stack has depth 1. Each flush sees depth 2, so Draw pushes one matrix for
        // the whole of its output and takes it off again before it returns.
        EXPECT_EQ(1, depth);
        for (const drawtest::Flush& flush : recorder.flushes) EXPECT_EQ(2, flush.stackDepth);
    }

    testsupport::HeadlessGL m_gl{64, 64};
    testsupport::TempDir m_dir;
    std::vector<unsigned char> m_buffer = std::vector<unsigned char>(4096);
};

// --- Worked values: one triangle whose corners all use vertex 0 -----------------------

struct KeySpec {
    // A stored byte becomes a coordinate as byte x scale + offset. Byte 200 with scale 1/32 and
    // offset -4 gives 6.25 - 4 = 2.25, raw 0x24000.
    double scale[3];
    double offset[3];
    std::uint8_t bytes[3];
    // An index into g_NormalTable, not a direction.
    std::uint8_t normal;
    std::uint32_t colour;
};

// Holds raw values as they stand in the vertex buffer, so the tests compare exact bits and no
// conversion hides a rounding error.
struct Corner {
    std::int32_t position[3];
    std::int32_t normal[3];
    std::uint8_t colour[4];
};

// Gives all three axes the same values, so one expected number serves x, y and z. With byte 0 the
// offset alone is the coordinate.
KeySpec Coordinate(double offset, std::uint8_t byte = 0, double scale = 1, std::uint8_t normal = 0,
                   std::uint32_t colour = 0) {
    return KeySpec{{scale, scale, scale}, {offset, offset, offset}, {byte, byte, byte}, normal, colour};
}

// One channel value in all four channels.
std::uint32_t Grey(std::uint32_t v) { return v * 0x01010101u; }

// Saves a one-triangle model with one keyframe for each KeySpec, loads it back, and draws it
// through the variant that the renderer gives for a mask. The result is the first corner as
// written to the buffer, which lets a test state its expected values by hand.
class WorkedValues {
public:
    WorkedValues(const testsupport::TempDir& dir, const std::vector<KeySpec>& keys, bool shareColours) {
        testsupport::ModelFileSpec spec;
        testsupport::MmdMaterial m;
        m.id = 1;
        m.name = "M";
        spec.materials.push_back(m);
        testsupport::MmdSubMesh sub;
        // All corners share vertex 0, so the triangle has no area. That does no harm, since the
        // written vertices are examined and not the pixels.
        sub.triangles = {testsupport::MmdTriangle{{0, 0, 0}, {0, 0, 0}}};
        spec.meshes.push_back(testsupport::MmdMesh{{sub}});
        for (const KeySpec& k : keys) {
            testsupport::MmdMeshFrame f;
            for (int a = 0; a < 3; ++a) {
                f.scale[a] = k.scale[a];
                f.offset[a] = k.offset[a];
            }
            f.vertices = {{k.bytes[0], k.bytes[1], k.bytes[2], k.normal}};
            f.colors = {k.colour};
            f.texCoords = {{0.5, 0.25}};
            spec.keyFrames.push_back(testsupport::MmdKeyFrame{{f}});
        }
        // Decides whether the keyframes refer to one stored colour array or to one each, which is
        // what the draw looks at when it chooses between copying and blending.
        spec.shareColors = shareColours;
        // Counts across all instances, so models saved into the same directory get different file
        // names and none overwrites another.
        static int s_count = 0;
        m_file.reset(new mw::ModelFile(testsupport::SaveModelFile(dir.Path(), "worked" + std::to_string(++s_count), spec), 0));
        m_instance.reset(new mw::ModelInstance(m_file.get()));
        m_material.texScale[0] = m_material.texScale[1] = FixedPoint(1);
        m_materialInstance.AddMaterial(&m_material);
    }

    // A negative index stands for a keyframe that is not supplied and becomes a null pointer.
    const mw::MeshRenderData* Key(int k) const {
        return k < 0 ? nullptr : m_file->GetMeshRenderData(m_file->GetKeyFrame(static_cast<std::uint32_t>(k)), 0);
    }

    // The first corner the variant of a mask writes for the call.
    Corner Draw(std::uint32_t mask, const DrawCall& call) {
        mw::RenderFunction* f = m_renderer.GetRenderFunction(mask);
        // Made before Begin, so that it is in place for every flush of this draw.
        FlushRecorder recorder;
        std::vector<unsigned char> buffer(4096);
        f->Begin(&m_materialInstance, buffer.data(), buffer.size());
        const mw::ModelMesh* mesh = m_file->GetMesh(0);
        const mw::ModelSubMesh* sub = m_file->GetSubMesh(*mesh, 0);
        const FixedPoint t = FixedPoint::FromRaw(call.t), t2 = FixedPoint::FromRaw(call.t2), w = FixedPoint::FromRaw(call.w);
        if (call.form == 1) f->Draw(m_instance.get(), sub, Key(call.key[0]));
        else if (call.form == 2) f->Draw(m_instance.get(), sub, Key(call.key[0]), Key(call.key[1]), t);
        else f->Draw(m_instance.get(), sub, Key(call.key[0]), Key(call.key[1]), t, Key(call.key[2]), Key(call.key[3]), t2, w);
        f->End();
        Corner corner{};
        EXPECT_EQ(1u, recorder.flushes.size());
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded
        // above and a zeroed corner is returned, so nothing is read from a missing batch.
        if (recorder.flushes.empty()) return corner;
        const unsigned char* v = recorder.flushes[0].bytes.data();
        std::memcpy(corner.position, v, 12);
        // Attributes follow the position in a fixed order and only when their mask bit is set:
        // normal 12 bytes, texture coordinates 8, colour 4. The colour therefore starts at byte 12
        // for mask 16, at 20 for mask 17 and at 32 for mask 31.
        std::size_t at = 12;
        if (mask & 8) {
            std::memcpy(corner.normal, v + at, 12);
            at += 12;
        }
        if (mask & 1) at += 8;
        if (mask & 16) std::memcpy(corner.colour, v + at, 4);
        return corner;
    }

private:
    // Declared before the instance that is built from it, so the instance is destroyed first.
    std::unique_ptr<mw::ModelFile> m_file;
    std::unique_ptr<mw::ModelInstance> m_instance;
    mw::Material m_material{};
    mw::MaterialInstance m_materialInstance;
    mw::ModelRenderer m_renderer;
};

// Compares raw values, so a normal that was blended or rescaled on the way would not pass for the
// table entry.
bool IsNormal(const std::int32_t* n, std::uint8_t index) {
    const mw::Vector3& e = mw::g_NormalTable[index];
    return n[0] == e.x.Raw() && n[1] == e.y.Raw() && n[2] == e.z.Raw();
}

} // namespace

TEST_F(BlendedDrawTest, TwoKeyframeDrawsOfEveryVariantMatchTheReference) {
    for (bool shared : {false, true}) {
        ModelParams params;
        params.keyCount = 2;
        params.shareColours = shared;
        params.seed = shared ? 7 : 8;
        DrawModel model(m_dir, params);
        // Makes sure that the model really has the colour layout this pass is about. Otherwise
        // both passes could test the same path unnoticed.
        ASSERT_EQ(shared, model.Key(0)->colorOffset == model.Key(1)->colorOffset);
        for (std::int32_t t : kFactors) {
            drawtest::ForEachVariant([&](auto&& variant) { ExpectReference(variant, model, DrawCall{2, {0, 1, -1, -1}, t, 0, 0}); });
        }
    }
}

TEST_F(BlendedDrawTest, FourKeyframeDrawsOfEveryVariantMatchTheReference) {
    // Keyframes repeated make pairs that share colour arrays (and positions) in every way
    // the colour test tells apart.
    const int keySets[][4] = {{0, 1, 2, 3}, {0, 0, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}};
    // Each entry is t and t2 together. The last one, -0.25 and 1.25, takes both pairs beyond their
    // keyframes.
    const std::int32_t pairs[][2] = {{0x8000, 0x4000}, {kOne, 0}, {1, 0xFFFF}, {-0x4000, 0x14000}};
    const std::int32_t weights[] = {0, kOne, 1, 0xFFFF, 0x8000, 0x7FFF, 0x6000, -0x8000, 0x18000};
    for (bool shared : {false, true}) {
        ModelParams params;
        params.keyCount = 4;
        params.shareColours = shared;
        params.seed = shared ? 17 : 18;
        DrawModel model(m_dir, params);
        // 4 key sets, 4 factor pairs and 9 weights give 144 draws for each variant and colour
        // layout.
        for (const int* keys : keySets) {
            for (const std::int32_t* tt : pairs) {
                for (std::int32_t w : weights) {
                    drawtest::ForEachVariant([&](auto&& variant) {
                        ExpectReference(variant, model, DrawCall{4, {keys[0], keys[1], keys[2], keys[3]}, tt[0], tt[1], w});
                    });
                }
            }
        }
        // Only the pair with the weight is read: the other may be absent.
        drawtest::ForEachVariant([&](auto&& variant) {
            // At weight 0 the first pair is null and its factor is -1.0, so reading it would crash
            // or change the result. The next line does the same to the second pair at weight 1.0.
            ExpectReference(variant, model, DrawCall{4, {-1, -1, 2, 3}, -kOne, 0x3000, 0});
            ExpectReference(variant, model, DrawCall{4, {0, 1, -1, -1}, 0x3000, -kOne, kOne});
        });
    }
}

TEST_F(BlendedDrawTest, PositionsBlendAsTheWorkedValuesSay) {
    struct Row {
        const char* what;
        std::vector<KeySpec> keys;
        DrawCall call;
        std::int32_t x, y, z;
    };
    // The factor belongs to the first keyframe: 6 x 0.25 + 2 x 0.75 = 3. Each product is rounded
    // down before the sum, so raw 3 twice at a half gives 1 + 1 = 2 and raw -1 twice gives -1 - 1
    // = -2. With four keyframes there are four such products: raw -1 in all of them gives -4,
    // where blending the pairs first and then their results would give -2.
    const Row rows[] = {
        {"a 6.0, b 2.0 at a quarter", {Coordinate(6), Coordinate(2)}, {2, {0, 1}, 0x4000, 0, 0}, 0x30000, 0x30000, 0x30000},
        {"raw 3 in both at a half", {Coordinate(3 / 65536.0, 0, 0), Coordinate(3 / 65536.0, 0, 0)}, {2, {0, 1}, 0x8000, 0, 0}, 2, 2, 2},
        {"raw -3 in both at t = 3", {Coordinate(-3 / 65536.0, 0, 0), Coordinate(-3 / 65536.0, 0, 0)}, {2, {0, 1}, 3, 0, 0}, -4, -4, -4},
        {"raw -1 in both at a half", {Coordinate(-1 / 65536.0, 0, 0), Coordinate(-1 / 65536.0, 0, 0)}, {2, {0, 1}, 0x8000, 0, 0}, -2, -2, -2},
        {"raw 1 in both at a half", {Coordinate(1 / 65536.0, 0, 0), Coordinate(1 / 65536.0, 0, 0)}, {2, {0, 1}, 0x8000, 0, 0}, 0, 0, 0},
        {"2.0 and 1.0 at three quarters", {Coordinate(2), Coordinate(1)}, {2, {0, 1}, 0xC000, 0, 0}, 0x1C000, 0x1C000, 0x1C000},
        {"scale 1/32, offset -4, byte 200", {Coordinate(-4, 200, 1.0 / 32)}, {1, {0}, 0, 0, 0}, 0x24000, 0x24000, 0x24000},
        {"one key at t = 1.0", {Coordinate(5), Coordinate(9)}, {2, {0, 1}, kOne, 0, 0}, 0x50000, 0x50000, 0x50000},
        {"four keys 6, 2, 4, 0", {Coordinate(6), Coordinate(2), Coordinate(4), Coordinate(0)},
         {4, {0, 1, 2, 3}, 0x4000, 0x8000, 0x8000}, 0x28000, 0x28000, 0x28000},
        {"four raw -1 at halves", {Coordinate(-1 / 65536.0, 0, 0), Coordinate(-1 / 65536.0, 0, 0), Coordinate(-1 / 65536.0, 0, 0), Coordinate(-1 / 65536.0, 0, 0)},
         {4, {0, 1, 2, 3}, 0x8000, 0x8000, 0x8000}, -4, -4, -4},
        {"four raw 1 at halves", {Coordinate(1 / 65536.0, 0, 0), Coordinate(1 / 65536.0, 0, 0), Coordinate(1 / 65536.0, 0, 0), Coordinate(1 / 65536.0, 0, 0)},
         {4, {0, 1, 2, 3}, 0x8000, 0x8000, 0x8000}, 0, 0, 0},
        {"bytes 1, 11, 21, 31", {Coordinate(0, 1), Coordinate(0, 11), Coordinate(0, 21), Coordinate(0, 31)},
         {4, {0, 1, 2, 3}, 0x8000, 0x4000, 0x6000}, 0x141000, 0x141000, 0x141000},
        {"w = -0.5 extrapolates", {Coordinate(2), Coordinate(7), Coordinate(4), Coordinate(9)},
         {4, {0, 1, 2, 3}, kOne, kOne, -0x8000}, 0x50000, 0x50000, 0x50000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WorkedValues model(m_dir, row.keys, false);
        // The position must not depend on which other attributes are written, so the same numbers
        // are expected with none, some and all of them.
        for (std::uint32_t mask : {0u, 9u, 16u, 31u}) {
            const Corner c = model.Draw(mask, row.call);
            EXPECT_EQ(row.x, c.position[0]) << mask;
            EXPECT_EQ(row.y, c.position[1]) << mask;
            EXPECT_EQ(row.z, c.position[2]) << mask;
        }
    }
    // Two keyframes of different scales and offsets per axis, at a quarter.
    const KeySpec a{{1, 2, 0.5}, {10, 20, 30}, {1, 2, 3}, 0, 0};
    const KeySpec b{{1.5, 1, 1}, {-5, 0, 3}, {10, 20, 30}, 0, 0};
    WorkedValues model(m_dir, {a, b}, false);
    const Corner c = model.Draw(8, DrawCall{2, {0, 1}, 0x4000, 0, 0});
    EXPECT_EQ(0xA4000, c.position[0]); // 10.25
    EXPECT_EQ(0x150000, c.position[1]); // 21.0
    EXPECT_EQ(0x20A000, c.position[2]); // 32.625
}

TEST_F(BlendedDrawTest, NormalsComeFromOneKeyframeChosenByTheWeights) {
    WorkedValues model(m_dir, {Coordinate(0, 0, 1, 10), Coordinate(0, 0, 1, 20), Coordinate(0, 0, 1, 30), Coordinate(0, 0, 1, 40)},
                       false);
    struct Row {
        DrawCall call;
        std::uint8_t normal;
    };
    // The weight picks the pair first, then that pair's factor picks the keyframe, and in both
    // steps exactly 0x8000 goes to the first choice. This is not the same as taking the largest
    // share: with t 0.5, t2 0 and w 0.5 the fourth keyframe has half the total and the first a
    // quarter, yet normal 10 is used.
    const Row rows[] = {
        {{2, {0, 1}, 0x8000, 0, 0}, 10},           {{2, {0, 1}, 0x7FFF, 0, 0}, 20},
        {{4, {0, 1, 2, 3}, 0x8000, 0, 0x8000}, 10}, {{4, {0, 1, 2, 3}, 0x7FFF, 0, 0x8000}, 20},
        {{4, {0, 1, 2, 3}, 0x8000, 0x7FFF, 0x7FFF}, 40}, {{4, {0, 1, 2, 3}, 0, 0x8000, 0x7FFF}, 30},
        {{4, {0, 1, 2, 3}, 0x8000, 0x4000, 0x6000}, 40},
    };
    for (const Row& row : rows) {
        for (std::uint32_t mask : {8u, 25u}) {
            const Corner c = model.Draw(mask, row.call);
            EXPECT_TRUE(IsNormal(c.normal, row.normal)) << mask << " expected normal " << int(row.normal);
        }
    }
}

TEST_F(BlendedDrawTest, ColoursBlendAsTheWorkedValuesSay) {
    struct Row {
        std::uint32_t va, vb, vc, vd;
        DrawCall call;
        std::uint8_t channel;
    };
    // Unlike positions, the two products are added before the cut: 10 and 11 at a half give 21 / 2
    // = 10.5, so 10, and equal inputs come out unchanged. Four keyframes are cut twice. For 200,
    // 100, 50, 0 the pairs give 150 and 12.5, cut to 12, then 150 x 0.375 + 12 x 0.625 = 63.75, so
    // 63. Without the first cut it would be 64.
    const Row rows[] = {
        // Two keyframes: (a x t + b x (1.0 - t)) >> 16.
        {255, 0, 0, 0, {2, {0, 1}, 0x8000, 0, 0}, 127},
        {0, 255, 0, 0, {2, {0, 1}, 0x8000, 0, 0}, 127},
        {200, 100, 0, 0, {2, {0, 1}, 0x8000, 0, 0}, 150},
        {10, 11, 0, 0, {2, {0, 1}, 0x8000, 0, 0}, 10},
        {255, 0, 0, 0, {2, {0, 1}, 0x4000, 0, 0}, 63},
        {0, 255, 0, 0, {2, {0, 1}, 0x4000, 0, 0}, 191},
        {7, 200, 0, 0, {2, {0, 1}, 0xC000, 0, 0}, 55},
        {0, 255, 0, 0, {2, {0, 1}, 0x0001, 0, 0}, 254},
        {255, 0, 0, 0, {2, {0, 1}, 0xFFFF, 0, 0}, 254},
        {7, 7, 0, 0, {2, {0, 1}, 0x5A3C, 0, 0}, 7},
        // Four keyframes: each pair by its factor, cut to a byte, then the two by w.
        {200, 100, 0, 50, {4, {0, 1, 2, 3}, 0x4000, 0x8000, 0x8000}, 75},
        {200, 100, 50, 0, {4, {0, 1, 2, 3}, 0x4000, 0x8000, 0xC000}, 100},
        {200, 100, 50, 0, {4, {0, 1, 2, 3}, 0x8000, 0x4000, 0x6000}, 63},
        {255, 0, 0, 0, {4, {0, 1, 2, 3}, 0x8000, 0x8000, 0x8000}, 63},
        {255, 255, 0, 0, {4, {0, 1, 2, 3}, 0x1234, 0x9876, 0x8000}, 127},
        {7, 7, 7, 7, {4, {0, 1, 2, 3}, 0x1234, 0x9876, 0x4321}, 7},
        {10, 99, 99, 250, {4, {0, 1, 2, 3}, kOne, 0, 0x8000}, 130},
        {0, 0, 200, 200, {4, {0, 1, 2, 3}, 0x8000, 0x8000, 1}, 199},
        {200, 200, 0, 0, {4, {0, 1, 2, 3}, 0x8000, 0x8000, 0xFFFF}, 199},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.va << " " << row.vb << " " << row.vc << " " << row.vd << " t " << row.call.t
                                        << " t2 " << row.call.t2 << " w " << row.call.w);
        // Four keyframes are saved for the two-keyframe rows as well. Those draws never name the
        // last two, so their zeros do not matter.
        WorkedValues model(m_dir,
                           {Coordinate(0, 0, 1, 0, Grey(row.va)), Coordinate(0, 0, 1, 0, Grey(row.vb)),
                            Coordinate(0, 0, 1, 0, Grey(row.vc)), Coordinate(0, 0, 1, 0, Grey(row.vd))},
                           false);
        // These masks place the colour at four different offsets in the vertex: 12, 20, 24 and 32.
        for (std::uint32_t mask : {16u, 17u, 24u, 31u}) {
            const Corner c = model.Draw(mask, row.call);
            for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(row.channel, c.colour[ch]) << "mask " << mask << " channel " << ch;
        }
    }
}

TEST_F(BlendedDrawTest, SharedColourArraysAreCopiedFromAInPairsAndFromCInBlends) {
    // One stored array for all four keyframes: its bytes, whatever the factors.
    WorkedValues shared(m_dir,
                        {Coordinate(0, 1, 1, 0, 0x01020304u), Coordinate(0, 11, 1, 0, 0x01020304u),
                         Coordinate(0, 21, 1, 0, 0x01020304u), Coordinate(0, 31, 1, 0, 0x01020304u)},
                        true);
    for (std::uint32_t mask : {16u, 24u, 25u}) {
        const Corner c = shared.Draw(mask, DrawCall{4, {0, 1, 2, 3}, 0x8000, 0x4000, 0x6000});
        // The positions still blend: 1 and 11 at a half give 6, 21 and 31 at a quarter give 28.5,
        // and 6 x 0.375 + 28.5 x 0.625 = 20.0625. Only the colours are copied.
        EXPECT_EQ(0x141000, c.position[0]); // 20.0625
        // The highest byte of the stored colour is the first one in the vertex.
        const std::uint8_t bytes[4] = {1, 2, 3, 4};
        EXPECT_EQ(0, std::memcmp(bytes, c.colour, 4)) << mask;
        if (mask & 8) {
            EXPECT_TRUE(IsNormal(c.normal, 0));
        }
    }
    // Separate arrays of equal bytes still take the blend, which gives the same bytes.
    WorkedValues separate(m_dir,
                          {Coordinate(0, 0, 1, 0, 0x0A141E28u), Coordinate(0, 0, 1, 0, 0x0A141E28u),
                           Coordinate(0, 0, 1, 0, 0x0A141E28u), Coordinate(0, 0, 1, 0, 0x0A141E28u)},
                          false);
    // The decision rests on where the arrays are stored, not on their contents. The factors are
    // uneven on purpose: they always add up to 1.0 within a pair, so equal bytes survive both
    // cuts.
    const Corner c = separate.Draw(24, DrawCall{4, {0, 1, 2, 3}, 0x3333, 0xABCD, 0x7000});
    const std::uint8_t bytes[4] = {10, 20, 30, 40};
    EXPECT_EQ(0, std::memcmp(bytes, c.colour, 4));
    // Two keyframes with separate arrays: (10, 20, 30, 40) and (1, 2, 3, 4) at a quarter.
    WorkedValues pair(m_dir, {Coordinate(0, 0, 1, 0, 0x0A141E28u), Coordinate(0, 0, 1, 0, 0x01020304u)}, false);
    const Corner p = pair.Draw(24, DrawCall{2, {0, 1}, 0x4000, 0, 0});
    // Channel by channel: 2.5 + 0.75 = 3.25, 5 + 1.5 = 6.5, 7.5 + 2.25 = 9.75 and 10 + 3 = 13,
    // each rounded down.
    const std::uint8_t blended[4] = {3, 6, 9, 13};
    EXPECT_EQ(0, std::memcmp(blended, p.colour, 4));
}

// A model of two keyframes, a red quad on the left and a blue one on the right, played
// half way between them: the quad stands in the middle, purple.
TEST_F(BlendedDrawTest, ATwoKeyframeModelPlaysBetweenItsKeyframesInAFrame) {
    testsupport::ModelFileSpec spec;
    testsupport::MmdMaterial painted;
    painted.id = 1;
    painted.name = "Painted";
    painted.colors = 1;
    spec.materials.push_back(painted);
    testsupport::MmdSubMesh quad;
    // Two triangles that share the diagonal from corner 0 to corner 2.
    quad.triangles = {testsupport::MmdTriangle{{0, 1, 2}, {0, 1, 2}}, testsupport::MmdTriangle{{0, 2, 3}, {0, 2, 3}}};
    spec.meshes.push_back(testsupport::MmdMesh{{quad}});
    for (int k = 0; k < 2; ++k) {
        testsupport::MmdMeshFrame f;
        // Maps byte 128 to 0 and the full byte range to about -1 to 1. The first quad covers x
        // -0.75 to -0.25, the second 0.25 to 0.75, and both cover y -0.25 to 0.25.
        f.scale = {{1.0 / 128, 1.0 / 128, 1.0 / 128}};
        f.offset = {{-1, -1, -1}};
        const std::uint8_t x0 = k ? 160 : 32, x1 = k ? 224 : 96;
        f.vertices = {{x0, 96, 128, 0}, {x1, 96, 128, 0}, {x1, 160, 128, 0}, {x0, 160, 128, 0}};
        // The bytes run red, green, blue, alpha from the highest down: keyframe 0 is opaque red
        // and keyframe 1 opaque blue.
        f.colors.assign(4, k ? 0x0000FFFFu : 0xFF0000FFu);
        f.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        spec.keyFrames.push_back(testsupport::MmdKeyFrame{{f}});
    }
    spec.sequences.push_back(testsupport::MakeSequence("Slide", {0, 1}, 1, 10, true));
    mw::ModelFile file(testsupport::SaveModelFile(m_dir / "Models", "slide", spec), 0);
    mw::ModelInstance instance(&file);
    mw::ModelRenderer renderer;
    // With lighting off the blended vertex colours reach the pixels unchanged, which the exact
    // comparison below depends on.
    renderer.m_bLighting = false;
    renderer.AddModel(&instance);
    instance.Play(mw::HashString("Slide"), 0);
    renderer.Update(50); // half of the first 100 ms interval
    EXPECT_EQ(0x8000, instance.m_CurrentFrames.t.Raw());

    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is 32 pixels in the 64-pixel view. Half way, the quad covers x -0.25 to 0.25, which
    // is pixels 24 to 40, and its depth of 0 lies well within -2 to 2.
    glOrthof(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.Draw();
    const testsupport::Image image = m_gl.Read();
    // Red and blue are each 255 x 0.5 = 127.5 cut to 127, while the alpha is 255 in both keyframes
    // and stays so.
    EXPECT_EQ((testsupport::Rgba{127, 0, 127, 255}), image.At(32, 32));
    // Pixel 12 is near x -0.61, inside the red keyframe's quad, and pixel 52 near 0.64, inside the
    // blue one's. Black at both shows that neither keyframe was drawn in its own place.
    EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), image.At(12, 32)); // where keyframe a stood
    EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), image.At(52, 32)); // where keyframe b stands
    // Taken out while both objects still exist, so the renderer is not left with a pointer to the
    // instance.
    renderer.RemoveModel(&instance);
}
