// Where put in order places its characters, slots and objects, by level and shuffle, and
// how the layout rides the background's pan during the intro.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RandomExhaustiveBase.h"
#include "engine/core/Settings.h"
#include "tests/game/order/OrderKit.h"
#include "tests/support/ScriptedRandom.h"

namespace ordertest {
namespace {

// The shuffle's draws of each level, the order of home places they give, and what the
// level sets up; a level outside 1 to 3 is taken as the nearest.
TEST(A4aLayoutTest, EachLevelLaysOutItsObjectsAndSlotsAtTheBackgroundsPoints) {
    const struct {
        std::uint32_t level;
        std::vector<std::uint32_t> draws;
        std::vector<std::uint32_t> home; // object k's "Choice" point
        std::uint32_t logId;
        const char* levelSequence;
    } cases[] = {
        {1, {0}, {1, 0}, 106, "Level1"},
        {2, {1, 0}, {2, 1, 0}, 107, "Level2"},
        {3, {0, 1, 3}, {1, 2, 0, 3}, 108, "Level3"},
        {0, {1}, {0, 1}, 106, "Level1"},
        {7, {1, 2, 0}, {3, 1, 2, 0}, 108, "Level3"},
    };
    const char* names[] = {"Pirra", "MrTrumbal", "Pretzel", "Postcards"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        testsupport::ScriptedRandom random;
        OrderKit kit(c.level);
        random.Push(c.draws);
        ASSERT_TRUE(kit.StartOrder());
        std::vector<std::uint32_t> bounds;
        for (std::uint32_t i = 1; i < c.home.size(); ++i) bounds.push_back(i + 1);
        EXPECT_EQ(bounds, random.Bounds());
        const std::uint32_t count = static_cast<std::uint32_t>(c.home.size());
        EXPECT_EQ(count, kit.Order()->GetQuestionData().m_NumObjects);
        EXPECT_EQ(c.logId, kit.Questions().m_LogId);
        EXPECT_EQ(kit.Order()->GetSlot(count), nullptr);
        EXPECT_EQ(kit.Object(count), nullptr);
        EXPECT_EQ(count, kit.Instances("A4a_Choices").size());
        EXPECT_EQ(count, kit.Instances("A4a_Questions").size());

        ASSERT_TRUE(kit.RunIntro());
        EXPECT_EQ(mw::HashString(c.levelSequence), kit.Order()->GetBackground()->GetCurrentSequenceHash());
        for (std::uint32_t k = 0; k < count; ++k) {
            SCOPED_TRACE(testing::Message() << "object and slot " << k);
            game::A4aObject* object = kit.Object(k);
            const mw::Vector2 home = kit.BackgroundPoint("Choice" + std::to_string(c.home[k]));
            EXPECT_EQ(names[k], object->m_Name);
            EXPECT_EQ(home, object->m_Origin);
            EXPECT_EQ(home, object->GetPosition());
            EXPECT_EQ(mw::HashString(names[k]), object->m_pAnim->GetCurrentSequenceHash());
            EXPECT_EQ(kit.BackgroundPoint("CA" + std::to_string(k)), kit.SlotPosition(k));
            EXPECT_EQ(mw::HashString(("Idle" + std::to_string(k)).c_str()),
                      kit.Order()->GetSlot(k)->GetCurrentSequenceHash());
            EXPECT_EQ(mw::FixedPoint(9), object->m_pAnim->GetDepth());
            EXPECT_EQ(mw::FixedPoint(10), kit.Order()->GetSlot(k)->GetDepth());
            EXPECT_FALSE(kit.Order()->IsSlotFilled(k));
        }
        EXPECT_EQ(mw::FixedPoint(5), kit.Order()->GetQuonAnim()->GetDepth());
        EXPECT_EQ(mw::FixedPoint(6), kit.Order()->GetVinKelAnim()->GetDepth());
        EXPECT_EQ(mw::FixedPoint(100), kit.Order()->GetBackground()->GetDepth());
    }
}

// With the engine's shuffling off the layout keeps its order and draws nothing.
TEST(A4aLayoutTest, WithoutShufflingObjectKStandsAtChoiceK) {
    testsupport::ScriptedRandom random;
    OrderKit kit(3);
    // The title's debug setting switches every shuffle off (and back on at the end).
    struct ShufflingOff {
        ShufflingOff() { mw::Settings::s_pSettings->SetBoolValue(kSetting, true); }
        ~ShufflingOff() { mw::Settings::s_pSettings->SetBoolValue(kSetting, false); }
        const char* kSetting = "Disable Random Exhaustive Shuffling";
    } off;
    ASSERT_FALSE(mw::RandomExhaustiveBase::IsAllShufflingEnabled());
    ASSERT_TRUE(kit.StartOrder());
    EXPECT_TRUE(random.Log().empty());
    for (std::uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(kit.BackgroundPoint("Choice" + std::to_string(k)), kit.Object(k)->m_Origin) << k;
}

// The slots and objects start displaced by the pan and keep their places on the
// background, frame by frame, while it swims on, pans up and plays the level's view;
// Quon follows his point while panning. After the first placement nothing rides any
// more: the outro's swim back does not move the placed objects.
TEST(A4aLayoutTest, TheLayoutRidesTheBackgroundsPanUntilTheFirstPlacement) {
    testsupport::ScriptedRandom random;
    OrderKit kit(1);
    random.Push(1); // object k at "Choice" k
    ASSERT_TRUE(kit.StartOrder());
    game::A4aScene* scene = kit.Order();
    const mw::Vector2 quonLevel(360, 0); // the placeholder art's "Quon" in the level's view
    auto quonY = [&] { return kit.BackgroundPoint("Quon").y; };
    // Displaced by the distance from the swim-on view's "Quon" to the level view's.
    const mw::FixedPoint pan = quonY() - quonLevel.y;
    EXPECT_EQ(mw::FixedPoint(200), pan);
    EXPECT_EQ(kit.Object(0)->m_Origin.y + pan, kit.Object(0)->GetPosition().y);

    int panFrames = 0;
    mw::FixedPoint lowest = quonY();
    while (!scene->IsIntroFinished() && kit.Kit().Frame() < 900) {
        kit.Pump();
        const mw::FixedPoint y = quonY();
        if (y < lowest) lowest = y;
        if (y != mw::FixedPoint(200) && y != quonLevel.y) ++panFrames;
        for (std::uint32_t k = 0; k < 2; ++k) {
            ASSERT_EQ(kit.BackgroundPoint("CA" + std::to_string(k)).y - quonLevel.y + y, kit.SlotPosition(k).y)
                << "frame " << kit.Kit().Frame();
            ASSERT_EQ(kit.Object(k)->m_Origin.y - quonLevel.y + y, kit.Object(k)->GetPosition().y)
                << "frame " << kit.Kit().Frame();
        }
    }
    ASSERT_TRUE(scene->IsIntroFinished());
    EXPECT_GT(panFrames, 5);
    EXPECT_EQ(quonLevel.y, lowest);
    // Quon went up with the view.
    EXPECT_EQ(quonLevel, OrderKit::XY(scene->GetQuonAnim()->GetPosition()));
    EXPECT_EQ(mw::FixedPoint(5), scene->GetQuonAnim()->GetDepth());

    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.DragToSlot(0, 0));
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.DragToSlot(1, 1));
    // The outro: Quon swims back down into view; the placed objects stay on the slots.
    ASSERT_TRUE(kit.PumpUntil([&] { return quonY() > mw::FixedPoint(100); }, 400));
    kit.Pump(10);
    EXPECT_EQ(kit.SlotPosition(0), kit.Object(0)->GetPosition());
    EXPECT_EQ(kit.SlotPosition(1), kit.Object(1)->GetPosition());
    EXPECT_EQ(kit.BackgroundPoint("CA1"), kit.SlotPosition(1));
}

} // namespace
} // namespace ordertest
