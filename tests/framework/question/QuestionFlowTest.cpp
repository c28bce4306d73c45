/*
 * Plays a small activity through to its end, to check that a queued state change waits for the
 * voice line ahead of it. The scene passes its frame time on to the question manager it owns. That
 * manager's queue plays the clip, then enters the leaving state, which requests the scene's end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/question/ActivityScene.h"
#include "framework/question/QuestionManager.h"
#include "tests/support/ActivityKit.h"

namespace {

using mwfw::ExitReason;
using mwfw::QuestionManager;

// The smallest activity with an answer flow: its manager runs with the scene.
class FlowActivity : public mwfw::ActivityScene {
public:
    FlowActivity() : ActivityScene(true) {}
    // The steps are dropped while the manager and the base scene still exist; both are destroyed
    // after this body.
    ~FlowActivity() override { m_QuestionManager.SeqEmpty(); }

    void Enter() override { m_QuestionManager.SetState(QuestionManager::eSetup); }
    void Update(std::uint32_t ms) override {
        ActivityScene::Update(ms);
        m_QuestionManager.Update(ms);
    }
    QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    QuestionManager m_QuestionManager;
};

TEST(QuestionFlowTest, AQueuedStateChangeWaitsForTheVoiceLineBeforeIt) {
    testsupport::ActivityKit kit;
    kit.WriteVoice("PKNA0001", 500);
    ASSERT_TRUE(kit.Start(13, [](bool) { return new FlowActivity; }));
    FlowActivity* scene = kit.SceneAs<FlowActivity>();
    ASSERT_NE(nullptr, scene);
    scene->m_QuestionManager.SeqStreamingSound("PKNA0001", false, 1);
    scene->m_QuestionManager.SeqState(QuestionManager::eLeaving);

    kit.Pump(3);
    EXPECT_EQ((std::vector<std::string>{"PKNA0001"}), kit.StartedClips());
    EXPECT_TRUE(kit.Kit().IsClipPlaying("PKNA0001"));
    EXPECT_TRUE(kit.DoneSceneReasons().empty());
    // No answer was given, so the end is requested with eNoCorrectAnswer.
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 60));
    EXPECT_FALSE(kit.Kit().IsClipPlaying("PKNA0001"));
    EXPECT_EQ((std::vector<ExitReason::eExitReason>{ExitReason::eNoCorrectAnswer}), kit.DoneSceneReasons());
    // Entered before the first frame, so watched from the start.
    EXPECT_EQ((std::vector<std::string>{"Setup", "Leaving"}), kit.StateNames());
}

} // namespace
