// The rounds that sort into bins draws from the story's theme and level, and the items
// and trays it builds from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "game/activities/sort/A4bLevelData.h"
#include "game/activities/sort/A4bScene.h"
#include "game/activities/sort/SortingItem.h"
#include "tests/game/sort/SortKit.h"

namespace {

using game::A4bAnswerChoice;
using game::A4bLevelData;
typedef std::vector<std::uint32_t> Ids;

std::vector<std::uint32_t> ItemsOf(const A4bLevelData& round) { return Ids(round.m_Items.begin(), round.m_Items.end()); }
std::vector<std::uint32_t> BinsOf(const A4bLevelData& round) { return Ids(round.m_Bins, round.m_Bins + 3); }

// Each theme and level, with the draws it makes (their bounds) and the values scripted
// for them. Without shuffling only the dig's first level draws (its first tray).
TEST(SortRoundTest, EachThemeAndLevelDrawsItsRound) {
    const struct {
        const char* what;
        std::uint32_t theme, level;
        bool shuffle;
        Ids draws;
        Ids bounds;
        Ids items, bins;
        std::uint32_t logId;
        const char* question;
    } cases[] = {
        {"park 1", 0, 1, false, {}, {}, {4, 0, 5}, {1, 0, 2}, 37, "PKPR0072"},
        {"park 2", 0, 2, false, {}, {}, {6, 7, 8}, {1, 0, 2}, 39, "PKPR0072"},
        {"park 3", 0, 3, false, {}, {}, {0, 1, 2}, {1, 0, 2}, 41, "PKPR0072"},
        // Any level but 1 and 2 plays as level 3.
        {"park 0", 0, 0, false, {}, {}, {0, 1, 2}, {1, 0, 2}, 41, "PKPR0072"},
        // The city never opens the activity: it plays the park and its bins are set.
        {"city 1", 1, 1, false, {}, {}, {4, 0, 5}, {1, 0, 2}, 37, "PKPR0072"},
        {"dig 1, bones", 2, 1, false, {1}, {2}, {24, 25, 26, 30}, {3, 5, 9}, 38, "PKPR0077"},
        {"dig 1, teeth", 2, 1, false, {0}, {2}, {27, 28, 29, 30}, {4, 5, 9}, 38, "PKPR0077"},
        {"dig 2", 2, 2, false, {}, {}, {33, 34, 35, 39, 40, 41}, {7, 8, 6}, 40, "PKPR0077"},
        {"dig 3", 2, 3, false, {}, {}, {30, 31, 32, 24, 25, 26}, {5, 3, 4}, 42, "PKPR0077"},
        // Shuffled: swaps of 0 and 1, then of 5 and 1: 4 0 5 17 18 23 -> 0 23 5 17 18 4.
        {"park 1 shuffled", 0, 1, true, {0, 2, 3, 4, 1}, {2, 3, 4, 5, 6}, {0, 23, 5}, {1, 0, 2}, 37, "PKPR0072"},
        // Trays 7 8 6 -> 6 8 7 (2 swapped with 0), then the nine fossils left in order.
        {"dig 2 shuffled", 2, 2, true, {1, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 2, 3, 4, 5, 6, 7, 8, 9},
         {36, 37, 38, 39, 40, 41}, {6, 8, 7}, 40, "PKPR0077"},
        // Bones first, then the fossils: the last leaf fossil swapped to the front.
        {"dig 1 shuffled", 2, 1, true, {1, 1, 2, 3, 4, 0}, {2, 2, 3, 4, 5, 6}, {32, 25, 26, 30}, {3, 5, 9}, 38,
         "PKPR0077"},
    };
    sorttest::SortPlay play;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sorttest::SortPlay::SetShuffling(c.shuffle);
        play.kit.Manager().Story().m_Theme = c.theme;
        play.kit.Manager().Story().m_Level = c.level;
        play.random.ClearLog();
        play.random.Push(c.draws);
        const A4bLevelData round;
        EXPECT_EQ(c.items, ItemsOf(round));
        EXPECT_EQ(c.bins, BinsOf(round));
        EXPECT_EQ(c.logId, round.m_LogId);
        EXPECT_EQ(c.question, round.m_QuestionVo);
        EXPECT_EQ(c.theme == 2, round.IsDig());
        EXPECT_EQ(c.bounds, play.random.Bounds());
        EXPECT_EQ(0u, play.random.Pending());
        play.random.ClearScript();
    }
}

// Any draws: a dig round at level 1 holds four fossils of its two trays; at levels 2 and 3
// six fossils of three different trays, each fossil's tray among them.
TEST(SortRoundTest, ShuffledDigRoundsHoldOnlyFossilsOfTheirTrays) {
    sorttest::SortPlay play;
    sorttest::SortPlay::SetShuffling(true);
    play.kit.Manager().Story().m_Theme = 2;
    for (std::uint32_t level = 1; level <= 3; ++level) {
        for (int seed = 0; seed < 20; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", run " << seed);
            play.kit.Manager().Story().m_Level = level;
            const A4bLevelData round;
            ASSERT_EQ(level == 1 ? 4u : 6u, round.m_Items.size());
            if (level == 1) {
                EXPECT_TRUE(round.m_Bins[0] == A4bAnswerChoice::eBoneTray || round.m_Bins[0] == A4bAnswerChoice::eToothTray);
                EXPECT_EQ(A4bAnswerChoice::ePlantTray, round.m_Bins[1]);
                EXPECT_EQ(A4bAnswerChoice::eNone, round.m_Bins[2]);
            } else {
                EXPECT_NE(round.m_Bins[0], round.m_Bins[1]);
                EXPECT_NE(round.m_Bins[1], round.m_Bins[2]);
                EXPECT_NE(round.m_Bins[0], round.m_Bins[2]);
            }
            for (std::size_t i = 0; i < round.m_Items.size(); ++i) {
                const A4bAnswerChoice::eChoice bin = A4bLevelData::ItemRow(round.m_Items[i]).bin;
                EXPECT_TRUE(bin == round.m_Bins[0] || bin == round.m_Bins[1] || bin == round.m_Bins[2]) << round.m_Items[i];
                for (std::size_t j = 0; j < i; ++j) EXPECT_NE(round.m_Items[i], round.m_Items[j]);
            }
        }
    }
}

// The item factory and the tray lookups, on the scene: ids outside the table take the
// juice bottle's row and keep their own id; values that are not a tray read as the bone
// tray.
TEST(SortRoundTest, TheSceneBuildsItemsAndLooksUpTrays) {
    sorttest::SortPlay play;
    ASSERT_TRUE(play.Start(0, 1));
    game::A4bScene* scene = play.Scene();
    ASSERT_NE(nullptr, scene);
    const struct {
        std::uint32_t id;
        const char *data, *sequence, *vo;
        std::uint32_t bin;
    } items[] = {
        {0, "A4b_ParkQuestions", "JuiceBottle", "PKPR0084", 0},
        {23, "A4b_ParkQuestions", "CandyWrapper", "PKPR0142_b", 1},
        {16, "A4b_ParkQuestions", "FallenLeaves", "PKPR0100", 2},
        {35, "A4b_DinoQuestions", "EggFossil3", "PKPR0111", 7},
        {36, "A4b_DinoQuestions", "NestFossil1", "PKPR0112", 6},
        {41, "A4b_DinoQuestions", "FootprintFossil3", "PKPR0113", 8},
        {42, "A4b_ParkQuestions", "JuiceBottle", "PKPR0084", 0},
        {0xFFFFFFFFu, "A4b_ParkQuestions", "JuiceBottle", "PKPR0084", 0},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.id);
        game::SortingItem* item = scene->CreateItem(static_cast<game::ItemID::eItemID>(c.id));
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(c.id, static_cast<std::uint32_t>(item->m_Id));
        EXPECT_EQ(c.sequence, item->m_Sequence);
        EXPECT_EQ(c.vo, item->m_Vo);
        EXPECT_EQ(c.bin, static_cast<std::uint32_t>(item->m_Bin));
        ASSERT_NE(nullptr, item->m_pAnim);
        EXPECT_EQ(scene->GetAnimDataMap().GetAnimData(c.data), item->m_pAnim->GetTileAnimData());
        EXPECT_TRUE(item->m_pAnim->HasSequence(mw::HashString(c.sequence)));
        delete item->m_pAnim;
        delete item;
    }

    const struct {
        std::uint32_t tray;
        const char *look, *intro;
    } trays[] = {{0, "BoneTray", "PKPR0078"}, {2, "BoneTray", "PKPR0078"}, {3, "BoneTray", "PKPR0078"},
                 {4, "ToothTray", "PKPR0079"}, {5, "PlantTray", "PKPR0080"}, {6, "NestTray", "PKPR0081"},
                 {7, "EggTray", "PKPR0082"}, {8, "FootTray", "PKPR0083"}, {9, "BoneTray", "PKPR0078"},
                 {1000, "BoneTray", "PKPR0078"}};
    for (const auto& c : trays) {
        SCOPED_TRACE(c.tray);
        EXPECT_EQ(c.look, scene->GetTrayAnimation(static_cast<A4bAnswerChoice::eChoice>(c.tray)));
        EXPECT_EQ(c.intro, scene->GetTrayQuestionVo(static_cast<A4bAnswerChoice::eChoice>(c.tray)));
    }
}

} // namespace
