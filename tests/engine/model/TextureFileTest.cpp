// Stand-alone ".tex" textures: pixel counts of every format, raw and packed, loading and
// drawing on the headless context, and damaged files refused with a debug line.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gl/GLTexture.h"
#include "engine/gl/TextureLimits.h"
#include "engine/model/TextureFile.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextureFileWriter.h"
#include "tests/support/TiledBackgroundWriter.h"

using mw::GLTexture;
using mw::TextureFile;
using testsupport::Rgba;
using testsupport::TextureFileSpec;
using testsupport::TileAnimImage;

namespace {

// Four opaque-ish colours whose alphas differ, so one-byte formats show them too.
TileAnimImage Quadrants() {
    TileAnimImage picture(2, 2);
    picture.At(0, 0) = 0xFF2010FFu;
    picture.At(1, 0) = 0x10E040AAu;
    picture.At(0, 1) = 0x2040F055u;
    picture.At(1, 1) = 0xF0F0F000u;
    return picture;
}

std::string Write(const testsupport::TempDir& dir, const std::string& name, const std::vector<unsigned char>& bytes) {
    return dir.Write(name + ".tex", bytes);
}

void ExpectEmpty(const TextureFile& file) {
    EXPECT_EQ(nullptr, file.m_pData);
    EXPECT_EQ(0u, file.m_iDataSize);
    EXPECT_EQ(0u, file.m_iWidth);
    EXPECT_EQ(0u, file.m_iHeight);
    EXPECT_EQ(0u, static_cast<std::uint32_t>(file.m_Format));
}

int Diff(std::uint8_t a, std::uint8_t b) { return std::abs(static_cast<int>(a) - static_cast<int>(b)); }

bool Near(Rgba a, Rgba b) {
    return Diff(a.r, b.r) <= 1 && Diff(a.g, b.g) <= 1 && Diff(a.b, b.b) <= 1 && Diff(a.a, b.a) <= 1;
}

// Draws the texture over width x height pixels from the top-left of the 6 x 4 surface with
// GL_REPLACE and primary colour (255, 128, 0, 64).
void DrawTextureOverSurface(const GLTexture& texture, GLshort width = 4, GLshort height = 4) {
    glViewport(0, 0, 6, 4);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthox(0, 6 << 16, 4 << 16, 0, -(1 << 16), 1 << 16);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glClearColorx(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    texture.Bind();
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4x(0x10000, 0x8080, 0, 0x4040);
    const GLshort vertices[] = {0, 0, width, 0, 0, height, width, height};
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

// What the surface shows for one picture pixel in a format, drawn as above into a
// texture first made with layout.
Rgba Shown(std::uint32_t rgba, std::uint32_t format, mw::TextureFormat::eTextureFormat layout) {
    const std::uint32_t kept = testsupport::TexturePixelThroughFormat(rgba, format);
    Rgba c{static_cast<std::uint8_t>(kept >> 24), static_cast<std::uint8_t>(kept >> 16),
           static_cast<std::uint8_t>(kept >> 8), static_cast<std::uint8_t>(kept)};
    if (format == 3) c.a = 64; // an RGB texture leaves the primary alpha
    if (format >= 4) {
        // The one byte is luminance in a texture made RGB, else alpha over the primary colour.
        const std::uint8_t v = c.a;
        c = (layout == mw::TextureFormat::eRGB) ? Rgba{v, v, v, 64} : Rgba{255, 128, 0, v};
    }
    return c;
}

} // namespace

TEST(TextureFileTest, PixelBytesFollowTheFormatRawAndPacked) {
    testsupport::TempDir dir;
    struct Case {
        std::uint32_t format;
        std::uint32_t bytes; // of a 2 x 2 image
    };
    const Case cases[] = {{0, 16}, {1, 8}, {2, 8}, {3, 8}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 0}, {15, 0}};
    for (const Case& c : cases) {
        for (bool packed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "format " << c.format << (packed ? " packed" : " raw"));
            const TextureFileSpec spec = testsupport::MakeTextureFileSpec(Quadrants(), c.format, packed);
            const std::string path = Write(dir, "t", testsupport::WriteTextureFile(spec));
            testsupport::DebugCapture capture;
            TextureFile file;
            ASSERT_TRUE(file.Load(path));
            // A format without pixels still loads, but never without a word: the line
            // names the file and the format.
            const std::string unknown = "Pixel format " + std::to_string(c.format) + " is unknown";
            const std::vector<std::string> lines = capture.Lines();
            if (c.bytes == 0) {
                ASSERT_EQ(1u, lines.size());
                EXPECT_NE(std::string::npos, lines[0].find(unknown)) << lines[0];
                EXPECT_NE(std::string::npos, lines[0].find("t.tex")) << lines[0];
            } else {
                EXPECT_TRUE(lines.empty()) << lines[0];
            }
            EXPECT_EQ(c.format, static_cast<std::uint32_t>(file.m_Format));
            EXPECT_EQ(2u, file.m_iWidth);
            EXPECT_EQ(2u, file.m_iHeight);
            // Even a format without pixels holds an (empty) array.
            ASSERT_NE(nullptr, file.m_pData);
            ASSERT_EQ(c.bytes, file.m_iDataSize);
            EXPECT_EQ(spec.pixels, std::vector<unsigned char>(file.m_pData, file.m_pData + c.bytes));
        }
    }
}

TEST(TextureFileTest, FormatsPastFifteenAreKeptAsFifteen) {
    testsupport::TempDir dir;
    TextureFileSpec spec = testsupport::MakeTextureFileSpec(Quadrants(), 9);
    spec.format = 0x3000006u;
    TextureFile file;
    ASSERT_TRUE(file.Load(Write(dir, "t", testsupport::WriteTextureFile(spec))));
    EXPECT_EQ(15u, static_cast<std::uint32_t>(file.m_Format));
    EXPECT_EQ(0u, file.m_iDataSize);
}

TEST(TextureFileTest, ASecondLoadReplacesTheFirstAndAFailedOneEmpties) {
    testsupport::TempDir dir;
    TextureFile file;
    ASSERT_TRUE(file.Load(Write(dir, "a", testsupport::WriteTextureFile(
                                               testsupport::MakeTextureFileSpec(TileAnimImage(3, 5), 0, true)))));
    EXPECT_EQ(60u, file.m_iDataSize);
    ASSERT_TRUE(file.Load(Write(dir, "b", testsupport::WriteTextureFile(
                                               testsupport::MakeTextureFileSpec(TileAnimImage(1, 2), 3)))));
    EXPECT_EQ(3u, static_cast<std::uint32_t>(file.m_Format));
    EXPECT_EQ(4u, file.m_iDataSize);
    testsupport::DebugCapture capture;
    EXPECT_FALSE(file.Load(dir / "missing.tex"));
    ExpectEmpty(file);
    EXPECT_TRUE(capture.Contains("missing.tex"));
}

TEST(TextureFileTest, DamagedFilesAreRefusedWithADebugLine) {
    testsupport::TempDir dir;
    const TextureFileSpec good = testsupport::MakeTextureFileSpec(Quadrants(), 0);
    const std::vector<unsigned char> raw = testsupport::WriteTextureFile(good);
    TextureFileSpec packedSpec = good;
    packedSpec.packed = true;
    const std::vector<unsigned char> packed = testsupport::WriteTextureFile(packedSpec);

    auto patched = [](std::vector<unsigned char> bytes, std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
        return bytes;
    };
    auto cut = [](std::vector<unsigned char> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    std::vector<unsigned char> flipped = packed;
    for (std::size_t i = testsupport::kTextureFileHeaderSize + 2; i < flipped.size(); ++i) flipped[i] ^= 0x5A;
    // A stream of the right kind that holds one pixel too few, and one that holds more.
    TextureFileSpec shortStream = packedSpec;
    shortStream.pixels.resize(12);
    TextureFileSpec longStream = packedSpec;
    longStream.pixels.resize(20, 7);
    const std::size_t w = testsupport::kTextureFileWidthOffset, h = testsupport::kTextureFileHeightOffset;
    // Sound streams of images GL cannot take: one pixel too wide, and 64 MiB of zeros that
    // pack into about 65 KB, which must not make the reader allocate the 64 MiB.
    TextureFileSpec tooWide;
    tooWide.width = mw::kMaxTextureSide + 1;
    tooWide.height = 1;
    tooWide.pixels.assign(tooWide.width * 4u, 0x80);
    tooWide.packed = true;
    TextureFileSpec zeros;
    zeros.width = 4096;
    zeros.height = 4096;
    zeros.pixels.assign(std::size_t{4096} * 4096 * 4, 0);
    zeros.packed = true;
    const std::vector<unsigned char> zerosFile = testsupport::WriteTextureFile(zeros);
    zeros.pixels.clear();
    ASSERT_LT(zerosFile.size(), 70000u);

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"header cut short", cut(raw, 15)},
        {"raw pixels one byte short", cut(raw, raw.size() - 1)},
        {"raw image larger than the file", patched(raw, h, 3)},
        // 65536 x 65536 x 4 wraps to 0 in 32 bits: it must not pass as an empty image.
        {"image size past 32 bits", patched(patched(raw, w, 0x10000), h, 0x10000)},
        {"packed size past the end", patched(packed, testsupport::kTextureFilePackedSizeOffset,
                                             static_cast<std::uint32_t>(packed.size()))},
        {"packed stream damaged", flipped},
        {"packed stream cut short", cut(packed, packed.size() - 3)},
        {"stream unpacks short", testsupport::WriteTextureFile(shortStream)},
        {"stream unpacks long", testsupport::WriteTextureFile(longStream)},
        {"stream far too small for the image", patched(patched(packed, w, 4000), h, 4000)},
        {"image wider than a texture", testsupport::WriteTextureFile(tooWide)},
        {"small stream of a huge image", zerosFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(dir, "damaged", c.bytes);
        testsupport::DebugCapture capture;
        TextureFile file;
        EXPECT_FALSE(file.Load(path));
        ExpectEmpty(file);
        EXPECT_EQ(1u, capture.Count("TextureFile::Load"));
        EXPECT_EQ(1u, capture.Count("damaged.tex"));
    }
    // The largest side GL takes still loads.
    tooWide.width = mw::kMaxTextureSide;
    tooWide.pixels.resize(tooWide.width * 4u);
    TextureFile file;
    EXPECT_TRUE(file.Load(Write(dir, "widest", testsupport::WriteTextureFile(tooWide))));
    EXPECT_EQ(mw::kMaxTextureSide, file.m_iWidth);
}

class TextureFileGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.Ok());
        GLTexture::m_iBoundTexture = 0;
    }
    testsupport::ProfileScope m_profile;
    testsupport::HeadlessGL m_gl{6, 4};
    testsupport::TempDir m_dir;
};

// Every format, raw and packed, into textures of every layout a caller may have chosen:
// the upload takes the layout the pixels need and reads no byte past them.
TEST_F(TextureFileGLTest, EveryFormatLoadsAndDraws) {
    const TileAnimImage picture = Quadrants();
    const mw::TextureFormat::eTextureFormat layouts[] = {mw::TextureFormat::eRGBA, mw::TextureFormat::eRGB,
                                                         mw::TextureFormat::eAlpha};
    for (std::uint32_t format = 0; format <= 8; ++format) {
        for (bool packed : {false, true}) {
            for (mw::TextureFormat::eTextureFormat layout : layouts) {
                SCOPED_TRACE(testing::Message() << "format " << format << (packed ? " packed" : " raw") << " layout "
                                                << layout);
                TextureFile file;
                ASSERT_TRUE(file.Load(m_dir.Write(
                    "t.tex", testsupport::WriteTextureFile(testsupport::MakeTextureFileSpec(picture, format, packed)))));
                GLTexture texture(layout);
                file.UpdateTexture(texture);
                EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
                EXPECT_EQ(2, texture.GetWidth());
                EXPECT_EQ(2, texture.GetHeight());
                DrawTextureOverSurface(texture);
                const testsupport::Image image = testsupport::ReadScreen();
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < 2; ++x) {
                        const Rgba expected = Shown(picture.At(x, y), format, layout);
                        const Rgba got = image.At(2 * x, 2 * y);
                        EXPECT_TRUE(Near(expected, got))
                            << "texel " << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " "
                            << int(got.b) << " " << int(got.a);
                    }
                }
            }
        }
    }
}

// Odd widths of one- and two-byte pixels have rows that are not whole words: they are
// uploaded back to back, not padded.
TEST_F(TextureFileGLTest, OddRowsAreNotPadded) {
    TileAnimImage picture(3, 2);
    const std::uint32_t colours[6] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu, 0x000000FFu, 0xFF00FFFFu};
    for (int i = 0; i < 6; ++i) picture.pixels[i] = colours[i];
    TextureFile file;
    ASSERT_TRUE(file.Load(
        m_dir.Write("odd.tex", testsupport::WriteTextureFile(testsupport::MakeTextureFileSpec(picture, 3)))));
    GLTexture texture(mw::TextureFormat::eRGBA);
    file.UpdateTexture(texture);
    // The caller's unpacking state is put back.
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(4, alignment);
    DrawTextureOverSurface(texture, 6, 4);
    const testsupport::Image image = testsupport::ReadScreen();
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t c = colours[i];
        const Rgba expected{static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                            static_cast<std::uint8_t>(c >> 8), 64};
        EXPECT_EQ(expected, image.At(2 * (i % 3), 2 * (i / 3))) << "texel " << i;
    }
}

TEST_F(TextureFileGLTest, AnEmptyOrPixellessFileUploadsAnEmptyImage) {
    TextureFile empty;
    GLTexture texture(mw::TextureFormat::eRGBA);
    empty.UpdateTexture(texture);
    EXPECT_NE(0u, texture.GetTextureId());
    EXPECT_EQ(0, texture.GetWidth());

    TextureFile pixelless;
    ASSERT_TRUE(pixelless.Load(m_dir.Write(
        "nine.tex", testsupport::WriteTextureFile(testsupport::MakeTextureFileSpec(TileAnimImage(300, 300), 9)))));
    EXPECT_EQ(300u, pixelless.m_iWidth);
    pixelless.UpdateTexture(texture);
    EXPECT_EQ(0, texture.GetWidth());
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}
