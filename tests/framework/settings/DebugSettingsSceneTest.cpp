/*
 * Plays the debug settings scene like a user, with presses and taps on a headless scene stack, and
 * checks the overlay's state, the values in the settings registry and the pixels drawn. A fixture
 * test calls Build for the kit, fonts and settings, then OpenSettings to go from scene 10 to the
 * settings scene; Press, TapAt and the selection helpers act on the page, and Left tells when
 * scene 10 is back. The registry belongs to no single visit, so changed values carry over from one
 * visit to the next within a test. The last test needs no running scene and checks type records
 * and geometry on a scene object of its own.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/core/Setting.h"
#include "engine/core/Settings.h"
#include "engine/input/Buttons.h"
#include "engine/text/Font.h"
#include "engine/text/FontManager.h"
#include "framework/app/Title.h"
#include "framework/scene/DebugSettingsScene.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FontWriter.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"

namespace {

using mwfw::DebugSettingsOverlay;
using mwfw::DebugSettingsScene;
using mwfw::ExitReason;
using mwfw::SceneManager;
using testsupport::Rgba;

// ReadBand compares with these exactly; a blended shade would be counted as "other".
const Rgba kBlack{0, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kWhite{255, 255, 255, 255};

// Pixel counts by colour. The four add up to the image width times the rows read.
struct Band {
    std::size_t white = 0;
    std::size_t green = 0;
    std::size_t black = 0;
    std::size_t other = 0;
};

// The colours of the rows y0 <= y < y1 of the last frame.
Band ReadBand(const testsupport::Image& image, int y0, int y1) {
    // The rows are not clamped, so y0 and y1 have to lie within the image.
    Band band;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba c = image.At(x, y);
            if (c == kWhite) ++band.white;
            else if (c == kGreen) ++band.green;
            else if (c == kBlack) ++band.black;
            else ++band.other;
        }
    }
    return band;
}

// The leftmost column of the band that is not black; -1 when all are.
int FirstLitColumn(const testsupport::Image& image, int y0, int y1) {
    // Columns are the outer loop, so the first hit is the leftmost one in the whole band. With
    // rows outside, it would be the leftmost pixel of the topmost lit row instead.
    for (int x = 0; x < image.width; ++x)
        for (int y = y0; y < y1; ++y)
            if (image.At(x, y) != kBlack) return x;
    return -1;
}

// A scene stack with the framework's debug settings and a few of the game's, the debug
// font on disk and scene 10 to open the settings from, as the title does.
class SettingsSceneTest : public ::testing::Test {
protected:
    // lineHeight: of the font written as "Debug" size 9; 0 writes no font.
    void Build(std::uint16_t lineHeight = 9, std::uint32_t frameMs = 33) {
        // The kit comes first because the font path and the settings registry used below are
        // reached through it. The frame length is fixed when the kit is made, so a test that wants
        // another one has to build again.
        testsupport::SceneKitOptions options;
        options.frameMs = frameMs;
        kit.reset(new testsupport::SceneKit(options));
        mw::FontManager::Create();
        if (lineHeight)
            testsupport::SaveFont(kit->TitlePath() + "/Fonts", "Debug", 9, testsupport::MakePlaceholderFont(lineHeight));
        mw::Settings* s = mw::Settings::s_pSettings;
        // After the kit's three "1.Global" numbers, as the titles register them.
        s->RegisterBool("Throttle Framerate", false, "2.Debug");
        s->RegisterBool("Erase Save Game", false, "2.Debug");
        // Four settings here join the kit's three in "1.Global", giving the seven rows the tests
        // expect; "2.Debug" gets three.
        s->RegisterBool("Award All Badges", false, "1.Global");
        s->RegisterBool("Disable Random Exhaustive Shuffling", false, "1.Global");
        s->RegisterBool("Print FPS", false, "2.Debug");
        // The numbers are value, minimum, maximum and step: it starts at its minimum of -1 and
        // moves by 1 up to 53.
        s->RegisterS32("Skip to Game Flow", -1, -1, 53, 1, "1.Global");
        // A step of 6553 raw units is slightly under a tenth, since 65536 / 10 = 6553.6, so steps
        // from 1 do not land exactly on 3.
        s->RegisterReal("Set Speed Multiplier", mw::FixedPoint(1), mw::FixedPoint(1), mw::FixedPoint(3),
                        mw::FixedPoint::FromRaw(6553), "1.Global");
        kit->AddScene({10, "Play", {0, 0, 0, 0, 0, 0, 0}, 0}, [] { return new testsupport::ProbeScene(nullptr, "Play"); });
        kit->Start(10);
        kit->Pump();
    }

    // A category of count u32 settings named "Row 0", "Row 1", ...
    void AddRows(const std::string& category, int count) {
        for (int i = 0; i < count; ++i) {
            // A deque does not move its elements when it grows at the end, so the c_str() passed
            // on stays valid while more rows are added. In a vector, short strings would move
            // together with their characters.
            names.push_back("Row " + std::to_string(i));
            mw::Settings::s_pSettings->RegisterU32(names.back().c_str(), i, 0, 100, 1, category);
        }
    }

    ~SettingsSceneTest() override {
        // The kit goes first, while the font manager and the names its scenes and settings use
        // still exist.
        kit.reset();
        mw::FontManager::Destroy();
    }

    // As the title's gestures do; back once the change has run.
    void OpenSettings() {
        mwfw::Title title;
        title.ShowSettingsScene();
        // A failed ASSERT in a helper leaves only the helper, and the test body carries on. The
        // limit of 80 keeps a change that never finishes from hanging the test.
        ASSERT_TRUE(kit->PumpUntil([&] { return !kit->Manager().IsChangePending(); }, 80));
        ASSERT_EQ(SceneManager::kSettingsSceneId, kit->Manager().GetSceneId());
        ASSERT_NE(nullptr, Scene());
    }

    // Compares the address of the type record before the cast, so the result is null for another
    // scene or none.
    DebugSettingsScene* Scene() {
        mw::Scene* scene = kit->CurrentScene();
        if (!scene || scene->GetTypeInfo() != &DebugSettingsScene::typeInfo) return nullptr;
        return static_cast<DebugSettingsScene*>(scene);
    }
    // Call only while the settings scene is current, because Scene() is null otherwise.
    DebugSettingsOverlay& Overlay() { return Scene()->GetOverlay(); }

    // One press, then a frame with the button up, so that the next press is new.
    void Press(std::uint32_t bits) {
        kit->TapButtons(bits);
        kit->Pump(2);
    }
    void TapAt(int x, int y) {
        kit->Tap(x, y);
        kit->Pump(2);
    }
    // Presses Down until the row is selected.
    void SelectRow(std::uint32_t row) {
        while (Overlay().GetSelectedRow() < row) Press(mw::BUTTON_DPAD_DOWN);
    }
    // Needs the first page, with the selection at or above the index, because SelectRow only moves
    // down.
    void OpenCategory(std::uint32_t index) {
        SelectRow(index);
        Press(mw::BUTTON_DPAD_RIGHT);
    }
    // The first page's row of a category.
    std::uint32_t RowOf(const std::string& category) {
        // The first page lists categories in the registry's own order, so the position in this
        // loop is the row number. An unknown name fails the test without ending it and gives row
        // 0.
        std::uint32_t row = 0;
        for (const auto& entry : mw::Settings::s_pSettings->GetCategories()) {
            if (entry.first == category) return row;
            ++row;
        }
        ADD_FAILURE() << category;
        return 0;
    }
    // Opens the category and selects the setting of that name.
    void SelectSetting(const std::string& category, const std::string& name) {
        // Starts from the first page. Once the category is open, rows stand for settings and can
        // be compared by name.
        OpenCategory(RowOf(category));
        for (std::uint32_t i = 0; i < Overlay().GetRowCount(); ++i) {
            if (name == Overlay().GetRowSetting(i)->m_pName) {
                SelectRow(i);
                return;
            }
        }
        ADD_FAILURE() << name;
    }
    // The scene id alone is not enough: a change still under way does not count as having left.
    bool Left() { return kit->Manager().GetSceneId() == 10 && !kit->Manager().IsChangePending(); }

    std::unique_ptr<testsupport::SceneKit> kit;
    std::deque<std::string> names; // the registry keeps the name pointers
};

TEST_F(SettingsSceneTest, OpensOnTheFirstPageAndDrawsItOverTheWholeScreen) {
    Build();
    OpenSettings();
    const DebugSettingsOverlay& o = Overlay();
    EXPECT_EQ("Root", o.GetCategory());
    EXPECT_EQ(2u, o.GetRowCount());
    EXPECT_EQ(0u, o.GetSelectedRow());
    EXPECT_EQ(28u, o.GetRowsPerPage()); // (272 - 20) / 9
    EXPECT_EQ("1.Global -->", o.GetRowText(0));
    EXPECT_EQ("2.Debug -->", o.GetRowText(1));
    EXPECT_EQ(mw::Window::eOpen, Scene()->GetView(0)->GetWindowState());
    ASSERT_NE(nullptr, o.GetFont());
    EXPECT_EQ(9u, o.GetFont()->GetHeight());

    // The selected row white, the other green, from x = 10; the rest of the screen black.
    const testsupport::Image image = kit->Screen();
    const Band row0 = ReadBand(image, 0, 9), row1 = ReadBand(image, 9, 18), rest = ReadBand(image, 18, 272);
    // The limit of 20 only asks for visible text, without fixing the exact pixel count of the
    // font.
    EXPECT_GT(row0.white, 20u);
    EXPECT_EQ(0u, row0.green);
    EXPECT_GT(row1.green, 20u);
    EXPECT_EQ(0u, row1.white);
    EXPECT_EQ(0u, row0.other + row1.other);
    // Two rows of 9 pixels leave 272 - 18 = 254 lines, black across the full width of 480.
    EXPECT_EQ(480u * 254u, rest.black);
    EXPECT_EQ(10, FirstLitColumn(image, 0, 18));

    // Moving down swaps the two colours, which shows that the page is drawn again and not only the
    // row number changed.
    Press(mw::BUTTON_DPAD_DOWN);
    const testsupport::Image moved = kit->Screen();
    EXPECT_EQ(0u, ReadBand(moved, 0, 9).white);
    EXPECT_GT(ReadBand(moved, 0, 9).green, 20u);
    EXPECT_GT(ReadBand(moved, 9, 18).white, 20u);
}

TEST_F(SettingsSceneTest, ScriptedPressesChangeASettingOnItsPageAndTheChangeOutlivesTheScene) {
    Build();
    OpenSettings();
    Press(mw::BUTTON_DPAD_RIGHT); // "1.Global"
    ASSERT_EQ("1.Global", Overlay().GetCategory());
    ASSERT_EQ(7u, Overlay().GetRowCount());
    EXPECT_EQ("Sound Duck Amount   [ 10 ]", Overlay().GetRowText(0));
    const Band before = ReadBand(kit->Screen(), 0, 9);

    // Each press adds the setting's step of 5: 10, 15, 20.
    Press(mw::BUTTON_DPAD_RIGHT);
    Press(mw::BUTTON_DPAD_RIGHT);
    EXPECT_EQ(20u, mw::Settings::s_pSettings->GetU32Value("Sound Duck Amount"));
    EXPECT_EQ("Sound Duck Amount   [ 20 ]", Overlay().GetRowText(0));
    // The line was drawn again: "20" has more lit pixels than "10" in the placeholder face.
    const Band after = ReadBand(kit->Screen(), 0, 9);
    EXPECT_NE(before.white, after.white);
    EXPECT_EQ(0u, after.green + after.other);

    Press(mw::BUTTON_A); // on a category page: leaves
    ASSERT_TRUE(kit->PumpUntil([&] { return Left(); }, 80));
    EXPECT_EQ(20u, mw::Settings::s_pSettings->GetU32Value("Sound Duck Amount"));
    // Scene 10 is told which scene it was returned to from.
    EXPECT_EQ(SceneManager::kSettingsSceneId, kit->Manager().GetSceneData().returnId);
    // The first reason is scene 10 giving way to the settings, the second the settings scene
    // finishing.
    EXPECT_EQ(std::vector<ExitReason::eExitReason>({ExitReason::eSettings, ExitReason::eCompleted}),
              kit->DoneSceneReasons());
    EXPECT_EQ(0u, mw::FontManager::sm_pInstance->GetFontCount()); // released on close
}

TEST_F(SettingsSceneTest, ValueStepsClampToTheRangeAndNotifyOnlyOnAChange) {
    Build();
    struct Case {
        const char* category;
        const char* name;
        std::vector<std::uint32_t> presses;
        const char* text;
        // Counts changes, not presses: a press that leaves the value as it was must not call the
        // notifier.
        int notified;
    };
    const std::uint32_t R = mw::BUTTON_DPAD_RIGHT, L = mw::BUTTON_DPAD_LEFT;
    // Right sets a bool and Left clears it, so a second Right on "Print FPS" changes nothing.
    // "Skip to Game Flow" with Right, Right, Left runs -1, 0, 1, 0 and notifies three times.
    const Case cases[] = {
        {"2.Debug", "Print FPS", {R}, "Print FPS   [ TRUE ]", 1},
        {"2.Debug", "Print FPS", {R, R}, "Print FPS   [ TRUE ]", 1},
        {"2.Debug", "Print FPS", {R, L}, "Print FPS   [ FALSE ]", 2},
        {"2.Debug", "Print FPS", {L}, "Print FPS   [ FALSE ]", 0},
        {"1.Global", "Skip to Game Flow", {L}, "Skip to Game Flow   [ -1 ]", 0},
        {"1.Global", "Skip to Game Flow", {R, R, L}, "Skip to Game Flow   [ 0 ]", 3},
        {"1.Global", "Sound Duck Step", {L, L, L, L}, "Sound Duck Step   [ 1 ]", 3},
        {"1.Global", "Background Music Level", {R, R, R, R, R, R, R, R, R}, "Background Music Level   [ 100 ]", 8},
        {"3.Edge", "Near Top", {R}, "Near Top   [ 32767 ]", 1},
        {"3.Edge", "Near Top", {R, R}, "Near Top   [ 32767 ]", 1},
        {"3.Edge", "Off Step", {R, R}, "Off Step   [ 10 ]", 1},
    };
    // A step past the top of the number range stays at the maximum, and a value between
    // steps lands on the maximum, not past it.
    mw::Settings::s_pSettings->RegisterS32("Near Top", 32766, 0, 32767, 2, "3.Edge");
    // 7 + 4 = 11 is past the maximum of 10, so the first press stores 10 and the second changes
    // nothing: one notification.
    mw::Settings::s_pSettings->RegisterU32("Off Step", 7, 0, 10, 4, "3.Edge");
    int calls = 0;
    // The object pointer carries the counter, which the callback casts back. The lambda captures
    // nothing, so it can serve as a plain function pointer.
    mw::SettingChangedNotifier notifier = {&calls, [](void* object, const char*) { ++*static_cast<int*>(object); }, 0};
    for (const Case& c : cases) {
        mw::Setting* setting = mw::Settings::s_pSettings->Find(c.name);
        ASSERT_NE(nullptr, setting);
        // Kept so that the value can be put back: several cases use the same setting, and each
        // expects to begin from the registered value.
        const mw::FixedPoint start = setting->m_Value;
        setting->m_pNotifier = &notifier;
        calls = 0;
        OpenSettings();
        SelectSetting(c.category, c.name);
        for (std::uint32_t bit : c.presses) Press(bit);
        EXPECT_EQ(c.text, Overlay().GetRowText(Overlay().GetSelectedRow())) << c.name;
        EXPECT_EQ(c.notified, calls) << c.name;
        Press(mw::BUTTON_A);
        ASSERT_TRUE(kit->PumpUntil([&] { return Left(); }, 80));
        // The notifier is local to this test and must not stay attached to a setting that outlives
        // it.
        setting->m_pNotifier = nullptr;
        setting->m_Value = start;
    }
}

TEST_F(SettingsSceneTest, TheRealSettingStepsToItsMaximumExactly) {
    Build();
    OpenSettings();
    SelectSetting("1.Global", "Set Speed Multiplier");
    // From 65536, 20 steps of 6553 reach 196596, still 12 raw units below 3.0 (196608). One more
    // would give 203149, so the 21st press is cut to the maximum exactly.
    for (int i = 0; i < 20; ++i) Press(mw::BUTTON_DPAD_RIGHT);
    EXPECT_EQ(0x10000 + 20 * 6553, mw::Settings::s_pSettings->GetRealValue("Set Speed Multiplier").Raw());
    Press(mw::BUTTON_DPAD_RIGHT);
    EXPECT_EQ(mw::FixedPoint(3), mw::Settings::s_pSettings->GetRealValue("Set Speed Multiplier"));
    EXPECT_EQ("Set Speed Multiplier   [ 3.000000 ]", Overlay().GetRowText(Overlay().GetSelectedRow()));
}

// A direction held down moves again whenever more than 120 ms of update time have passed
// since the last accepted input.
TEST_F(SettingsSceneTest, AHeldDirectionRepeatsAfterMoreThan120MsOfUpdates) {
    struct Case {
        std::uint32_t frameMs;
        std::vector<std::uint32_t> rows; // the selected row after each frame held
    };
    // At 33 ms the first frame takes the press, the next three add up to 99 ms, and the fifth
    // frame reaches 132 and moves again. At 30 ms the fifth frame is at exactly 120, so the move
    // waits for the sixth; at 41 ms the fourth frame already has 123.
    const Case cases[] = {
        {33, {1, 1, 1, 1, 2, 2, 2, 2, 3}},  // every fourth frame
        {30, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}},
        {40, {1, 1, 1, 1, 2, 2, 2, 2, 3}},  // 120 exactly does not repeat
        {41, {1, 1, 1, 2, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        Build(9, c.frameMs);
        AddRows("3.Test", 20);
        OpenSettings();
        OpenCategory(RowOf("3.Test"));
        ASSERT_EQ(0u, Overlay().GetSelectedRow());
        // Holds the button until it is released, unlike the taps in Press, so further moves can
        // only come from repetition.
        kit->PressButtons(mw::BUTTON_DPAD_DOWN);
        std::vector<std::uint32_t> rows;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            kit->Pump();
            rows.push_back(Overlay().GetSelectedRow());
        }
        EXPECT_EQ(c.rows, rows) << c.frameMs << " ms a frame";
        // Held up at the top stays at row 0 and never leaves.
        kit->ReleaseButtons(mw::BUTTON_DPAD_DOWN);
        // A frame with nothing held, so that Up arrives as a new press.
        kit->Pump();
        kit->PressButtons(mw::BUTTON_DPAD_UP);
        // Long enough to climb back and go on pushing at the top: at 30 ms a frame, 30 frames
        // allow six moves, while the way back from row 3 needs three.
        kit->Pump(30);
        EXPECT_EQ(0u, Overlay().GetSelectedRow());
        kit->ReleaseButtons(mw::BUTTON_DPAD_UP);
        kit->Pump();
        // Taken down in the destructor's order so that the next case can build anew. The names are
        // cleared only after the kit, because the registry held pointers into them.
        kit.reset();
        mw::FontManager::Destroy();
        names.clear();
    }
}

TEST_F(SettingsSceneTest, ACategoryPageScrollsWithTheSelection) {
    Build(25); // ten rows a page: (272 - 20) / 25
    // Rows 0 to 13 with ten visible, so the first visible row can be 4 at most.
    AddRows("3.Test", 14);
    OpenSettings();
    ASSERT_EQ(10u, Overlay().GetRowsPerPage());
    OpenCategory(RowOf("3.Test"));
    struct Step {
        std::uint32_t button;
        std::uint32_t selected;
        std::uint32_t firstVisible;
    };
    const std::uint32_t U = mw::BUTTON_DPAD_UP, D = mw::BUTTON_DPAD_DOWN;
    // One continuous run: each step starts where the one before it ended. The selection always
    // stays within the ten rows from the first visible one, and the page moves only as far as that
    // requires; selecting row 10 therefore needs row 1 at the top.
    const Step steps[] = {
        {D, 1, 0}, {D, 2, 0}, {D, 3, 0}, {D, 4, 0}, {D, 5, 0}, {D, 6, 0}, {D, 7, 0}, {D, 8, 0}, {D, 9, 0},
        {D, 10, 1},  // past the page: scrolls by one
        {D, 11, 2}, {D, 12, 3}, {D, 13, 4},
        {D, 13, 4},  // the last row stays
        {U, 12, 4}, {U, 11, 4}, {U, 10, 4}, {U, 9, 4}, {U, 8, 4}, {U, 7, 4}, {U, 6, 4}, {U, 5, 4}, {U, 4, 4},
        {U, 3, 3},   // above the first visible row: scrolls back
        {D, 4, 3},
    };
    for (const Step& s : steps) {
        Press(s.button);
        EXPECT_EQ(s.selected, Overlay().GetSelectedRow());
        EXPECT_EQ(s.firstVisible, Overlay().GetFirstVisibleRow()) << "selected " << s.selected;
    }
    // The page starts at the first visible row: row 3 at the top, row 4 selected below it.
    EXPECT_EQ("Row 3   [ 3 ]", Overlay().GetRowText(3));
    const testsupport::Image image = kit->Screen();
    EXPECT_GT(ReadBand(image, 0, 25).green, 0u);
    EXPECT_EQ(0u, ReadBand(image, 0, 25).white);
    EXPECT_GT(ReadBand(image, 25, 50).white, 0u);
    const auto& blocks = Overlay().GetTextSurface().GetBlocks();
    ASSERT_FALSE(blocks.empty());
    // The text is laid out from the first visible row, so its first block stands at 0 even though
    // the page is scrolled.
    EXPECT_EQ(mw::FixedPoint(0), blocks.front().originY);

    // Back on the first page it is drawn from its first category, selected, at the top.
    Press(mw::BUTTON_B);
    EXPECT_EQ("Root", Overlay().GetCategory());
    EXPECT_EQ(0u, Overlay().GetSelectedRow());
    EXPECT_EQ(0u, Overlay().GetFirstVisibleRow());
    // One block for each of the three categories, none left over from the 14-row page.
    EXPECT_EQ(3u, Overlay().GetTextSurface().GetBlocks().size());
    EXPECT_GT(ReadBand(kit->Screen(), 0, 25).white, 0u);
    EXPECT_EQ(SceneManager::kSettingsSceneId, kit->Manager().GetSceneId());
}

TEST_F(SettingsSceneTest, AAndBAndTheTopCornersLeaveOrGoBackByPage) {
    struct Case {
        const char* what;
        bool onCategoryPage;
        // Also decides how the case is played: any other value is pressed and x and y are ignored.
        std::uint32_t button; // 0: a tap at (x, y)
        int x, y;
        bool leaves;
        const char* category; // the page after, when it stays
    };
    // The two sides trade roles between pages. B and the top-left corner go back one level, which
    // on the first page means leaving; A and the top-right corner open the selected category
    // there, but leave from a category page. Left never goes back from the first page, and taps at
    // (5, 70) and (240, 136) fall outside both corners.
    const Case cases[] = {
        {"B on the first page", false, mw::BUTTON_B, 0, 0, true, nullptr},
        {"top-left tap on the first page", false, 0, 5, 5, true, nullptr},
        {"A on the first page", false, mw::BUTTON_A, 0, 0, false, "1.Global"},
        {"top-right tap on the first page", false, 0, 475, 55, false, "1.Global"},
        {"Left on the first page", false, mw::BUTTON_DPAD_LEFT, 0, 0, false, "Root"},
        {"a tap below the corners", false, 0, 5, 70, false, "Root"},
        {"B on a category page", true, mw::BUTTON_B, 0, 0, false, "Root"},
        {"top-left tap on a category page", true, 0, 60, 60, false, "Root"},
        {"A on a category page", true, mw::BUTTON_A, 0, 0, true, nullptr},
        {"top-right tap on a category page", true, 0, 420, 0, true, nullptr},
        {"a tap in the middle of a category page", true, 0, 240, 136, false, "1.Global"},
    };
    Build();
    for (const Case& c : cases) {
        OpenSettings();
        // The first category is selected on opening, so this lands on "1.Global".
        if (c.onCategoryPage) Press(mw::BUTTON_DPAD_RIGHT);
        if (c.button) Press(c.button);
        else TapAt(c.x, c.y);
        if (c.leaves) {
            EXPECT_TRUE(kit->PumpUntil([&] { return Left(); }, 80)) << c.what;
            // Scene 10 is already back, so the clean-up for cases that stay is not needed.
            continue;
        }
        // Gives a wrongly requested change time to show up before the checks.
        kit->Pump(20);
        ASSERT_EQ(SceneManager::kSettingsSceneId, kit->Manager().GetSceneId()) << c.what;
        EXPECT_FALSE(kit->Manager().IsChangePending()) << c.what;
        EXPECT_EQ(c.category, Overlay().GetCategory()) << c.what;
        // Leave for the next case.
        if (Overlay().GetCategory() != "Root") Press(mw::BUTTON_B);
        // On a category page the B above only returned to the first page; this one leaves.
        Press(mw::BUTTON_B);
        ASSERT_TRUE(kit->PumpUntil([&] { return Left(); }, 80)) << c.what;
    }
}

TEST_F(SettingsSceneTest, LeavingLocksTheInputSoASecondPressChangesNothing) {
    Build();
    OpenSettings();
    Press(mw::BUTTON_DPAD_RIGHT);
    Press(mw::BUTTON_A);
    // The change is requested but has not run, so Scene() still finds the settings scene below.
    ASSERT_TRUE(kit->Manager().IsChangePending());
    const std::uint32_t value = mw::Settings::s_pSettings->GetU32Value("Sound Duck Amount");
    // Straight into the overlay's scene, as a window would offer it while the fade starts.
    kit->TapButtons(mw::BUTTON_DPAD_RIGHT);
    kit->Pump();
    // Calls the handler directly, so the lock has to hold in the scene itself and not only in the
    // way input reaches it.
    Scene()->HandleInput(Scene()->GetSettingsView());
    EXPECT_EQ(value, mw::Settings::s_pSettings->GetU32Value("Sound Duck Amount"));
    ASSERT_TRUE(kit->PumpUntil([&] { return Left(); }, 80));
    // One reason for opening and one for leaving; a second accepted exit would add a third.
    EXPECT_EQ(2u, kit->DoneSceneReasons().size());
}

TEST_F(SettingsSceneTest, EachVisitStartsOnTheFirstPageWithTheFirstCategory) {
    Build();
    OpenSettings();
    OpenCategory(1);
    // Leaves from the second category with row 1 selected, so any page or row carried over would
    // differ from what the next visit expects.
    Press(mw::BUTTON_DPAD_DOWN);
    Press(mw::BUTTON_A);
    ASSERT_TRUE(kit->PumpUntil([&] { return Left(); }, 80));
    OpenSettings();
    EXPECT_EQ("Root", Overlay().GetCategory());
    EXPECT_EQ(0u, Overlay().GetSelectedRow());
    EXPECT_EQ(2u, Overlay().GetRowCount());
}

TEST_F(SettingsSceneTest, AnEmptyRegistryDrawsNothingAndStillLeaves) {
    Build();
    // Replaces the registry that Build filled with an empty one. This has to happen before the
    // scene opens and reads it.
    mw::Settings::Destroy();
    mw::Settings::Create();
    OpenSettings();
    EXPECT_EQ(0u, Overlay().GetRowCount());
    // A and Right would open the selected category; with none to open, the page has to stay where
    // it is.
    for (std::uint32_t bit : {mw::BUTTON_DPAD_DOWN, mw::BUTTON_DPAD_RIGHT, mw::BUTTON_DPAD_LEFT, mw::BUTTON_A,
                              mw::BUTTON_DPAD_UP}) {
        Press(bit);
        EXPECT_EQ("Root", Overlay().GetCategory());
        EXPECT_EQ(0u, Overlay().GetSelectedRow());
    }
    EXPECT_EQ(480u * 272u, ReadBand(kit->Screen(), 0, 272).black);
    // Asking for the text of a row that does not exist gives an empty string.
    EXPECT_EQ("", Overlay().GetRowText(0));
    Press(mw::BUTTON_B);
    EXPECT_TRUE(kit->PumpUntil([&] { return Left(); }, 80));
}

TEST_F(SettingsSceneTest, WithoutItsFontThePageIsBlackAndStillWorks) {
    // Created before Build and OpenSettings so that the messages about the missing font are
    // caught.
    testsupport::DebugCapture debug;
    Build(0);
    OpenSettings();
    EXPECT_TRUE(debug.Contains("Debug_9"));
    EXPECT_TRUE(debug.Contains("DebugSettingsOverlay::Open"));
    // Without a font there is no line height to divide the screen by, and the page falls back to
    // one row.
    EXPECT_EQ(1u, Overlay().GetRowsPerPage());
    // The first Right opens "1.Global", the second raises its first setting from 10 to 15, all
    // without any text on screen.
    Press(mw::BUTTON_DPAD_RIGHT);
    Press(mw::BUTTON_DPAD_RIGHT);
    EXPECT_EQ(15u, mw::Settings::s_pSettings->GetU32Value("Sound Duck Amount"));
    EXPECT_EQ(480u * 272u, ReadBand(kit->Screen(), 0, 272).black);
    Press(mw::BUTTON_A);
    EXPECT_TRUE(kit->PumpUntil([&] { return Left(); }, 80));
}

TEST_F(SettingsSceneTest, TheSettingsSceneIsNotOpenedAgainWhileItIsCurrent) {
    Build();
    OpenSettings();
    DebugSettingsScene* first = Scene();
    mwfw::Title title;
    title.ShowSettingsScene();
    // Enough frames for a second change to begin and show itself, had the request been accepted.
    kit->Pump(40);
    EXPECT_EQ(first, Scene());
    // The pointer comparison alone could miss a new scene placed at the old address; the creation
    // count cannot.
    EXPECT_EQ(1, kit->CreateCount(SceneManager::kSettingsSceneId));
}

TEST(DebugSettingsTypesTest, TypeRecordsAndTheBackgroundOverTheScreen) {
    testsupport::SceneKit kit;
    mwfw::DebugSettingsScene scene;
    EXPECT_STREQ("DebugSettingsScene", DebugSettingsScene::typeInfo.name);
    EXPECT_EQ(mw::HashString("DebugSettingsScene"), DebugSettingsScene::typeInfo.id);
    EXPECT_EQ(&mw::Scene::typeInfo, DebugSettingsScene::typeInfo.parent);
    EXPECT_STREQ("DebugSettingsOverlay", DebugSettingsOverlay::typeInfo.name);
    EXPECT_EQ(mw::HashString("DebugSettingsOverlay"), DebugSettingsOverlay::typeInfo.id);
    EXPECT_EQ(&mw::Window::typeInfo, DebugSettingsOverlay::typeInfo.parent);
    // The index makes no difference: with a single view, 0 and 7 give the same one.
    EXPECT_EQ(scene.GetView(0), scene.GetView(7));
    EXPECT_EQ(1u, scene.GetNumViews());
    // Six corners of x, y and z, forming two triangles that together cover 480 by 272 at a depth
    // of 999.
    const std::int16_t expected[18] = {0, 0, 999, 480, 0, 999, 0, 272, 999, 0, 272, 999, 480, 0, 999, 480, 272, 999};
    EXPECT_EQ(std::vector<std::int16_t>(expected, expected + 18),
              std::vector<std::int16_t>(scene.GetOverlay().GetBackground(), scene.GetOverlay().GetBackground() + 18));
    EXPECT_EQ(scene.GetSettingsView().GetSize(), scene.GetOverlay().GetSize());
    EXPECT_EQ(mw::FixedPoint(272), scene.GetOverlay().GetSize().y);
    // This scene was constructed but never shown, so its window has not been opened.
    EXPECT_EQ(mw::Window::eClosed, scene.GetView(0)->GetWindowState());
    const mw::TextProperties& normal = scene.GetOverlay().GetNormalStyle();
    // Green for ordinary rows and white for the selected one, the colours that the pixel checks
    // look for.
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(), mw::FixedPoint(1), mw::FixedPoint()), normal.colour);
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(1), mw::FixedPoint(1), mw::FixedPoint(1)),
              scene.GetOverlay().GetSelectedStyle().colour);
}

} // namespace
