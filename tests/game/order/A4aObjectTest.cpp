/*
 * Drives a single A4aObject directly, without input or the question manager, and reads each effect
 * back from the animation it was given. The started scene is there to make that animation and, at
 * the end, to delete it.
 */
#include <gtest/gtest.h>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "game/activities/order/A4aObject.h"
#include "tests/game/order/OrderKit.h"

namespace ordertest {
namespace {

// The object keeps its place only in its animation, which it never owns.
TEST(A4aObjectTest, PlacesHighlightsAndMovesThroughItsAnimationWithoutOwningIt) {
    OrderKit kit;
    ASSERT_TRUE(kit.StartOrder());
    game::A4aScene* scene = kit.Order();
    mw::TileAnimation* anim = scene->NewAnimation("A4a_Questions", mw::Vector3(10, 20, 9));
    auto* object = new game::A4aObject(anim);
    EXPECT_TRUE(object->m_bActive);
    EXPECT_FALSE(object->m_bPlaced);
    EXPECT_FALSE(object->m_bNameSpoken);
    EXPECT_EQ(game::A4aObject::kNoSlot, object->m_Slot);
    EXPECT_EQ(mw::Vector2(), object->m_Origin);

    // Placing only records the slot: the animation stays at (10, 20, 9), so moving it there is the
    // caller's job.
    object->Place(2);
    EXPECT_TRUE(object->m_bPlaced);
    EXPECT_EQ(2u, object->m_Slot);
    EXPECT_EQ(mw::Vector3(10, 20, 9), anim->GetPosition());

    // The two-coordinate overload keeps depth 9; the Vector3 one below replaces the depth too.
    object->SetPosition(mw::Vector2(40.0, 60.0));
    EXPECT_EQ(mw::Vector2(40.0, 60.0), object->GetPosition());
    EXPECT_EQ(mw::FixedPoint(9), anim->GetDepth());
    object->SetPosition(mw::Vector3(1, 2, 3));
    EXPECT_EQ(mw::Vector3(1, 2, 3), anim->GetPosition());

    // Highlight derives its sequences from m_Name, so the name comes first: "Pretzel" gives
    // "Pretzel_HL", then plain "Pretzel".
    object->m_Name = "Pretzel";
    anim->Play(mw::HashConst("Pretzel_Highlight"), 2);
    object->Highlight(true);
    EXPECT_EQ(mw::HashConst("Pretzel_HL"), anim->GetCurrentSequenceHash());
    EXPECT_EQ(0, anim->GetCurrentFrame());
    object->Highlight(false);
    EXPECT_EQ(mw::HashConst("Pretzel"), anim->GetCurrentSequenceHash());
    EXPECT_EQ(0, anim->GetCurrentFrame());

    delete object;
    EXPECT_TRUE(scene->GetAnimationEngine().HasAnimation(anim));
    scene->DeleteAnimation(anim);
}

} // namespace
} // namespace ordertest
