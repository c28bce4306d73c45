#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/GameSceneData.h"
#include "tests/game/app/GameAppRig.h"
#include "tests/support/PngWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/titlegen/Label.h"

namespace apptest {
namespace {

using testsupport::Image;
using testsupport::Rgba;

// A hang guard only: a run of 1500 frames takes minutes when the machine is busy, more in
// the sanitizer build.
const int kRunLimitMs = 600000;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The debug lines of a run that say an asset is missing.
std::vector<std::string> MissingAssetLines(const std::string& output) {
    const char* const faults[] = {"not found", "cannot find", "failed to find", "cannot open", "no such file"};
    std::vector<std::string> missing;
    for (const std::string& line : testsupport::Lines(output)) {
        const std::string lower = Lower(line);
        bool fault = false;
        for (const char* f : faults) fault = fault || lower.find(f) != std::string::npos;
        if (fault) missing.push_back(line);
    }
    return missing;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

Rgba PanelColour(const std::string& asset) {
    const std::uint32_t c = titlegen::ColourFor(asset);
    return Rgba{std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 255};
}

Rgba Darker(Rgba c) { return Rgba{std::uint8_t(c.r / 2), std::uint8_t(c.g / 2), std::uint8_t(c.b / 2), 255}; }

bool Near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A placeholder panel fills the whole screen, its border on the screen's edge: the
// animation stands centred on its "Origin". The idle reward pop-up in the bottom-right
// corner shows nothing.
void ExpectFullScreenPanel(const Image& img, const std::string& asset, int tolerance) {
    ASSERT_EQ(480, img.width);
    ASSERT_EQ(272, img.height);
    const Rgba panel = PanelColour(asset);
    const int inside[][2] = {{30, 30}, {450, 30}, {30, 240}, {450, 200}, {300, 235}};
    for (const auto& p : inside)
        EXPECT_TRUE(Near(img.At(p[0], p[1]), panel, tolerance)) << asset << " at " << p[0] << "," << p[1];
    const int border[][2] = {{2, 2}, {477, 136}, {240, 269}};
    for (const auto& p : border)
        EXPECT_TRUE(Near(img.At(p[0], p[1]), Darker(panel), tolerance)) << asset << " border at " << p[0] << "," << p[1];
}

class GameModuleHostTest : public ::testing::Test {
protected:
    std::vector<std::string> Host(const std::vector<std::string>& extra) const {
        std::vector<std::string> args = {MW_HOST_EXE,  "--module", MW_GAME_MODULE,      "--title",
                                         Title(),      "--data",   m_dir / "Players", "--shared-audio",
                                         Shared()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    static std::string Title() { return PlaceholderFolder() + "/Title"; }
    static std::string Shared() { return PlaceholderFolder() + "/Shared"; }
    Image Capture(unsigned frame) const {
        Image img;
        EXPECT_TRUE(testsupport::ReadCapture(m_dir.Path(), frame, img)) << "frame " << frame;
        return img;
    }

    testsupport::TempDir m_dir;
};

// The whole start-up in the host, headless: logo, title card and video by pixel, the
// main menu's place reached, home there ends the title with the save written; nothing
// the game loads is missing. A second start skips the scenes with A.
TEST_F(GameModuleHostTest, HeadlessStartUpReachesTheMainMenuAndHomeLeavesWithTheSaveWritten) {
    const std::string script = m_dir.Write("home.txt", "# home in the main menu\n480 press home\n482 release home\n");
    const testsupport::RunResult r =
        testsupport::RunProgram(Host({"--headless", "--frames", "900", "--input", script, "--capture", "30,150,300",
                                      "--capture-dir", m_dir.Path()}),
                                    {}, kRunLimitMs);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("the title popped itself")) << r.err;
    EXPECT_EQ("", Join(MissingAssetLines(r.err)));
    EXPECT_NE(std::string::npos, r.err.find("Video Started"));

    ExpectFullScreenPanel(Capture(30), "TamoTitleLogo", 8);
    ExpectFullScreenPanel(Capture(150), "GameTitleCard", 8);
    // The video is lossy and fitted to the screen: only its panel colour counts.
    const Image video = Capture(300);
    EXPECT_TRUE(Near(video.At(240, 40), PanelColour("pkol_open_hd_TABR"), 24));

    testsupport::ProfileScope profile;
    profile->dataRoot = m_dir / "Players";
    profile->playerId = 0;
    profile->packageId = kPackageId;
    const SavedRecord saved = ReadSave();
    EXPECT_TRUE(saved.exists);
    EXPECT_EQ(0u, saved.firstActivation);
    EXPECT_GE(saved.playTime, 15u);

    const std::string again = m_dir.Write("skip.txt",
                                          "10 press a\n11 release a\n60 press a\n61 release a\n"
                                          "120 press a\n121 release a\n200 press home\n202 release home\n");
    const testsupport::RunResult later =
        testsupport::RunProgram(Host({"--headless", "--frames", "900", "--input", again}), {}, kRunLimitMs);
    ASSERT_EQ(0, later.exitCode) << later.err;
    EXPECT_NE(std::string::npos, later.err.find("the title popped itself")) << later.err;
    EXPECT_NE(std::string::npos, later.err.find("h_TROM_DefaultClickSfx_6"));
    EXPECT_EQ("", Join(MissingAssetLines(later.err)));
}

// The menus in the host, headless: from the main menu into the activity picker, the badge
// book and the extras, each left with B, by pixel; nothing they load is missing.
TEST_F(GameModuleHostTest, HeadlessRunWalksFromTheMainMenuIntoEachMenuAndBack) {
    const std::string script = m_dir.Write("walk.txt",
                                           "560 tap 120 80\n690 press b\n692 release b\n"
                                           "800 tap 360 200\n930 press b\n932 release b\n"
                                           "1040 tap 120 200\n1170 press b\n1172 release b\n"
                                           "1300 press home\n1302 release home\n");
    const testsupport::RunResult r =
        testsupport::RunProgram(Host({"--headless", "--frames", "1500", "--input", script, "--capture",
                                      "540,680,920,1160,1290", "--capture-dir", m_dir.Path()}),
                                    {}, kRunLimitMs);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("the title popped itself")) << r.err;
    EXPECT_EQ("", Join(MissingAssetLines(r.err)));
    const struct {
        unsigned frame;
        const char* background;
    } shown[] = {{540, "M1_Background"}, {680, "M2_Background"}, {920, "M3_Background"},
                 {1160, "M4_Background"}, {1290, "M1_Background"}};
    for (const auto& s : shown) {
        const Image img = Capture(s.frame);
        ASSERT_EQ(480, img.width);
        // Beside every button and element of the menu.
        for (const auto& p : {std::make_pair(240, 250), std::make_pair(30, 180)})
            EXPECT_TRUE(Near(img.At(p.first, p.second), PanelColour(s.background), 8))
                << s.background << " at frame " << s.frame << ", " << p.first << "," << p.second;
    }
}

// Story mode in the host, headless, on a record as a finished first park trip leaves it
// (the step reset, level 2 opened): main menu, story, the park's level panel with level 3
// locked, a touch on it that does nothing, then level 2, whose first step's scene (the park
// search) is entered; nothing is missing.
TEST_F(GameModuleHostTest, HeadlessRunGoesFromTheMainMenuThroughTheThemeSelectIntoALevel) {
    {
        testsupport::ProfileScope profile;
        profile->dataRoot = m_dir / "Players";
        profile->playerId = 0;
        profile->packageId = kPackageId;
        WriteSave(false, {}, [](game::GameSaveGame& save) {
            game::GameSaveGameData& data = save.GetData();
            data.ThemeProgress[0] = 2;
            data.MainMenuTourDone = 1;
        });
    }
    const std::string script = m_dir.Write("story.txt",
                                           "10 press a\n11 release a\n60 press a\n61 release a\n"
                                           "120 press a\n121 release a\n"
                                           "240 tap 360 80\n400 tap 90 80\n"
                                           "610 tap 370 215\n650 tap 240 215\n"
                                           "860 press home\n862 release home\n");
    const testsupport::RunResult r =
        testsupport::RunProgram(Host({"--headless", "--frames", "1000", "--input", script, "--capture",
                                      "230,390,600,645,840", "--capture-dir", m_dir.Path()}),
                                    {}, kRunLimitMs);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", Join(MissingAssetLines(r.err)));

    // Level 2 spoke its line and asked for the park's first step; level 3 was never taken.
    EXPECT_NE(std::string::npos, r.err.find("PKNA0016b")) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("PKNA0016c")) << r.err;
    const std::uint32_t scene = game::GameSceneData::StepScene(game::GameFlowStep::kThemeFirstStep[0]);
    EXPECT_NE(std::string::npos, r.err.find("scene " + std::to_string(scene) + " entered at frame")) << r.err;

    // The park's first step is the park search, still playing its intro when home is pressed.
    const struct {
        unsigned frame;
        const char* background;
    } shown[] = {{230, "M1_Background"}, {390, "M7_Background"}, {840, "Park_Background"}};
    for (const auto& s : shown) {
        const Image img = Capture(s.frame);
        ASSERT_EQ(480, img.width);
        EXPECT_TRUE(Near(img.At(30, 180), PanelColour(s.background), 8)) << s.background << " at frame " << s.frame;
    }
    // The level buttons wait on the first of their six "SlideOn" frames until the park's
    // panel opens; then levels 1 and 2 end on the last and the locked level 3 turns
    // "Inactive", and stays so after its touch. A placeholder frame marks its place among
    // the sequence's frames along its bottom edge: slot 0 for the first, slot 5 for the
    // last, none for a one-frame sequence.
    const char* const art[] = {"M6_A1Button", "M6_A2Button", "M6_A3Button"};
    const int centreX[] = {110, 240, 370};
    const struct {
        unsigned frame;
        bool firstMark[3];
        bool lastMark[3];
    } panels[] = {
        {390, {true, true, true}, {false, false, false}},
        {600, {false, false, false}, {true, true, false}},
        {645, {false, false, false}, {true, true, false}},
    };
    for (const auto& p : panels) {
        const Image img = Capture(p.frame);
        ASSERT_EQ(480, img.width);
        for (int i = 0; i < 3; ++i) {
            // The button is 110 x 60, centred on its point at y 215; its marks run at 18 px
            // slots from x 1, on the rows 57 and 58.
            const int left = centreX[i] - 55, top = 215 - 30;
            const Rgba panel = PanelColour(art[i]);
            EXPECT_TRUE(Near(img.At(left + 7, top + 5), panel, 8)) << art[i] << " at frame " << p.frame;
            EXPECT_EQ(p.firstMark[i], !Near(img.At(left + 9, top + 57), panel, 8)) << art[i] << " at frame " << p.frame;
            EXPECT_EQ(p.lastMark[i], !Near(img.At(left + 99, top + 57), panel, 8)) << art[i] << " at frame " << p.frame;
        }
    }
}

// The scan itself: a start-up without its video and voice is caught.
TEST_F(GameModuleHostTest, MissingAssetsAreReported) {
    testsupport::TempDir copy;
    const std::string title =
        PlaceholderTitleWithout(copy, {"Audio/Dialogue/PKVK0001.ogg", "Video/pkol_open_hd_TABR.ogg", "Fonts/Debug_7.fdata"});
    std::vector<std::string> args = Host({"--headless", "--frames", "400"});
    args[4] = title;
    const testsupport::RunResult r = testsupport::RunProgram(args, {}, kRunLimitMs);
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string missing = Join(MissingAssetLines(r.err));
    EXPECT_NE(std::string::npos, missing.find("Failed to find audio: PKVK0001")) << missing;
    EXPECT_NE(std::string::npos, missing.find("Cannot find Intro Video [pkol_open_hd_TABR.ogg]\n")) << missing;
    EXPECT_NE(std::string::npos, missing.find("Debug_7.fdata")) << missing;
    // The device's sounds play from the shared folder: not missing.
    EXPECT_EQ(std::string::npos, missing.find("h_TROM_")) << missing;
}

// What scripts/run.sh opens: the window backend (SDL's offscreen driver here) shows the
// logo. On the manual clock, so frame 30 is the logo's frame 30 however slowly the frames
// come.
TEST_F(GameModuleHostTest, WindowShowsTheLogo) {
    const testsupport::RunResult r = testsupport::RunProgram(
        Host({"--manual-clock", "--frames", "30", "--capture", "30", "--capture-dir", m_dir.Path()}),
        {{"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", ""}, {"EGL_PLATFORM", ""}, {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}},
        kRunLimitMs);
    ASSERT_EQ(0, r.exitCode) << r.err;
    ExpectFullScreenPanel(Capture(30), "TamoTitleLogo", 8);
}

} // namespace
} // namespace apptest
