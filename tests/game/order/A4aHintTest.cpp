// Put in order's hint, idle prompt and the presses the shared input hands it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/Buttons.h"
#include "tests/game/order/OrderKit.h"
#include "tests/support/ScriptedRandom.h"

namespace ordertest {
namespace {

std::string Anim(const char* verb, const char* data, const std::string& sequence) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08X", mw::HashString(sequence.c_str()));
    return std::string(verb) + " " + data + " " + hash;
}

// The steps of the answer reveal for slot n and its object as the queue's head shows
// them: the object's highlight (not waited for) starts and ends within one update.
std::vector<std::string> Reveal(const std::string& name, int n) {
    const std::string k = std::to_string(n);
    return {"PlayStreamingSound PKNA0122",
            Anim("HoldAnimSequence", "A4a_Questions", name),
            Anim("PlayAnimSequence", "A4a_Choices", "Highlight" + k),
            "PlayStreamingSound PKNA0116",
            "Wait 1000",
            Anim("HoldAnimSequence", "A4a_Choices", "Idle" + k)};
}

class A4aHintTest : public ::testing::Test {
protected:
    // Level 2, object k at home k, played up to the first prompt's end.
    void SetUp() override {
        random.Push({1, 2});
        ASSERT_TRUE(kit.StartOrder());
        ASSERT_TRUE(kit.RunIntro());
        ASSERT_TRUE(kit.Settle());
        steps = &kit.TraceSequencer(kit.Questions().GetSequencer());
        steps->Clear();
        kit.Kit().ClearClips();
    }
    void Hint() {
        ASSERT_TRUE(kit.TapAt("HintButton", "Centre"));
        kit.Pump(2);
    }
    // Presses an object and keeps the stylus down for a frame, then lifts it there.
    void PickUp(unsigned long k) {
        const OrderKit::Spot at = kit.ObjectSpot(k);
        kit.Kit().Input().Down(at.x, at.y);
        kit.Pump(2);
        kit.Kit().Input().Up(at.x, at.y);
        kit.Pump();
    }

    testsupport::ScriptedRandom random;
    OrderKit kit{2};
    testsupport::SequencerTrace* steps = nullptr;
};

// The first press says the prompt again, tagged so that a pick-up cuts it; the second
// shows the answer, which a pick-up cuts too, leaving the plain frames. Every press is a
// hint record with the prompt sound.
TEST_F(A4aHintTest, FirstPressRepeatsThePromptLaterOnesRevealAndAPickUpCutsBoth) {
    Hint();
    EXPECT_EQ(1u, kit.LogLines("HintRequest").size());
    EXPECT_EQ((std::vector<std::string>{"PlayStreamingSound PKQN0115"}), steps->Started());
    EXPECT_EQ(1, Count(kit.StartedClips(), "h_TROM_PromptSfx_6"));
    PickUp(1);
    EXPECT_EQ(1, Count(kit.Kit().StoppedClips(), "PKQN0115"));
    ASSERT_TRUE(kit.Settle());
    EXPECT_EQ(1, Count(kit.StartedClips(), "PKQN0123"));

    steps->Clear();
    Hint();
    EXPECT_EQ(mw::HashConst("Pirra_Highlight"), kit.Object(0)->m_pAnim->GetCurrentSequenceHash());
    ASSERT_TRUE(kit.Settle());
    EXPECT_EQ(Reveal("Pirra", 0), steps->Started());
    EXPECT_EQ(2u, kit.LogLines("HintRequest").size());
    EXPECT_EQ(2u, kit.Order()->GetHintCount());

    // Cut at its first line: the name is said, the object and slot show their plain frames.
    steps->Clear();
    kit.Kit().ClearClips();
    Hint();
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.Kit().IsClipPlaying("PKNA0122"); }, 30));
    EXPECT_EQ(mw::HashConst("Pirra_Highlight"), kit.Object(0)->m_pAnim->GetCurrentSequenceHash());
    PickUp(1);
    ASSERT_TRUE(kit.Settle());
    EXPECT_EQ(1, Count(kit.Kit().StoppedClips(), "PKNA0122"));
    EXPECT_EQ(0, Count(kit.StartedClips(), "PKNA0116"));
    EXPECT_EQ(1, Count(kit.StartedClips(), "PKQN0123"));
    EXPECT_EQ(mw::HashConst("Pirra"), kit.Object(0)->m_pAnim->GetCurrentSequenceHash());
    EXPECT_EQ(mw::HashConst("Idle0"), kit.Order()->GetSlot(0)->GetCurrentSequenceHash());
}

// A right drop starts the count again: the next press repeats the prompt. With one object
// placed that prompt, "PKQN0116", is queued untagged and a pick-up does not cut it; the
// press after it shows the answer for slot 1.
TEST_F(A4aHintTest, AfterARightDropThePromptComesAgainAndWithOnePlacedItIsNotCut) {
    Hint();
    Hint();
    ASSERT_TRUE(kit.Settle());
    random.Push(0);
    ASSERT_TRUE(kit.DragToSlot(0, 0));
    EXPECT_EQ(0u, kit.Order()->GetHintCount());
    ASSERT_TRUE(kit.Settle());
    steps->Clear();
    kit.Kit().ClearClips();

    Hint();
    EXPECT_EQ((std::vector<std::string>{"PlayStreamingSound PKQN0116"}), steps->Started());
    // Held (a release off the slots would click, and the click's sound takes over).
    const OrderKit::Spot at = kit.ObjectSpot(1);
    kit.Kit().Input().Down(at.x, at.y);
    kit.Pump(3);
    EXPECT_EQ(1u, kit.Questions().GetSelected());
    EXPECT_TRUE(kit.Kit().IsClipPlaying("PKQN0116"));
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.Kit().IsClipPlaying("PKQN0123"); }, 90));
    EXPECT_EQ(0, Count(kit.Kit().StoppedClips(), "PKQN0116"));
    EXPECT_EQ((std::vector<std::string>{"PlayStreamingSound PKQN0116", "PlayStreamingSound PKQN0123"}),
              steps->Started());
    kit.Kit().Input().Up(at.x, at.y);
    ASSERT_TRUE(kit.Settle());

    steps->Clear();
    Hint();
    EXPECT_EQ(mw::HashConst("MrTrumbal_Highlight"), kit.Object(1)->m_pAnim->GetCurrentSequenceHash());
    ASSERT_TRUE(kit.Settle());
    EXPECT_EQ(Reveal("MrTrumbal", 1), steps->Started());
}

// The idle prompt: 10 s after the intro, then every 30 s, for the next slot; a pick-up
// and each drag step start the count again, a drop does not.
TEST_F(A4aHintTest, TheIdlePromptComesTenSecondsAfterTheIntroThenEveryThirty) {
    // The first prompt ended before SetUp returned: count from the intro's end.
    const mw::FixedPoint counted = kit.Order()->GetIdleTimer();
    EXPECT_GT(counted, mw::FixedPoint(20000));
    kit.Wait(30000 - counted.ToInt() - 100);
    EXPECT_EQ(0, Count(kit.StartedClips(), "PKQN0115"));
    ASSERT_TRUE(kit.PumpUntil([&] { return Count(kit.StartedClips(), "PKQN0115") == 1; }, 6));
    kit.Wait(29800);
    EXPECT_EQ(1, Count(kit.StartedClips(), "PKQN0115"));
    ASSERT_TRUE(kit.PumpUntil([&] { return Count(kit.StartedClips(), "PKQN0115") == 2; }, 12));

    // A pick-up at 20 s restarts the count; its drop (empty) does not.
    kit.Wait(20000);
    random.Push(0);
    ASSERT_TRUE(kit.DragTo(1, kit.At(mw::Vector2(240, 140))));
    const mw::FixedPoint afterDrop = kit.Order()->GetIdleTimer();
    EXPECT_LT(afterDrop, mw::FixedPoint(100));
    kit.Wait(29000);
    EXPECT_EQ(2, Count(kit.StartedClips(), "PKQN0115"));
    // Right drops move the prompt on: with one placed it is "PKQN0116".
    ASSERT_TRUE(kit.DragToSlot(0, 0));
    ASSERT_TRUE(kit.Settle());
    kit.Kit().ClearClips();
    kit.Wait(30100);
    EXPECT_EQ((std::vector<std::string>{"PKQN0116"}), kit.StartedClips());
}

// The d-pad: the first press with nothing queued shows the stylus hint and says
// "PKNA0202" without locking input; every press restarts the idle count; A is silent.
TEST_F(A4aHintTest, DpadPromptsWithoutLockingAndRestartsTheIdleCountAndAIsSilent) {
    kit.Wait(5000);
    kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
    kit.Pump(2);
    EXPECT_LT(kit.Order()->GetIdleTimer(), mw::FixedPoint(100));
    EXPECT_FALSE(kit.Order()->IsInputLocked());
    EXPECT_TRUE(kit.Kit().IsClipPlaying("PKNA0202"));
    // A pick-up during the prompt works.
    PickUp(1);
    EXPECT_EQ(game::A4aQuestionManager::kDropped, kit.Questions().GetSelected());
    ASSERT_TRUE(kit.Settle());
    kit.Kit().ClearClips();
    kit.Kit().TapButtons(mw::BUTTON_A);
    kit.Pump(2);
    EXPECT_TRUE(kit.StartedClips().empty());
}

} // namespace
} // namespace ordertest
