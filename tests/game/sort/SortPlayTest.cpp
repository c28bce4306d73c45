// Whole plays of sort into bins on the game's stack, as a child would play them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "game/activities/sort/A4bScene.h"
#include "game/activities/sort/SortingItem.h"
#include "game/save/GameSaveGameData.h"
#include "tests/game/sort/SortKit.h"

namespace {

using game::A4bScene;
using mwfw::QuestionManager;

// The park at level 1 with shuffling off: the milk jug, the juice bottle and the yogurt
// container, each dragged to the recycling bin. Three right answers, the park's sorted
// count up by three (badge 13 when it passes 14), achievement 6 with the last item, the
// outro, and the scene ends completed with the round stored.
TEST(SortPlayTest, ThreeRightDropsInTheParkSortTheRoundAndEndTheScene) {
    sorttest::SortPlay play;
    play.kit.Save().GetData().ParkItemsSorted = 13;
    ASSERT_TRUE(play.Start(0, 1));
    A4bScene* scene = play.Scene();
    ASSERT_NE(nullptr, scene);
    ASSERT_EQ(3u, scene->m_SortingItems.size());
    const game::ItemID::eItemID expected[] = {game::ItemID::eMilkJug, game::ItemID::eJuiceBottle,
                                              game::ItemID::eYogurtContainer};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(expected[i], scene->m_SortingItems[i]->m_Id);
    EXPECT_EQ(37u, play.Questions().m_LogId);
    ASSERT_TRUE(play.RunToPlay());

    const std::vector<std::uint32_t> praise = {0, 3, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "item " << i);
        play.random.Push(praise[i]);
        const long badgesBefore = play.kit.AwardedBadgeCount();
        ASSERT_TRUE(play.DragItemTo(i, "Recycle"));
        EXPECT_FALSE(scene->m_SortingItems[i]->m_pAnim->GetVisible());
        EXPECT_EQ(QuestionManager::eProcessAnswer, play.Questions().GetState());
        EXPECT_EQ(14u + i, play.kit.Save().GetData().ParkItemsSorted);
        // 14 is not above 14: the badge comes with the second item.
        EXPECT_EQ(i == 1 ? badgesBefore + 1 : badgesBefore, static_cast<long>(play.kit.AwardedBadgeCount()));
        if (i < 2) {
            ASSERT_TRUE(play.RunToUnlocked());
        }
    }
    EXPECT_EQ((std::vector<std::string>(3, "[Correct Answer]")), play.kit.AnswerLines());
    EXPECT_EQ(1, play.Count("PKVK0035"));
    EXPECT_EQ(1, play.Count("PKVK0044"));
    EXPECT_EQ(3, play.Count("h_TROM_CorrectAnswerSfx_6"));

    // The outro: Pirra's two closing lines, then the end one second later.
    ASSERT_TRUE(play.kit.PumpUntil([&] { return !play.kit.DoneSceneReasons().empty(); }, 1200));
    EXPECT_EQ(1, play.Count("PKVK0042"));
    EXPECT_EQ(1, play.Count("PKPR0119"));
    EXPECT_EQ(1, play.Count("PKPR0120"));
    EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), play.kit.DoneSceneReasons());

    game::GameSaveGameData saved;
    ASSERT_TRUE(play.kit.ReadSavedRecord(saved));
    EXPECT_EQ(16u, saved.ParkItemsSorted);
    EXPECT_EQ(0u, saved.FossilsSorted);
    EXPECT_EQ(1u, saved.Badge[A4bScene::kParkBadge]);
    EXPECT_EQ(1u, saved.AchievementEarned[6]);
    const int slot = 19 - 13;
    EXPECT_EQ(1u, saved.ActivityRound[slot]);
    EXPECT_EQ(1u, saved.ActivityCa[slot]);
    EXPECT_EQ(0u, saved.ActivityWa[slot]);
    EXPECT_EQ(3u, play.kit.LogLines("CorrectAnswer").size());

    // Every animation, sequence and line the scene used is in the placeholder art: from
    // its first load on (the kit's own stand-ins come before), nothing is missing but the
    // looks of the kit's see-through reward pop-up.
    const std::vector<std::string> lines = play.kit.Debug().Lines();
    const std::string popUp[] = {std::to_string(mw::HashConst("Badge")), std::to_string(mw::HashConst("Achieved"))};
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find("A4b_Background") == std::string::npos) ++i;
    ASSERT_LT(i, lines.size());
    for (; i < lines.size(); ++i) {
        const bool kits = lines[i].find(popUp[0]) != std::string::npos || lines[i].find(popUp[1]) != std::string::npos;
        if (!kits) {
            EXPECT_EQ(std::string::npos, lines[i].find("Couldn't find")) << lines[i];
        }
        EXPECT_EQ(std::string::npos, lines[i].find("not found")) << lines[i];
    }
}

} // namespace
