// Match one of three between answers: hints, the idle prompt, pausing, taps on the item
// and on overlapping choices, and presses while the scene is still coming in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneData.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/Sequencer.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/match/A4cPlayKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using matchtest::A4cPlayKit;
typedef std::vector<std::string> Names;

mwfw::Sequencer& Queue(game::A4cScene& scene) { return scene.GetA4cQuestionManager().GetSequencer(); }

// The log number of each record of that kind.
Names LogNumbers(const A4cPlayKit& kit, const std::string& kind) {
    Names numbers;
    for (const std::string& line : kit.LogLines(kind)) {
        const std::string::size_type a = line.find('\t');
        const std::string::size_type b = line.find('\t', a + 1);
        numbers.push_back(line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
    }
    return numbers;
}

TEST(A4cSceneInput, HintsAskAgainThenShowTheRightChoiceAndStartOverAfterARightAnswer) {
    testsupport::ScriptedRandom random;
    A4cPlayKit kit;
    game::A4cScene& scene = kit.Start(game::GameFlowStep::eParkMatch, 0, 1);
    const std::uint32_t grass = mw::HashConst("Grass");

    // Not during the intro.
    kit.Pump(5);
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Pump(2);
    EXPECT_EQ(0u, scene.GetHintCount());
    ASSERT_TRUE(kit.FinishIntro());
    EXPECT_TRUE(kit.LogLines("HintRequest").empty());

    // The first hint: the question again as a plain sound, the character not talking.
    kit.Kit().ClearClips();
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Pump(2);
    EXPECT_EQ(1u, scene.GetHintCount());
    EXPECT_EQ(1, kit.Started("PKPR0125"));
    EXPECT_EQ(1, kit.Started("h_TROM_PromptSfx_6"));
    EXPECT_TRUE(scene.GetCharacterAnim()->GetVisible());
    ASSERT_TRUE(kit.PumpUntil([&] { return Queue(scene).IsEmpty(); }));

    // The second: the right choice lights up with the narrator's line, then rests.
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Pump(2);
    EXPECT_EQ(mw::HashConst("Grass_Selected"), A4cPlayKit::Showing(scene.GetChoiceAnim(0)));
    ASSERT_TRUE(kit.PumpUntil([&] { return Queue(scene).IsEmpty(); }));
    EXPECT_EQ(1, kit.Started("PKNA0121"));
    EXPECT_EQ(1, kit.Started("PKPR0125"));
    EXPECT_EQ(grass, A4cPlayKit::Showing(scene.GetChoiceAnim(0)));

    // While VinKel speaks after a tap, a hint does nothing.
    kit.TapSlot(1);
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Pump(2);
    EXPECT_EQ(2u, scene.GetHintCount());
    ASSERT_TRUE(kit.PumpUntil([&] { return !scene.IsInputLocked(); }, 1000));

    // A wrong answer keeps the stage: the third hint, pressed while the character asks
    // again, cuts the line and shows the answer again.
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.Started("PKPR0125") == 2; }, 100));
    kit.Pump(2);
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    ASSERT_TRUE(kit.PumpUntil([&] { return Queue(scene).IsEmpty(); }));
    EXPECT_EQ(2, kit.Started("PKNA0121"));

    // After a right answer the next hint is a first hint again.
    ASSERT_TRUE(kit.AnswerRight());
    EXPECT_EQ(0u, scene.GetHintCount());
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Pump(2);
    EXPECT_EQ(1u, scene.GetHintCount());
    EXPECT_EQ(3, kit.Started("PKPR0125"));
    EXPECT_EQ(2, kit.Started("PKNA0121"));

    // Every hint is logged under its question's number and earns achievement 0.
    EXPECT_EQ((Names{"70", "70", "70", "71"}), LogNumbers(kit, "HintRequest"));
    EXPECT_EQ(Names(4, "AchievementEarned\t27"), kit.LogLines("AchievementEarned"));
}

// The question is asked again 30 s after the scene was built, a later question 35 s after
// it started and then every 30 s; a pause holds the count, the pan and the queue.
TEST(A4cSceneInput, TheIdlePromptAsksAgainAndALaterQuestionStartsSilently) {
    testsupport::ScriptedRandom random;
    A4cPlayKit kit;
    game::A4cScene& scene = kit.Start(game::GameFlowStep::eParkMatch, 0, 1);

    // Paused during the intro: nothing moves.
    kit.Pump(3);
    kit.Manager().PauseScene();
    const std::uint32_t frame = scene.GetBackground()->GetCurrentFrame();
    const std::size_t queued = Queue(scene).GetCount();
    const mw::FixedPoint idle = scene.GetIdleTimer();
    kit.Wait(40000);
    EXPECT_EQ(frame, scene.GetBackground()->GetCurrentFrame());
    EXPECT_EQ(queued, Queue(scene).GetCount());
    EXPECT_EQ(idle, scene.GetIdleTimer());
    EXPECT_EQ(0, kit.Started("PKPR0125"));
    kit.Manager().ResumeScene();

    ASSERT_TRUE(kit.FinishIntro());
    EXPECT_EQ(1, kit.Started("PKPR0125"));
    const int untilPrompt = 30000 - scene.GetIdleTimer().ToInt();
    ASSERT_GT(untilPrompt, 1000);
    kit.Wait(untilPrompt - 500);
    EXPECT_EQ(1, kit.Started("PKPR0125"));
    kit.Wait(1000);
    EXPECT_EQ(2, kit.Started("PKPR0125"));

    ASSERT_TRUE(kit.AnswerRight());
    ASSERT_EQ(1u, scene.GetQuestionIndex());
    ASSERT_TRUE(kit.PumpUntil([&] { return Queue(scene).IsEmpty(); }));
    const int asked = kit.Started("PKPR0125");
    const int sinceStart = scene.GetIdleTimer().ToInt() + 5000;
    kit.Wait(35000 - sinceStart - 500);
    EXPECT_EQ(asked, kit.Started("PKPR0125"));
    kit.Wait(1000);
    EXPECT_EQ(asked + 1, kit.Started("PKPR0125"));
    kit.Wait(29000);
    EXPECT_EQ(asked + 1, kit.Started("PKPR0125"));
    kit.Wait(1000);
    EXPECT_EQ(asked + 2, kit.Started("PKPR0125"));
}

// A tap on the item while the character speaks cuts the line and names the item; a tap
// on nothing only restarts the idle count.
TEST(A4cSceneInput, TheItemTappedWhileTheCharacterSpeaksIsNamedInsteadAndATapOnNothingChangesNothing) {
    testsupport::ScriptedRandom random;
    A4cPlayKit kit;
    game::A4cScene& scene = kit.Start(game::GameFlowStep::eParkMatch, 0, 1);
    ASSERT_TRUE(kit.FinishIntro());
    kit.TapSlot(2);
    ASSERT_TRUE(kit.PumpUntil([&] { return !scene.IsInputLocked(); }, 1000));
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.Started("PKPR0125") == 2; }, 100));
    kit.Pump(2);
    ASSERT_GE(Queue(scene).HasSeqID(mwfw::kSeqIdInterruptible), 2u);

    kit.TapItem();
    EXPECT_EQ(1, kit.Started("PKPR0217"));
    // The line's gestures are gone; only the item's name is queued.
    EXPECT_EQ(1u, Queue(scene).GetCount());
    EXPECT_EQ(1u, Queue(scene).HasSeqID(mwfw::kSeqIdInterruptible));
    ASSERT_TRUE(kit.PumpUntil([&] { return Queue(scene).IsEmpty(); }));

    kit.Wait(3000);
    ASSERT_GT(scene.GetIdleTimer().ToInt(), 2000);
    kit.Kit().Tap(240, 260);
    kit.Pump(2);
    EXPECT_LT(scene.GetIdleTimer().ToInt(), 200);
    EXPECT_TRUE(Queue(scene).IsEmpty());
    EXPECT_EQ((Names{"[Wrong Answer]"}), kit.AnswerLines());
}

// Where two choices overlap, one tap is one answer: the first slot hit.
TEST(A4cSceneInput, ATapOnOverlappingChoicesIsJudgedOnce) {
    testsupport::ScriptedRandom random;
    A4cPlayKit kit;
    game::A4cScene& scene = kit.Start(game::GameFlowStep::eParkMatch, 0, 1);
    ASSERT_TRUE(kit.FinishIntro());
    scene.GetChoiceAnim(1)->SetPosition(scene.GetChoiceAnim(0)->GetPosition());
    kit.TapSlot(0);
    kit.Pump(2);
    EXPECT_EQ((Names{"[Correct Answer]"}), kit.AnswerLines());
    EXPECT_EQ(1u, kit.LogLines("CorrectAnswer").size() + kit.LogLines("WrongAnswer").size());
    EXPECT_EQ(1, kit.Started("h_TROM_MenuSelectSfx_6"));
    EXPECT_TRUE(scene.GetChoiceAnim(1)->GetVisible());
}

// Scene 20 brought in under the bubbles, as the game changes scenes: at every frame of
// its incoming transition a tap on the right choice, the hint button and the device's
// hint are taken by nobody; the intro then plays out and the first tap answers.
TEST(A4cSceneInput, PressesDuringTheIncomingTransitionAreNotTakenAndThePlayGoesOn) {
    testsupport::ScriptedRandom random;
    A4cPlayKit kit;
    game::GameSceneManager& scenes = kit.Manager();
    game::GameSceneManager::StoryState& story = scenes.Story();
    story.m_GameFlowStep = game::GameFlowStep::eCityMatch;
    story.m_Theme = 1;
    story.m_Level = 2;
    // The settings scene placed as if opened from scene 20, then left: back leads there.
    mwfw::SceneData settings = scenes.GetSceneDataFromTable(mwfw::SceneManager::kSettingsSceneId);
    settings.returnId = game::SceneId::eMatchOneOfThree;
    scenes.SetSceneData(settings);
    ASSERT_TRUE(scenes.CreateCurrScene());
    kit.Pump(3);
    scenes.DoneScene(mwfw::ExitReason::eBack);
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.SceneAs<game::A4cScene>() != nullptr; }, 300));
    game::A4cScene& scene = kit.Scene();
    ASSERT_TRUE(scenes.IsChangePending());

    int frames = 0;
    int x = 0, y = 0;
    A4cPlayKit::Centre(scene.GetChoiceAnim(0), x, y);
    int hx = 0, hy = 0;
    ASSERT_TRUE(kit.HotspotCentre("HintButton", 0, hx, hy));
    while (scenes.IsChangePending() && frames < 200) {
        switch (frames % 3) {
        case 0: kit.Kit().Tap(x, y); break;
        case 1: kit.Kit().Tap(hx, hy); break;
        default: kit.Kit().TapButtons(mw::BUTTON_HINT); break;
        }
        kit.Pump(2);
        frames += 2;
    }
    ASSERT_FALSE(scenes.IsChangePending());
    ASSERT_GT(frames, 2);
    EXPECT_TRUE(kit.AnswerLines().empty());
    EXPECT_EQ(0u, scene.GetHintCount());
    EXPECT_TRUE(kit.LogLines("HintRequest").empty());
    EXPECT_EQ(0, kit.Started("h_TROM_MenuSelectSfx_6"));

    ASSERT_TRUE(kit.FinishIntro());
    EXPECT_EQ(1, kit.Started("PKQN0108"));
    ASSERT_TRUE(kit.AnswerRight());
    EXPECT_EQ((Names{"[Correct Answer]"}), kit.AnswerLines());
}

} // namespace
