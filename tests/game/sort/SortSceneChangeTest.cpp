// Sort into bins reached the way the story reaches it, under the bubbles, and touched
// while they still cover it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/ExitReason.h"
#include "game/activities/sort/A4bScene.h"
#include "game/activities/GameActivityScene.h"
#include "game/activities/sort/SortingItem.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/sort/SortKit.h"

namespace {

using game::A4bScene;

// The story's park path at its step before the sorting (the world, scene 26) is left
// completed: the manager changes to scene 19 under the bubbles. True once the scene has
// been made; the frames the change still takes are counted into `window`.
bool ComeFromTheWorld(sorttest::SortPlay& play) {
    game::GameSceneManager& scenes = play.kit.Manager();
    if (!play.kit.Start(game::SceneId::eWorld, [](bool first) { return new game::GameActivityScene(first); })) return false;
    sorttest::SortPlay::SetShuffling(false);
    scenes.SetGameMode(game::GameSceneManager::GameMode::eStory);
    scenes.Story().m_GameFlowStep = game::GameFlowStep::eParkWorld2;
    scenes.Story().m_Theme = 0;
    scenes.Story().m_Level = 1;
    play.kit.Pump(2);
    scenes.DoneScene(mwfw::ExitReason::eCompleted);
    return play.kit.PumpUntil([&] { return scenes.GetSceneId() == game::SceneId::eSortIntoBins && play.Scene(); }, 200);
}

// At each frame from the scene's making until two frames after the change has ended: a
// tap on the milk jug picks nothing up (the intro holds the input), the pause button
// pauses the scene and then resumes it, and the intro goes on to play, in which the jug
// is sorted as usual.
TEST(SortSceneChangeTest, PressesWhileTheBubblesUncoverTheSceneLeaveItsIntroWhole) {
    int window = 0;
    {
        sorttest::SortPlay play;
        ASSERT_TRUE(ComeFromTheWorld(play));
        while (play.kit.Manager().IsChangePending() && window < 100) {
            play.kit.Pump();
            ++window;
        }
        ASSERT_GT(window, 2) << "the bubbles take frames to uncover the scene";
    }
    for (int frame = 0; frame <= window + 2; ++frame) {
        SCOPED_TRACE(testing::Message() << "pressed " << frame << " frames after the scene was made");
        sorttest::SortPlay play;
        ASSERT_TRUE(ComeFromTheWorld(play));
        play.kit.Pump(frame);
        A4bScene* scene = play.Scene();
        ASSERT_EQ(3u, scene->m_SortingItems.size());
        ASSERT_FALSE(scene->m_bIntroDone);
        play.kit.Kit().ClearClips();

        int x = 0, y = 0;
        ASSERT_TRUE(play.BackgroundPoint("Object0", x, y));
        play.kit.Kit().Tap(x, y);
        play.kit.Pump(2);
        EXPECT_EQ(game::A4bQuestionManager::kNoItem, play.Questions().m_DragIndex);
        EXPECT_EQ(0, play.Count("PKPR0088"));

        ASSERT_TRUE(play.kit.TapAt("PauseButton", "Centre"));
        play.kit.Pump(2);
        EXPECT_TRUE(scene->IsPaused());
        ASSERT_TRUE(play.kit.TapAt("PauseButton", "Centre"));
        play.kit.Pump(2);
        EXPECT_FALSE(scene->IsPaused());

        ASSERT_TRUE(play.RunToPlay());
        EXPECT_FALSE(play.kit.Manager().IsChangePending());
        play.random.Push(0);
        ASSERT_TRUE(play.DragItemTo(0, "Recycle"));
        EXPECT_EQ((std::vector<std::string>{"[Correct Answer]"}), play.kit.AnswerLines());
        EXPECT_TRUE(play.kit.DoneSceneReasons().size() == 1u) << "only the world's end";
    }
}

} // namespace
