// Yes or no reached as the story reaches it, under the game's bubbles: the step before
// ends, the bubbles cover the screen, scene 17 is made and the bubbles uncover it. The
// first question waits until the bubbles are gone; a tap on a bubble or a hint pressed
// while they play changes nothing.
#include <string>
#include <vector>

#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"
#include "game/scenes/TileAnimScreenTransition.h"
#include "tests/game/yesno/YesNoKit.h"

namespace yesnotest {
namespace {

// The story's scene before step 4, standing in for the real one.
class StepBefore : public game::GameActivityScene {
public:
    explicit StepBefore(bool firstVisit) : GameActivityScene(firstVisit) {}
};

bool BubblesShown() {
    const game::TileAnimScreenTransition* bubbles = game::TileAnimScreenTransition::sm_pInstance;
    return bubbles && bubbles->GetAnimation() && bubbles->GetAnimation()->GetVisible();
}

// Scene 17 registered as the game registers it, and step 3's scene started.
bool StartBefore(YesNoPlay& play) {
    testsupport::GameActivityKit& kit = play.kit;
    kit.Manager().RegisterScene(game::SceneId::eYesOrNo, [](bool first) -> mw::Scene* { return new game::A3Scene(first); });
    play.SetStory(game::GameFlowStep::eParkTripStart1, 1);
    return kit.Start(game::SceneId::eTripStart, [](bool first) { return new StepBefore(first); });
}

// From step 3's scene, left completed, to the moment scene 17 has been made (its first
// frame has run); false when it never is. The play after scene 17 goes on to step 5,
// the same scene as step 3, so a stack can come here again.
bool IntoYesNo(YesNoPlay& play) {
    testsupport::GameActivityKit& kit = play.kit;
    if (!play.WaitUntil([&] { return kit.SceneAs<StepBefore>() && !kit.Manager().IsChangePending(); })) return false;
    play.SetStory(game::GameFlowStep::eParkTripStart1, 1);
    kit.Manager().DoneScene(mwfw::ExitReason::eCompleted);
    return kit.PumpUntil([&] { return kit.SceneAs<game::A3Scene>() != nullptr; });
}

std::uint32_t FirstStart(const testsupport::SceneKit& kit, const std::string& clip) {
    for (const testsupport::ClipRecord& c : kit.Clips())
        if (c.kind == testsupport::ClipRecord::kStarted && c.name == clip) return c.timeMs;
    return 0;
}

TEST(YesNoTransitionTest, TheFirstItemPopsASecondAfterTheBubblesHaveUncoveredTheScreen) {
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    ASSERT_TRUE(StartBefore(play));
    ASSERT_TRUE(IntoYesNo(play));
    EXPECT_EQ(game::GameFlowStep::eParkYesOrNo1, kit.Manager().Story().m_GameFlowStep);
    ASSERT_TRUE(BubblesShown()) << "made under the bubbles";
    ASSERT_TRUE(kit.PumpUntil([] { return !BubblesShown(); }));
    const std::uint32_t uncovered = kit.Kit().Now();
    ASSERT_TRUE(play.UntilInput());
    const std::uint32_t pop = FirstStart(kit.Kit(), "SFX_BubblePops");
    ASSERT_NE(0u, pop);
    EXPECT_GE(pop, uncovered + 1000) << "pops " << static_cast<int>(pop - uncovered) << " ms after the bubbles went";
    EXPECT_LE(pop, uncovered + 1000 + 2 * 33);
}

// At each frame from the scene's making until two frames after the bubbles are gone, a
// tap on the Yes bubble's place with the Hint key down: neither is taken (input stays
// locked until the question has been asked), the question is asked once, and the play
// goes on to its answer.
TEST(YesNoTransitionTest, APressDuringTheIncomingBubblesIsNotTakenAndThePlayGoesOn) {
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    ASSERT_TRUE(StartBefore(play));
    ASSERT_TRUE(IntoYesNo(play));
    int window = 0;
    while (BubblesShown() && window < 200) {
        kit.Pump();
        ++window;
    }
    ASSERT_GT(window, 2) << "the bubbles take frames to uncover the screen";
    ASSERT_TRUE(play.UntilInput());
    play.TapChoice(true);

    for (int frame = 0; frame <= window + 2; ++frame) {
        SCOPED_TRACE(testing::Message() << "pressed " << frame << " frames after the scene was made");
        ASSERT_TRUE(IntoYesNo(play));
        const std::size_t answers = kit.AnswerLines().size();
        const std::size_t hints = kit.LogLines("HintRequest").size();
        kit.Kit().ClearClips();
        kit.Pump(frame);
        game::A3Scene& scene = play.Scene();
        ASSERT_TRUE(scene.IsInputLocked());
        const mw::Vector3 yes = scene.GetChoiceAnim(true)->GetPosition();
        kit.Kit().PressButtons(mw::BUTTON_HINT);
        kit.Kit().Tap(yes.x.ToInt(), yes.y.ToInt());
        kit.Pump(2);
        kit.Kit().ReleaseButtons(mw::BUTTON_HINT);
        ASSERT_TRUE(play.UntilInput());
        EXPECT_EQ((Names{"PKMT0008", "PKNA0204", "PKNA0205"}), play.Lines());
        EXPECT_EQ(answers, kit.AnswerLines().size());
        EXPECT_EQ(hints, kit.LogLines("HintRequest").size());
        play.TapChoice(true);
        ASSERT_TRUE(play.WaitUntil([&] { return !kit.SceneAs<game::A3Scene>(); }));
        EXPECT_EQ(answers + 1, kit.AnswerLines().size());
    }
}

} // namespace
} // namespace yesnotest
