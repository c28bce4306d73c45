// What follows a drop on a bin: remarks and the right bin shown after wrong drops, what
// is counted once and logged every time, the pick-up lines, and the dig's trays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "game/activities/sort/A4bScene.h"
#include "game/activities/sort/SortingItem.h"
#include "tests/game/sort/SortKit.h"

namespace {

using game::A4bScene;
using mwfw::QuestionManager;
typedef std::vector<std::string> Names;

// Three wrong drops in the park, each of a different item on the trash bin: the first
// two get a remark drawn from three and leave input open; the third, whatever the item,
// shows the recycling bin highlighted while "PKPR0115" plays, input locked until it ends.
// Only the round's first answer counts; every drop on a bin is logged under the round's id.
TEST(SortAnswerTest, TheThirdWrongDropShowsTheRightBinAndOnlyTheFirstAnswerCounts) {
    sorttest::SortPlay play;
    ASSERT_TRUE(play.Start(0, 1));
    ASSERT_TRUE(play.RunToPlay());
    A4bScene* scene = play.Scene();
    mw::TileAnimation* recycle = scene->m_pBins[1];

    play.random.ClearLog();
    play.random.Push({0, 2});
    const char* const remarks[] = {"PKPR0116", "PKPR0118"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(play.DragItemTo(i, "Trash"));
        play.kit.Pump();
        EXPECT_FALSE(scene->IsInputLocked());
        ASSERT_TRUE(play.kit.PumpUntil([&] { return play.Count(remarks[i]) == 1; }, 60));
        ASSERT_TRUE(play.kit.PumpUntil([&] { return play.Questions().GetSequencer().IsEmpty(); }, 120));
    }
    EXPECT_EQ((std::vector<std::uint32_t>{3, 3}), play.random.Bounds());

    ASSERT_TRUE(play.DragItemTo(2, "Trash"));
    play.kit.Pump(2);
    EXPECT_TRUE(scene->IsInputLocked());
    EXPECT_EQ(mw::HashConst("Recycle_Highlight"), recycle->GetCurrentSequenceHash());
    EXPECT_TRUE(play.kit.Kit().IsClipPlaying("PKPR0115"));
    ASSERT_TRUE(play.RunToUnlocked());
    EXPECT_FALSE(play.kit.Kit().IsClipPlaying("PKPR0115"));
    EXPECT_EQ(mw::HashConst("Recycle"), recycle->GetCurrentSequenceHash());
    EXPECT_EQ((std::vector<std::uint32_t>{3, 3}), play.random.Bounds()); // no remark drawn
    EXPECT_EQ(3u, scene->m_WrongCount);

    play.random.Push(0);
    ASSERT_TRUE(play.DragItemTo(2, "Recycle"));
    EXPECT_EQ((Names{"[Wrong Answer]", "[Wrong Answer]", "[Wrong Answer]", "[Correct Answer]"}), play.kit.AnswerLines());
    EXPECT_EQ(1u, play.Questions().GetWaCount());
    EXPECT_EQ(0u, play.Questions().GetCaCount());
    const Names wrong = play.kit.LogLines("WrongAnswer");
    const Names right = play.kit.LogLines("CorrectAnswer");
    ASSERT_EQ(3u, wrong.size());
    ASSERT_EQ(1u, right.size());
    for (const std::string& line : wrong) EXPECT_NE(std::string::npos, line.find("\t37\t")) << line;
    EXPECT_NE(std::string::npos, right[0].find("\t37\t")) << right[0];
}

// Picking an item up says its name (tagged so that only the next pick-up cuts it): a
// second pick-up before the line ends stops the first line; a hint press does not.
// Where two shown items lie under the stylus, the lower-numbered one is taken.
TEST(SortAnswerTest, PickUpsSayTheItemAndTheNextPickUpCutsTheLine) {
    sorttest::SortPlay play;
    ASSERT_TRUE(play.Start(0, 1));
    ASSERT_TRUE(play.RunToPlay());
    A4bScene* scene = play.Scene();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(play.ItemCentre(0, x0, y0));
    ASSERT_TRUE(play.ItemCentre(1, x1, y1));

    // Held, not moved: the jug's line plays; the hint key while it is held does nothing.
    play.kit.Kit().Input().Down(x0, y0);
    play.kit.Pump(2);
    EXPECT_EQ(0u, play.Questions().m_DragIndex);
    EXPECT_TRUE(play.kit.Kit().IsClipPlaying("PKPR0088"));
    play.kit.Kit().TapButtons(mw::BUTTON_HINT);
    play.kit.Pump(2);
    EXPECT_TRUE(play.kit.LogLines("HintRequest").empty());
    EXPECT_EQ(0u, scene->m_HintCount);
    play.kit.Kit().Input().Up(x0, y0);
    play.kit.Pump();

    // A hint press while the line plays leaves it playing.
    play.kit.Kit().Input().Down(x0, y0);
    play.kit.Pump();
    play.kit.Kit().Input().Up(x0, y0);
    play.kit.Pump();
    ASSERT_TRUE(play.kit.Kit().IsClipPlaying("PKPR0088"));
    play.kit.Kit().TapButtons(mw::BUTTON_HINT);
    play.kit.Pump(2);
    EXPECT_EQ(1u, play.kit.LogLines("HintRequest").size());
    EXPECT_TRUE(play.kit.Kit().IsClipPlaying("PKPR0088"));

    // The juice bottle picked up: the jug's line stops; the question the hint queued
    // behind it comes, then the bottle's name.
    play.kit.Kit().Input().Down(x1, y1);
    play.kit.Pump(2);
    EXPECT_EQ(1u, play.Questions().m_DragIndex);
    EXPECT_FALSE(play.kit.Kit().IsClipPlaying("PKPR0088"));
    EXPECT_TRUE(play.kit.Kit().IsClipPlaying("PKPR0072"));
    ASSERT_TRUE(play.kit.PumpUntil([&] { return play.Count("PKPR0084") == 1; }, 90));
    play.kit.Kit().Input().Up(x1, y1);
    play.kit.Pump();

    // The yogurt container laid over the bottle: the bottle (item 1) is taken.
    scene->MoveObject(2, mw::Vector2(x1, y1), false);
    play.kit.Pump();
    play.kit.Kit().Input().Down(x1, y1);
    play.kit.Pump();
    EXPECT_EQ(1u, play.Questions().m_DragIndex);
    play.kit.Kit().Input().Up(x1, y1);
    play.kit.Pump();
    EXPECT_EQ(game::A4bQuestionManager::kNoItem, play.Questions().m_DragIndex);
}

// A drag whose release never arrives does not leave its item hanging where the stylus
// last was: the d-pad's stylus prompt locks input at once, the release made during a
// pause is not dispatched. The item goes home as after an empty drop, and the hint,
// which waits while an item is in hand, works again.
TEST(SortAnswerTest, AnItemWhoseReleaseIsLostGoesHome) {
    for (const bool byPause : {false, true}) {
        SCOPED_TRACE(byPause ? "paused" : "d-pad prompt");
        sorttest::SortPlay play;
        ASSERT_TRUE(play.Start(0, 1));
        ASSERT_TRUE(play.RunToPlay());
        mw::TileAnimation* jug = play.Scene()->m_SortingItems[0]->m_pAnim;
        const mw::Vector3 home = jug->GetPosition();
        int x = 0, y = 0;
        ASSERT_TRUE(play.ItemCentre(0, x, y));
        play.kit.Kit().Input().Down(x, y);
        play.kit.Pump();
        play.kit.Kit().Input().Move(200, 150); // between the items and the bins
        play.kit.Pump();
        ASSERT_EQ(0u, play.Questions().m_DragIndex);
        ASSERT_EQ(mw::FixedPoint(2), jug->GetPosition().z);
        ASSERT_TRUE(play.kit.PumpUntil([&] { return play.Questions().GetSequencer().IsEmpty(); }, 90));

        if (byPause) {
            play.kit.Manager().PauseScene();
            play.kit.Pump();
            play.kit.Kit().Input().Up(200, 150);
            play.kit.Pump(2);
            play.kit.Manager().ResumeScene();
            play.kit.Pump(2);
            play.kit.Kit().Tap(20, 250); // the next press, on nothing
            play.kit.Pump(2);
        } else {
            play.kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
            play.kit.Pump(2);
            EXPECT_TRUE(play.Scene()->IsInputLocked());
            EXPECT_EQ(1, play.Count("PKNA0202"));
            play.kit.Kit().Input().Up(200, 150);
            ASSERT_TRUE(play.RunToUnlocked());
        }
        EXPECT_EQ(game::A4bQuestionManager::kNoItem, play.Questions().m_DragIndex);
        EXPECT_EQ(home, jug->GetPosition());
        EXPECT_TRUE(jug->GetVisible());
        EXPECT_TRUE(play.kit.AnswerLines().empty());
        play.kit.Kit().TapButtons(mw::BUTTON_HINT);
        play.kit.Pump(2);
        EXPECT_EQ(1u, play.kit.LogLines("HintRequest").size());
    }
}

// A drop on a bin empties the queue before the answer sound: the name of the bin the
// drag passed over stops.
TEST(SortAnswerTest, ADropOnABinCutsTheBinsNameLine) {
    sorttest::SortPlay play;
    ASSERT_TRUE(play.Start(0, 1));
    ASSERT_TRUE(play.RunToPlay());
    int x = 0, y = 0, bx = 0, by = 0;
    ASSERT_TRUE(play.ItemCentre(0, x, y));
    ASSERT_TRUE(play.BackgroundPoint("Trash", bx, by));
    play.kit.Kit().Input().Down(x, y);
    play.kit.Pump();
    play.kit.Kit().Input().Move(bx, by);
    // The bin's name waits for the jug's.
    ASSERT_TRUE(play.kit.PumpUntil([&] { return play.kit.Kit().IsClipPlaying("PKPR0244"); }, 90));
    EXPECT_EQ(1, play.Count("PKPR0088"));
    EXPECT_EQ(mw::HashConst("Trash_Highlight"), play.Scene()->m_pBins[0]->GetCurrentSequenceHash());
    play.random.Push(1);
    play.kit.Kit().Input().Up(bx, by);
    play.kit.Pump(2);
    EXPECT_FALSE(play.kit.Kit().IsClipPlaying("PKPR0244"));
    EXPECT_EQ(1, play.Count("h_TROM_WrongAnswerSfx_6"));
    EXPECT_EQ(mw::HashConst("Trash"), play.Scene()->m_pBins[0]->GetCurrentSequenceHash());
}

// The dig at level 1, shuffling off, the tooth tray drawn for slot 0: three tooth fossils
// and a leaf fossil; slot 2 stays hidden. A tooth fossil is right on slot 0 and wrong on
// the plant tray; a drop where the hidden third tray would stand is no answer. Right
// drops count as fossils sorted: the 15th fossil over all plays awards badge 14.
TEST(SortAnswerTest, AtTheDigEachTrayTakesItsOwnFossils) {
    sorttest::SortPlay play;
    play.kit.Save().GetData().FossilsSorted = 14;
    play.random.Push(0); // the tooth tray
    ASSERT_TRUE(play.Start(2, 1));
    A4bScene* scene = play.Scene();
    ASSERT_EQ(4u, scene->m_SortingItems.size());
    EXPECT_FALSE(scene->m_pBins[2]->GetVisible());
    EXPECT_EQ(mw::HashConst("ToothTray"), scene->m_pBins[0]->GetCurrentSequenceHash());
    EXPECT_EQ(mw::HashConst("PlantTray"), scene->m_pBins[1]->GetCurrentSequenceHash());
    ASSERT_TRUE(play.RunToPlay());

    play.random.Push(1);
    ASSERT_TRUE(play.DragItemTo(0, "Recycle")); // the plant tray
    EXPECT_EQ((Names{"[Wrong Answer]"}), play.kit.AnswerLines());
    ASSERT_TRUE(play.DragItemTo(0, "Compost")); // nothing there
    EXPECT_EQ(1u, play.kit.AnswerLines().size());
    const long badges = play.kit.AwardedBadgeCount();
    play.random.Push(2);
    ASSERT_TRUE(play.DragItemTo(0, "Trash")); // the tooth tray
    EXPECT_EQ((Names{"[Wrong Answer]", "[Correct Answer]"}), play.kit.AnswerLines());
    EXPECT_EQ(15u, play.kit.Save().GetData().FossilsSorted);
    EXPECT_EQ(0u, play.kit.Save().GetData().ParkItemsSorted);
    EXPECT_EQ(badges + 1, static_cast<long>(play.kit.AwardedBadgeCount()));
    EXPECT_EQ(1u, play.kit.Save().GetData().Badge[A4bScene::kFossilBadge]);
    EXPECT_EQ(0u, play.kit.Save().GetData().Badge[A4bScene::kParkBadge]);
}

} // namespace
