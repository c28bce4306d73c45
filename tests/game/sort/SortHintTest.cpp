// Hints, the bins' names on a touch or a hover, and the idle prompt.
#include <gtest/gtest.h>

#include <cstdio>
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
typedef std::vector<std::string> Names;

std::string Anim(const char* data, const char* sequence) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08X", static_cast<unsigned>(mw::HashString(sequence)));
    return std::string("PlayAnimSequence ") + data + " " + hash;
}

const char* const kSetLoop = "ClassFuncSeqItemWithParam";

// The first hint press (again after each right drop) repeats the question; the next
// shows the first unsorted item and its bin with "PKNA0115" and "PKNA0116", input locked
// until the item has played its own look again. In the park after the jug is sorted the
// bottle is shown; at the dig with three fossils sorted, the fourth.
TEST(SortHintTest, TheSecondHintShowsWhereTheFirstUnsortedItemGoes) {
    const struct {
        const char* what;
        std::uint32_t theme;
        int sortFirst;
        const char* binPoint;
        Names steps;
        const char* logId;
    } cases[] = {
        {"park",
         0,
         0,
         "Recycle",
         {"PlayStreamingSound PKPR0072", Anim("A4b_ParkQuestions", "MilkJug_Highlight"), "PlayStreamingSound PKNA0115",
          Anim("A4b_Choices", "Recycle_Highlight"), "PlayStreamingSound PKNA0116", "Wait 1000",
          Anim("A4b_Choices", "Recycle"), kSetLoop, kSetLoop, kSetLoop, Anim("A4b_ParkQuestions", "MilkJug"), "ClassFunc"},
         "37"},
        {"park, the jug sorted",
         0,
         1,
         "Recycle",
         {"PlayStreamingSound PKPR0072", Anim("A4b_ParkQuestions", "JuiceBottle_Highlight"),
          "PlayStreamingSound PKNA0115", Anim("A4b_Choices", "Recycle_Highlight"), "PlayStreamingSound PKNA0116",
          "Wait 1000", Anim("A4b_Choices", "Recycle"), kSetLoop, kSetLoop, kSetLoop,
          Anim("A4b_ParkQuestions", "JuiceBottle"), "ClassFunc"},
         "37"},
        {"dig, three teeth sorted",
         2,
         3,
         "Trash",
         {"PlayStreamingSound PKPR0077", Anim("A4b_DinoQuestions", "LeafFossil1_Highlight"), "PlayStreamingSound PKNA0115",
          Anim("A4b_Choices", "PlantTray_Highlight"), "PlayStreamingSound PKNA0116", Anim("A4b_Choices", "PlantTray"),
          kSetLoop, kSetLoop, kSetLoop, Anim("A4b_DinoQuestions", "LeafFossil1"), "ClassFunc"},
         "38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sorttest::SortPlay play;
        if (c.theme == 2) play.random.Push(0); // the tooth tray
        ASSERT_TRUE(play.Start(c.theme, 1));
        ASSERT_TRUE(play.RunToPlay());
        A4bScene* scene = play.Scene();
        for (int i = 0; i < c.sortFirst; ++i) {
            play.random.Push(0);
            ASSERT_TRUE(play.DragItemTo(i, c.binPoint));
            ASSERT_TRUE(play.RunToUnlocked());
        }
        ASSERT_EQ(static_cast<std::uint32_t>(c.sortFirst), scene->m_SortedCount);
        testsupport::SequencerTrace& trace = play.kit.TraceSequencer(play.Questions().GetSequencer());
        play.kit.Kit().ClearClips();

        play.kit.Kit().TapButtons(mw::BUTTON_HINT);
        play.kit.Pump(2);
        EXPECT_FALSE(scene->IsInputLocked());
        EXPECT_EQ(1, play.Count("h_TROM_PromptSfx_6"));
        play.kit.Kit().TapButtons(mw::BUTTON_HINT);
        play.kit.Pump(2);
        EXPECT_TRUE(scene->IsInputLocked());
        for (mw::TileAnimation* bin : scene->m_pBins) EXPECT_TRUE(bin->GetLoop());
        ASSERT_TRUE(play.RunToUnlocked());
        EXPECT_TRUE(play.Questions().GetSequencer().IsEmpty());
        EXPECT_EQ(c.steps, trace.Started());
        for (mw::TileAnimation* bin : scene->m_pBins) EXPECT_FALSE(bin->GetLoop());
        const Names hints = play.kit.LogLines("HintRequest");
        ASSERT_EQ(2u, hints.size());
        for (const std::string& line : hints) EXPECT_EQ(std::string("HintRequest\t") + c.logId + "\t", line);
        EXPECT_EQ(2u, scene->m_HintCount);
    }
}

// Holding the stylus on a bin with nothing in hand highlights it and says its name once;
// moving off restores its look, coming back says the name again; lifting on the bin
// leaves it highlighted until the stylus is next held away from it.
TEST(SortHintTest, HoveringABinHighlightsItAndSaysItsNameOnce) {
    sorttest::SortPlay play;
    ASSERT_TRUE(play.Start(0, 1));
    ASSERT_TRUE(play.RunToPlay());
    mw::TileAnimation* trash = play.Scene()->m_pBins[0];
    int bx = 0, by = 0;
    ASSERT_TRUE(play.BackgroundPoint("Trash", bx, by));
    const int away = 170; // between the trash and recycling bins
    const std::uint32_t kHighlight = mw::HashConst("Trash_Highlight");
    const std::uint32_t kLook = mw::HashConst("Trash");

    play.kit.Kit().ClearClips();
    play.kit.Kit().Input().Down(bx, by);
    play.kit.Pump(10);
    EXPECT_EQ(kHighlight, trash->GetCurrentSequenceHash());
    EXPECT_EQ(1u, play.Scene()->m_HighlightedBin);
    EXPECT_EQ(1, play.Count("PKPR0244"));
    play.kit.Kit().Input().Move(away, by);
    play.kit.Pump(2);
    EXPECT_EQ(kLook, trash->GetCurrentSequenceHash());
    EXPECT_EQ(A4bScene::kNoBin, play.Scene()->m_HighlightedBin);
    play.kit.Kit().Input().Move(bx, by);
    play.kit.Pump(2);
    EXPECT_EQ(kHighlight, trash->GetCurrentSequenceHash());
    EXPECT_EQ(2, play.Count("PKPR0244"));
    play.kit.Kit().Input().Up(bx, by);
    play.kit.Pump(2);
    EXPECT_EQ(kHighlight, trash->GetCurrentSequenceHash());
    play.kit.Kit().Input().Down(away, by);
    play.kit.Pump(2);
    EXPECT_EQ(kLook, trash->GetCurrentSequenceHash());
    play.kit.Kit().Input().Up(away, by);
    play.kit.Pump();
    EXPECT_TRUE(play.kit.AnswerLines().empty());
}

// A tap on a bin says its name: in the park by the bin, at the dig by the tray in the slot.
TEST(SortHintTest, ATapOnABinSaysItsName) {
    const struct {
        std::uint32_t theme;
        const char* point;
        const char* line;
    } cases[] = {{0, "Trash", "PKPR0244"}, {0, "Recycle", "PKPR0243"}, {2, "Trash", "PKPR0267"}, {2, "Recycle", "PKPR0268"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theme << " " << c.point);
        sorttest::SortPlay play;
        play.random.Push(0); // the dig's tooth tray
        ASSERT_TRUE(play.Start(c.theme, 1));
        ASSERT_TRUE(play.RunToPlay());
        play.kit.Kit().ClearClips();
        ASSERT_TRUE(play.kit.TapAt("A4b_Background", c.point));
        play.kit.Pump(3);
        EXPECT_EQ(1, play.Count(c.line));
    }
}

// Thirty seconds without a press ask the question again. The count runs from the scene's
// start, intro included; a press restarts it.
TEST(SortHintTest, ThirtySecondsWithoutAPressRepeatTheQuestion) {
    sorttest::SortPlay play;
    ASSERT_TRUE(play.Start(0, 1));
    play.kit.Wait(29000);
    ASSERT_TRUE(play.Scene()->m_bIntroDone);
    EXPECT_EQ(1, play.Count("PKPR0072")); // the intro's
    play.kit.Wait(2000);
    EXPECT_EQ(2, play.Count("PKPR0072"));

    play.kit.Kit().Tap(20, 250); // nothing there
    play.kit.Wait(29000);
    EXPECT_EQ(2, play.Count("PKPR0072"));
    play.kit.Wait(2000);
    EXPECT_EQ(3, play.Count("PKPR0072"));
}

} // namespace
