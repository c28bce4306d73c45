// Picking items up, dragging them and letting them go: which drops are answers, where
// the item ends up, what is counted, logged and said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "game/activities/sort/A4bScene.h"
#include "game/activities/sort/SortingItem.h"
#include "tests/game/sort/SortKit.h"

namespace {

using game::A4bScene;
using mwfw::QuestionManager;
typedef std::vector<std::string> Names;

// The park at level 1, shuffling off: the milk jug (item 0, recycling) dropped at each
// place. The bins are 90 x 70 with "Hotspot0" over the whole picture: the recycling bin
// (slot 1) spans x 195 to 285 and y 180 to 250 around its point "Recycle" (240, 215).
TEST(SortDropTest, ADropIsJudgedOnlyOnAShownBinsRectangleEdgesIncluded) {
    enum Outcome { kRight, kWrong, kEmpty };
    const struct {
        const char* what;
        int x, y;
        Outcome outcome;
    } cases[] = {
        {"the recycling bin", 240, 215, kRight},
        {"its right edge", 285, 215, kRight},
        {"its top-left corner", 195, 180, kRight},
        {"its bottom edge", 240, 250, kRight},
        {"just right of it", 286, 215, kEmpty},
        {"just below it", 240, 251, kEmpty},
        {"the trash bin", 100, 215, kWrong},
        {"between the bins", 170, 215, kEmpty},
        {"the hidden compost bin", 380, 215, kEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sorttest::SortPlay play;
        ASSERT_TRUE(play.Start(0, 1));
        ASSERT_TRUE(play.RunToPlay());
        A4bScene* scene = play.Scene();
        mw::TileAnimation* jug = scene->m_SortingItems[0]->m_pAnim;
        const mw::Vector3 home = jug->GetPosition();
        const QuestionManager::eState before = play.Questions().GetState();
        play.kit.Kit().ClearClips();
        play.random.Push({0, 0});

        ASSERT_TRUE(play.DragItemTo(0, c.x, c.y));
        play.kit.Pump(2);
        const mw::Vector3 at = jug->GetPosition();
        // A right drop stays where it was let go, at the depth of the drag; the others lie
        // back among the items.
        EXPECT_EQ(mw::FixedPoint(c.outcome == kRight ? 2 : 4), at.z);
        EXPECT_EQ(0u, play.Questions().m_DragIndex == game::A4bQuestionManager::kNoItem ? 0u : 1u);
        EXPECT_EQ(1, play.Count("PKPR0088")); // the jug's name, at the pick-up
        switch (c.outcome) {
        case kRight:
            EXPECT_EQ((Names{"[Correct Answer]"}), play.kit.AnswerLines());
            EXPECT_FALSE(jug->GetVisible());
            EXPECT_EQ(mw::Vector2(c.x, c.y + (home.y - home.y.ToInt())), mw::Vector2(at.x, at.y));
            EXPECT_EQ(QuestionManager::eProcessAnswer, play.Questions().GetState());
            EXPECT_EQ(1u, play.Questions().GetCaCount());
            EXPECT_EQ(1u, play.kit.LogLines("CorrectAnswer").size());
            EXPECT_EQ(1, play.Count("h_TROM_CorrectAnswerSfx_6"));
            EXPECT_TRUE(scene->IsInputLocked()); // VinKel's praise
            break;
        case kWrong:
            EXPECT_EQ((Names{"[Wrong Answer]"}), play.kit.AnswerLines());
            EXPECT_TRUE(jug->GetVisible());
            EXPECT_EQ(home, at);
            EXPECT_EQ(QuestionManager::eProcessAnswer, play.Questions().GetState());
            EXPECT_EQ(1u, play.Questions().GetWaCount());
            EXPECT_EQ(1u, play.kit.LogLines("WrongAnswer").size());
            EXPECT_EQ(1, play.Count("h_TROM_WrongAnswerSfx_6"));
            EXPECT_EQ(1, play.Count("PKPR0116"));
            EXPECT_FALSE(scene->IsInputLocked());
            break;
        case kEmpty:
            EXPECT_TRUE(play.kit.AnswerLines().empty());
            EXPECT_TRUE(jug->GetVisible());
            EXPECT_EQ(home, at);
            EXPECT_EQ(before, play.Questions().GetState());
            EXPECT_EQ(0u, play.Questions().GetWaCount());
            EXPECT_EQ(0u, play.Questions().GetCaCount());
            EXPECT_TRUE(play.kit.LogLines("WrongAnswer").empty());
            EXPECT_TRUE(play.kit.LogLines("CorrectAnswer").empty());
            // Queued: behind a bin's name, when the drag passed over one.
            EXPECT_TRUE(play.kit.PumpUntil([&] { return play.Count("h_TROM_DeadClickSfx_6") == 1; }, 60));
            EXPECT_FALSE(scene->IsInputLocked());
            break;
        }
    }
}

} // namespace
