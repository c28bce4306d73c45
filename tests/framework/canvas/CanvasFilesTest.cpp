// Canvas image files, thumbnails, ".tex" pictures, the copy routines and the gallery.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "framework/canvas/ThumbnailFile.h"
#include "tests/support/CanvasFileWriter.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/NotRegularFile.h"
#include "tests/support/PngWriter.h"
#include "tests/support/TextureFileWriter.h"

using namespace canvastest;
using mw::PixelFormat;
using mwfw::Canvas;
using testsupport::ReadFileBytes;

namespace {

// Supplies a picture whose pixels differ from their neighbours, so that shifted, flipped or
// half-written images show up, and a way to compare whole canvases byte by byte.
class CanvasFilesTest : public CanvasFixture {
protected:
    // A picture of 5-6-5 stripes and a red corner copied in as 24-bit pixels.
    void PaintPattern(Canvas& canvas) {
        // Red grows by 4 a column and green by 8 a row, each wrapping at 256 through the cast, and
        // blue is on or off like a chessboard. The red 20 x 10 corner starts at (0, 0), which
        // makes a flip visible.
        const std::uint32_t w = canvas.GetWidth(), h = canvas.GetHeight();
        std::vector<unsigned char> rgb;
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const bool corner = x < 20 && y < 10;
                rgb.push_back(corner ? 255 : static_cast<unsigned char>(x * 4));
                rgb.push_back(corner ? 0 : static_cast<unsigned char>(y * 8));
                rgb.push_back(corner ? 0 : static_cast<unsigned char>((x + y) % 2 ? 255 : 0));
            }
        // A rectangle of four zeros means the whole source.
        ASSERT_TRUE(canvas.CopyRGB888ToRGB565(w, h, rgb.data(), 0, 0, 0, 0, 0, 0));
    }
    // Captures first, so that drawing the buffer has not taken up yet is included in the bytes,
    // and returns a copy that later changes to the canvas cannot touch.
    std::vector<unsigned char> BufferBytes(Canvas& canvas) {
        canvas.CaptureBuffer();
        const mwfw::CanvasBuffer& b = canvas.GetBuffer();
        return std::vector<unsigned char>(b.Bytes(), b.Bytes() + b.ByteSize());
    }
};

// The layouts a canvas can have here: one with eight bits a channel and two of 16 bits.
const PixelFormat::ePixelFormat kLayouts[3] = {PixelFormat::eRGBA4444, PixelFormat::eRGBA4444_1, PixelFormat::eRGB565};

} // namespace

TEST_F(CanvasFilesTest, SaveWritesTheBufferAndLoadRestoresItIntoBothTextures) {
    for (PixelFormat::ePixelFormat format : kLayouts) {
        SCOPED_TRACE(format);
        const std::string path = m_dir / ("picture" + std::to_string(format) + ".bin");
        Canvas& canvas = Make(format);
        PaintPattern(canvas);
        // The triangle is drawn through GL while the pattern was copied in as pixels, so the saved
        // file has to hold both kinds of change.
        canvas.BeginPaint();
        canvas.DrawSolidTriangle(V(100, 100), V(200, 100), V(150, 200), kWhite, kOpaque, false);
        canvas.EndPaint();
        // Save comes before BufferBytes on purpose: BufferBytes captures the buffer itself and
        // would hide a Save that forgot to.
        ASSERT_TRUE(canvas.Save(path));
        const std::vector<unsigned char> saved = BufferBytes(canvas);
        const std::vector<unsigned char> file = ReadFileBytes(path);
        // A pixel takes four bytes in the file in each layout, also in the 16-bit ones.
        ASSERT_EQ(480u * 272u * 4u, file.size());
        EXPECT_EQ(saved, file);
        if (format == PixelFormat::eRGBA4444) {
            // Red, green, blue, alpha bytes, row 0 at the bottom.
            EXPECT_EQ((std::vector<unsigned char>{255, 0, 0, 255}), std::vector<unsigned char>(file.begin(), file.begin() + 4));
        }

        Canvas& other = Make(format);
        testsupport::DebugCapture debug;
        ASSERT_TRUE(other.Load(path));
        EXPECT_TRUE(debug.Contains("Load file succeded"));
        EXPECT_EQ(saved, BufferBytes(other));
        // Undo switches to the other texture. It must show the same image, or the first undo after
        // a load would bring back what was there before it.
        other.Undo();
        EXPECT_EQ(saved, BufferBytes(other));
    }
}

TEST_F(CanvasFilesTest, LoadTakesOnlyAnImageOfThisCanvasSize) {
    Canvas& canvas = Make(PixelFormat::eRGB565, 64, 32);
    PaintPattern(canvas);
    const std::vector<unsigned char> before = BufferBytes(canvas);
    // White in 5-6-5 is 0xFFFF, held in a 32-bit word like every pixel of the buffer.
    std::vector<std::uint32_t> white(64 * 32, 0xFFFF);
    const std::vector<unsigned char> good = testsupport::WriteCanvasImage(3, 64, 32, white);
    // A right file has 64 x 32 x 4 = 8192 bytes; one byte less, one byte more and an empty file
    // must each be refused.
    std::vector<unsigned char> shortFile(good.begin(), good.end() - 1), longFile(good);
    longFile.push_back(0);
    for (const auto& bad : {shortFile, longFile, std::vector<unsigned char>()}) {
        const std::string path = m_dir.Write("bad.bin", bad);
        testsupport::DebugCapture debug;
        EXPECT_FALSE(canvas.Load(path));
        // IsSaved judges by the same rule as Load, so a damaged file does not count as saved.
        EXPECT_FALSE(canvas.IsSaved(path));
        EXPECT_TRUE(debug.Contains("Load file failed"));
        // A refused load leaves the picture as it was.
        EXPECT_EQ(before, BufferBytes(canvas));
    }
    EXPECT_FALSE(canvas.Load(m_dir / "missing.bin"));

    // The ".bak" copy stands in for a damaged main file.
    m_dir.Write("kept.bin", shortFile);
    // The main file is one byte short, so both IsSaved and Load have to turn to the copy beside
    // it.
    m_dir.Write("kept.bin.bak", good);
    EXPECT_TRUE(canvas.IsSaved(m_dir / "kept.bin"));
    EXPECT_EQ(before, BufferBytes(canvas)); // asking changes nothing
    ASSERT_TRUE(canvas.Load(m_dir / "kept.bin"));
    // The last pixel is white only if the image came in whole; the pattern has no blue there.
    EXPECT_EQ(kWhite, canvas.GetPixelColor(63, 31));
}

TEST_F(CanvasFilesTest, ThumbnailsAverageTheFirstTwoColumnsAndRowsOfEachBlock) {
    // Only the two 16-bit layouts have thumbnails; the eight-bit one is refused in the next test.
    for (PixelFormat::ePixelFormat format : {PixelFormat::eRGBA4444_1, PixelFormat::eRGB565}) {
        SCOPED_TRACE(format);
        Canvas& canvas = Make(format);
        PaintPattern(canvas);
        const std::string path = m_dir / "thumb.bin";
        ASSERT_TRUE(canvas.SaveThumbnail(path));
        const std::vector<unsigned char> file = ReadFileBytes(path);
        // One thumbnail pixel stands for a 4 x 4 block, so 480 x 272 becomes 120 x 68, at two
        // bytes a pixel.
        ASSERT_EQ(120u * 68u * 2u, file.size());
        const mwfw::CanvasBuffer& b = canvas.GetBuffer();
        // Steps of 7 and 11 keep the check short and still meet both the red corner and the
        // stripes.
        for (int j = 0; j < 68; j += 7) {
            for (int i = 0; i < 120; i += 11) {
                std::uint32_t sum[3] = {0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // Of each block only the pixels at offsets 0 and 1 in both directions are
                        // summed, four of the sixteen.
                        const std::uint32_t v = b.Get(static_cast<std::uint16_t>(4 * i + dx), static_cast<std::uint16_t>(4 * j + dy));
                        if (format == PixelFormat::eRGB565) {
                            sum[0] += v >> 11;
                            sum[1] += (v >> 5) & 0x3Eu; // green without its lowest bit
                            sum[2] += v & 31u;
                        } else {
                            sum[0] += v >> 12;
                            sum[1] += (v >> 8) & 15u;
                            sum[2] += (v >> 4) & 15u;
                        }
                    }
                // Each channel is averaged by itself and the remainder dropped. The chessboard
                // blue of a 5-6-5 block sums to 31 + 31 = 62, and 62 / 4 gives 15. The 4-4-4-4
                // layout gets full alpha whatever the source held.
                const std::uint32_t expected = format == PixelFormat::eRGB565
                                                   ? ((sum[0] / 4) << 11) | ((sum[1] / 4) << 5) | (sum[2] / 4)
                                                   : ((sum[0] / 4) << 12) | ((sum[1] / 4) << 8) | ((sum[2] / 4) << 4) | 0xF;
                // Thumbnail pixels are stored row after row, the low byte of each first.
                const std::size_t at = static_cast<std::size_t>(j * 120 + i) * 2;
                EXPECT_EQ(expected, static_cast<std::uint32_t>(file[at] | (file[at + 1] << 8))) << i << "," << j;
            }
        }
    }
}

TEST_F(CanvasFilesTest, ThumbnailsAreOpaqueAndTakeColumnsZeroAndOne) {
    // A width of 6 holds one whole block, and the two columns left over are dropped, so the
    // thumbnail is 1 x 2 pixels, or four bytes.
    Canvas& canvas = Make(PixelFormat::eRGBA4444_1, 6, 8);
    std::vector<unsigned char> src;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x) src.insert(src.end(), {255, 255, static_cast<unsigned char>(x < 2 ? 255 : 0)});
    ASSERT_TRUE(canvas.CopyRGB888ToRGB565(6, 8, src.data(), 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(canvas.SaveThumbnail(m_dir / "t.bin"));
    EXPECT_EQ((std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF}), ReadFileBytes(m_dir / "t.bin"));

    // The eight-bit layout refuses both saving and loading, and the refused save must not leave a
    // file behind.
    Canvas& wide = Make(PixelFormat::eRGBA4444);
    testsupport::DebugCapture debug;
    mw::GLTexture texture(mw::TextureFormat::eRGBA);
    EXPECT_FALSE(wide.SaveThumbnail(m_dir / "none.bin"));
    EXPECT_FALSE(wide.LoadThumbnail(m_dir / "t.bin", texture));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "none.bin"));
    EXPECT_TRUE(debug.Contains("Canvas::SaveThumbnail: only 16-bit canvases have thumbnails"));
}

TEST_F(CanvasFilesTest, LoadThumbnailChecksTheFileAndFillsTheTexture) {
    Canvas& canvas = Make(PixelFormat::eRGB565, 40, 24);
    std::vector<std::uint16_t> pixels;
    // The thumbnail of a 40 x 24 canvas is 10 x 6. Even entries are green and odd ones red, and
    // since a row has 10 entries, the colours stand in columns.
    for (int i = 0; i < 10 * 6; ++i) pixels.push_back(i % 2 ? 0xF800 : 0x07E0);
    const std::vector<unsigned char> good = testsupport::WriteThumbnail(pixels);
    mw::GLTexture texture(mw::TextureFormat::eRGB);
    ASSERT_TRUE(canvas.LoadThumbnail(m_dir.Write("good.bin", good), texture));
    // The texture's sides are rounded up to powers of two, 10 to 16 and 6 to 8.
    EXPECT_EQ(16, texture.GetWidth());
    EXPECT_EQ(8, texture.GetHeight());
    const Shown shown = Show(texture);
    EXPECT_EQ((Rgba{0, 255, 0, 255}), shown.At(0, 0));
    EXPECT_EQ((Rgba{255, 0, 0, 255}), shown.At(1, 0));
    // This is the last pixel, entry 5 x 10 + 9 = 59, which is odd and so red.
    EXPECT_EQ((Rgba{255, 0, 0, 255}), shown.At(9, 5));

    // The short file lacks one whole pixel and the long one has a single byte too many; neither
    // may be taken for a thumbnail.
    std::vector<unsigned char> shortFile(good.begin(), good.end() - 2), longFile(good);
    longFile.push_back(1);
    mw::GLTexture untouched(mw::TextureFormat::eRGB);
    for (const auto& bad : {shortFile, longFile}) {
        testsupport::DebugCapture debug;
        EXPECT_FALSE(canvas.LoadThumbnail(m_dir.Write("bad.bin", bad), untouched));
        EXPECT_TRUE(debug.Contains("ThumbnailFile::Read: File is"));
    }
    testsupport::DebugCapture debug;
    EXPECT_FALSE(canvas.LoadThumbnail(m_dir / "missing.bin", untouched));
    EXPECT_FALSE(canvas.LoadThumbnail(m_dir.Path(), untouched)); // a folder
    EXPECT_TRUE(debug.Contains("ThumbnailFile::Read: Cannot open the file"));
    // None of the refused loads may have created a GL texture, so the id is still 0.
    EXPECT_EQ(0u, untouched.GetTextureId());
}

// What is no regular file at a thumbnail's name is named and never opened: a fifo's open
// would wait for good.
TEST_F(CanvasFilesTest, AThumbnailThatIsNoRegularFileIsNamedAndNeverOpened) {
    Canvas& canvas = Make(PixelFormat::eRGB565, 40, 24);
    for (const testsupport::NotRegular kind : testsupport::kNotRegularKinds) {
        SCOPED_TRACE(testsupport::Describe(kind));
        // Each kind gets a name of its own, so what one round leaves in the folder cannot meet the
        // next.
        const std::string path = m_dir / (std::string("thumb-") + std::to_string(static_cast<int>(kind)) + ".bin");
        testsupport::NotRegularFile there(kind, path);
        if (!there.Made()) {
            // Only the device node may be impossible to make; for the other kinds that is a
            // failure of the test.
            ASSERT_EQ(testsupport::NotRegular::DeviceNode, kind) << there.Fault();
            continue; // making a device node takes a right this test may not have
        }
        mw::GLTexture untouched(mw::TextureFormat::eRGB);
        testsupport::DebugCapture debug;
        EXPECT_FALSE(canvas.LoadThumbnail(path, untouched));
        EXPECT_TRUE(debug.Contains("ThumbnailFile::Read: Not a regular file [" + path + "]"))
            << testing::PrintToString(debug.Lines());
        EXPECT_EQ(0u, untouched.GetTextureId());
        // The count of readers shows an open that the return value alone would not reveal.
        EXPECT_EQ(0u, there.Readers()) << "the fifo was opened";
        // Refusing the path must not remove or replace what stands there.
        EXPECT_TRUE(there.StillThere());
    }
}

// A thumbnail file is exactly width x height x 2 bytes, also where that product does not
// fit 32 bits: a file that matches only the wrapped size is not the thumbnail.
TEST_F(CanvasFilesTest, ThumbnailReaderTakesOnlyTheExactSize) {
    // A claimed thumbnail size, the true length of the data and whether the two agree. An empty
    // file is a proper thumbnail of 0 x 0 pixels.
    struct Case {
        std::uint16_t width, height;
        std::uint32_t bytes;
        bool taken;
    } cases[] = {
        {0, 0, 0, true},
        {3, 5, 30, true},
        {3, 5, 29, false},
        {3, 5, 31, false},
        {65535, 32769, 65534, false},   // 2 x 65535 x 32769 wraps to 65534
        {32768, 32768, 0, false},       // 2^31 x 2 wraps to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.bytes << " bytes");
        std::vector<unsigned char> bytes(c.bytes, 0x5A);
        // Filled beforehand, so a refusal must be seen to empty the list and not merely to leave
        // it alone.
        std::vector<std::uint16_t> pixels(2, 9);
        testsupport::DebugCapture debug;
        EXPECT_EQ(c.taken, mwfw::ThumbnailFile::Decode(bytes.data(), c.bytes, c.width, c.height, pixels, "t.bin"));
        EXPECT_EQ(c.taken ? std::size_t{c.width} * c.height : 0u, pixels.size());
        // A refusal writes exactly one line and a success writes none.
        EXPECT_EQ(c.taken ? 0u : 1u, debug.Count("ThumbnailFile::Decode"));
        // The same bytes go through a file as well, since Read has to apply the size rule just as
        // Decode does.
        const std::string path = m_dir.Write("t.bin", bytes);
        EXPECT_EQ(c.taken, mwfw::ThumbnailFile::Read(path, c.width, c.height, pixels));
        EXPECT_EQ(c.taken ? std::size_t{c.width} * c.height : 0u, pixels.size());
    }
}

TEST_F(CanvasFilesTest, CopiesConvertClipAndCheckTheirRectangles) {
    Canvas& canvas = Make(PixelFormat::eRGB565);
    // The second pixel, (8, 4, 8), is the smallest step of each channel in 5-6-5: 8 / 8 = 1, 4 / 4
    // = 1 and 8 / 8 = 1, packed as 0x0821.
    const unsigned char pixels[6] = {255, 255, 255, 8, 4, 8};
    ASSERT_TRUE(canvas.CopyRGB888ToRGB565(2, 1, pixels, 10, 20, 0, 0, 0, 0));
    EXPECT_EQ(0xFFFFu, Value(10, 20));
    EXPECT_EQ(0x0821u, Value(11, 20));
    EXPECT_EQ(0xFFFFu, canvas.GetBuffer().Get(10, 20));
    EXPECT_EQ((Rgba{255, 255, 255, 255}), Show(*canvas.GetCurrentTexture()).At(10, 20)); // uploaded

    // A 4 x 3 source of distinct 5-6-5 values; the rectangle (1, 1)-(3, 3) lands with its
    // first row on the destination row, and the whole source is cut at the canvas edge.
    std::vector<unsigned char> src;
    // The low byte comes first. The rows hold 1 to 4, 5 to 8 and 9 to 12, so a value tells its
    // place in the source.
    for (std::uint16_t v = 1; v <= 12; ++v) src.insert(src.end(), {static_cast<unsigned char>(v), 0});
    // The right and bottom edges are not included, so 6 and 7 land in the first row and 10 and 11
    // in the second, and (102, 50) stays untouched.
    ASSERT_TRUE(canvas.CopyRGB565ToRGB565(4, 3, src.data(), 100, 50, 1, 1, 3, 3));
    EXPECT_EQ(6u, Value(100, 50));
    EXPECT_EQ(7u, Value(101, 50));
    EXPECT_EQ(10u, Value(100, 51));
    EXPECT_EQ(0u, Value(102, 50));
    // At (478, 270) only 2 x 2 pixels are left on the 480 x 272 canvas, so 1, 2, 5 and 6 are
    // written and the rest is cut without an error.
    ASSERT_TRUE(canvas.CopyRGB565ToRGB565(4, 3, src.data(), 478, 270, 0, 0, 0, 0));
    EXPECT_EQ(1u, Value(478, 270));
    EXPECT_EQ(6u, Value(479, 271));
    // The overload taking a Rectangle follows the same rule: x from 1 to 2 is the second pixel
    // alone.
    ASSERT_TRUE(canvas.CopyRGB888ToRGB565(2, 1, pixels, 0, 0, mw::Rectangle(FixedPoint(1), FixedPoint(0), FixedPoint(2), FixedPoint(1))));
    EXPECT_EQ(0x0821u, Value(0, 0));

    // Taken before the refused copies, to show at the end that none of them wrote a pixel.
    const std::vector<unsigned char> before(canvas.GetBuffer().Bytes(), canvas.GetBuffer().Bytes() + canvas.GetBuffer().ByteSize());
    // Each row breaks one rule and names the message for it. A rectangle with x1 and x2 at 0 but
    // y2 at 2 is not the whole-source form, which needs four zeros, so it counts as having no
    // area.
    const struct {
        const char* what;
        std::uint32_t dstX, dstY, x1, y1, x2, y2;
        const char* line;
    } refused[] = {
        {"reversed x", 0, 0, 3, 0, 1, 2, "must be top left corner of the rectangle"},
        {"reversed y", 0, 0, 0, 2, 2, 1, "must be top left corner of the rectangle"},
        {"no width", 0, 0, 2, 0, 2, 2, "must have non zero area"},
        {"no width at 0", 0, 0, 0, 0, 0, 2, "must have non zero area"},
        {"wider than the source", 0, 0, 0, 0, 5, 2, "is not within the 4x3 source"},
        {"below the source", 0, 0, 1, 2, 3, 4, "is not within the 4x3 source"},
        {"destination right of the canvas", 480, 0, 0, 0, 1, 1, "the destination is not within the boundries"},
        {"destination above the canvas", 0, 272, 0, 0, 1, 1, "the destination is not within the boundries"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        testsupport::DebugCapture debug;
        EXPECT_FALSE(canvas.CopyRGB565ToRGB565(4, 3, src.data(), r.dstX, r.dstY, r.x1, r.y1, r.x2, r.y2));
        EXPECT_TRUE(debug.Contains(r.line));
    }
    EXPECT_FALSE(canvas.CopyRGB888ToRGB565(4, 3, nullptr, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(before, std::vector<unsigned char>(canvas.GetBuffer().Bytes(), canvas.GetBuffer().Bytes() + canvas.GetBuffer().ByteSize()));
}

TEST_F(CanvasFilesTest, CopiesWriteTheCanvasOwnLayout) {
    // In eight bits a channel these become 0xFF8010FF with full alpha. In 4-4-4-4 each keeps its
    // upper four bits, F, 8 and 1, and with alpha F that is 0xF81F.
    const unsigned char rgb[3] = {0xFF, 0x80, 0x10};
    // Pure green in 5-6-5 is 0x07E0, low byte first; its full six bits must widen to 0xFF or 0xF,
    // not stop short of it.
    const unsigned char green565[2] = {0xE0, 0x07};
    const struct {
        PixelFormat::ePixelFormat format;
        std::uint32_t fromRgb, fromGreen;
    } cases[] = {{PixelFormat::eRGBA4444, 0xFF8010FFu, 0x00FF00FFu}, {PixelFormat::eRGBA4444_1, 0xF81Fu, 0x0F0Fu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Canvas& canvas = Make(c.format);
        ASSERT_TRUE(canvas.CopyRGB888ToRGB565(1, 1, rgb, 5, 5, 0, 0, 0, 0));
        ASSERT_TRUE(canvas.CopyRGB565ToRGB565(1, 1, green565, 6, 5, 0, 0, 0, 0));
        EXPECT_EQ(c.fromRgb, Value(5, 5));
        EXPECT_EQ(c.fromGreen, Value(6, 5));
        // Two undos lead to the other texture and back again, so the value read next comes from
        // the texture and not from what the copy put in the buffer.
        canvas.Undo();
        canvas.Undo();
        EXPECT_EQ(c.fromRgb, Value(5, 5)); // the texture took it in the same layout
    }
}

// The point is drawn by GL alone, and the copy then works through the buffer and uploads it.
// Unless the drawing is read back first, the upload could cover the point with older pixels.
TEST_F(CanvasFilesTest, CopiesKeepDrawingNotYetReadBack) {
    Canvas& canvas = Make(PixelFormat::eRGB565);
    canvas.BeginPaint();
    canvas.DrawPoint(V(200, 200), FixedPoint(3), kWhite, kOpaque, false);
    canvas.EndPaint();
    const unsigned char red[3] = {255, 0, 0};
    ASSERT_TRUE(canvas.CopyRGB888ToRGB565(1, 1, red, 0, 0, 0, 0, 0, 0));
    // Going to the other texture and back makes sure that both the point and the copied red pixel
    // are in the texture.
    canvas.Undo();
    canvas.Undo();
    EXPECT_EQ(0xFFFFu, Value(200, 200));
    EXPECT_EQ(0xF800u, Value(0, 0));
}

TEST_F(CanvasFilesTest, LoadFileShowsATexturePictureThatCoversTheCanvas) {
    // 512 x 512 covers the 480 x 272 canvas; white rows above blue ones show which way up the
    // picture lies.
    testsupport::TileAnimImage picture(512, 512, 0x0000FFFFu);
    picture.Fill(0, 0, 512, 100, 0xFFFFFFFFu); // the first 100 rows white
    testsupport::SaveTextureFile(m_dir / "Title/Textures", "sky", testsupport::MakeTextureFileSpec(picture, 3));
    testsupport::SaveTextureFile(m_dir / "Title/Textures", "small",
                                 testsupport::MakeTextureFileSpec(testsupport::TileAnimImage(64, 64, 0xFF0000FFu), 3));
    Canvas& canvas = Make(PixelFormat::eRGB565);
    ASSERT_TRUE(canvas.LoadFile("sky"));
    EXPECT_EQ(512, canvas.GetCurrentTexture()->GetWidth());
    // The buffer follows at the next pixel operation; texture row 0 is the file's first row.
    EXPECT_EQ(kWhite, canvas.GetPixelColor(10, 10));
    EXPECT_EQ(kBlue, canvas.GetPixelColor(10, 250));
    // The fill starts from the loaded picture and stops at its colour border, so row 250 remains
    // blue.
    canvas.FloodFillSolid(V(10, 10), kRed);
    EXPECT_EQ(kBlue, canvas.GetPixelColor(10, 250));

    testsupport::DebugCapture debug;
    // A 64 x 64 picture cannot cover the canvas. It is refused like a missing one, and the filled
    // picture stays in place.
    EXPECT_FALSE(canvas.LoadFile("small"));
    EXPECT_TRUE(debug.Contains("Canvas::LoadFile:"));
    EXPECT_FALSE(canvas.LoadFile("nothing"));
    EXPECT_EQ(512, canvas.GetCurrentTexture()->GetWidth());
    EXPECT_EQ(kRed, canvas.GetPixelColor(10, 10));
}

TEST_F(CanvasFilesTest, SetDrawTextureGivesTheShortTexturedLineItsPicture) {
    testsupport::TileAnimImage checks(2, 2);
    // Four different texels, so that a shift by one pixel in either direction changes what is
    // seen.
    checks.At(0, 0) = 0xFF0000FFu;
    checks.At(1, 0) = 0x00FF00FFu;
    checks.At(0, 1) = 0x0000FFFFu;
    checks.At(1, 1) = 0xFFFFFFFFu;
    testsupport::SaveTextureFile(m_dir / "Title/Textures", "checks", testsupport::MakeTextureFileSpec(checks, 0));
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    testsupport::DebugCapture debug;
    ASSERT_TRUE(canvas.SetDrawTexture("checks"));
    // The name is given without its ending, and ".tex" is added during the search.
    EXPECT_TRUE(debug.Contains("Texture found: checks.tex"));
    EXPECT_EQ(2, canvas.GetDrawTexture().GetWidth());
    canvas.BeginPaint();
    canvas.DrawTexturedLine(V(100, 100), V(140, 100), FixedPoint(8), kOpaque, false);
    canvas.EndPaint();
    // The pattern is fixed to canvas space and repeats: texel (x mod 2, (y + 1) mod 2).
    for (int y = 98; y <= 102; ++y)
        for (int x = 110; x <= 113; ++x) {
            // Pixel (110, 98) takes texel (0, 1), which is blue. The samples lie well inside the
            // line, which is 8 wide around y = 100, so its edges and ends have no part in them.
            const std::uint32_t expected = checks.At(x % 2, (y + 1) % 2);
            EXPECT_EQ(expected, Value(x, y)) << x << "," << y;
        }
    EXPECT_EQ(0x000000FFu, Value(120, 110));
}

TEST_F(CanvasFilesTest, SaveToGalleryStoresThePictureAsAPng) {
    // The gallery's folder is made from the data root and the player's number, here
    // Data/2/Gallery.
    m_profile->dataRoot = m_dir / "Data";
    m_profile->playerId = 2;
    Canvas& canvas = Make(PixelFormat::eRGB565);
    PaintPattern(canvas);
    testsupport::DebugCapture debug;
    ASSERT_TRUE(canvas.SaveToGallery(false));
    const std::string path = m_dir / "Data/2/Gallery/Picture0001.png";
    EXPECT_TRUE(debug.Contains("Canvas::SaveToGallery() path:" + path));
    testsupport::Image png;
    ASSERT_TRUE(testsupport::ReadPng(path, png));
    ASSERT_EQ(480, png.width);
    ASSERT_EQ(272, png.height);
    for (int y = 0; y < 272; y += 13)
        for (int x = 0; x < 480; x += 17) {
            const Vector3 c = canvas.GetBufferColor(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
            const Rgba expected{static_cast<std::uint8_t>((c.x * FixedPoint(255)).ToInt()),
                                static_cast<std::uint8_t>((c.y * FixedPoint(255)).ToInt()),
                                static_cast<std::uint8_t>((c.z * FixedPoint(255)).ToInt()), 255};
            // Canvas row 0 is at the bottom and PNG row 0 at the top, so canvas row y is found at
            // 271 - y.
            EXPECT_EQ(expected, png.At(x, 271 - y)) << x << "," << y;
        }
    EXPECT_EQ((Rgba{255, 0, 0, 255}), png.At(0, 271));

    Canvas& fresh = Make(PixelFormat::eRGBA4444_1, 32, 16);
    ASSERT_TRUE(fresh.SaveToGallery(true));
    // The file number goes up by one with each picture saved, whichever canvas it came from.
    ASSERT_TRUE(testsupport::ReadPng(m_dir / "Data/2/Gallery/Picture0002.png", png));
    // A canvas nobody painted on is opaque black in all of its 512 pixels.
    EXPECT_EQ(32u * 16u, png.Count(Rgba{0, 0, 0, 255}));

    // An 8-bit canvas holding every level in each channel goes to the gallery exactly.
    Canvas& levels = Make(PixelFormat::eRGBA4444, 256, 4);
    std::vector<unsigned char> image;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x) {
            const unsigned char v = static_cast<unsigned char>(x);
            // Red rises, green falls, and blue is x with some bits flipped, so each channel meets
            // every level from 0 to 255 once a row. The rows are alike, so here the flip plays no
            // part.
            const unsigned char rgba[4] = {v, static_cast<unsigned char>(255 - x), static_cast<unsigned char>(v ^ 0x5A), 255};
            image.insert(image.end(), rgba, rgba + 4);
        }
    const std::string levelsPath = m_dir.Write("levels.bin", image);
    ASSERT_TRUE(levels.Load(levelsPath));
    ASSERT_TRUE(levels.SaveToGallery(false));
    ASSERT_TRUE(testsupport::ReadPng(m_dir / "Data/2/Gallery/Picture0003.png", png));
    ASSERT_EQ(256, png.width);
    ASSERT_EQ(4, png.height);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x) {
            // The bytes are expected directly, not through fixed point, where a level can get
            // lost: 1 / 255 is raw 257 when cut off, and 257 x 255 = 65535 falls just below 1 and
            // would become 0.
            const Rgba expected{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(255 - x),
                                static_cast<std::uint8_t>(x ^ 0x5A), 255};
            ASSERT_EQ(expected, png.At(x, y)) << x << "," << y;
        }

    // A player number of -1 means there is nobody to save for, so the call has to fail. The log is
    // cleared first so that the message found belongs to this call.
    m_profile->playerId = -1;
    debug.Clear();
    EXPECT_FALSE(levels.SaveToGallery(false));
    EXPECT_TRUE(debug.Contains("Canvas::SaveToGallery() failed"));
}
