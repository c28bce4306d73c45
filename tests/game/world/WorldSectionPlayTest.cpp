// A whole section of the world played through the input service as a child plays it: the
// greeting holds the input, a treat and the Sprinkler are tapped, the stylus held ahead
// swims the player through a bubble blast and past the pet's pop-up to the end, where the
// end-of-section character's conversation saves the tallies and ends the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "framework/scene/ExitReason.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/world/BubbleBlast.h"
#include "game/world/FrothdogPopup.h"
#include "tests/game/world/SectionWorld.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using sectiontest::SectionWorld;

TEST(WorldSectionPlayTest, TheParksSecondSectionPlaysFromItsGreetingToItsEndCharacter) {
    testsupport::ScriptedRandom random(3);
    testsupport::SceneLog log; // outlives the scenes that write to it
    SectionWorld world(0, 1, game::GameFlowStep::eParkWorld2,
                       {sectiontest::Treat("T0", 0, 380, 0), sectiontest::Clicky("Sprinkler", "Sprinkler", 440),
                        sectiontest::Blast("BubbleBlast0", 700), sectiontest::PopUp("Frothdog1", 1000),
                        sectiontest::Character("Pirra", 2300)});
    for (std::uint32_t id = 13; id <= 24; ++id)
        world.kit.Manager().RegisterScene(id, [&log](bool) -> mw::Scene* { return new testsupport::ProbeScene(&log, "Next"); });
    game::GameSaveGameData& record = world.Record();
    record.FoamNibTally[0][0] = 4;
    ASSERT_TRUE(world.Enter());
    game::SideScrollerScene& scene = *world.scene;
    ASSERT_NE(nullptr, scene.GetNISCharacter());
    // The level's one treat, counted at entry.
    EXPECT_EQ(1u, scene.GetFoamNibsTotal());
    game::Collectible* treat = world.Find<game::Collectible>("T0");
    ASSERT_NE(nullptr, treat);

    // The greeting holds the input: a tap on the treat is not taken.
    EXPECT_TRUE(scene.IsInputLocked());
    world.TapProp("T0");
    EXPECT_TRUE(treat->GetTileAnimation()->GetVisible());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !scene.IsInputLocked(); }, 300));
    EXPECT_EQ((std::vector<std::string>{"PKQN0260"}), world.Lines());
    EXPECT_FALSE(world.kit.Kit().IsClipPlaying("PKQN0260"));

    // The treat: sparkles, its bit, the pop-up shows the trip's 4 and ticks to 5; the
    // player does not swim to the tap.
    world.kit.Kit().ClearClips();
    const double startX = world.PlayerX();
    world.TapProp("T0");
    EXPECT_FALSE(treat->GetTileAnimation()->GetVisible());
    EXPECT_EQ(1u, record.CollectedFoamNibs);
    EXPECT_EQ(" 4", scene.GetFoamNibPopUp().GetText());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return scene.GetFoamNibPopUp().GetText() == " 5"; }));
    EXPECT_EQ(startX, world.PlayerX());
    const std::vector<std::string> sparkle = world.Effects();
    EXPECT_NE(sparkle.end(), std::find(sparkle.begin(), sparkle.end(), "SFX_FoamNibSparkle"));
    EXPECT_EQ(5u, scene.GetFoamNibTally());
    ASSERT_TRUE(world.Settle());

    // The Sprinkler, tapped: it plays and awards badge 16.
    EXPECT_FALSE(game::GameSaveGame::s_pSaveGame->GetData_Badge(16));
    game::Clickable* sprinkler = world.Find<game::Clickable>("Sprinkler");
    ASSERT_NE(nullptr, sprinkler);
    world.TapProp("Sprinkler");
    EXPECT_TRUE(sprinkler->m_bInClick);
    EXPECT_TRUE(game::GameSaveGame::s_pSaveGame->GetData_Badge(16));
    EXPECT_EQ(startX, world.PlayerX());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !sprinkler->m_bInClick; }));
    ASSERT_TRUE(world.Settle());

    // Held ahead: the player swims at the walk speed (6.5 a physics step) into the blast.
    game::BubbleBlast* blast = world.Find<game::BubbleBlast>("BubbleBlast0");
    ASSERT_NE(nullptr, blast);
    random.Push(1); // the blast's line: "PKQN0006"
    world.kit.Kit().ClearClips();
    double lastX = world.PlayerX();
    int walkFrames = 0;
    auto watchSpeed = [&] {
        const double x = world.PlayerX();
        if (world.Player().GetTileAnimation()->GetCurrentSequenceHash() == mw::HashString("WalkR") &&
            !scene.m_bReachedEnd) {
            EXPECT_DOUBLE_EQ(6.5, world.Player().GetVelocity().x.ToDouble());
            EXPECT_DOUBLE_EQ(6.5 * scene.GetStepsPerFrame(), x - lastX);
            ++walkFrames;
        }
        lastX = x;
    };
    ASSERT_TRUE(world.SwimRightUntil([&] { return blast->m_bTriggered; }, 300, watchSpeed));
    EXPECT_GT(walkFrames, 20);
    EXPECT_TRUE(blast->IsInSpan(static_cast<std::int32_t>(world.PlayerX())));
    EXPECT_TRUE(scene.m_bReachedEnd);
    // The ride: the player hidden, the ride animation in its place, the line, then back.
    ASSERT_TRUE(world.kit.Kit().PumpUntil(
        [&] { return scene.GetCharacterAnim()->GetCurrentSequenceHash() == mw::HashString("BubbleBlast_Right"); }, 10));
    EXPECT_TRUE(scene.GetCharacterAnim()->GetVisible());
    EXPECT_FALSE(world.Player().GetTileAnimation()->GetVisible());
    EXPECT_EQ(mw::HashString("BubbleBlast_Play"), blast->GetTileAnimation()->GetCurrentSequenceHash());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !scene.m_bReachedEnd; }));
    world.kit.Pump(1);
    EXPECT_FALSE(scene.GetCharacterAnim()->GetVisible());
    EXPECT_TRUE(world.Player().GetTileAnimation()->GetVisible());
    EXPECT_EQ(mw::HashString("BubbleBlast_Idle"), blast->GetTileAnimation()->GetCurrentSequenceHash());
    EXPECT_TRUE(blast->GetTileAnimation()->GetLoop());
    EXPECT_EQ((std::vector<std::string>{"PKQN0006"}), world.Lines());

    // On past the pet's pop-up to the end.
    game::FrothdogPopup* pet = world.Find<game::FrothdogPopup>("Frothdog1");
    ASSERT_NE(nullptr, pet);
    EXPECT_FALSE(pet->GetTileAnimation()->GetVisible());
    world.kit.Kit().ClearClips();
    ASSERT_TRUE(world.SwimRightUntil([&] { return scene.IsPopUpDone(); }, 300, watchSpeed));
    EXPECT_TRUE(pet->GetTileAnimation()->GetVisible());
    EXPECT_GE(world.PlayerX(), 1000.0);
    ASSERT_TRUE(world.SwimRightUntil([&] { return scene.IsEndOfSection(); }, 400, watchSpeed));
    EXPECT_GE(world.PlayerX(), 2200.0);
    EXPECT_TRUE(scene.IsInputLocked());
    EXPECT_TRUE(scene.GetNISCharacter()->IsClicked());
    // The tallies are saved only by the end of the script.
    EXPECT_EQ(4u, record.FoamNibTally[0][0]);
    // Its script ends the world as completed, the steps marked as scene-ending.
    ASSERT_FALSE(scene.GetSequencer().IsEmpty());
    game::DoneSceneSeqItem* done = dynamic_cast<game::DoneSceneSeqItem*>(*std::prev(scene.GetSequencer().End()));
    ASSERT_NE(nullptr, done);
    EXPECT_EQ(mwfw::ExitReason::eCompleted, done->GetReason());
    EXPECT_EQ(666u, done->GetID());

    // The conversation, then the world ends: the story goes on to its next step, and
    // leaving the world has set the section's bits.
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return scene.GetSequencer().IsEmpty(); }, 900));
    EXPECT_EQ((std::vector<std::string>{"PKPR0024", "PKQN0038", "PKPR0025", "PKQN0173"}), world.Lines());
    const std::vector<std::string> barks = world.Effects();
    EXPECT_EQ(1, std::count(barks.begin(), barks.end(), "SFX_FrDogBarks"));
    EXPECT_EQ(mw::HashString("Swim_On_Bottle"), scene.GetNISCharacter()->GetFrothdogAnim()->GetCurrentSequenceHash());
    EXPECT_EQ(5u, record.FoamNibTally[0][0]);
    ASSERT_TRUE(world.kit.Kit().PumpUntil(
        [&] { return dynamic_cast<testsupport::ProbeScene*>(world.kit.Kit().CurrentScene()) != nullptr; }, 300));
    EXPECT_EQ(game::GameFlowStep::eParkSort, world.kit.Manager().Story().m_GameFlowStep);
    EXPECT_EQ(2u, record.SectionsFoamNibs & 2u);
    EXPECT_EQ(2u, record.SectionsCollected & 2u);
}

} // namespace
