// Picking, dragging and judging the drops of put in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "framework/question/QuestionManager.h"
#include "tests/game/order/OrderKit.h"
#include "tests/support/ScriptedRandom.h"

namespace ordertest {
namespace {

using mwfw::QuestionManager;

// The clips started since the last ClearClips, without the objects' names.
std::vector<std::string> Said(OrderKit& kit) {
    std::vector<std::string> out;
    for (const std::string& c : kit.StartedClips())
        if (c != "PKQN0122" && c != "PKQN0123" && c != "PKQN0124" && c != "PKQN0125") out.push_back(c);
    return out;
}

// Level 2, object k at home k. An empty drop changes nothing but the object's place and
// clicks at once; the first two wrong drops (the wrong object on the next slot, an object
// on a filled slot) get a remark, the third and later (a later slot) the answer shown for
// the next slot. Only the play's first drop is counted.
TEST(A4aDropTest, EmptyWrongAndRightDropsAndTheRevealFromTheThirdWrongDrop) {
    testsupport::ScriptedRandom random;
    OrderKit kit(2);
    random.Push({1, 2});
    ASSERT_TRUE(kit.StartOrder());
    ASSERT_TRUE(kit.RunIntro());
    ASSERT_TRUE(kit.Settle());
    game::A4aQuestionManager& questions = kit.Questions();
    const std::uint32_t ca = questions.GetCaCount(), wa = questions.GetWaCount();
    const mw::Vector2 home1 = kit.Object(1)->m_Origin;

    // Empty: between the slots and the objects.
    kit.Kit().ClearClips();
    ASSERT_TRUE(kit.DragTo(1, kit.At(mw::Vector2(240, 140))));
    EXPECT_EQ(home1, kit.Object(1)->GetPosition());
    EXPECT_EQ(mw::FixedPoint(8), kit.Object(1)->m_pAnim->GetDepth());
    EXPECT_EQ((std::vector<std::string>{"h_TROM_DeadClickSfx_6"}), Said(kit));
    EXPECT_EQ(game::A4aQuestionManager::kDropped, questions.GetSelected());
    EXPECT_EQ(QuestionManager::eInstruction, questions.GetState());
    EXPECT_EQ(0u, questions.GetWrongCount());
    EXPECT_TRUE(kit.AnswerLines().empty());
    EXPECT_TRUE(kit.LogLines("WrongAnswer").empty());

    const struct {
        const char* what;
        unsigned long object, slot;
        std::uint32_t remark; // scripted draw, or none
        std::vector<std::string> said;
        QuestionManager::eState state;
        std::uint32_t placed;
    } drops[] = {
        {"MrTrumbal on slot 1 while slot 0 is empty", 1, 1, 0, {"h_TROM_WrongAnswerSfx_6", "PKQN0109"},
         QuestionManager::eFeedbackWa, 0},
        {"Pirra on slot 0", 0, 0, 1, {"h_TROM_CorrectAnswerSfx_6", "PKVK0070", "PKQN0116"}, QuestionManager::eFeedbackCa, 1},
        {"Pretzel on the filled slot 0", 2, 0, 2, {"h_TROM_WrongAnswerSfx_6", "PKQN0111"}, QuestionManager::eFeedbackWa, 1},
        {"Pretzel on slot 2, a later one", 2, 2, ~0u, {"h_TROM_WrongAnswerSfx_6", "PKNA0122", "PKNA0116"},
         QuestionManager::eFeedbackWa, 1},
        {"Pretzel on slot 2 again", 2, 2, ~0u, {"h_TROM_WrongAnswerSfx_6", "PKNA0122", "PKNA0116"},
         QuestionManager::eFeedbackWa, 1},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(kit.Settle());
        kit.Kit().ClearClips();
        random.ClearLog();
        if (d.remark != ~0u) random.Push(d.remark);
        const mw::Vector2 home = kit.Object(d.object)->m_Origin;
        ASSERT_TRUE(kit.DragToSlot(d.object, d.slot));
        EXPECT_EQ(d.state, questions.GetState());
        EXPECT_EQ(d.placed, kit.Order()->GetPlacedCount());
        EXPECT_EQ(d.state == QuestionManager::eFeedbackCa ? kit.SlotPosition(d.slot) : home,
                  kit.Object(d.object)->GetPosition());
        EXPECT_EQ(mw::FixedPoint(8), kit.Object(d.object)->m_pAnim->GetDepth());
        EXPECT_EQ(d.remark == ~0u ? 0u : 1u, random.Log().size());
        ASSERT_TRUE(kit.Settle());
        EXPECT_EQ(d.said, Said(kit));
    }
    EXPECT_EQ(4u, questions.GetWrongCount());
    EXPECT_EQ(4u, kit.LogLines("WrongAnswer").size());
    EXPECT_EQ(1u, kit.LogLines("CorrectAnswer").size());
    // The first drop that was an answer counted; the rest did not.
    EXPECT_EQ(ca, questions.GetCaCount());
    EXPECT_EQ(wa + 1, questions.GetWaCount());
    // The reveal left MrTrumbal and slot 1 on their plain frames.
    EXPECT_EQ(mw::HashConst("MrTrumbal"), kit.Object(1)->m_pAnim->GetCurrentSequenceHash());
    EXPECT_EQ(mw::HashConst("Idle1"), kit.Order()->GetSlot(1)->GetCurrentSequenceHash());
}

// The slot rectangle's edges are inside: level 2, a drop one pixel right of slot 0 is
// empty, one on its bottom-right corner is right, and one on slot 1's top-left corner.
TEST(A4aDropTest, ASlotsEdgesAreInside) {
    testsupport::ScriptedRandom random;
    OrderKit kit(2);
    random.Push({1, 2});
    ASSERT_TRUE(kit.StartOrder());
    ASSERT_TRUE(kit.RunIntro());
    ASSERT_TRUE(kit.Settle());
    const mw::Rectangle r0 = kit.SlotRect(0), r1 = kit.SlotRect(1);
    ASSERT_LT(r0.right + mw::FixedPoint(1), r1.left) << "the art's slots are apart";
    const struct {
        unsigned long object;
        mw::Vector2 at;
        std::uint32_t placed;
    } drops[] = {
        {0, mw::Vector2(r0.right + mw::FixedPoint(1), r0.bottom), 0},
        {0, mw::Vector2(r0.right, r0.bottom), 1},
        {1, mw::Vector2(r1.left, r1.top), 2},
    };
    for (const auto& d : drops) {
        ASSERT_TRUE(kit.Settle());
        ASSERT_TRUE(kit.DragTo(d.object, kit.At(d.at)));
        EXPECT_EQ(d.placed, kit.Order()->GetPlacedCount()) << d.at.x.ToInt() << ", " << d.at.y.ToInt();
    }
    EXPECT_EQ(0u, kit.Questions().GetWrongCount());
}

// Slots whose rectangles overlap judge a drop in the overlap once, by the first of them:
// Pirra there is placed on slot 0, not placed and then sent home as a wrong drop on slot 1.
TEST(A4aDropTest, OverlappingSlotsJudgeADropOnce) {
    testsupport::ScriptedRandom random;
    OrderKit kit(1);
    kit.WriteManifestText("anim A4a_Background size=480x272 anchor=centre\n"
                          "  point Origin 240 136\n  point VinKel 420 120\n  point Quon 360 0\n"
                          "  point CA0 200 70\n  point CA1 240 70\n  point Choice0 90 200\n  point Choice1 390 200\n"
                          "  seq QuonSwimOn\n  seq QuonTalk\n  seq PanUp\n  seq Level1\n  seq QuonEndSwimOn\n  seq Outro\n");
    random.Push(1);
    ASSERT_TRUE(kit.StartOrder());
    ASSERT_TRUE(kit.RunIntro());
    ASSERT_TRUE(kit.Settle());
    ASSERT_LT(kit.SlotRect(1).left, kit.SlotRect(0).right);
    ASSERT_TRUE(kit.DragTo(0, kit.At(mw::Vector2(220, 70))));
    EXPECT_EQ((std::vector<std::string>{"[Correct Answer]"}), kit.AnswerLines());
    EXPECT_TRUE(kit.Object(0)->m_bPlaced);
    EXPECT_EQ(0u, kit.Object(0)->m_Slot);
    EXPECT_EQ(kit.SlotPosition(0), kit.Object(0)->GetPosition());
    EXPECT_EQ(0u, kit.Questions().GetWrongCount());
    EXPECT_EQ(1u, kit.Order()->GetPlacedCount());
}

// Slot art without its "Hotspot0" takes no drop, not even at the point (0, 0) that an
// empty rectangle would hold: Pirra let go there goes home.
TEST(A4aDropTest, SlotsWithoutTheirRectangleTakeNoDrop) {
    testsupport::ScriptedRandom random;
    OrderKit kit(1);
    kit.WriteManifestText("anim A4a_Choices size=70x60 anchor=centre\n  point Origin 35 30\n"
                          "  seq Idle0\n  seq Idle1\n  seq Highlight0\n  seq Highlight1\n");
    random.Push(1);
    ASSERT_TRUE(kit.StartOrder());
    ASSERT_TRUE(kit.RunIntro());
    ASSERT_TRUE(kit.Settle());
    kit.Kit().ClearClips();
    ASSERT_TRUE(kit.DragTo(0, kit.At(mw::Vector2())));
    EXPECT_FALSE(kit.Object(0)->m_bPlaced);
    EXPECT_EQ(kit.Object(0)->m_Origin, kit.Object(0)->GetPosition());
    EXPECT_TRUE(kit.AnswerLines().empty());
    EXPECT_EQ(1, Count(kit.StartedClips(), "h_TROM_DeadClickSfx_6"));
}

// A press picks the last of the unplaced objects under it, and only that one's name is
// said; the object keeps the offset at which it was grabbed and is drawn in front while
// dragged. A placed object cannot be picked up; a release with nothing picked does nothing.
TEST(A4aDropTest, ThePickTakesTheHighestIndexAndKeepsTheGrabOffset) {
    testsupport::ScriptedRandom random;
    OrderKit kit(1);
    kit.WriteManifestText("anim A4a_Background size=480x272 anchor=centre\n"
                          "  point Origin 240 136\n  point VinKel 420 120\n  point Quon 360 0\n"
                          "  point CA0 90 70\n  point CA1 390 70\n  point Choice0 200 200\n  point Choice1 220 200\n"
                          "  seq QuonSwimOn\n  seq QuonTalk\n  seq PanUp\n  seq Level1\n  seq QuonEndSwimOn\n  seq Outro\n");
    random.Push(1);
    ASSERT_TRUE(kit.StartOrder());
    ASSERT_TRUE(kit.RunIntro());
    ASSERT_TRUE(kit.Settle());
    kit.Kit().ClearClips();

    testsupport::ScriptedInput& input = kit.Kit().Input();
    input.Down(210, 205); // on both objects
    kit.Pump();
    EXPECT_EQ(1u, kit.Questions().GetSelected());
    input.Move(250, 150);
    kit.Pump();
    // Grabbed 10 left of and 5 below MrTrumbal's place (220, 200).
    EXPECT_EQ(mw::Vector2(260, 145), kit.Object(1)->GetPosition());
    EXPECT_EQ(mw::FixedPoint(7), kit.Object(1)->m_pAnim->GetDepth());
    EXPECT_EQ(mw::Vector2(200, 200), kit.Object(0)->GetPosition());
    input.Up(250, 150);
    kit.Pump();
    ASSERT_TRUE(kit.Settle());
    EXPECT_EQ((std::vector<std::string>{"PKQN0123", "h_TROM_DeadClickSfx_6"}), kit.StartedClips());

    // Pirra (pressed where MrTrumbal does not cover her) placed; a press on her then picks
    // nothing, and its release does nothing.
    ASSERT_TRUE(kit.Drag(kit.At(mw::Vector2(180, 200)), kit.SlotSpot(0), 4));
    ASSERT_TRUE(kit.Object(0)->m_bPlaced);
    ASSERT_TRUE(kit.Settle());
    kit.Kit().ClearClips();
    ASSERT_TRUE(kit.Drag(kit.ObjectSpot(0), kit.At(mw::Vector2(240, 140)), 3));
    EXPECT_EQ(game::A4aQuestionManager::kNoneSelected, kit.Questions().GetSelected());
    EXPECT_EQ(kit.SlotPosition(0), kit.Object(0)->GetPosition());
    kit.Pump(3);
    EXPECT_TRUE(kit.StartedClips().empty());
}

// After a right drop nothing can be picked up until VinKel has swum off.
TEST(A4aDropTest, NoPickUpWhileVinKelPraises) {
    testsupport::ScriptedRandom random;
    OrderKit kit(2);
    random.Push({1, 2, 0});
    ASSERT_TRUE(kit.StartOrder());
    ASSERT_TRUE(kit.RunIntro());
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.DragToSlot(0, 0));
    EXPECT_TRUE(kit.Order()->IsInputLocked());
    EXPECT_TRUE(kit.Order()->GetVinKelAnim()->GetVisible());
    const mw::Vector2 home = kit.Object(1)->GetPosition();
    ASSERT_TRUE(kit.DragToSlot(1, 1));
    EXPECT_EQ(home, kit.Object(1)->GetPosition());
    EXPECT_EQ(1u, kit.Order()->GetPlacedCount());
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.Order()->IsInputLocked(); }, 600));
    EXPECT_FALSE(kit.Order()->GetVinKelAnim()->GetVisible());
    ASSERT_TRUE(kit.DragToSlot(1, 1));
    EXPECT_EQ(2u, kit.Order()->GetPlacedCount());
}

// Level 1 in play, object 0 picked up and held over slot 0, the touch still down.
void HoldObjectZeroOverSlotZero(OrderKit& kit) {
    ASSERT_TRUE(kit.StartOrder());
    ASSERT_TRUE(kit.RunIntro());
    ASSERT_TRUE(kit.Settle());
    const OrderKit::Spot from = kit.ObjectSpot(0), to = kit.SlotSpot(0);
    testsupport::ScriptedInput& input = kit.Kit().Input();
    input.Down(from.x, from.y);
    kit.Pump();
    input.Move(to.x, to.y);
    kit.Pump();
    ASSERT_EQ(kit.SlotPosition(0), kit.Object(0)->GetPosition());
}

// Paused while an object is dragged, the release goes undelivered; on resuming the
// object goes home with the empty-drop sound, and nothing is judged.
TEST(A4aDropTest, PausedMidDragTheObjectGoesHomeOnResume) {
    testsupport::ScriptedRandom random;
    OrderKit kit(1);
    random.Push(1);
    ASSERT_NO_FATAL_FAILURE(HoldObjectZeroOverSlotZero(kit));
    kit.Manager().PauseScene();
    kit.Pump();
    const OrderKit::Spot to = kit.SlotSpot(0);
    kit.Kit().Input().Up(to.x, to.y);
    kit.Pump(3);
    EXPECT_EQ(kit.SlotPosition(0), kit.Object(0)->GetPosition());
    kit.Kit().ClearClips();
    kit.Manager().ResumeScene();
    kit.Pump(2);
    EXPECT_EQ(kit.Object(0)->m_Origin, kit.Object(0)->GetPosition());
    EXPECT_EQ(mw::FixedPoint(8), kit.Object(0)->m_pAnim->GetDepth());
    EXPECT_EQ(1, Count(kit.StartedClips(), "h_TROM_DeadClickSfx_6"));
    EXPECT_FALSE(kit.Object(0)->m_bPlaced);
    EXPECT_TRUE(kit.AnswerLines().empty());
    EXPECT_EQ(game::A4aQuestionManager::kDropped, kit.Questions().GetSelected());
}

// The device sleeping mid-drag: its wake ends the touch where it last was, over a
// slot, but the child never lifted there; the object goes home and nothing is judged.
TEST(A4aDropTest, ADeviceSuspendMidDragSendsTheObjectHomeOnWake) {
    testsupport::ScriptedRandom random;
    OrderKit kit(1);
    random.Push(1);
    ASSERT_NO_FATAL_FAILURE(HoldObjectZeroOverSlotZero(kit));
    kit.Kit().ClearClips();
    mw::Input::s_pInput->Suspend();
    mw::Input::s_pInput->Resume();
    kit.Pump(2);
    EXPECT_EQ(kit.Object(0)->m_Origin, kit.Object(0)->GetPosition());
    EXPECT_EQ(1, Count(kit.StartedClips(), "h_TROM_DeadClickSfx_6"));
    EXPECT_FALSE(kit.Object(0)->m_bPlaced);
    EXPECT_TRUE(kit.AnswerLines().empty());
    EXPECT_EQ(game::A4aQuestionManager::kDropped, kit.Questions().GetSelected());
    // A real lift afterwards is a drop again.
    ASSERT_TRUE(kit.DragToSlot(0, 0));
    EXPECT_TRUE(kit.Object(0)->m_bPlaced);
}

} // namespace
} // namespace ordertest
