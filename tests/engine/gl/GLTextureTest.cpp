/*
 * Runs the engine's OpenGL ES 1.x wrappers against a small headless surface and checks them by
 * what GL reports or by the pixels read back. Textures are uploaded through GLTexture, drawn by
 * DrawTexturedSurface and compared texel by texel. A replacement glBindTexture counts calls before
 * passing them on, which shows when the bind cache skipped one. Further tests cover buffer targets
 * and usage, and the text and matrix stacks that GLState keeps beside the real GL state. The
 * cached texture name and the call counter are static, so SetUp resets them for each test.
 */
#include <GLES/gl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gl/GLBuffer.h"
#include "engine/gl/GLState.h"
#include "engine/gl/GLTexture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

// Counts the engine's texture binds on their way to the real GL: the bind cache exists
// to save these calls, so their number is what its tests check.
namespace {
// Also counts the binds made inside Allocate and Update, so tests set it to 0 again just before
// the calls they measure.
unsigned g_bindTextureCalls = 0;
}

// Defined under GL's own name, so calls that the linker or loader resolves to the test program
// arrive here first.
extern "C" void glBindTexture(GLenum target, GLuint texture) {
    typedef void (*BindTexture)(GLenum, GLuint);
    // RTLD_NEXT searches the libraries after this one, which finds the GL function; a plain lookup
    // could return this very function and recurse without end. The static keeps the result, so the
    // search is made once.
    static const BindTexture s_real = reinterpret_cast<BindTexture>(dlsym(RTLD_NEXT, "glBindTexture"));
    ++g_bindTextureCalls;
    if (s_real) s_real(target, texture);
}

namespace {

using mw::GLTexture;
using mw::PixelFormat;
using mw::TextureFormat;
using testsupport::HeadlessGL;
using testsupport::Image;
using testsupport::Rgba;

class GLTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.Ok());
        // The cached name outlives the GL context of the previous test. A stale value could equal
        // a name in the new context, and Bind would then skip a call that is needed.
        GLTexture::m_iBoundTexture = 0;
        g_bindTextureCalls = 0;
    }

    // Asks GL itself and not the engine's cache, so the two can be compared. The start value of -1
    // keeps a query that wrote nothing from passing as texture 0.
    GLuint BoundTexture() const {
        GLint id = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
        return static_cast<GLuint>(id);
    }

    testsupport::ProfileScope m_profile;
    HeadlessGL m_gl{4, 4};
};

// Draws the bound 2 x 2 texture over the whole 4 x 4 surface (each texel covers 2 x 2
// pixels), the texture replacing the colour, with primary colour (r, g, b, a).
void DrawTexturedSurface(const GLTexture& texture, GLfixed r, GLfixed g, GLfixed b, GLfixed a) {
    glViewport(0, 0, 4, 4);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Arguments are 16.16 fixed point, so 4 << 16 is 4.0. Bottom is 4 and top is 0, which makes y
    // grow downwards with one unit per pixel.
    glOrthox(0, 4 << 16, 4 << 16, 0, -(1 << 16), 1 << 16);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Blending would mix the texture's alpha into the colour, and the tests need the texel values
    // unchanged.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glClearColorx(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    texture.Bind();
    // GL_REPLACE takes from the texture only the components it has. An RGB texture leaves the
    // alpha of the primary colour, and an alpha texture leaves its red, green and blue.
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4x(r, g, b, a);
    // Strip order is top-left, top-right, bottom-left, bottom-right, with the texture corners in
    // the same order, so texel row 0 is drawn at the top.
    static const GLshort vertices[] = {0, 0, 4, 0, 0, 4, 4, 4};
    static const GLshort texcoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, vertices);
    glTexCoordPointer(2, GL_SHORT, 0, texcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    GLTexture::UnBind();
}

// One upload with its expected pixels. With GL's default unpack alignment of 4 each row starts on
// a multiple of 4 bytes: two RGB texels take 6 bytes and need 2 of padding, two alpha texels need
// 2 as well.
struct FormatCase {
    const char* name;
    TextureFormat::eTextureFormat textureFormat;
    PixelFormat::ePixelFormat pixelFormat;
    std::vector<std::uint8_t> texels; // 2 x 2, rows padded to 4 bytes
    Rgba expected[4];                 // top-left, top-right, bottom-left, bottom-right
};

// Stores the low byte first, so 0xF801 becomes 01 F8. GL reads packed texels as native 16-bit
// values, so this matches a little-endian machine.
std::vector<std::uint8_t> Shorts(std::initializer_list<std::uint16_t> values) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return bytes;
}

// Every texture format with every pixel type GL ES accepts for it, uploaded, drawn and
// read back. The primary colour is (255, 128, 0, 64) where the texture leaves it (the
// alpha of RGB and luminance textures, the colour of alpha textures).
TEST_F(GLTextureTest, EveryPixelFormatUploadsAndReadsBack) {
    // Narrow channels are expected to stretch to the full range. A 4-bit 8 becomes 8 * 255 / 15 =
    // 136, and a 5-bit 1 becomes 255 / 31, about 8. In 0x0842 the three colour fields are 1 and
    // the alpha bit is 0, hence (8, 8, 8, 0).
    const FormatCase cases[] = {
        {"rgba 4-4-4-4 (0)", TextureFormat::eRGBA, PixelFormat::eRGBA4444,
         Shorts({0xF00F, 0x0F0F, 0x00FF, 0xFFF8}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 136}}},
        {"rgba 4-4-4-4 (9)", TextureFormat::eRGBA, static_cast<PixelFormat::ePixelFormat>(9),
         Shorts({0x123F, 0x0000, 0x000F, 0xA5CF}),
         {{17, 34, 51, 255}, {0, 0, 0, 0}, {0, 0, 0, 255}, {170, 85, 204, 255}}},
        {"rgba 5-5-5-1", TextureFormat::eRGBA, PixelFormat::eRGBA5551,
         Shorts({0xF801, 0x07C1, 0x003F, 0x0842}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {8, 8, 8, 0}}},
        {"rgb 5-6-5", TextureFormat::eRGB, PixelFormat::eRGB565,
         Shorts({0xF800, 0x07E0, 0x001F, 0xFFFF}),
         {{255, 0, 0, 64}, {0, 255, 0, 64}, {0, 0, 255, 64}, {255, 255, 255, 64}}},
        {"rgba bytes", TextureFormat::eRGBA, PixelFormat::eUnsignedByte,
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160},
         {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 160}}},
        {"rgb bytes", TextureFormat::eRGB, PixelFormat::eUnsignedByte8,
         {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 250, 251, 252, 0, 0},
         {{1, 2, 3, 64}, {4, 5, 6, 64}, {7, 8, 9, 64}, {250, 251, 252, 64}}},
        {"alpha bytes", TextureFormat::eAlpha, PixelFormat::eUnsignedByte5,
         {0, 255, 0, 0, 17, 200, 0, 0},
         {{255, 128, 0, 0}, {255, 128, 0, 255}, {255, 128, 0, 17}, {255, 128, 0, 200}}},
        {"luminance bytes", TextureFormat::eLuminance, PixelFormat::eUnsignedByte6,
         {0, 255, 0, 0, 77, 128, 0, 0},
         {{0, 0, 0, 64}, {255, 255, 255, 64}, {77, 77, 77, 64}, {128, 128, 128, 64}}},
        {"luminance-alpha bytes", TextureFormat::eLuminanceAlpha, PixelFormat::eUnsignedByte7,
         {0, 255, 255, 0, 33, 66, 99, 132},
         {{0, 0, 0, 255}, {255, 255, 255, 0}, {33, 33, 33, 66}, {99, 99, 99, 132}}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        GLTexture texture(c.textureFormat);
        texture.Update(2, 2, c.pixelFormat, c.texels.data());
        // An unsupported pair of format and type would raise a GL error here, before the pixels
        // are compared.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(texture.GetWidth(), 2);
        EXPECT_EQ(texture.GetHeight(), 2);
        // In fixed point 0x8080 is about 0.502 and 0x4040 about 0.251, which come out as 128 and
        // 64 in 8 bits.
        DrawTexturedSurface(texture, 0x10000, 0x8080, 0, 0x4040);
        const Image img = m_gl.Read();
        // Texel rows run from the top of the texture, which this projection puts at the top.
        EXPECT_EQ(img.At(0, 0), c.expected[0]);
        // Each sample lies in a different 2 x 2 block; pixel (3, 1) is in columns 2 to 3 and rows
        // 0 to 1, the top-right texel.
        EXPECT_EQ(img.At(3, 1), c.expected[1]);
        EXPECT_EQ(img.At(1, 3), c.expected[2]);
        EXPECT_EQ(img.At(2, 2), c.expected[3]);
    }
}

TEST_F(GLTextureTest, FormatTablesFallBackToRgbaAndFourFourFourFour) {
    // Values past the end of a table must give a usable default instead of an index out of range,
    // which is why 0xFFFFFFFF is among them.
    const struct {
        std::uint32_t value;
        std::uint32_t glFormat;
    } formats[] = {{0, GL_ALPHA}, {1, GL_RGB}, {2, GL_RGBA}, {3, GL_LUMINANCE}, {4, GL_LUMINANCE_ALPHA},
                   {5, GL_RGBA}, {7, GL_RGBA}, {0xFFFFFFFFu, GL_RGBA}};
    for (const auto& f : formats) EXPECT_EQ(GLTexture::GLFormatOf(f.value), f.glFormat) << f.value;
    const struct {
        std::uint32_t value;
        std::uint32_t glType;
    } types[] = {{0, GL_UNSIGNED_SHORT_4_4_4_4}, {1, GL_UNSIGNED_SHORT_4_4_4_4}, {2, GL_UNSIGNED_SHORT_5_5_5_1},
                 {3, GL_UNSIGNED_SHORT_5_6_5},   {4, GL_UNSIGNED_BYTE},          {8, GL_UNSIGNED_BYTE},
                 {9, GL_UNSIGNED_SHORT_4_4_4_4}, {200, GL_UNSIGNED_SHORT_4_4_4_4}};
    for (const auto& t : types) EXPECT_EQ(GLTexture::GLTypeOf(t.value), t.glType) << t.value;

    // The fallback also applies when an object is built with an unknown format, and Initialize can
    // still change the format afterwards.
    GLTexture texture(static_cast<TextureFormat::eTextureFormat>(7));
    EXPECT_EQ(texture.GetGLFormat(), static_cast<std::uint32_t>(GL_RGBA));
    texture.Initialize(TextureFormat::eLuminance);
    EXPECT_EQ(texture.GetGLFormat(), static_cast<std::uint32_t>(GL_LUMINANCE));
}

TEST_F(GLTextureTest, NullUploadReservesStorageThatSubRegionsFill) {
    GLTexture texture(TextureFormat::eRGBA);
    // A null pointer makes GL reserve the 2 x 2 storage with undefined content. Without it the
    // sub-region uploads would have nothing to write into and would raise a GL error.
    texture.Update(2, 2, PixelFormat::eUnsignedByte, nullptr);
    ASSERT_NE(texture.GetTextureId(), 0u);
    const std::uint8_t topRow[] = {255, 0, 0, 255, 0, 255, 0, 255};
    const std::uint8_t bottomRight[] = {0, 0, 255, 255};
    const std::uint8_t bottomLeft[] = {255, 255, 0, 255};
    // Arguments are x, y, width and height in texels. The three calls cover 2 + 1 + 1 = 4 texels,
    // so no undefined one is left to be drawn.
    texture.UpdateSubRegion(0, 0, 2, 1, PixelFormat::eUnsignedByte, topRow);
    texture.UpdateSubRegion(1, 1, 1, 1, PixelFormat::eUnsignedByte, bottomRight);
    texture.UpdateSubRegion(0, 1, 1, 1, PixelFormat::eUnsignedByte, bottomLeft);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BoundTexture(), 0u) << "uploads end unbound";
    DrawTexturedSurface(texture, 0x10000, 0x10000, 0x10000, 0x10000);
    const Image img = m_gl.Read();
    EXPECT_EQ(img.At(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(img.At(3, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(img.At(0, 3), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(img.At(3, 3), (Rgba{0, 0, 255, 255}));
}

TEST_F(GLTextureTest, BindCacheSkipsRepeatedBinds) {
    GLTexture a(TextureFormat::eRGBA);
    GLTexture b(TextureFormat::eRGBA);
    a.Allocate();
    b.Allocate();
    EXPECT_EQ(GLTexture::m_iBoundTexture, 0u);
    // Drops the binds that the two allocations made from the count.
    g_bindTextureCalls = 0;

    a.Bind();
    a.Bind();
    EXPECT_EQ(g_bindTextureCalls, 1u);
    EXPECT_EQ(BoundTexture(), a.GetTextureId());
    // The cache remembers just one name, so changing to b and back to a costs a bind each time: 1
    // + 2 = 3.
    b.Bind();
    a.Bind();
    EXPECT_EQ(g_bindTextureCalls, 3u);
    GLTexture::UnBind();
    // UnBind does not consult the cache, so the second call is counted as well: 3 + 2 = 5.
    GLTexture::UnBind();
    EXPECT_EQ(g_bindTextureCalls, 5u) << "UnBind always reaches GL";
    a.Bind();
    EXPECT_EQ(g_bindTextureCalls, 6u) << "Bind after UnBind binds again";
    EXPECT_EQ(BoundTexture(), a.GetTextureId());
}

TEST_F(GLTextureTest, FreeOfTheBoundTextureClearsTheCache) {
    GLTexture* first = new GLTexture(TextureFormat::eRGBA);
    // Gives the texture a name and a width of 1, so that the zeros checked after Free show a real
    // change.
    first->Update(1, 1, PixelFormat::eUnsignedByte, nullptr);
    first->Bind();
    const std::uint32_t name = first->GetTextureId();
    // GL resets its own binding to 0 when the bound texture is deleted, so the cache has to
    // follow. If it kept the old name and GL gave that name to the next texture, Bind would skip
    // it and drawing would go on with no texture.
    first->Free();
    EXPECT_EQ(first->GetTextureId(), 0u);
    EXPECT_EQ(first->GetWidth(), 0);
    EXPECT_EQ(GLTexture::m_iBoundTexture, 0u);
    delete first;

    // GL may hand the freed name out again; binding the new texture must reach GL.
    GLTexture second(TextureFormat::eRGBA);
    second.Allocate();
    g_bindTextureCalls = 0;
    second.Bind();
    EXPECT_EQ(g_bindTextureCalls, 1u);
    EXPECT_EQ(BoundTexture(), second.GetTextureId());
    // Whether GL reuses the name is its own choice, so the two names are not compared; this only
    // confirms that the first texture had one.
    EXPECT_NE(name, 0u);
}

// GL's default minifying filter uses mipmaps, and a texture larger than 1 x 1 with only its base
// level is then incomplete and is drawn as if texturing were off. Allocate therefore has to set
// the filter itself.
TEST_F(GLTextureTest, AllocateSetsNearestClampedSamplingOnce) {
    GLTexture texture(TextureFormat::eRGBA);
    texture.Allocate();
    const std::uint32_t id = texture.GetTextureId();
    ASSERT_NE(id, 0u);
    // A second call must keep the name; generating another would lose the first texture with no
    // way to delete it.
    texture.Allocate();
    EXPECT_EQ(texture.GetTextureId(), id);
    // The queries below answer for the bound texture, so it has to be bound first.
    texture.Bind();
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    GLTexture::UnBind();
}

TEST_F(GLTextureTest, BufferKindPicksTheTargetAndHoldsItsData) {
    const struct {
        std::uint32_t kind;
        GLenum target;
        GLenum binding;
    } cases[] = {{0, GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING},
                 {1, GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING},
                 {2, GL_ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER_BINDING},
                 {3, GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING}};
    // Only kind 2 selects the index target; 0, 1 and the unlisted 3 all give the vertex target.
    for (const auto& c : cases) {
        mw::GLBuffer buffer;
        ASSERT_NE(buffer.GetBufferId(), 0u);
        buffer.SetKind(c.kind);
        EXPECT_EQ(buffer.GetGLTarget(), static_cast<std::uint32_t>(c.target));
        std::uint8_t data[24] = {};
        // Called after SetKind, as the target it binds and fills depends on the kind.
        buffer.Update(sizeof data, data);
        GLint bound = 0;
        glGetIntegerv(c.binding, &bound);
        EXPECT_EQ(static_cast<std::uint32_t>(bound), buffer.GetBufferId()) << "stays bound after Update";
        GLint size = 0;
        glGetBufferParameteriv(c.target, GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, 24);
        glGetBufferParameteriv(c.target, GL_BUFFER_USAGE, &size);
        EXPECT_EQ(size, GL_DYNAMIC_DRAW);
        // Unbinds the target of this buffer's kind. A vertex buffer left bound would turn later
        // client pointers into offsets.
        buffer.UnBind();
        glGetIntegerv(c.binding, &bound);
        EXPECT_EQ(bound, 0);
    }
}

// A quad drawn from a vertex buffer lands where its vertices say.
TEST_F(GLTextureTest, VertexBufferFeedsDrawing) {
    mw::GLBuffer buffer;
    GLshort vertices[] = {0, 0, 2, 0, 0, 2, 2, 2};
    // SetKind is not called, so this relies on a new buffer having the vertex target. Update
    // leaves it bound, which the pointer call below needs.
    buffer.Update(sizeof vertices, vertices);
    glViewport(0, 0, 4, 4);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthox(0, 4 << 16, 4 << 16, 0, -(1 << 16), 1 << 16);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColorx(0, 0, 0, 0x10000);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4x(0, 0x10000, 0, 0x10000);
    glEnableClientState(GL_VERTEX_ARRAY);
    // With a buffer bound the pointer is a byte offset, so null means the start of the buffer.
    glVertexPointer(2, GL_SHORT, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    buffer.UnBind();
    const Image img = m_gl.Read();
    EXPECT_EQ(img.At(0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(img.At(3, 3), (Rgba{0, 0, 0, 255}));
    // The quad runs from (0, 0) to (2, 2), so exactly 2 x 2 = 4 pixels are green and the rest keep
    // the opaque black of the clear.
    EXPECT_EQ(img.Count(Rgba{0, 255, 0, 255}), 4u);
}

TEST_F(GLTextureTest, StateFlagTextListsSetCapabilitiesInOrder) {
    mw::GLState state;
    state.UpdateFlagString();
    EXPECT_STREQ(state.GetFlagText(), "");
    // The position in the array decides the label: 0, 6 and 36 give the three names below, in
    // index order and not in the order they were set. Each label is followed by a comma and a
    // space, the last one too.
    state.m_bCapabilities[0] = true;
    state.m_bCapabilities[6] = true;
    state.m_bCapabilities[36] = true;
    state.UpdateFlagString();
    EXPECT_STREQ(state.GetFlagText(), "GL_ALPHA_TEST, GL_DEPTH_TEST, GL_VERTEX_ARRAY, ");
    for (bool& flag : state.m_bCapabilities) flag = true;
    state.UpdateFlagString();
    const std::string all = state.GetFlagText();
    // 24 is the length of the compared text, up to and including the second comma.
    EXPECT_EQ(all.compare(0, 24, "GL_ALPHA_TEST, GL_BLEND,"), 0);
    EXPECT_NE(all.find("GL_LIGHT7, GL_LIGHTING, "), std::string::npos);
    // All 38 labels run past the 511 characters the text holds.
    EXPECT_EQ(all.size(), mw::GLState::kFlagTextSize - 1);
}

TEST_F(GLTextureTest, StateShadowsTheRecordedMatrixStack) {
    mw::GLState state;
    EXPECT_TRUE(state.GetStack(GL_MODELVIEW)->empty());
    // Despite its name this GLState method records the mode it is given; the calls on state that
    // follow work on the stack of that mode.
    state.glGetMatrixMode(GL_PROJECTION);
    EXPECT_STREQ(state.GetMatrixModeName(), "GL_PROJECTION");
    state.glGetMatrixMode(0x1234);
    EXPECT_STREQ(state.GetMatrixModeName(), "(Unknown matrix mode)");
    // The recorded mode 0x1234 has no stack, and GetStack returns null for it, so both calls have
    // to cope with having nowhere to write.
    state.SetIdentity();
    state.PushMatrix(GL_MODELVIEW);
    EXPECT_EQ(state.GetStack(0x1234), nullptr);

    state.glGetMatrixMode(GL_MODELVIEW);
    EXPECT_STREQ(state.GetMatrixModeName(), "GL_MODELVIEW");
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Matrices are stored column by column, so the translation (3, 4, 0) shows up in elements 12
    // to 14.
    glTranslatex(3 << 16, 4 << 16, 0);
    state.SetIdentity();
    state.Update();   // the identity is replaced by GL's current matrix
    // Held by reference, so the later push and pops are visible through it without asking again.
    const std::vector<mw::StateMatrix4x4>& stack = *state.GetStack(GL_MODELVIEW);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0].m[12], mw::FixedPoint(3));
    EXPECT_EQ(stack[0].m[13], mw::FixedPoint(4));
    EXPECT_EQ(stack[0].m[0], mw::FixedPoint(1));

    // The matrix read for one mode goes onto the stack of the recorded mode.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalex(2 << 16, 2 << 16, 1 << 16);
    // The argument says which matrix to read from GL, here the projection scaled by 2.
    // GL_MODELVIEW is still the recorded mode, so its stack grows to 2 while the projection stack
    // stays empty.
    state.PushMatrix(GL_PROJECTION);
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[1].m[0], mw::FixedPoint(2));
    EXPECT_TRUE(state.GetStack(GL_PROJECTION)->empty());
    state.PopMatrix(GL_MODELVIEW);
    state.PopMatrix(GL_MODELVIEW);
    // One pop more than the two entries: popping an empty stack must do nothing.
    state.PopMatrix(GL_MODELVIEW);
    EXPECT_TRUE(stack.empty());
    glMatrixMode(GL_MODELVIEW);
}

} // namespace
