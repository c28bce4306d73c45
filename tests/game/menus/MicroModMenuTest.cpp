// The downloaded-extras menu as scene 33 of the game's scene manager: the extras' looks,
// their lines, the fifth extra's switch and its explanation, and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "game/menus/MicroModMenu.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"
#include "tests/game/menus/MainMenuRig.h"

namespace {

using game::GameSceneManager;
using game::MicroModMenu;
using game::SoundCategory;
using mainmenutest::MenuRig;
using mainmenutest::Point;
using mainmenutest::RigOptions;
using mwfw::ExitReason;
using Names = std::vector<std::string>;
using Reasons = std::vector<ExitReason::eExitReason>;

// Drives the extras menu through the scene manager and checks it by the clips it starts, the looks
// and pixels it shows, the stored switch state and the exit reasons. Extras builds a rig, enters
// the scene and keeps a pointer to the menu; a test then taps a point or presses a key, pumps
// frames and compares what was recorded. The record of started clips grows until ClearClips is
// called, so tests that reuse one menu for several touches wait with Quiet and clear before the
// next one.
const std::uint32_t kExtrasAchievementCode = 31;

struct Extras {
    explicit Extras(const RigOptions& options = RigOptions()) : rig(options) { Enter(); }
    // Also called for a second visit after DestroyScene: the menu belongs to the scene, so the old
    // pointer must be replaced before anything reads it again.
    void Enter() {
        rig.Start(game::SceneId::eExtras);
        menu = rig.Menu<MicroModMenu>();
        rig.manager->reasons.clear();
    }
    testsupport::SceneKit& Kit() { return *rig.kit; }
    // Gives false when the clip is not heard within the limit. The tests pass 5 where a line has
    // to answer a touch promptly and leave 60 where another line has to finish first.
    bool WaitFor(const std::string& clip, int frames = 60) {
        return Kit().PumpUntil([this, clip] { return Kit().IsClipPlaying(clip); }, frames);
    }
    void Tap(Point p) { Kit().Tap(p.x, p.y); }
    // Pumps until nothing of this menu is queued or playing.
    void Quiet() {
        // An empty queue alone would not show that the last line has stopped sounding, so the
        // description category is watched too. The result of the wait is dropped: reaching 200
        // frames fails nothing by itself, and the checks after it have to notice.
        Kit().PumpUntil(
            [this] { return menu->GetSequencer().IsEmpty() && !MenuRig::CategoryPlaying(SoundCategory::eMenuDescription); },
            200);
    }
    std::uint32_t Look(mw::TileAnimation* a) const { return a->GetCurrentSequenceHash(); }

    MenuRig rig;
    MicroModMenu* menu = nullptr;
};

RigOptions WithPacks(std::vector<std::string> packs, bool switchOn = false, const char* locale = "en-US") {
    RigOptions options;
    options.packs = std::move(packs);
    options.modContentEnabled = switchOn;
    options.locale = locale;
    return options;
}

TEST(MicroModMenuTest, TheExtrasShowWhatIsDownloadedAndTheSwitchOnlyWithTheFifth) {
    const struct Case {
        const char* what;
        std::vector<std::string> packs;
        bool switchOn;
        Names opening;
    } cases[] = {
        {"nothing", {}, false, {"PKNA0075"}},
        {"one to four", {"000001", "000002", "000003", "000004"}, false, {}},
        {"the fifth, off", {"000005"}, false, {}},
        {"the fifth, on", {"000002", "000005"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extras e(WithPacks(c.packs, c.switchOn));
        ASSERT_NE(nullptr, e.menu);
        e.Kit().Pump(3);
        // Compares the whole list, so a clip beyond the expected one fails too. Just the empty
        // pack list is greeted with a line; having one extra is enough to make the entry silent.
        EXPECT_EQ(c.opening, e.Kit().StartedClips());
        if (!c.opening.empty()) {
            EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuVoice));
        }
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const std::string id = MicroModMenu::kContentIds[i];
            const bool downloaded = std::find(c.packs.begin(), c.packs.end(), id) != c.packs.end();
            EXPECT_EQ(downloaded, e.menu->IsDownloaded(i));
            EXPECT_EQ(mw::HashConst(downloaded ? "Downloaded" : "Locked"), e.Look(e.menu->GetExtra(i)));
            // Both looks hold a frame for every extra: the sequence tells downloaded from locked
            // and the frame tells which extra it is, so extra 3 stands on frame 3 in either look.
            EXPECT_EQ(i, e.menu->GetExtra(i)->GetCurrentFrame());
            EXPECT_EQ(gamemenutest::ToRgba(mainmenutest::BadgeColour(i, downloaded)),
                      e.Kit().Pixel(mainmenutest::kModPoints[i].x, mainmenutest::kModPoints[i].y));
        }
        const bool fifth = e.menu->IsDownloaded(4);
        // Fatal checks, because the lines below read through both pointers; without the fifth
        // extra both getters have to give null.
        ASSERT_EQ(fifth, e.menu->GetYesSwitch() != nullptr);
        ASSERT_EQ(fifth, e.menu->GetNoSwitch() != nullptr);
        if (fifth) {
            EXPECT_EQ(c.switchOn, e.menu->IsSwitchOn());
            EXPECT_EQ(mw::HashConst(c.switchOn ? "LitY" : "UnlitY"), e.Look(e.menu->GetYesSwitch()));
            EXPECT_EQ(mw::HashConst(c.switchOn ? "UnlitX" : "LitX"), e.Look(e.menu->GetNoSwitch()));
            EXPECT_EQ(gamemenutest::ToRgba(mainmenutest::SwitchColour(c.switchOn ? "LitY" : "UnlitY")),
                      e.Kit().Pixel(mainmenutest::kYesPoint.x, mainmenutest::kYesPoint.y));
        }
        // A later visit in the same run says nothing.
        e.rig.manager->DestroyScene();
        // Without this the first visit's PKNA0075 would still be in the list, and a silent second
        // visit could not be told from a talking one.
        e.Kit().ClearClips();
        e.Enter();
        e.Kit().Pump(3);
        EXPECT_TRUE(e.Kit().StartedClips().empty());
    }
}

// A locked extra says so and adds the follow-up; a downloaded one (1 to 4) speaks about
// itself. A touch cuts what was being said.
TEST(MicroModMenuTest, TouchedExtrasSpeakTheirLines) {
    Extras e(WithPacks({"000002", "000004"}));
    const struct {
        int extra;
        Names lines;
    } cases[] = {
        {0, {"PKNA0077", "PKNA0076"}}, {1, {"PKNA0083"}}, {2, {"PKNA0079", "PKNA0076"}},
        {3, {"PKNA0085"}},             {4, {"PKNA0081", "PKNA0076"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        e.Quiet();
        e.Kit().ClearClips();
        e.Tap(mainmenutest::kModPoints[c.extra]);
        ASSERT_TRUE(e.WaitFor(c.lines.front(), 5));
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuDescription));
        e.Quiet();
        EXPECT_EQ(c.lines, e.Kit().StartedClips());
    }
    e.Kit().ClearClips();
    e.Tap(mainmenutest::kModPoints[0]);
    ASSERT_TRUE(e.WaitFor("PKNA0077", 5));
    // Touched while PKNA0077 still plays and before its follow-up: the new line has to start
    // within five frames, and the -1 below says that PKNA0076 was dropped with the line it
    // belonged to and did not start.
    e.Tap(mainmenutest::kModPoints[1]);
    ASSERT_TRUE(e.WaitFor("PKNA0083", 5));
    EXPECT_FALSE(e.Kit().IsClipPlaying("PKNA0077"));
    e.Quiet();
    EXPECT_EQ(-1, gamemenutest::FrameOf(e.Kit(), testsupport::ClipRecord::kStarted, "PKNA0076"));
}

// The fifth extra explains its switch in the locale's lines, with the input locked, and
// ends showing the switch's state.
TEST(MicroModMenuTest, TheSwitchExplanationFollowsTheLocaleAndEndsOnTheState) {
    const struct Case {
        const char* locale;
        bool on;
        Names lines;
    } cases[] = {
        {"en-gb", false, {"PKNA0087", "PKNA0089"}},
        {"en-US", false, {"PKNA0086", "PKNA0088"}},
        {"en-GB", true, {"PKNA0086", "PKNA0088"}},
    };
    // The spelling of the locale matters: en-gb gets the pair PKNA0087 and PKNA0089, while en-GB
    // is answered like en-US with PKNA0086 and PKNA0088.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Extras e(WithPacks({"000005"}, c.on, c.locale));
        e.Tap(mainmenutest::kModPoints[4]);
        ASSERT_TRUE(e.WaitFor(c.lines[0], 5));
        EXPECT_TRUE(e.menu->IsInputLocked());
        // The looks follow the speech, not the stored state: Yes is lit during the first line and
        // No during the second. In the third case the switch is on, so Yes goes from LitY to
        // UnlitY and back to LitY.
        EXPECT_EQ(mw::HashConst("LitY"), e.Look(e.menu->GetYesSwitch()));
        ASSERT_TRUE(e.WaitFor(c.lines[1]));
        EXPECT_EQ(mw::HashConst("UnlitY"), e.Look(e.menu->GetYesSwitch()));
        EXPECT_EQ(mw::HashConst("LitX"), e.Look(e.menu->GetNoSwitch()));
        e.Quiet();
        e.Kit().Pump(2);
        EXPECT_EQ(c.lines, e.Kit().StartedClips());
        EXPECT_FALSE(e.menu->IsInputLocked());
        EXPECT_EQ(mw::HashConst(c.on ? "LitY" : "UnlitY"), e.Look(e.menu->GetYesSwitch()));
        EXPECT_EQ(mw::HashConst(c.on ? "UnlitX" : "LitX"), e.Look(e.menu->GetNoSwitch()));
    }
}

// Another extra touched during the explanation cuts its lines; the switch still ends on
// its state and the input is unlocked.
TEST(MicroModMenuTest, ATouchDuringTheExplanationKeepsItsClosingSteps) {
    Extras e(WithPacks({"000005"}, true));
    e.Tap(mainmenutest::kModPoints[4]);
    ASSERT_TRUE(e.WaitFor("PKNA0086", 5));
    // The input counts as locked at this point, as the previous test shows, yet this tap on
    // another extra still gets through.
    e.Tap(mainmenutest::kModPoints[0]);
    ASSERT_TRUE(e.WaitFor("PKNA0077", 5));
    EXPECT_FALSE(e.Kit().IsClipPlaying("PKNA0086"));
    e.Quiet();
    EXPECT_EQ((Names{"PKNA0086", "PKNA0077", "PKNA0076"}), e.Kit().StartedClips());
    EXPECT_FALSE(e.menu->IsInputLocked());
    EXPECT_EQ(mw::HashConst("LitY"), e.Look(e.menu->GetYesSwitch()));
    EXPECT_EQ(mw::HashConst("UnlitX"), e.Look(e.menu->GetNoSwitch()));
}

// Yes stores 1 and earns achievement 4 (asked again on every touch); no stores 0 and
// earns nothing.
TEST(MicroModMenuTest, TheSwitchStoresItsStateAndYesEarnsTheAchievement) {
    Extras e(WithPacks({"000005"}));
    const struct Step {
        Point at;
        bool on;
        const char* line;
        std::size_t achievements;
    } steps[] = {
        {mainmenutest::kYesPoint, true, "PKNA0090", 1},
        {mainmenutest::kYesPoint, true, "PKNA0090", 2},
        {mainmenutest::kNoPoint, false, "PKNA0091", 2},
        {mainmenutest::kYesPoint, true, "PKNA0090", 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        e.Quiet();
        e.Kit().ClearClips();
        e.Tap(s.at);
        ASSERT_TRUE(e.WaitFor(s.line, 5));
        EXPECT_EQ(s.on, e.menu->IsSwitchOn());
        EXPECT_EQ(s.on ? 1 : 0, e.rig.Record().ModContentEnabled);
        EXPECT_EQ(mw::HashConst(s.on ? "LitY" : "UnlitY"), e.Look(e.menu->GetYesSwitch()));
        EXPECT_EQ(mw::HashConst(s.on ? "UnlitX" : "LitX"), e.Look(e.menu->GetNoSwitch()));
        // Builds that many copies of the code, so the list grows 1, 2, 2, 3 over the steps: the
        // second Yes adds one although the switch is already on, and No leaves it alone. The
        // parentheses matter, as braces would mean a list of the two numbers.
        EXPECT_EQ(std::vector<std::uint32_t>(s.achievements, kExtrasAchievementCode), e.rig.Achievements());
        EXPECT_EQ(Names{s.line}, e.Kit().StartedClips());
    }
}

TEST(MicroModMenuTest, BackHomeAndTheBackButtonLeaveOnce) {
    const struct {
        const char* what;
        std::uint32_t key;
        const char* sound;
    } cases[] = {
        {"B", mw::BUTTON_B, "h_TROM_BackSfx_6"},
        {"home", mw::BUTTON_HOME, "h_TROM_HomeSfx_6"},
        {"back button", 0, "h_TROM_BackSfx_6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Extras e;
        e.Kit().Pump(3);
        e.Kit().ClearClips();
        if (c.key) e.Kit().TapButtons(c.key);
        else e.Tap(mainmenutest::kBackPoint);
        e.Kit().Pump();
        EXPECT_EQ(Names{c.sound}, mainmenutest::MenuClips(e.Kit()));
        EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eSystem));
        EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, e.rig.manager->reasons);
        e.Kit().Pump(); // the first press released
        // The second B comes while the exit is under way: it still makes its sound, a back sound
        // even after home, but must not add another reason, which would make the list two long.
        e.Kit().TapButtons(mw::BUTTON_B);
        e.Kit().Pump();
        EXPECT_EQ((Names{c.sound, "h_TROM_BackSfx_6"}), mainmenutest::MenuClips(e.Kit()));
        EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, e.rig.manager->reasons);
        ASSERT_TRUE(e.rig.Settle());
        EXPECT_EQ(game::SceneId::eMainMenu, e.rig.SceneId());
    }
}

TEST(MicroModMenuTest, HintOnlyPlaysItsSound) {
    Extras e;
    e.Quiet();
    e.Kit().ClearClips();
    // The list was just cleared and is compared whole, so this also shows that the hint key does
    // not make the menu speak.
    e.Kit().TapButtons(mw::BUTTON_HINT);
    e.Kit().Pump(2);
    EXPECT_EQ(Names{"h_TROM_HintButtonSfx_6"}, e.Kit().StartedClips());
    EXPECT_TRUE(MenuRig::CategoryPlaying(SoundCategory::eMenuEffect));
}

} // namespace
