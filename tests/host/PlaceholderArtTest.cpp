// The placeholder title as a newcomer first looks at it, in the host, headless: what a
// child must see or tap is not hidden under another piece of placeholder art.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HeadlessGL.h"
#include "tests/support/PlaceholderTitle.h"
#include "tests/support/PngWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SaveGameWriter.h"
#include "tests/support/TempDir.h"
#include "tools/titlegen/Label.h"

#if defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

namespace {

using testsupport::Image;
using testsupport::Rgba;

const char* const kSaveFile = "Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin";
const int kRunTimeoutMs = 300000;

Rgba PanelColour(const std::string& asset) {
    const std::uint32_t c = titlegen::ColourFor(asset);
    return Rgba{std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 255};
}

bool Within(const Rgba& got, const Rgba& want, int less, int more) {
    const int pairs[3][2] = {{got.r, want.r}, {got.g, want.g}, {got.b, want.b}};
    for (const auto& p : pairs)
        if (p[0] < p[1] - less || p[0] > p[1] + more) return false;
    return true;
}

// The same panel colour, give or take what 16-bit textures lose.
bool Shows(const Rgba& got, const Rgba& want) { return Within(got, want, 12, 12); }

// The pixels of a screen box that show a panel under the world's water, which adds
// between a tenth and a fifth of its light pattern to every channel.
int CountShown(const Image& img, const Rgba& want, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += Within(img.At(x, y), want, 4, 52) ? 1 : 0;
    return n;
}

class PlaceholderArtTest : public ::testing::Test {
protected:
    // The story from the main menu: story, the park, then the script's own lines. A save
    // whose park level 1 stands at a step takes the story straight there.
    testsupport::RunResult Run(int frames, const std::string& script, const std::string& captures, int parkStep = -1) {
        if (parkStep >= 0) {
            // No grade on either side, so the title keeps the saved steps.
            testsupport::SaveRecord save = testsupport::FreshSaveRecord(255, 1);
            save.Set("ThemeLevelStep", 0, static_cast<std::uint32_t>(parkStep));
            m_dir.Write(kSaveFile, save.Bytes());
        }
        const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
        const std::string input = m_dir.Write("script.input", "560 tap 360 80\n800 tap 90 80\n" + script);
        return testsupport::RunProgram({MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", folder + "/Title",
                                        "--shared-audio", folder + "/Shared", "--data", m_dir / "Players",
                                        "--headless", "--frames", std::to_string(frames), "--seed", "3", "--input",
                                        input, "--capture", captures, "--capture-dir", m_dir.Path(), "--draw",
                                        "captures"},
                                       {}, kRunTimeoutMs);
    }
    Image Capture(int frame) const {
        Image img;
        EXPECT_TRUE(testsupport::ReadCapture(m_dir.Path(), static_cast<unsigned>(frame), img)) << "frame " << frame;
        return img;
    }

    testsupport::TempDir m_dir;
};

// The theme menu: the three theme buttons at the background's "A1" to "A3", each at a
// point inside it clear of its label; the first level button at "A1_Levels".
TEST_F(PlaceholderArtTest, TheThemeButtonsStillShowOnceAThemeIsChosen) {
    const struct {
        const char* art;
        int x, y;
    } themes[] = {{"M7_A2Button", 45, 55}, {"M7_A1Button", 195, 55}, {"M7_A3Button", 345, 55}};
    const int levelX = 65, levelY = 195;

    // The theme menu is entered at about frame 620; the park is chosen at 800, and its two
    // lines later the level panel has slid in.
    const testsupport::RunResult r = Run(1100, "", "790,1100");
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_NE(std::string::npos, r.err.find("scene 35 entered at frame")) << r.err;

    const Image before = Capture(790);
    for (const auto& t : themes) EXPECT_TRUE(Shows(before.At(t.x, t.y), PanelColour(t.art))) << t.art << " before";

    // The level panel has opened (its last line is queued as it opens) and shows its first
    // level button.
    EXPECT_NE(std::string::npos, r.err.find("Playing audio file: PKNA0015")) << r.err;
    const Image after = Capture(1100);
    EXPECT_TRUE(Shows(after.At(levelX, levelY), PanelColour("M6_A1Button"))) << "no level button";
    for (const auto& t : themes) EXPECT_TRUE(Shows(after.At(t.x, t.y), PanelColour(t.art))) << t.art << " after";
}

// A world section: the park's first, with the stylus held ahead of the player until the
// view scrolls with it and the player stands at the screen's middle, where the two find
// counters stand while they wait. A treat tapped there is counted, and once its counter
// has gone the player shows again.
TEST_F(PlaceholderArtTest, ThePlayerShowsInAWorldSectionWhileTheCountersWait) {
    std::string script = "1000 tap 110 215\n";
    for (int f = 1130; f <= 1570; f += 22)
        script += std::to_string(f) + " down 470 90\n" + std::to_string(f + 20) + " up 470 90\n";
    // The park's first treat, on the screen's right at frame 1600.
    script += "1604 tap 457 186\n";
    std::string captures = "1600";
    for (int f = 1605; f <= 1640; f += 5) captures += "," + std::to_string(f);
    captures += ",1900";
    // The first world section is step 6 of the park's story.
    const testsupport::RunResult r = Run(1900, script, captures, 6);
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_NE(std::string::npos, r.err.find("scene 26 entered at frame")) << r.err;

    // The player is the 32 x 48 "Quon" panel; two thirds of what lies inside its border
    // must show in the middle column of the screen.
    const Rgba player = PanelColour("Quon");
    const int enough = 30 * 46 * 2 / 3;
    EXPECT_GE(CountShown(Capture(1600), player, 200, 60, 280, 200), enough) << "frame 1600";

    bool counted = false;
    for (int f = 1605; f <= 1640; f += 5)
        counted = counted || CountShown(Capture(f), PanelColour("FoamNibs_Tally"), 200, 60, 280, 200) > 0;
    EXPECT_TRUE(counted) << "the treat's counter never showed";
    EXPECT_GE(CountShown(Capture(1900), player, 200, 60, 280, 200), enough) << "frame 1900";
}

} // namespace

#endif
