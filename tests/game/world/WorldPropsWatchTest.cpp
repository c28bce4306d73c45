// What the world's frame starts by itself as the player comes by: the first section's
// automatic prop each time it comes wholly into view, the mini game's call-out in the
// fifth section, and a swim-by that holds the player until it has swum past.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "game/save/GameFlowStep.h"
#include "game/world/SwimBy.h"
#include "tests/game/world/SectionWorld.h"

namespace {

using sectiontest::SectionWorld;

// After the opening; the player is moved about by hand here, so the idle hints are kept off.
bool Settled(SectionWorld& world) {
    game::SideScrollerScene& scene = *world.scene;
    // All three must hold at once: input unlocked, script drained, and m_bReachedEnd cleared, the
    // flag the scene also raises while it holds the player for a prop.
    const bool settled = world.kit.Kit().PumpUntil(
        [&] { return !scene.IsInputLocked() && scene.GetSequencer().IsEmpty() && !scene.m_bReachedEnd; }, 900);
    world.Player().StopHaltTime();
    return settled;
}

// Moves the player at once, keeping the other coordinates. The scene reacts only when the next
// frame is pumped.
void PutPlayer(SectionWorld& world, double x) {
    mw::Vector3 at = world.Player().GetPosition();
    at.x = mw::FixedPoint(x);
    world.Player().SetPosition(at);
}

TEST(WorldPropsWatchTest, TheFirstSectionsAutomaticPropPlaysEachTimeItComesWhollyIntoView) {
    SectionWorld world(0, 1, game::GameFlowStep::eParkWorld1, {sectiontest::Clicky("Eggs", "Fence", 1000)});
    propstest::WriteArt(world.kit, "Fence", {{"Fence_Idle", 2, {}, true}, {"Fence_Click0", 3, {}, true}});
    ASSERT_TRUE(world.Enter());
    ASSERT_TRUE(Settled(world));
    game::Clickable* eggs = world.Find<game::Clickable>("Eggs");
    ASSERT_NE(nullptr, eggs);
    struct Step {
        double x;
        bool armed; // m_bAutoFired after the step
        bool plays;
    };
    // The prop at 1000 is out of view from 400, fires at 1000, stays fired without replaying at
    // 1010, is cleared at 300 and so fires again at 990.
    for (const Step s : {Step{400, false, false}, Step{1000, true, true}, Step{1010, true, false}, Step{300, false, false},
                         Step{990, true, true}}) {
        SCOPED_TRACE(s.x);
        PutPlayer(world, s.x);
        bool played = false;
        for (int i = 0; i < 40; ++i) {
            world.kit.Pump(1);
            // Latched frame by frame, since the three-frame click may be over before the 40 frames
            // are.
            played = played || eggs->m_bInClick;
        }
        // A click still running would be counted as played in the next step.
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !eggs->m_bInClick; }));
        EXPECT_EQ(s.armed, eggs->m_bAutoFired);
        EXPECT_EQ(s.plays, played);
    }
}

TEST(WorldPropsWatchTest, TheParksFifthSectionCallsOutTheMiniGameWhenItComesIntoView) {
    SectionWorld world(0, 2, game::GameFlowStep::eParkWorld5, {sectiontest::Clicky("MiniGame", "Park_MiniGame", 1000)});
    propstest::WriteArt(world.kit, "Park_MiniGame",
                        {{"MiniGame_Idle", 2, {}, true}, {"MiniGame_Highlight", 2, {}, true}, {"MiniGame_Click0", 3, {}, true}});
    ASSERT_TRUE(world.Enter());
    ASSERT_TRUE(Settled(world));
    game::SideScrollerScene& scene = *world.scene;
    game::Clickable* prop = world.Find<game::Clickable>("MiniGame");
    ASSERT_NE(nullptr, prop);
    // The second pass shows that the call-out works again after the player has been away.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        world.kit.Kit().ClearClips();
        PutPlayer(world, 1000);
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return scene.IsParkMiniGameCalled(); }, 60));
        EXPECT_TRUE(scene.m_bReachedEnd);
        // The highlight must end to be played again, so the prop's looping is off during the
        // call-out.
        EXPECT_FALSE(prop->GetTileAnimation()->GetLoop());
        int highlights = 0;
        std::uint32_t last = 0;
        ASSERT_TRUE(world.kit.Kit().PumpUntil(
            [&] {
                const std::uint32_t now = prop->GetTileAnimation()->GetCurrentSequenceHash();
                // Counts changes into the highlight, not frames spent in it. Starting last at 0
                // lets a highlight already showing at the first look count too.
                if (now != last && now == mw::HashString("MiniGame_Highlight")) ++highlights;
                last = now;
                return scene.GetSequencer().IsEmpty() && !scene.m_bReachedEnd;
            },
            600));
        EXPECT_EQ(3, highlights);
        EXPECT_EQ((std::vector<std::string>{"PKQN0043", "PKQN0044"}), world.Lines());
        // Out of view the call-out re-arms.
        PutPlayer(world, 300);
        // Without this wait the next pass would find the call still set from this one and go on at
        // once.
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !scene.IsParkMiniGameCalled(); }, 60));
    }
}

TEST(WorldPropsWatchTest, ASwimByTakesThePlayerToItsPlaceAndHoldsItUntilItHasSwumPast) {
    SectionWorld world(0, 1, game::GameFlowStep::eParkWorld2, {propstest::Prop("SwimBy", "Pelo1", "Pelo", 800).With("r", -1)});
    propstest::WriteArt(world.kit, "Pelo", {{"SwimBy", 12, {}}});
    ASSERT_TRUE(world.Enter());
    ASSERT_TRUE(Settled(world));
    game::SideScrollerScene& scene = *world.scene;
    ASSERT_NE(nullptr, scene.GetSwimBy());
    // Ten short of the swim-by's place at 800, and nothing starts.
    PutPlayer(world, 790);
    world.kit.Pump(5);
    EXPECT_FALSE(scene.IsSwimByDone());
    PutPlayer(world, 812.5);
    world.kit.Pump(1);
    EXPECT_TRUE(scene.IsSwimByDone());
    EXPECT_TRUE(scene.m_bReachedEnd);
    // The player was put at 812.5 and has been set back to exactly the swim-by's x.
    EXPECT_EQ(800.0, world.PlayerX());
    EXPECT_TRUE(scene.GetSwimBy()->GetTileAnimation()->GetVisible());
    // The hold is released only after the swim is over, so by then both the swim-by's run and the
    // scene's sequencer for it are empty.
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !scene.m_bReachedEnd; }, 300));
    EXPECT_TRUE(scene.GetSwimBy()->IsSeqEmpty());
    EXPECT_TRUE(scene.GetSwimBySequencer().IsEmpty());
    // Once a section.
    PutPlayer(world, 820);
    // The player is past 800 again, but the swim-by is already marked as done, so no new hold
    // begins.
    world.kit.Pump(3);
    EXPECT_FALSE(scene.m_bReachedEnd);
}

} // namespace
