// Render functions: the 32 variants' masks, layouts and descriptions, the GL state Begin
// sets and End undoes, the single-keyframe draws against a scalar reference with every
// batch captured as it goes to GL, streamed and absent keyframe data, and the world-tile
// draws with their format test.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/gl/GLTexture.h"
#include "engine/render/GpuRenderFunction.h"
#include "engine/world/TileSubMesh.h"
#include "tests/engine/render/DrawHarness.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempDir.h"

using drawtest::DrawCall;
using drawtest::DrawModel;
using drawtest::FlushRecorder;
using drawtest::ModelParams;
using mw::FixedPoint;

namespace {

// Sixteen elements in GL's column-major order, so 12 to 14 hold the translation.
typedef std::array<GLfloat, 16> Matrix;

bool On(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

const void* Pointer(GLenum which) {
    void* p = nullptr;
    glGetPointerv(which, &p);
    return p;
}

// For queries that return a single value. GL leaves v alone when it rejects the query, so -1 shows
// up instead of a plausible 0.
GLint Int(GLenum what) {
    GLint v = -1;
    glGetIntegerv(what, &v);
    return v;
}

Matrix MatrixOf(GLenum which) {
    Matrix m{};
    glGetFloatv(which, m.data());
    return m;
}

Matrix Identity() { return Matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// Copies element by element without transposing, so comparing the result with GL's matrices relies
// on Matrix4 keeping the same column-major order.
Matrix FloatsOf(const mw::Matrix4& m) {
    Matrix out{};
    for (int i = 0; i < 16; ++i) out[i] = static_cast<GLfloat>(m.m[i].ToDouble());
    return out;
}

// The tolerance of 0.001 is about 65 steps of 16.16, enough for rounding on the way through GL but
// far below any translation or scale a test sets.
void ExpectNear(const Matrix& expected, const Matrix& actual, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], actual[i], 1e-3) << what << " element " << i;
}

class RenderFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.Ok());
        // The static survives from one test to the next while the GL context does not, so it is
        // matched to the new context, where texture 0 is bound.
        mw::GLTexture::m_iBoundTexture = 0;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    testsupport::HeadlessGL m_gl{64, 64};
    testsupport::TempDir m_dir;
    // The scratch buffer the variants write to. It is never resized, so its address can be
    // compared with the array pointers GL reports. Its 4096 bytes decide the batch capacities that
    // the tests expect.
    std::vector<unsigned char> m_buffer = std::vector<unsigned char>(4096);
};

} // namespace

TEST_F(RenderFunctionTest, EveryMaskHasItsLayoutCapacityAndDescription) {
    struct Row {
        std::uint32_t stride, capacity;
        const char* description;
    };
    // Indexed by mask. The stride is 12 bytes of position, plus 12 for normals, 8 for texture
    // coordinates and 4 for colours; the capacity is 4096 / (3 x stride) rounded down. Mask 25 has
    // all four: 36 bytes, and 4096 / 108 gives 37. The words of a description come in a fixed
    // order that differs from the order of the bits.
    const Row rows[32] = {
        {12, 113, ""},
        {20, 68, "USE_TEXTURE "},
        {12, 113, "USE_BLEND "},
        {20, 68, "USE_TEXTURE USE_BLEND "},
        {12, 113, "USE_DECAL "},
        {20, 68, "USE_TEXTURE USE_DECAL "},
        {12, 113, "USE_BLEND USE_DECAL "},
        {20, 68, "USE_TEXTURE USE_BLEND USE_DECAL "},
        {24, 56, "USE_NORMALS "},
        {32, 42, "USE_NORMALS USE_TEXTURE "},
        {24, 56, "USE_NORMALS USE_BLEND "},
        {32, 42, "USE_NORMALS USE_TEXTURE USE_BLEND "},
        {24, 56, "USE_NORMALS USE_DECAL "},
        {32, 42, "USE_NORMALS USE_TEXTURE USE_DECAL "},
        {24, 56, "USE_NORMALS USE_BLEND USE_DECAL "},
        {32, 42, "USE_NORMALS USE_TEXTURE USE_BLEND USE_DECAL "},
        {16, 85, "USE_COLORS "},
        {24, 56, "USE_TEXTURE USE_COLORS "},
        {16, 85, "USE_BLEND USE_COLORS "},
        {24, 56, "USE_TEXTURE USE_BLEND USE_COLORS "},
        {16, 85, "USE_COLORS USE_DECAL "},
        {24, 56, "USE_TEXTURE USE_COLORS USE_DECAL "},
        {16, 85, "USE_BLEND USE_COLORS USE_DECAL "},
        {24, 56, "USE_TEXTURE USE_BLEND USE_COLORS USE_DECAL "},
        {28, 48, "USE_NORMALS USE_COLORS "},
        {36, 37, "USE_NORMALS USE_TEXTURE USE_COLORS "},
        {28, 48, "USE_NORMALS USE_BLEND USE_COLORS "},
        {36, 37, "USE_NORMALS USE_TEXTURE USE_BLEND USE_COLORS "},
        {28, 48, "USE_NORMALS USE_COLORS USE_DECAL "},
        {36, 37, "USE_NORMALS USE_TEXTURE USE_COLORS USE_DECAL "},
        {28, 48, "USE_NORMALS USE_BLEND USE_COLORS USE_DECAL "},
        {36, 37, "USE_NORMALS USE_TEXTURE USE_BLEND USE_COLORS USE_DECAL "},
    };
    std::uint32_t expectedMask = 0;
    drawtest::ForEachVariant([&](auto&& variant) {
        const Row& row = rows[expectedMask];
        SCOPED_TRACE(expectedMask);
        EXPECT_EQ(expectedMask, variant.GetMask());
        EXPECT_EQ(row.description, variant.GetDescription());
        EXPECT_EQ(row.stride, variant.GetVertexSize());
        EXPECT_EQ(3 * row.stride, variant.GetTriangleSize());
        // A fresh variant has no buffer and so no room; the capacity is worked out in Begin from
        // the buffer size it is given.
        EXPECT_EQ(0u, variant.GetTriangleCapacity());
        EXPECT_EQ(nullptr, variant.GetBuffer());
        // Capacity depends only on the layout and the buffer size, so no material is passed.
        variant.Begin(nullptr, m_buffer.data(), 4096);
        EXPECT_EQ(row.capacity, variant.GetTriangleCapacity());
        variant.End();
        ++expectedMask;
    });
    // The longest description, with all five words and a space after each: 12 + 12 + 10 + 11 + 10
    // characters.
    EXPECT_EQ(55u, mw::GpuRenderFunctionOf<31>().GetDescription().size());
}

// One material and one GL context serve all 32 variants in turn, so state left by one is what the
// next Begin meets. Mask 4 follows mask 3, for example, and has to switch off both texturing and
// blending.
TEST_F(RenderFunctionTest, BeginSetsTheVariantsStateAndEndUndoesIt) {
    mw::Material material{};
    material.diffuse[0] = FixedPoint(0.25);
    material.diffuse[1] = FixedPoint(0.5);
    material.diffuse[2] = FixedPoint(0.75);
    material.diffuse[3] = FixedPoint(1);
    material.texTranslate[0] = FixedPoint(0.5);
    // The material was zeroed, and a scale of zero would collapse the texture matrix; at 1 only
    // the translation above remains to be seen.
    material.texScale[0] = material.texScale[1] = FixedPoint(1);
    material.wrapS = 7; // any non-zero byte repeats
    material.wrapT = 0;
    mw::MaterialInstance instance;
    instance.AddMaterial(&material);
    const std::vector<unsigned char> white(16, 0xFF);
    // Gives the instance a real 2 x 2 texture of four bytes per texel without any file, so there
    // is an id whose binding can be checked.
    instance.m_Texture.Update(2, 2, mw::PixelFormat::eUnsignedByte, white.data());
    const GLuint texture = instance.m_Texture.GetTextureId();
    ASSERT_NE(0u, texture);

    const unsigned char* buffer = m_buffer.data();
    drawtest::ForEachVariant([&](auto&& variant) {
        const std::uint32_t mask = variant.GetMask();
        // The mask's bits as used throughout these tests: 1 texture, 2 blend, 4 decal, 8 normals,
        // 16 colours.
        const bool normals = mask & 8, textured = mask & 1, blend = mask & 2, colours = mask & 16, decal = mask & 4;
        SCOPED_TRACE(mask);
        // A texture matrix of someone else's: only the textured variants may touch it.
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glScalef(2, 2, 1);
        glMatrixMode(GL_MODELVIEW);
        // The binding and the tracked id are both cleared, so a textured variant has to bind the
        // texture itself and cannot pass on the binding of the one before.
        glBindTexture(GL_TEXTURE_2D, 0);
        mw::GLTexture::m_iBoundTexture = 0;
        Matrix scaled = Identity();
        scaled[0] = scaled[5] = 2;
        // Textured variants start from the identity, so the matrix expected after Begin is the
        // material's translation alone. The others keep the scale by 2, which must still be there
        // after End.
        if (textured) {
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
        }

        variant.Begin(&instance, m_buffer.data(), 4096);
        EXPECT_TRUE(On(GL_VERTEX_ARRAY));
        EXPECT_EQ(normals, On(GL_NORMAL_ARRAY));
        EXPECT_EQ(textured, On(GL_TEXTURE_COORD_ARRAY));
        EXPECT_EQ(colours, On(GL_COLOR_ARRAY));
        EXPECT_EQ(textured, On(GL_TEXTURE_2D));
        EXPECT_EQ(blend, On(GL_BLEND));
        const GLint stride = static_cast<GLint>(variant.GetVertexSize());
        EXPECT_EQ(buffer, Pointer(GL_VERTEX_ARRAY_POINTER));
        EXPECT_EQ(stride, Int(GL_VERTEX_ARRAY_STRIDE));
        if (normals) {
            EXPECT_EQ(buffer + 12, Pointer(GL_NORMAL_ARRAY_POINTER));
        }
        if (textured) {
            // The fields are packed in the order position, normal, texture coordinate, colour, so
            // the texture coordinates move up to byte 12 when there are no normals.
            EXPECT_EQ(buffer + (normals ? 24 : 12), Pointer(GL_TEXTURE_COORD_ARRAY_POINTER));
        }
        if (colours) {
            // The colour always takes the last four bytes: byte 32 of a 36-byte vertex, byte 12 of
            // a 16-byte one.
            EXPECT_EQ(buffer + stride - 4, Pointer(GL_COLOR_ARRAY_POINTER));
        }
        if (blend) {
            EXPECT_EQ(GL_SRC_ALPHA, Int(GL_BLEND_SRC));
            EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, Int(GL_BLEND_DST));
        }
        GLfloat offset[2] = {-1, -1};
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &offset[0]);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &offset[1]);
        EXPECT_FLOAT_EQ(1.0f, offset[0]);
        // 655 / 65536 is 0.01 cut down to 16.16. The tolerance is smaller than one step of that
        // format, so a neighbouring raw value would fail.
        EXPECT_NEAR(decal ? 655.0 / 65536.0 : 0.0, offset[1], 1e-6);
        Matrix translated = Identity();
        translated[12] = 0.5f;
        ExpectNear(textured ? translated : scaled, MatrixOf(GL_TEXTURE_MATRIX), "texture matrix after Begin");
        EXPECT_EQ(GL_MODELVIEW, Int(GL_MATRIX_MODE));
        EXPECT_EQ(textured ? static_cast<GLint>(texture) : 0, Int(GL_TEXTURE_BINDING_2D));
        if (textured) {
            GLint wrap[2] = {0, 0};
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap[0]);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap[1]);
            EXPECT_EQ(GL_REPEAT, wrap[0]);
            EXPECT_EQ(GL_CLAMP_TO_EDGE, wrap[1]);
        }
        GLfixed diffuse[4] = {0, 0, 0, 0};
        glGetMaterialxv(GL_FRONT, GL_DIFFUSE, diffuse);
        // Read back as raw 16.16, where the green of 0.5 is 0x8000. This is checked for all
        // variants, with or without normals.
        EXPECT_EQ(0x8000, diffuse[1]);
        EXPECT_EQ(&instance, variant.GetMaterialInstance());
        EXPECT_EQ(buffer, variant.GetWritePosition());
        EXPECT_EQ(4096u, variant.GetBufferSize());
        EXPECT_EQ(0u, variant.GetPendingTriangles());

        variant.End();
        // The vertex array stays enabled because every layout has positions; End turns off only
        // the optional arrays.
        EXPECT_TRUE(On(GL_VERTEX_ARRAY));
        EXPECT_FALSE(On(GL_NORMAL_ARRAY));
        EXPECT_FALSE(On(GL_TEXTURE_COORD_ARRAY));
        EXPECT_FALSE(On(GL_COLOR_ARRAY));
        EXPECT_EQ(textured, On(GL_TEXTURE_2D)); // End leaves texturing and blending to the next Begin
        EXPECT_EQ(blend, On(GL_BLEND));
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &offset[1]);
        EXPECT_EQ(0.0f, offset[1]);
        ExpectNear(textured ? Identity() : scaled, MatrixOf(GL_TEXTURE_MATRIX), "texture matrix after End");
        EXPECT_EQ(GL_MODELVIEW, Int(GL_MATRIX_MODE));
        EXPECT_EQ(nullptr, variant.GetMaterialInstance());
        EXPECT_EQ(nullptr, variant.GetBuffer());
        EXPECT_EQ(nullptr, variant.GetWritePosition());
        EXPECT_EQ(0u, variant.GetBufferSize());
        // End clears the buffer and its size but leaves the capacity of the last Begin, so a
        // non-zero capacity does not mean that drawing is possible.
        EXPECT_EQ(4096u / (3 * variant.GetVertexSize()), variant.GetTriangleCapacity());
    });
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// Sub-meshes of 0 triangles, of one stride's capacity exactly and one more, and of 100,
// drawn at every keyframe through every variant: the batches carry exactly the reference's
// vertices, whole triangles at a time, each under the instance's matrix.
TEST_F(RenderFunctionTest, SingleKeyframeDrawsMatchTheReferenceBatchByBatch) {
    // 37 is the capacity at the widest stride of 36 bytes and 113 at the narrowest of 12. With 38
    // triangles the widest layout needs batches of 111 and 3 vertices, and with 100 it needs 111,
    // 111 and 78.
    for (std::uint32_t triangles : {0u, 37u, 38u, 100u, 113u, 114u}) {
        ModelParams params;
        params.triangleCount = triangles;
        // The count goes into the seed, so each size gets random data of its own while a failing
        // case can still be repeated.
        params.seed = 100 + triangles;
        params.keyCount = 2;
        DrawModel model(m_dir, params);
        ASSERT_TRUE(model.File().IsLoaded());
        const Matrix placement = FloatsOf(model.Instance().m_Matrix);
        drawtest::ForEachVariant([&](auto&& variant) {
            const std::uint32_t mask = variant.GetMask();
            for (int key = 0; key < 2; ++key) {
                SCOPED_TRACE(testing::Message() << "triangles " << triangles << " mask " << mask << " key " << key);
                FlushRecorder recorder;
                // Describes to the reference the same draw that is issued by hand below: one
                // keyframe, no others and no blend factors.
                const DrawCall call{1, {key, -1, -1, -1}, 0, 0, 0};
                variant.Begin(&model.Material(), m_buffer.data(), 4096);
                variant.Draw(&model.Instance(), model.SubMesh(), model.Key(key));
                // Checked before End on purpose: the draw itself flushes its last, partly filled
                // batch and rewinds the write position, because that batch belongs under this
                // instance's matrix.
                EXPECT_EQ(0u, variant.GetPendingTriangles());
                EXPECT_EQ(m_buffer.data(), variant.GetWritePosition());
                variant.End();
                EXPECT_EQ(1, Int(GL_MODELVIEW_STACK_DEPTH));
                EXPECT_EQ(drawtest::Reference(mask, model, call), recorder.Stream());
                EXPECT_EQ(drawtest::ExpectedCounts(triangles, variant.GetTriangleCapacity()), recorder.Counts());
                for (const drawtest::Flush& flush : recorder.flushes) {
                    // One level above the resting depth of 1: the draw pushes the instance's
                    // matrix, flushes under it and pops it again.
                    EXPECT_EQ(2, flush.stackDepth);
                    EXPECT_EQ(variant.GetVertexSize(), flush.stride);
                    ExpectNear(placement, flush.modelView, "model-view at the flush");
                }
            }
        });
    }
}

TEST_F(RenderFunctionTest, ABufferOfThreeTrianglesFlushesEveryThird) {
    ModelParams params;
    params.triangleCount = 7;
    DrawModel model(m_dir, params);
    FlushRecorder recorder;
    mw::GpuRenderFunctionOf<25> variant; // 36-byte vertices
    // 374 bytes hold three triangles of 108 bytes; the 50 left over are too few for a fourth and
    // stay unused. Seven triangles therefore go out as 3, 3 and 1.
    drawtest::Issue(variant, model, DrawCall{1, {1, -1, -1, -1}, 0, 0, 0}, 3 * 108 + 50, m_buffer.data());
    EXPECT_EQ((std::vector<std::uint32_t>{9, 9, 3}), recorder.Counts());
    EXPECT_EQ(drawtest::Reference(25, model, DrawCall{1, {1, -1, -1, -1}, 0, 0, 0}), recorder.Stream());

    // Too small for one triangle: nothing is written, nothing drawn.
    recorder.flushes.clear();
    // One byte short of a triangle, so the capacity rounds down to 0 and the draw has to stop
    // before it writes anything.
    variant.Begin(&model.Material(), m_buffer.data(), 107);
    EXPECT_EQ(0u, variant.GetTriangleCapacity());
    variant.Draw(&model.Instance(), model.SubMesh(), model.Key(0));
    variant.End();
    EXPECT_TRUE(recorder.flushes.empty());
    // Outside Begin and End, too.
    variant.Draw(&model.Instance(), model.SubMesh(), model.Key(0));
    EXPECT_TRUE(recorder.flushes.empty());
}

TEST_F(RenderFunctionTest, StreamedKeyframesDrawAsLoadedAndAbsentOnesNotAtAll) {
    ModelParams params;
    params.marked = true;
    params.keyCount = 4;
    // Both models come from the same parameters and seed, so their numbers are equal and only the
    // way their keyframes are held differs.
    DrawModel whole(m_dir, params, 0);
    DrawModel streamed(m_dir, params, 1);
    ASSERT_TRUE(streamed.File().IsStreaming());
    mw::GpuRenderFunctionOf<31> variant;
    const DrawCall call{1, {2, -1, -1, -1}, 0, 0, 0};

    FlushRecorder absent;
    // Keyframe 2 has not been loaded yet, so the draw has no data to read. It must leave the
    // matrix stack balanced as well as draw nothing.
    drawtest::Issue(variant, streamed, call, 4096, m_buffer.data());
    EXPECT_TRUE(absent.flushes.empty());
    EXPECT_EQ(1, Int(GL_MODELVIEW_STACK_DEPTH));

    streamed.File().LoadKeyFrame(streamed.File().GetKeyFrame(2));
    // Each new recorder takes over as the one observer, so the flushes of the next draw go to it
    // and the earlier recorder keeps what it has.
    FlushRecorder fromSlot;
    drawtest::Issue(variant, streamed, call, 4096, m_buffer.data());
    FlushRecorder fromImage;
    drawtest::Issue(variant, whole, call, 4096, m_buffer.data());
    // Without this check two empty streams would compare equal and the test would pass with
    // nothing drawn.
    EXPECT_FALSE(fromSlot.flushes.empty());
    EXPECT_EQ(fromImage.Stream(), fromSlot.Stream());
}

TEST_F(RenderFunctionTest, TrianglesReachingPastTheirArraysAreLeftOut) {
    ModelParams params;
    params.triangleCount = 30;
    params.vertexCount = 12;
    DrawModel model(m_dir, params);
    mw::MeshRenderData shortened = *model.Key(0);
    // The copy claims 6 of the 12 vertices, while the model's own record keeps its count. The draw
    // must judge indices by the count it is handed, not by the arrays behind it.
    shortened.vertexCount = 6;
    // Counts the triangles whose three position indices are all below 6; one corner outside is
    // enough to drop the whole triangle.
    std::uint32_t inside = 0;
    for (const testsupport::MmdTriangle& t : model.Spec().meshes[0].subMeshes[0].triangles)
        inside += t.v[0] < 6 && t.v[1] < 6 && t.v[2] < 6;
    // The random model must hold both kinds of triangle, or the test would not show that some are
    // kept and others left out.
    ASSERT_GT(inside, 0u);
    ASSERT_LT(inside, 30u);
    FlushRecorder recorder;
    // Positions and colours only, so texture coordinate indices play no part. The capacity of 85
    // is more than the 30 triangles, so the kept ones arrive as a single batch.
    mw::GpuRenderFunctionOf<16> variant;
    variant.Begin(&model.Material(), m_buffer.data(), 4096);
    variant.Draw(&model.Instance(), model.SubMesh(), &shortened);
    variant.End();
    EXPECT_EQ(drawtest::ExpectedCounts(inside, 85), recorder.Counts());
}

TEST_F(RenderFunctionTest, TileDrawsTakeOnlyTheirOwnFormatStraightFromTheData) {
    // Room for 1000 triangles at the widest vertex of 36 bytes, which also covers every narrower
    // layout.
    const std::vector<unsigned char> data(1000 * 3 * 36, 0x11);
    drawtest::ForEachVariant([&](auto&& variant) {
        const std::uint32_t mask = variant.GetMask();
        // Tile formats number the vertex parts differently from the mask: 1 normals, 2 texture
        // coordinates, 4 colours. Mask 25 takes format 7 and mask 16 takes format 4. Blend and
        // decal do not change the layout and have no bit here.
        const std::uint32_t own = ((mask & 8) ? 1u : 0u) | ((mask & 1) ? 2u : 0u) | ((mask & 16) ? 4u : 0u);
        variant.Begin(nullptr, m_buffer.data(), 4096);
        // Goes past 7 to show that the bit worth 8 is ignored: a variant whose own format is 2
        // also draws format 10.
        for (std::uint32_t format = 0; format < 16; ++format) {
            // 1000 triangles are far more than the scratch buffer holds, yet they must go out in
            // one call because the vertices are not copied. With 0 triangles a matching format
            // still issues its call, with no vertices.
            for (std::uint32_t triangles : {0u, 1000u}) {
                SCOPED_TRACE(testing::Message() << "mask " << mask << " format " << format << " triangles " << triangles);
                const mw::TileSubMesh subMesh{format, triangles, 0, {0, 0}, 0};
                FlushRecorder recorder;
                // No tile instance is given, so the outcome rests only on the sub-mesh's format
                // and count and on the vertex pointer.
                variant.Draw(static_cast<const mw::WorldTileInstance*>(nullptr), &subMesh, data.data());
                if ((format & 7) == own) {
                    ASSERT_EQ(1u, recorder.flushes.size());
                    EXPECT_EQ(3 * triangles, recorder.flushes[0].vertexCount);
                    EXPECT_EQ(variant.GetVertexSize(), recorder.flushes[0].stride);
                } else {
                    EXPECT_TRUE(recorder.flushes.empty());
                }
                // The arrays point back at the scratch buffer, as Begin left them.
                EXPECT_EQ(m_buffer.data(), Pointer(GL_VERTEX_ARRAY_POINTER));
                if (mask & 1) {
                    EXPECT_EQ(m_buffer.data() + ((mask & 8) ? 24 : 12), Pointer(GL_TEXTURE_COORD_ARRAY_POINTER));
                }
                if (mask & 16) {
                    EXPECT_EQ(m_buffer.data() + variant.GetVertexSize() - 4, Pointer(GL_COLOR_ARRAY_POINTER));
                }
                // Tile draws bypass the scratch buffer, so they must not move the write position
                // or leave triangles pending for a later flush.
                EXPECT_EQ(m_buffer.data(), variant.GetWritePosition());
                EXPECT_EQ(0u, variant.GetPendingTriangles());
            }
        }
        // A tile whose chunk is not loaded has no vertices: nothing is drawn.
        const mw::TileSubMesh subMesh{own, 10, 0, {0, 0}, 0};
        // The format matches and the count is 10, so the null vertex pointer is the only thing
        // left that can stop this draw.
        FlushRecorder recorder;
        variant.Draw(static_cast<const mw::WorldTileInstance*>(nullptr), &subMesh, nullptr);
        EXPECT_TRUE(recorder.flushes.empty());
        variant.End();
    });
}
