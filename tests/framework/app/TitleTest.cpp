/*
 * Checks the framework's title through a real start-up, frames and shutdown on TitleRig's headless
 * device. Tests build their own rigs, often one per table row, so engine singletons and folders
 * start anew, while static state such as the shuffling switch and the stylus timing outlives a
 * rig. Time moves by the amounts a test passes in and by the throttle's sleep, which lets the
 * tests expect exact milliseconds. What start-up has to find, such as a model, a font or a hook,
 * is set before Enter; settings and frame rates are changed after it, since Enter registers or
 * sets them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameHost.h"
#include "engine/core/RandomExhaustiveList.h"
#include "engine/core/Settings.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/files/DownloadManager.h"
#include "engine/files/PathRegistry.h"
#include "engine/input/Buttons.h"
#include "engine/input/Input.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/text/FontManager.h"
#include "framework/log/BadgeManager.h"
#include "framework/log/Logger.h"
#include "framework/scene/SceneManager.h"
#include "framework/scene/ScreenTransition.h"
#include "platform/display/Display.h"
#include "tests/framework/app/TitleRig.h"
#include "tests/support/FontWriter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/PackFolder.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using apptest::TitleRig;
using mw::FixedPoint;
using mw::Vector3;
using mwfw::ExitReason;
using mwfw::SceneManager;
using mwfw::Title;
using Reasons = std::vector<ExitReason::eExitReason>;

const Vector3 kGreen(FixedPoint(), FixedPoint(1), FixedPoint());
const Vector3 kYellow(FixedPoint(1), FixedPoint(1), FixedPoint());
const Vector3 kWhite(FixedPoint(1), FixedPoint(1), FixedPoint(1));

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Valid only between Enter and Leave: the registry pointer is null again once the title has left.
mw::Settings& Settings() { return *mw::Settings::s_pSettings; }

TEST(TitleTest, EnterBringsTheEngineUpAndLeaveTakesItDown) {
    TitleRig rig;
    rig.Enter();
    EXPECT_NE(mw::GameHost::s_pGameHost, nullptr);
    EXPECT_NE(mw::PathRegistry::sm_pInstance, nullptr);
    EXPECT_NE(mw::ScreenManager::sm_pInstance, nullptr);
    EXPECT_NE(mw::Settings::s_pSettings, nullptr);
    EXPECT_NE(mw::WindowManager::sm_pInstance, nullptr);
    ASSERT_NE(mw::Input::s_pInput, nullptr);
    EXPECT_NE(mw::Input::s_pInput->GetController(0), nullptr);
    EXPECT_NE(mw::FontManager::sm_pInstance, nullptr);
    EXPECT_NE(mw::DebugOverlay::sm_pInstance, nullptr);
    EXPECT_NE(mw::DownloadManager::sm_pInstance, nullptr);
    EXPECT_NE(mwfw::BadgeManager::sm_pInstance, nullptr);
    ASSERT_NE(mw::SoundPlayer::m_pSoundPlayer, nullptr);
    EXPECT_EQ("Audio/", mw::SoundPlayer::m_pSoundPlayer->GetAudioDirectory());
    EXPECT_TRUE(platform::display::IsOpen());

    // The transition is the one top window, in its fade mode without a model.
    mwfw::ScreenTransition* transition = mwfw::ScreenTransition::sm_pInstance;
    ASSERT_NE(transition, nullptr);
    const mw::WindowManager::WindowList& top = mw::WindowManager::sm_pInstance->GetTopWindows();
    ASSERT_EQ(1u, top.size());
    EXPECT_EQ(transition, top.front());
    EXPECT_TRUE(transition->IsFadeMode());
    EXPECT_EQ("", transition->GetModelPath());
    // The settings were registered through the virtual table: the game's own are there too.
    EXPECT_TRUE(Settings().GetBoolValue("Title Test Setting"));

    rig.Frames(10);
    // Leave is called by hand because the checks below need the state after shutdown; the
    // destructor then finds entered false and does nothing more.
    rig.Leave();
    EXPECT_EQ(mw::GameHost::s_pGameHost, nullptr);
    EXPECT_EQ(mw::PathRegistry::sm_pInstance, nullptr);
    EXPECT_EQ(mw::ScreenManager::sm_pInstance, nullptr);
    EXPECT_EQ(mw::Settings::s_pSettings, nullptr);
    EXPECT_EQ(mw::WindowManager::sm_pInstance, nullptr);
    EXPECT_EQ(mw::Input::s_pInput, nullptr);
    EXPECT_EQ(mw::FontManager::sm_pInstance, nullptr);
    EXPECT_EQ(mw::DebugOverlay::sm_pInstance, nullptr);
    EXPECT_EQ(mw::DownloadManager::sm_pInstance, nullptr);
    EXPECT_EQ(mwfw::BadgeManager::sm_pInstance, nullptr);
    // TestTitle::Enter created the sound manager, yet no step of TestTitle::Leave destroys it, so
    // this holds only if the framework's Leave does.
    EXPECT_EQ(mw::SoundManager::sm_pInstance, nullptr);
    EXPECT_EQ(mw::SoundPlayer::m_pSoundPlayer, nullptr);
    EXPECT_EQ(mwfw::ScreenTransition::sm_pInstance, nullptr);
    EXPECT_FALSE(platform::display::IsOpen());
}

// "ScreenTransition.mmd" is looked up in the model folders, a downloaded pack's first.
TEST(TitleTest, TransitionModelIsFoundInTheModelFolders) {
    struct Case {
        const char* name;
        bool inTitle;
        bool inPack;
        const char* expected; // relative to the rig's folder; "" for none
    };
    // The last case has the file in both places, so it shows the order of the search and not
    // merely that a pack is searched.
    const Case cases[] = {
        {"none", false, false, ""},
        {"title folder", true, false, "Title/Models/ScreenTransition.mmd"},
        {"downloaded pack first", true, true, "Downloads/Extra/Files/ScreenTransition.mmd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleRig rig;
        const std::vector<unsigned char> model(64, 7);
        if (c.inTitle) rig.dir.Write("Title/Models/ScreenTransition.mmd", model);
        if (c.inPack) {
            testsupport::PackFolder pack = testsupport::PackFolder::WithKey(rig.dir / "Downloads", "Extra", "000003");
            rig.dir.Write("Downloads/Extra/Files/ScreenTransition.mmd", model);
            rig.profile->contentPacks.push_back(pack.Path());
        }
        rig.Enter();
        // An empty expected string means no model; joining it to the rig's folder would give a
        // path instead of the empty string the transition reports.
        const std::string expected = *c.expected ? rig.dir / c.expected : "";
        EXPECT_EQ(expected, mwfw::ScreenTransition::sm_pInstance->GetModelPath());
        // Fades work either way.
        EXPECT_TRUE(mwfw::ScreenTransition::sm_pInstance->IsFadeMode());
    }
}

TEST(TitleTest, RegistersTheFrameworkSettingsInOrder) {
    struct Row {
        const char* name;
        std::uint32_t type;
        int value, min, max, step;
    };
    const Row global[] = {
        {"Sound Duck Amount", mw::SettingType::U32, 10, 0, 100, 5},
        {"Sound Duck Step", mw::SettingType::U32, 4, 1, 10, 1},
        {"Background Music Level", mw::SettingType::U32, 60, 0, 100, 5},
        {"Award All Badges", mw::SettingType::Bool, 0, 0, 0, 0},
        {"Disable Random Exhaustive Shuffling", mw::SettingType::Bool, 0, 0, 0, 0},
    };
    const Row debug[] = {
        {"Throttle Framerate", mw::SettingType::Bool, 0, 0, 0, 0},
        {"Erase Save Game", mw::SettingType::Bool, 0, 0, 0, 0},
        {"Print FPS", mw::SettingType::Bool, 0, 0, 0, 0},
    };
    TitleRig rig;
    rig.Enter();
    // ASSERT leaves only the lambda, so a wrong count in one category does not stop the check of
    // the other. Comparing the count first keeps the index within both lists.
    auto check = [](const char* category, const Row* rows, std::uint32_t count) {
        ASSERT_EQ(count, Settings().GetSettingCount(category)) << category;
        for (std::uint32_t i = 0; i < count; ++i) {
            SCOPED_TRACE(rows[i].name);
            const mw::Setting* s = Settings().GetSetting(category, i);
            ASSERT_NE(s, nullptr);
            EXPECT_STREQ(rows[i].name, s->m_pName);
            EXPECT_EQ(rows[i].type, s->m_Type);
            EXPECT_EQ(FixedPoint(rows[i].value), s->m_Value);
            if (rows[i].type == mw::SettingType::Bool) continue;
            EXPECT_EQ(FixedPoint(rows[i].min), s->m_Min);
            EXPECT_EQ(FixedPoint(rows[i].max), s->m_Max);
            EXPECT_EQ(FixedPoint(rows[i].step), s->m_Step);
        }
    };
    // The title's own setting sits in "3.Test", so it adds nothing to these counts.
    check("1.Global", global, 5);
    check("2.Debug", debug, 3);
}

// The debug setting is the switch of every shuffle bag: its value at registration and
// every change of it, through the registry or the settings editor.
TEST(TitleTest, TheShufflingSettingDrivesEveryBag) {
    const char* const name = "Disable Random Exhaustive Shuffling";
    // Starts from the opposite of the default: if registration did not apply its value, the flag
    // would still be true at the check below.
    mw::RandomExhaustiveBase::SetAllShufflingEnabled(false); // left over from elsewhere
    TitleRig rig;
    rig.Enter();
    EXPECT_FALSE(mw::RandomExhaustiveBase::ms_disableAllShuffling) << "the default, false, applies at registration";

    // Logs the draws, so the test can count them instead of judging an order, which could come out
    // unchanged even after a shuffle.
    testsupport::ScriptedRandom random;
    mw::RandomExhaustiveList<int> bag;
    for (int v : {1, 2, 3}) bag.Add(v);
    const struct {
        bool viaEditor;
        bool disable;
    } steps[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    // Each route switches the flag on and then off, so every step changes the value and none can
    // pass on the state the previous one left.
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << (step.viaEditor ? "editor" : "registry") << " sets " << step.disable);
        if (step.viaEditor) {
            Settings().Find(name)->SetValue(step.disable ? FixedPoint(1) : FixedPoint());
        } else {
            Settings().SetBoolValue(name, step.disable);
        }
        EXPECT_EQ(step.disable, mw::RandomExhaustiveBase::ms_disableAllShuffling);
        random.ClearLog();
        bag.Start();
        EXPECT_EQ(step.disable ? 0u : 2u, random.Log().size()) << "a bag of three draws twice when it shuffles";
    }
    // The flag is static and outlives the rig, so shuffling is left enabled for the tests that
    // follow.
    mw::RandomExhaustiveBase::SetAllShufflingEnabled(true);
}

// The rate is measured over 20 frames: after a first period, 20 frames of the case's
// durations give their rate, average and colour.
TEST(TitleTest, FrameStatisticsGiveTheRateOfTwentyFrames) {
    struct Case {
        std::vector<std::uint32_t> durations;
        std::uint32_t rate;
        std::uint32_t average;
        Vector3 colour;
    };
    const std::vector<std::uint32_t> nineteen50(19, 50);
    // Nineteen frames of 50 ms and one of 51 make 1001 ms, one more than the yellow case: 20000 /
    // 1001 is cut to 19, while the average, 1001 / 20, is still 50.
    std::vector<std::uint32_t> sum1001 = nineteen50;
    sum1001.push_back(51);
    // The rate is 20000 divided by the period in ms and the average is the period divided by 20,
    // both cut to whole numbers: 660 ms gives 30 and 33. A period of 0 ms must give 0, not a
    // division by zero.
    const Case cases[] = {
        {std::vector<std::uint32_t>(20, 33), 30, 33, kGreen},   // 660 ms
        {std::vector<std::uint32_t>(20, 10), 100, 10, kGreen},  // 200 ms
        {std::vector<std::uint32_t>(20, 50), 20, 50, kYellow},  // 1000 ms
        {sum1001, 19, 50, kWhite},                              // 1001 ms
        {std::vector<std::uint32_t>(20, 0), 0, 0, kWhite},      // no time at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " a second");
        TitleRig rig;
        rig.Enter();
        // The first measured period spans 21 frames: 20000 / 840 gives 23, a rate none of the
        // cases has, so a stale value is told from a fresh one.
        rig.Frames(21, 40); // the first period
        ASSERT_EQ(20000u / (21 * 40), rig.title.GetFramesPerSecond());
        for (std::size_t i = 0; i < c.durations.size(); ++i) {
            // Until the period's last frame the rate shown is the first period's.
            if (i + 1 == c.durations.size()) {
                EXPECT_EQ(20000u / (21 * 40), rig.title.GetFramesPerSecond());
            }
            rig.Frame(c.durations[i]);
        }
        EXPECT_EQ(c.rate, rig.title.GetFramesPerSecond());
        EXPECT_EQ(c.average, rig.title.GetStatistics().m_AverageFrameTime);
        EXPECT_EQ(FixedPoint(c.rate), rig.title.GetStatistics().m_FramesPerSecond);
        EXPECT_TRUE(Same(c.colour, Title::StatisticsColour(c.rate)));

        // The line the overlay gets for one frame.
        mw::DebugOverlay& overlay = *mw::DebugOverlay::sm_pInstance;
        // The setting is off by default, so the first call must add no line; once it is on, the
        // same call adds one. Calling it directly, without Draw, keeps the line in the list for
        // the checks.
        rig.title.PrintStatistics();
        EXPECT_TRUE(overlay.GetScreenStrings().empty()) << "\"Print FPS\" is off";
        Settings().SetBoolValue("Print FPS", true);
        rig.title.PrintStatistics();
        ASSERT_EQ(1u, overlay.GetScreenStrings().size());
        EXPECT_EQ("FPS: " + std::to_string(c.rate), overlay.GetScreenStrings()[0].m_Text);
        EXPECT_TRUE(Same(c.colour, overlay.GetScreenStrings()[0].m_Color));
        EXPECT_FALSE(overlay.GetScreenStrings()[0].m_bPersistent);
    }
}

// The line reaches the screen only with debug features allowed and "Print FPS" on, and
// lasts one frame.
TEST(TitleTest, FramesPerSecondLineIsDrawnOnlyWithCheatsAndTheSetting) {
    struct Case {
        bool cheats;
        bool printFps;
        bool drawn;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cheats ? "cheats" : "no cheats") + (c.printFps ? ", Print FPS" : ""));
        TitleRig rig(c.cheats);
        testsupport::SaveFont(rig.TitlePath() + "/Fonts", "Debug", 7, testsupport::MakePlaceholderFont(9));
        rig.Enter();
        Settings().SetBoolValue("Print FPS", c.printFps);
        // The first period of 21 frames would show 20000 / 693 = 28, the second 20000 / 660 = 30;
        // 42 frames end one frame past the second, with the rate at 30.
        rig.Frames(42); // two periods of 33 ms: green
        ASSERT_EQ(30u, rig.title.GetFramesPerSecond());
        const testsupport::Image screen = testsupport::ReadScreen();
        // Counts clearly green pixels in the top-left 60 x 12 block; the drawn case needs more
        // than 10, so a stray pixel does not pass for text.
        std::size_t green = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 60; ++x) {
                const testsupport::Rgba p = screen.At(x, y);
                if (p.g > 200 && p.r < 60 && p.b < 60) ++green;
            }
        if (c.drawn)
            EXPECT_GT(green, 10u);
        else
            EXPECT_EQ(0u, green);
        // Each frame uses up its lines, drawn or not, so the list does not grow when debug
        // features are off.
        EXPECT_TRUE(mw::DebugOverlay::sm_pInstance->GetScreenStrings().empty());
    }
}

// A stall (a delta above 1000 ms) reaches the scenes as one nominal frame.
TEST(TitleTest, UpdateCutsAStallToOneNominalFrame) {
    struct Case {
        std::uint32_t deltaMs;
        std::uint8_t ticks;
        std::uint32_t expected;
    };
    // 1000 ms still passes whole and 1001 is the first delta to be cut. The replacement fits ticks
    // times 1000 / 60, multiplied before it is divided: 2 ticks give 33, 1 gives 16 and 4 give 66,
    // where 4 times a rounded 16 would be 64.
    const Case cases[] = {{33, 2, 33}, {1000, 2, 1000}, {1001, 2, 33}, {60000, 2, 33}, {1001, 1, 16}, {1001, 4, 66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.deltaMs) + " ms at " + std::to_string(c.ticks) + " ticks");
        TitleRig rig;
        rig.Enter();
        rig.Frames(2);
        mw::GameHost::s_pGameHost->m_FrameTicks = c.ticks;
        // The frame is stepped by hand because TitleRig::Frame drops the value Update returns.
        rig.clock.Advance(c.deltaMs);
        rig.title.HandleInput();
        EXPECT_EQ(c.expected, rig.title.Update());
        EXPECT_EQ(c.expected, rig.title.scenes->Probe()->lastMs);
    }
}

// No window sees input from the start of a fade until the screen is clear again.
TEST(TitleTest, WindowsGetNoInputWhileTheScreenFadesOrIsDark) {
    TitleRig rig;
    rig.Enter();
    rig.Frames(3);
    testsupport::ProbeScene* scene = rig.title.scenes->Probe();
    ASSERT_EQ(3, scene->inputs);
    mwfw::ScreenTransition& transition = *mwfw::ScreenTransition::sm_pInstance;
    transition.FadeOut(100);
    rig.Frames(30);
    EXPECT_TRUE(transition.IsTransitionComplete());
    EXPECT_EQ(3, scene->inputs);
    transition.FadeIn(100);
    int frames = 0;
    while (!transition.IsTransitionComplete() && frames < 30) {
        rig.Frame();
        ++frames;
    }
    // Input comes before update in a frame, so the frame that ends the fade still brings none; the
    // next two bring the count to 5.
    EXPECT_EQ(3, scene->inputs);
    rig.Frames(2);
    EXPECT_EQ(5, scene->inputs);
}

// The first two differ only in timing: the same three buttons open the settings when the shoulders
// were down before the hint, and do not when all go down together.
enum Gesture { kShouldersHeldThenHint, kShouldersAndHintTogether, kOneShoulderHeldThenHint, kCornerHold };

// One row of the gesture table. holdMs, x and y matter for kCornerHold alone; Perform does not
// read cheats, scene or opens, which are left to the test.
struct GestureCase {
    const char* name;
    bool cheats;
    std::uint32_t scene;
    Gesture gesture;
    std::uint32_t holdMs;
    int x, y; // device pixels
    bool opens;
};

// Runs a gesture through the real input service.
void Perform(TitleRig& rig, const GestureCase& c) {
    switch (c.gesture) {
    case kShouldersHeldThenHint:
    case kOneShoulderHeldThenHint:
        rig.input.Press(c.gesture == kShouldersHeldThenHint ? mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER
                                                            : mw::BUTTON_RIGHT_SHOULDER);
        rig.Frames(2);
        // The shoulders have been down for two frames, so the hint is the only new button in this
        // one.
        rig.input.Press(mw::BUTTON_HINT);
        rig.Frame();
        break;
    case kShouldersAndHintTogether:
        rig.input.Press(mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER | mw::BUTTON_HINT);
        rig.Frames(3);
        break;
    case kCornerHold:
        rig.input.Down(c.x, c.y);
        rig.Frame();
        // This frame and the 1000 ms one after the stylus is lifted add up to exactly holdMs, as
        // the clock moves before input is read: 3001 is 2001 + 1000. holdMs is unsigned and has to
        // be at least 1000, or the subtraction wraps round.
        rig.Frame(c.holdMs - 1000);
        rig.input.Up();
        rig.Frame(1000);
        break;
    }
}

TEST(TitleTest, DebugGesturesOpenTheSettingsSceneOnlyWithCheats) {
    // The corner is the last 14 pixels each way of the 480 x 272 screen: 466 and 258 still count,
    // 465 and 257 do not. The hold has to exceed 3000 ms, so 3000 fails and 3001 passes.
    const GestureCase cases[] = {
        {"shoulders held, hint pressed", true, 10, kShouldersHeldThenHint, 0, 0, 0, true},
        {"shoulders pressed with hint", true, 10, kShouldersAndHintTogether, 0, 0, 0, false},
        {"one shoulder", true, 10, kOneShoulderHeldThenHint, 0, 0, 0, false},
        {"corner, 3001 ms", true, 10, kCornerHold, 3001, 479, 271, true},
        {"corner, 3000 ms", true, 10, kCornerHold, 3000, 479, 271, false},
        {"corner edge, 3001 ms", true, 10, kCornerHold, 3001, 466, 258, true},
        {"left of the corner", true, 10, kCornerHold, 3001, 465, 271, false},
        {"above the corner", true, 10, kCornerHold, 3001, 479, 257, false},
        {"top-left, 5000 ms", true, 10, kCornerHold, 5000, 5, 5, false},
        {"no cheats, buttons", false, 10, kShouldersHeldThenHint, 0, 0, 0, false},
        {"no cheats, corner", false, 10, kCornerHold, 3001, 479, 271, false},
        {"settings current, buttons", true, SceneManager::kSettingsSceneId, kShouldersHeldThenHint, 0, 0, 0, false},
        {"settings current, corner", true, SceneManager::kSettingsSceneId, kCornerHold, 3001, 479, 271, false},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TitleRig rig(c.cheats);
        rig.Enter();
        if (c.scene != 10) {
            // Puts the settings scene in place directly, so that no exit reason is recorded before
            // the gesture.
            rig.title.scenes->DestroyScene();
            rig.title.scenes->SetSceneData(rig.title.scenes->GetSceneDataFromTable(c.scene));
            rig.title.scenes->CreateCurrScene();
        }
        rig.Frames(2);
        Perform(rig, c);
        EXPECT_EQ(c.opens ? Reasons{ExitReason::eSettings} : Reasons{}, rig.title.scenes->reasons);
    }
}

// The settings scene comes next through the manager's current row only: the scene table
// keeps its rows, so leaving the settings scene returns to where it was opened from.
TEST(TitleTest, SettingsSceneIsReachedThroughTheCurrentRowOnly) {
    TitleRig rig(true);
    rig.Enter();
    rig.Frames(2);
    Perform(rig, GestureCase{"buttons", true, 10, kShouldersHeldThenHint, 0, 0, 0, true});
    rig.input.Release(mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER | mw::BUTTON_HINT);
    // Waits for both the id and the end of the change, so that DoneScene below is asked of a scene
    // that stands, not in the middle of a change.
    const auto settingsStands = [&] {
        return rig.title.scenes->GetSceneId() == SceneManager::kSettingsSceneId && !rig.title.scenes->IsChangePending();
    };
    for (int i = 0; i < 60 && !settingsStands(); ++i) rig.Frame();
    ASSERT_EQ(SceneManager::kSettingsSceneId, rig.title.scenes->GetSceneId());
    EXPECT_EQ(10u, rig.title.scenes->GetSceneData().returnId);
    // Still the 0 from Row: opening the settings did not write into the table.
    EXPECT_EQ(0u, rig.title.scenes->GetSceneDataFromTable(10).next[ExitReason::eSettings]);
    rig.title.scenes->DoneScene(ExitReason::eCompleted);
    for (int i = 0; i < 60 && rig.title.scenes->GetSceneId() != 10; ++i) rig.Frame();
    EXPECT_EQ(10u, rig.title.scenes->GetSceneId());
}

// With debug features off the stylus timing is not even kept.
TEST(TitleTest, StylusTimingIsKeptOnlyWithCheats) {
    {
        // The block ends this rig before the next is made; the timing is static and stays behind
        // for the second half.
        TitleRig rig(true);
        rig.Enter();
        rig.Frames(3);
        Perform(rig, GestureCase{"", true, 10, kCornerHold, 1500, 100, 100, false});
        // Times count from the clock's start: three frames of 33 ms and the frame with the touch
        // make 132.
        EXPECT_EQ(132u, Title::GetStylusTriggerMs());
        EXPECT_EQ(1500u, Title::GetStylusHeldMs());
    }
    TitleRig rig(false);
    rig.Enter();
    rig.Frames(5);
    Perform(rig, GestureCase{"", false, 10, kCornerHold, 2500, 100, 100, false});
    // Kept timing would now read 198 (six frames of 33 ms) and 2500, so the old numbers show that
    // nothing was written.
    EXPECT_EQ(132u, Title::GetStylusTriggerMs());
    EXPECT_EQ(1500u, Title::GetStylusHeldMs());
}

TEST(TitleTest, ThrottleSleepsTheRestOfTheFramePeriod) {
    struct Case {
        const char* name;
        bool on;
        std::uint8_t rate;
        std::uint32_t workMs;
        std::uint32_t sleptMs;
    };
    // The period is 1000 / rate, cut to whole ms: 33 at 30 a second and 16 at 60, so 10 ms of work
    // leaves 23 or 6 to sleep. Work of a full period or more sleeps 0, and a rate of 0 must
    // neither sleep nor divide.
    const Case cases[] = {
        {"off", false, 30, 10, 0},          {"10 ms of 33", true, 30, 10, 23}, {"32 ms of 33", true, 30, 32, 1},
        {"33 ms of 33", true, 30, 33, 0},   {"late frame", true, 30, 50, 0},   {"60 a second", true, 60, 10, 6},
        {"no target rate", true, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleRig rig;
        rig.Enter();
        Settings().SetBoolValue("Throttle Framerate", c.on);
        mw::GameHost::s_pGameHost->m_TargetFrameRate = c.rate;
        // The first throttled frame only notes the time.
        const std::uint32_t before = rig.Now();
        rig.Frame(c.workMs);
        EXPECT_EQ(before + c.workMs, rig.Now());
        // The throttle's time counts from the clock's start at 10000; with the setting off it
        // stays 0.
        EXPECT_EQ(c.on ? rig.Now() - 10000 : 0u, rig.title.GetLastThrottleTime());

        const std::uint32_t start = rig.Now();
        rig.Frame(c.workMs);
        EXPECT_EQ(c.sleptMs, rig.Now() - start - c.workMs);
        EXPECT_EQ(c.on ? rig.Now() - 10000 : 0u, rig.title.GetLastThrottleTime());
    }
}

// The title as the game runs it: Enter, 300 frames of uneven work under the frame
// throttle, a badge and an achievement on the way, then Leave. Frames that finish early
// are paced to 33 ms exactly; late ones are not held further. The player's activity log
// and profile keep what the title wrote.
TEST(TitleTest, HeadlessRunHoldsTheFramePeriodAndLeavesItsLogLines) {
    std::vector<mwfw::BadgeManager::Badge> badges;
    // Badge i carries the number 100 + i, so badge 4 shows up in the files as 104 and badge 7 as
    // 107.
    for (std::uint32_t i = 0; i < 25; ++i) badges.push_back(mwfw::BadgeManager::Badge{i, 100 + i, 0});
    struct Case {
        std::int32_t player;
        bool writes;
    };
    const Case cases[] = {{2, true}, {-1, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("player " + std::to_string(c.player));
        // One array serves every case and the manager is handed a pointer to it, so award flags
        // from the previous player are cleared first.
        for (auto& b : badges) b.m_bAwarded = 0;
        TitleRig rig(false, c.player);
        rig.title.afterEnter = [&] {
            Settings().SetBoolValue("Throttle Framerate", true);
            mwfw::Logger::Create();
            mwfw::Logger::sm_pInstance->LogEnter("Title", mwfw::EnterData::ForTitle(4242, 1, "PN-FT-01", "1.0.0"));
            mwfw::BadgeManager::sm_pInstance->SetBadges(badges.data(), static_cast<std::uint32_t>(badges.size()));
        };
        // Runs before anything is taken down; the exit line has to be logged before Destroy ends
        // the logger.
        rig.title.beforeLeave = [] {
            mwfw::LeaveData leave;
            leave.m_Reason = ExitReason::eExitConfirmed;
            mwfw::Logger::sm_pInstance->LogLeave("Title", leave);
            mwfw::Logger::Destroy();
        };
        rig.Enter();
        std::uint32_t last = rig.Now();
        int late = 0;
        for (int frame = 1; frame <= 300; ++frame) {
            // Work runs from 3 to 31 ms, under the 33 ms period, except on every 50th frame, which
            // takes 45: frame 1 takes 3 + 7 = 10, frame 5 takes 3 + 35 % 29 = 9.
            const std::uint32_t work = frame % 50 == 0 ? 45 : 3 + (frame * 7) % 29;
            if (frame == 100) mwfw::BadgeManager::sm_pInstance->AwardBadge(4);
            if (frame == 200) mwfw::BadgeManager::sm_pInstance->AwardAchievement(7);
            rig.Frame(work);
            const std::uint32_t period = rig.Now() - last;
            last = rig.Now();
            if (frame == 1) continue; // the throttle's first frame only notes the time
            if (work > 33) {
                ++late;
                // A late frame is not made up for: the frame after it is still expected to last a
                // full 33 ms.
                EXPECT_EQ(work, period) << "frame " << frame;
            } else {
                EXPECT_EQ(33u, period) << "frame " << frame;
            }
        }
        EXPECT_EQ(6, late);
        EXPECT_EQ(2u, mwfw::BadgeManager::sm_pInstance->GetAwardedCount());
        // Leave comes before the files are read, so the exit line is in the log; the temporary
        // folder lasts as long as the rig.
        rig.Leave();

        if (c.writes) {
            // The whole log in order: AwardAchievement left a line and AwardBadge did not, so
            // badge 4 is looked for in the profile instead.
            EXPECT_EQ((std::vector<std::string>{"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t107",
                                                "TitleExit\t1"}),
                      rig.LogLines());
            EXPECT_NE(std::string::npos, rig.ProfileText().find("Badge=104\n")) << rig.ProfileText();
        } else {
            // The path registry asks for the data folder, which the device makes; no file
            // goes into it.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.DataRoot()))
                EXPECT_TRUE(entry.is_directory()) << entry.path();
        }
    }
}

} // namespace
