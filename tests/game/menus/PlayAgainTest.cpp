// The play-again menu as scene 32, hosted in a simple scene of a stack that changes
// scenes the way the game does; 32 leads to 30 on every reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/input/Buttons.h"
#include "engine/sound/SoundManager.h"
#include "framework/ui/Button.h"
#include "game/menus/PlayAgain.h"
#include "tests/game/menus/GameMenuKit.h"
#include "tests/support/ProbeScene.h"

namespace {

using game::PlayAgain;
using gamemenutest::FrameOf;
using gamemenutest::ToRgba;
using mwfw::ExitReason;
using testsupport::ClipRecord;
using Reasons = std::vector<ExitReason::eExitReason>;
using Names = std::vector<std::string>;

class PlayAgainTest : public ::testing::Test {
protected:
    PlayAgainTest() {
        gamemenutest::WriteTwoButtonArt(kit);
        gamemenutest::WriteTwoButtonSounds(kit);
        std::unique_ptr<gamemenutest::GameLikeManager> owned(new gamemenutest::GameLikeManager);
        manager = owned.get();
        kit.UseSceneManager(std::move(owned));
        manager->frame = [this] { return kit.Frame(); };
        manager->factories[32] = [this] {
            menu = new PlayAgain(nullptr, nullptr);
            return new gamemenutest::MenuScene<PlayAgain>(menu);
        };
        manager->factories[30] = [] { return new testsupport::ProbeScene(nullptr, "Picker"); };
        kit.AddScene({32, "PlayAgain", {30, 30, 30, 30, 30, 30, 30}, 0});
        kit.AddScene({30, "Picker", {}, 0});
        EXPECT_TRUE(kit.Start(32));
        kit.Pump();
    }

    // A key pressed for one frame.
    void Choose(std::uint32_t key) {
        kit.TapButtons(key);
        kit.Pump();
    }
    bool Ended() const { return !manager->reasons.empty(); }

    testsupport::SceneKit kit;
    gamemenutest::GameLikeManager* manager = nullptr;
    PlayAgain* menu = nullptr;
};

TEST_F(PlayAgainTest, ThePromptThenTheQuestionAndNothingSelected) {
    EXPECT_EQ(-1, menu->GetSelectedId());
    EXPECT_EQ("PKNA0203", menu->GetQuestion());
    ASSERT_TRUE(kit.PumpUntil([this] { return kit.IsClipPlaying("PKNA0203"); }, 60));
    const int promptEnded = FrameOf(kit, ClipRecord::kEnded, "h_TROM_PromptSfx_6");
    ASSERT_GT(promptEnded, 0);
    EXPECT_LE(promptEnded, FrameOf(kit, ClipRecord::kStarted, "PKNA0203"));
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "PKNA0203"}), kit.StartedClips());
    // The buttons at the points named for each other.
    const mw::FixedPoint y(200), z(10);
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(320), y, z), menu->GetYesButton()->GetPosition());
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(160), y, z), menu->GetNoButton()->GetPosition());
    EXPECT_EQ(ToRgba(gamemenutest::LookRgba(true, 0)), kit.Pixel(320, 200));
    EXPECT_EQ(ToRgba(gamemenutest::LookRgba(false, 0)), kit.Pixel(160, 200));
    EXPECT_EQ(ToRgba(gamemenutest::kMenuBackground), kit.Pixel(10, 10));
    for (int d = 0; d < mwfw::eMenuDirectionCount; ++d) {
        EXPECT_EQ(menu->GetNoButton(), menu->GetMenuItem(menu->GetYesButton())->GetNeighbour(mwfw::eMenuDirection(d)));
        EXPECT_EQ(menu->GetYesButton(), menu->GetMenuItem(menu->GetNoButton())->GetNeighbour(mwfw::eMenuDirection(d)));
    }
}

// A while the question plays: it stops, the select sound starts and the scene ends with
// reason 6 without waiting for the sound.
TEST_F(PlayAgainTest, YesDuringTheQuestionCutsItAndEndsTheSceneAtOnce) {
    ASSERT_TRUE(kit.PumpUntil([this] { return kit.IsClipPlaying("PKNA0203"); }, 60));
    Choose(mw::BUTTON_A);
    const int chosen = kit.Frame();
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0203"));
    EXPECT_EQ(chosen, FrameOf(kit, ClipRecord::kStarted, "h_TROM_MenuSelectSfx_6"));
    EXPECT_EQ(1, menu->GetSelectedId());
    EXPECT_EQ("Activate", menu->GetYesButton()->GetState());
    ASSERT_TRUE(kit.PumpUntil([this] { return Ended(); }, 5));
    EXPECT_EQ(Reasons{ExitReason::eBonus}, manager->reasons);
    EXPECT_LE(manager->reasonFrames[0], chosen + 2);
    EXPECT_TRUE(kit.IsClipPlaying("h_TROM_MenuSelectSfx_6"));
}

TEST_F(PlayAgainTest, EachChoiceEndsTheSceneWithItsReason) {
    struct Case {
        const char* what;
        std::uint32_t key;
        int x, y;
        ExitReason::eExitReason reason;
        int id;
    } cases[] = {
        {"A", mw::BUTTON_A, -1, -1, ExitReason::eBonus, 1},
        {"B", mw::BUTTON_B, -1, -1, ExitReason::eBack, 2},
        {"tap yes", 0, 320, 200, ExitReason::eBonus, 1},
        {"tap no", 0, 160, 200, ExitReason::eBack, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (manager->GetSceneId() != 32) {
            manager->reasons.clear();
            ASSERT_TRUE(kit.Start(32));
            kit.Pump();
        }
        if (c.key) kit.TapButtons(c.key);
        else kit.Tap(c.x, c.y);
        ASSERT_TRUE(kit.PumpUntil([this] { return Ended(); }, 5));
        EXPECT_EQ(c.id, menu->GetSelectedId());
        EXPECT_EQ(Reasons{c.reason}, manager->reasons);
        ASSERT_TRUE(kit.PumpUntil([this] { return manager->GetSceneId() == 30 && !manager->IsChangePending(); }));
        manager->DestroyScene();
    }
}

TEST_F(PlayAgainTest, OtherKeysAndATapBesideOnlyClickInCategorySeven) {
    kit.Pump(3);
    for (std::uint32_t key : {mw::BUTTON_DPAD_LEFT, mw::BUTTON_DPAD_RIGHT, mw::BUTTON_DPAD_UP, mw::BUTTON_DPAD_DOWN,
                              mw::BUTTON_LEFT_SHOULDER, mw::BUTTON_RIGHT_SHOULDER, mw::BUTTON_HINT, 0u}) {
        SCOPED_TRACE(key);
        kit.ClearClips();
        if (key) kit.TapButtons(key);
        else kit.Tap(240, 120); // on the background, beside both buttons
        kit.Pump();
        EXPECT_EQ(Names{"h_TROM_DefaultClickSfx_6"}, kit.StartedClips());
        EXPECT_TRUE(mw::SoundManager::sm_pInstance->IsPlaying(7));
        EXPECT_EQ(-1, menu->GetSelectedId());
        EXPECT_TRUE(menu->GetYesButton()->IsActive());
        EXPECT_TRUE(menu->GetNoButton()->IsActive());
        kit.Pump();
    }
    // The menu key does nothing at all.
    kit.ClearClips();
    kit.TapButtons(mw::BUTTON_HOME);
    kit.Pump(2);
    EXPECT_TRUE(kit.StartedClips().empty());
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(menu->IsInputLocked());
}

TEST_F(PlayAgainTest, ASecondPressAfterAChoiceChangesNothing) {
    Choose(mw::BUTTON_B);
    for (std::uint32_t key : {mw::BUTTON_A, mw::BUTTON_B, mw::BUTTON_HINT}) {
        kit.TapButtons(key);
        kit.Pump();
        menu->Resume();
        menu->Activate();
    }
    kit.Tap(320, 200);
    ASSERT_TRUE(kit.PumpUntil([this] { return manager->GetSceneId() == 30 && !manager->IsChangePending(); }));
    EXPECT_EQ(Reasons{ExitReason::eBack}, manager->reasons);
    const Names started = kit.StartedClips();
    EXPECT_EQ(1, std::count(started.begin(), started.end(), "h_TROM_MenuSelectSfx_6"));
    EXPECT_EQ(0, std::count(started.begin(), started.end(), "h_TROM_DefaultClickSfx_6"));
}

} // namespace
