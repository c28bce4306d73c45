// Put in order entered under the bubbles, and the pause button during its intro.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/order/OrderKit.h"
#include "tests/support/ScriptedRandom.h"

namespace ordertest {
namespace {

// Put in order made again by a change of scene, so that it comes in under the bubbles:
// the settings scene placed over it leads back to it.
bool ComeBackUnderTheBubbles(OrderKit& kit) {
    game::GameSceneManager& scenes = kit.Manager();
    scenes.GetSequencer().Empty();
    scenes.DestroyScene();
    mwfw::SceneData settings = scenes.GetSceneDataFromTable(mwfw::SceneManager::kSettingsSceneId);
    settings.returnId = game::SceneId::ePutInOrder;
    scenes.SetSceneData(settings);
    if (!scenes.CreateCurrScene()) return false;
    const auto settingsStands = [&] {
        return scenes.GetSceneId() == mwfw::SceneManager::kSettingsSceneId && !scenes.IsChangePending();
    };
    if (!kit.PumpUntil(settingsStands, 120)) return false;
    scenes.DoneScene(mwfw::ExitReason::eBack);
    return kit.PumpUntil([&] { return kit.Order() != nullptr; }, 120);
}

// A press during the incoming bubbles, up to two frames after the play step: on an
// object or the d-pad it is lost to the locked intro (nothing is picked or said, the idle
// count is untouched, so the first prompt still comes 10 s after the intro); on the pause
// button it is taken even before the play step, and pauses the scene as it would later,
// with the overlay and the idle count restarted, until a second tap. Either way the intro
// and the play go on as usual.
TEST(A4aSceneChangeTest, PressesDuringTheIncomingBubblesLeaveTheIntroAlone) {
    const struct {
        const char* what;
        int kind; // 0: a tap on object 0, 1: a tap on the pause button, 2: d-pad left
    } presses[] = {{"a tap on an object", 0}, {"a tap on the pause button", 1}, {"d-pad left", 2}};
    for (const auto& p : presses) {
        testsupport::ScriptedRandom random;
        OrderKit kit(1);
        ASSERT_TRUE(kit.StartOrder());
        kit.Pump(2);
        ASSERT_TRUE(ComeBackUnderTheBubbles(kit));
        int window = 0;
        while (kit.Manager().IsChangePending() && window < 100) {
            kit.Pump();
            ++window;
        }
        ASSERT_GT(window, 2) << "the bubbles take frames";
        // The bubbles' first frames, their middle and the frames around the play step.
        const int frames[] = {0, 1, window / 2, window, window + 1, window + 2};
        for (int frame : frames) {
            SCOPED_TRACE(testing::Message() << p.what << " " << frame << " frames after the scene was made");
            ASSERT_TRUE(ComeBackUnderTheBubbles(kit));
            kit.Pump(frame);
            kit.Kit().ClearClips();
            if (p.kind == 0) {
                const OrderKit::Spot at = kit.ObjectSpot(0);
                kit.Kit().Tap(at.x, at.y);
            } else if (p.kind == 1) {
                ASSERT_TRUE(kit.TapAt("PauseButton", "Centre"));
            } else {
                kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
            }
            kit.Pump(3);
            game::A4aScene* scene = kit.Order();
            ASSERT_NE(nullptr, scene);
            EXPECT_EQ(game::A4aQuestionManager::kNoneSelected, kit.Questions().GetSelected());
            EXPECT_EQ(0, Count(kit.StartedClips(), "PKQN0122"));
            EXPECT_EQ(0, Count(kit.StartedClips(), "PKNA0202"));
            const bool paused = scene->IsPaused();
            EXPECT_EQ(p.kind == 1, paused);
            EXPECT_EQ(paused ? mw::FixedPoint() : mw::FixedPoint(game::A4aScene::kFirstIdleMs), scene->GetIdleTimer());
            if (paused) {
                ASSERT_TRUE(kit.FindAnimation("PauseOverlay")->GetVisible());
                kit.Pump(10);
                ASSERT_TRUE(kit.TapAt("PauseButton", "Centre"));
                kit.Pump(2);
                ASSERT_FALSE(scene->IsPaused());
            }
        }
        // The last of them played on.
        game::A4aScene* scene = kit.Order();
        ASSERT_TRUE(kit.RunIntro());
        EXPECT_FALSE(scene->IsInputLocked());
        ASSERT_TRUE(kit.Settle());
        ASSERT_TRUE(kit.DragToSlot(0, 0));
        EXPECT_EQ(1u, scene->GetPlacedCount());
    }
}

// After the bubbles, the pause button works through the locked intro: it pauses (the
// queue and the pan stand still), a second tap resumes, and the hit restarts the idle
// count, so the first prompt comes 30 s after the intro.
TEST(A4aSceneChangeTest, ThePauseButtonPausesTheIntroAndPutsTheFirstPromptOff) {
    testsupport::ScriptedRandom random;
    OrderKit kit(1);
    random.Push(1);
    ASSERT_TRUE(kit.StartOrder());
    kit.Pump(20);
    game::A4aScene* scene = kit.Order();
    ASSERT_TRUE(scene->IsInputLocked());
    ASSERT_TRUE(kit.TapAt("PauseButton", "Centre"));
    kit.Pump(2);
    ASSERT_TRUE(scene->IsPaused());
    const mw::Vector2 slot = kit.SlotPosition(0);
    const std::size_t queued = kit.Questions().GetSequencer().GetCount();
    kit.Pump(30);
    EXPECT_EQ(slot, kit.SlotPosition(0));
    EXPECT_EQ(queued, kit.Questions().GetSequencer().GetCount());
    ASSERT_TRUE(kit.TapAt("PauseButton", "Centre"));
    kit.Pump(2);
    ASSERT_FALSE(scene->IsPaused());

    ASSERT_TRUE(kit.RunIntro());
    EXPECT_LT(scene->GetIdleTimer(), mw::FixedPoint(100));
    kit.Kit().ClearClips();
    kit.Wait(29700);
    EXPECT_EQ(0, Count(kit.StartedClips(), "PKQN0115"));
    ASSERT_TRUE(kit.PumpUntil([&] { return Count(kit.StartedClips(), "PKQN0115") == 1; }, 20));
}

// A hint press in the outro (input open again after the last praise) only restarts the
// idle count: no record, no sound.
TEST(A4aSceneChangeTest, AHintInTheOutroDoesNothing) {
    testsupport::ScriptedRandom random;
    OrderKit kit(1);
    random.Push(1);
    ASSERT_TRUE(kit.StartOrder());
    ASSERT_TRUE(kit.RunIntro());
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.DragToSlot(0, 0));
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.DragToSlot(1, 1));
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.Order()->IsInputLocked(); }, 600));
    ASSERT_FALSE(kit.Order()->IsIntroFinished());
    kit.Kit().ClearClips();
    ASSERT_TRUE(kit.TapAt("HintButton", "Centre"));
    kit.Pump(2);
    EXPECT_TRUE(kit.LogLines("HintRequest").empty());
    EXPECT_EQ(0, Count(kit.StartedClips(), "h_TROM_PromptSfx_6"));
    EXPECT_EQ(0, Count(kit.StartedClips(), "PKQN0115"));
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 900));
}

} // namespace
} // namespace ordertest
