// The device's picture gallery: PNG files in the player's gallery folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gallery/CGalleryIO.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/PngWriter.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::Rgba;

// Gives each test a gallery of its own under a temporary data folder, for player 4, and a valid 3
// x 2 picture in m_info. Tests change one thing about the picture or the profile and save again.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile->dataRoot = m_dir / "Data";
        m_profile->playerId = 4;
        // 3 x 2 pixels, one colour each, stored rows from the bottom.
        const unsigned char bottom[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
        // Three RGB pixels take 9 bytes, but bytesPerRow is 12, so each row ends in 3 filler
        // bytes. Code that stepped by 9 would read the 0xEE filler as the next row's first pixel.
        const unsigned char top[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
        m_pixels.assign(bottom, bottom + 9);
        m_pixels.insert(m_pixels.end(), 3, 0xEE); // row padding
        m_pixels.insert(m_pixels.end(), top, top + 9);
        m_pixels.insert(m_pixels.end(), 3, 0xEE);
        m_info.width = 3;
        m_info.height = 2;
        m_info.bytesPerRow = 12;
        // Taken only after the last insert, as growing the vector could move its bytes. Tests may
        // overwrite bytes in place but must not resize m_pixels.
        m_info.pData = m_pixels.data();
        m_info.layout = CGalleryIO::kLayoutRGB888FromBottom;
    }
    // An empty name asks for the next numbered one. The result is the path of the new file, or an
    // empty string when the save was refused.
    std::string Save(const Glib::ustring& name = "", bool replace = false) {
        return CGalleryIO().SaveFile(m_info, CGalleryIO::kContentPicture, name, replace).raw();
    }

    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
    std::vector<unsigned char> m_pixels;
    tMediaInfo m_info;
};

} // namespace

TEST_F(GalleryTest, PicturesAreNumberedPngsInThePlayersGalleryFolder) {
    const std::string first = Save();
    EXPECT_EQ(m_dir / "Data/4/Gallery/Picture0001.png", first);
    testsupport::Image png;
    ASSERT_TRUE(testsupport::ReadPng(first, png));
    ASSERT_EQ(3, png.width);
    ASSERT_EQ(2, png.height);
    // The bottom row as stored is the PNG's last row.
    EXPECT_EQ((Rgba{255, 0, 0, 255}), png.At(0, 1));
    EXPECT_EQ((Rgba{0, 0, 255, 255}), png.At(2, 1));
    EXPECT_EQ((Rgba{10, 20, 30, 255}), png.At(0, 0));

    // The same bytes declared as top first: the red pixel, stored first, moves from the PNG's
    // bottom row to its top row.
    m_info.layout = CGalleryIO::kLayoutRGB888FromTop;
    EXPECT_EQ(m_dir / "Data/4/Gallery/Picture0002.png", Save());
    ASSERT_TRUE(testsupport::ReadPng(m_dir / "Data/4/Gallery/Picture0002.png", png));
    EXPECT_EQ((Rgba{255, 0, 0, 255}), png.At(0, 0));

    // Numbers go on from the highest, never taking an older picture's name.
    std::filesystem::remove(first);
    // Only the name counts here, since the content is no PNG. With 0001 removed and 0002 and 0041
    // present, the next is 0042, not a gap such as 0001 or 0003.
    m_dir.Write("Data/4/Gallery/Picture0041.png", std::string("x"));
    EXPECT_EQ(m_dir / "Data/4/Gallery/Picture0042.png", Save());
    // 9999 is the last number with four digits, so the save fails and logs its reason, even though
    // most lower numbers are free.
    m_dir.Write("Data/4/Gallery/Picture9999.png", std::string("x"));
    testsupport::DebugCapture debug;
    EXPECT_EQ("", Save());
    EXPECT_TRUE(debug.Contains("CGalleryIO::SaveFile: The gallery is full"));
}

TEST_F(GalleryTest, NamedPicturesAreReplacedOnlyWhenAsked) {
    EXPECT_EQ(m_dir / "Data/4/Gallery/mine.png", Save("mine.png"));
    EXPECT_EQ("", Save("mine.png"));
    // Changes the red of the first stored pixel from 255 to 1. It lies in the bottom row, so the
    // replaced file must show it at (0, 1).
    m_pixels[0] = 1;
    EXPECT_EQ(m_dir / "Data/4/Gallery/mine.png", Save("mine.png", true));
    testsupport::Image png;
    ASSERT_TRUE(testsupport::ReadPng(m_dir / "Data/4/Gallery/mine.png", png));
    EXPECT_EQ((Rgba{1, 0, 0, 255}), png.At(0, 1));
}

TEST_F(GalleryTest, RefusesWhatItCannotStore) {
    // Each row spoils one argument of a call that would otherwise succeed. Rows of 8 bytes are too
    // short because 3 pixels need 9; a null pixel pointer is refused with the same message.
    const struct {
        const char* what;
        std::function<void(tMediaInfo&, std::uint32_t&, Glib::ustring&)> change;
        const char* line;
    } cases[] = {
        {"another content type", [](tMediaInfo&, std::uint32_t& type, Glib::ustring&) { type = 2; }, "Not a picture"},
        {"unknown layout", [](tMediaInfo& i, std::uint32_t&, Glib::ustring&) { i.layout = 7; }, "Unknown pixel layout"},
        {"no width", [](tMediaInfo& i, std::uint32_t&, Glib::ustring&) { i.width = 0; }, "Picture size out of range"},
        {"too tall", [](tMediaInfo& i, std::uint32_t&, Glib::ustring&) { i.height = 5000; }, "Picture size out of range"},
        {"short rows", [](tMediaInfo& i, std::uint32_t&, Glib::ustring&) { i.bytesPerRow = 8; }, "Rows shorter"},
        {"no pixels", [](tMediaInfo& i, std::uint32_t&, Glib::ustring&) { i.pData = nullptr; }, "Rows shorter"},
        {"a path for a name", [](tMediaInfo&, std::uint32_t&, Glib::ustring& n) { n = "../x.png"; }, "Not a picture file name"},
        {"not a png name", [](tMediaInfo&, std::uint32_t&, Glib::ustring& n) { n = "x.bmp"; }, "Not a picture file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh copies for each row, so that one row's damage cannot be what makes the next one
        // fail.
        tMediaInfo info = m_info;
        std::uint32_t type = CGalleryIO::kContentPicture;
        Glib::ustring name;
        c.change(info, type, name);
        testsupport::DebugCapture debug;
        // Replacing is allowed here, so a file that already exists can never be the reason for a
        // refusal.
        EXPECT_EQ("", CGalleryIO().SaveFile(info, type, name, true).raw());
        EXPECT_TRUE(debug.Contains(std::string("CGalleryIO::SaveFile: ") + c.line));
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "x.png"));
    // Player 4 works in the other tests, while -1 and 3 are both refused before anything is saved.
    for (int player : {-1, 3}) {
        m_profile->playerId = player;
        testsupport::DebugCapture debug;
        EXPECT_EQ("", Save());
        EXPECT_TRUE(debug.Contains("CGalleryIO::SaveFile: No player profile"));
    }
    // Most rows leave the name empty and would have become Picture0001, so its absence shows that
    // a refusal leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Data/4/Gallery/Picture0001.png"));
}
