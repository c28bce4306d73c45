// What the world's scenes share and for how long: each world scene starts from a fresh
// record of held touches, props in play and talkers read, while what lasts the run (the
// first finds pointed out, the treats counted) goes on from section to section and trip
// to trip of one title, and starts again with another.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"
#include "game/world/HiddenCollectible.h"
#include "game/world/SideScrollerScene.h"
#include "tests/game/world/SectionWorld.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using game::SideScrollerScene;
using sectiontest::SectionWorld;
using testsupport::FunSpawn;

typedef std::function<SideScrollerScene*(bool)> Factory;

bool Said(const std::vector<std::string>& lines, const char* line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Made by the factory and entered, its opening and whatever the first view points out
// played; the clips heard are kept.
bool EnterAndSettle(SectionWorld& world, const testsupport::GameWorldKit::WorldFactory& factory) {
    if (!world.kit.Start(game::SceneId::eWorld, factory)) return false;
    world.kit.Pump(2);
    world.scene = dynamic_cast<SideScrollerScene*>(world.kit.Scene());
    return world.scene && world.kit.Kit().PumpUntil(
                              [&] {
                                  return !world.scene->IsInputLocked() && world.scene->GetSequencer().IsEmpty() &&
                                         !world.scene->m_bReachedEnd;
                              },
                              900);
}

// A first section with the trip's first treat and first hidden item both in the first view.
std::vector<FunSpawn> FirstFinds() {
    return {sectiontest::Treat("FirstBB", 0, 400),
            propstest::Prop("HiddenCollectible", "FirstHC", "Park_HiddenCollectable", 480)
                .With("index", 0)
                .With("type", propstest::Hash("Bottle"))
                .With("r", -1)};
}

void WriteHiddenArt(SectionWorld& world) {
    propstest::WriteArt(world.kit, "Park_HiddenCollectable", {{"Bottle", 2, {}, true}});
    for (const char* cover : {"HiddenCollectable", "Dino_HiddenCollectable"})
        propstest::WriteArt(world.kit, cover, {{"Idle0", 2, {}, true}, {"Uncover0", 4, {}, true}});
}

TEST(WorldSharedTest, OneTitlesWorldsShareTheRunMemoryAndAnotherTitleStartsAfresh) {
    // The title's factory for the world, as the game registers it.
    const Factory title = SideScrollerScene::MakeFactory();
    {
        SCOPED_TRACE("the park's first section");
        SectionWorld park(0, 1, game::GameFlowStep::eParkWorld1, FirstFinds());
        WriteHiddenArt(park);
        ASSERT_TRUE(EnterAndSettle(park, title));
        EXPECT_TRUE(Said(park.Lines(), "PKQN0027"));
        EXPECT_TRUE(Said(park.Lines(), "PKQN0178_b"));
    }
    {
        // The first treat has been pointed out on this trip: the hint draws among all
        // four lines, and the first draw is the one the first treat's pointing out allows.
        SCOPED_TRACE("the park's second section");
        testsupport::ScriptedRandom random(5);
        SectionWorld park(0, 1, game::GameFlowStep::eParkWorld2, {});
        ASSERT_TRUE(EnterAndSettle(park, title));
        park.kit.Kit().ClearClips();
        random.ClearLog();
        random.Push(0);
        park.kit.Kit().TapButtons(mw::BUTTON_HINT);
        park.kit.Pump(2);
        ASSERT_TRUE(park.kit.Kit().PumpUntil([&] { return !park.scene->IsHintProcessing(); }));
        EXPECT_EQ((std::vector<std::string>{"h_TROM_HintButtonSfx_6", "PKNA0096"}), park.kit.Kit().StartedClips());
        EXPECT_EQ((std::vector<std::uint32_t>{3}), random.Bounds());
    }
    {
        // The next trip of the run: its first treat is pointed out again (each trip's first
        // section starts that over), the first hidden item is not.
        SCOPED_TRACE("the dig's first section");
        SectionWorld dig(2, 1, game::GameFlowStep::eDigWorld1, FirstFinds());
        WriteHiddenArt(dig);
        ASSERT_TRUE(EnterAndSettle(dig, title));
        EXPECT_TRUE(Said(dig.Lines(), "PKQN0028"));
        EXPECT_FALSE(Said(dig.Lines(), "PKQN0178_b"));
    }
    {
        // Another title: nothing of the last one's run is remembered.
        SCOPED_TRACE("the dig's first section in another title");
        SectionWorld dig(2, 1, game::GameFlowStep::eDigWorld1, FirstFinds());
        WriteHiddenArt(dig);
        ASSERT_TRUE(EnterAndSettle(dig, SideScrollerScene::MakeFactory()));
        EXPECT_TRUE(Said(dig.Lines(), "PKQN0028"));
        EXPECT_TRUE(Said(dig.Lines(), "PKQN0178_b"));
    }
}

TEST(WorldSharedTest, TheWorldAfterTheBonusPathStartsFromAFreshRecordOnTheSameRunMemory) {
    testsupport::SceneLog log;
    SectionWorld world(0, 2, game::GameFlowStep::eParkWorld5,
                       {sectiontest::Treat("T0", 0, 380), sectiontest::Clicky("DinoDisco", "DinoDisco", 460),
                        sectiontest::Clicky("MiniGame", "Park_MiniGame", 520)});
    propstest::WriteArt(world.kit, "DinoDisco", {{"Finale_Idle", 2, {}}, {"Finale_Click0", 6, {}}});
    propstest::WriteArt(world.kit, "Park_MiniGame", {{"MiniGame_Idle", 2, {}}, {"MiniGame_Click0", 3, {}}});
    world.kit.Manager().RegisterScene(game::SceneId::eShellGame, [&log](bool) -> mw::Scene* {
        return new testsupport::ProbeScene(&log, "ShellGame");
    });
    ASSERT_TRUE(EnterAndSettle(world, world.Factory()));
    SideScrollerScene& first = *world.scene;

    // This world's record fills: a treat found, the disco playing, and the tap that leaves
    // for the mini game still held when the world ends.
    world.TapProp("T0");
    EXPECT_EQ(1u, world.run->FoamNibsCount);
    first.TriggerDinoDisco();
    EXPECT_NE(nullptr, first.GetShared().theDD);
    EXPECT_TRUE(first.IsInDDClick());
    world.TapProp("MiniGame");
    EXPECT_TRUE(first.GetShared().bCollectibleClickHeld);

    ASSERT_TRUE(world.kit.Kit().PumpUntil(
        [&] { return dynamic_cast<testsupport::ProbeScene*>(world.kit.Kit().CurrentScene()) != nullptr; }));
    ASSERT_TRUE(world.kit.Manager().DoneScene(mwfw::ExitReason::eCompleted));
    ASSERT_TRUE(world.kit.Kit().PumpUntil(
        [&] { return world.kit.Manager().GetSceneId() == game::SceneId::ePlayAgain && !world.kit.Manager().IsChangePending(); }));
    ASSERT_TRUE(world.kit.Manager().DoneScene(mwfw::ExitReason::eCompleted));
    ASSERT_TRUE(world.kit.Kit().PumpUntil(
        [&] { return dynamic_cast<SideScrollerScene*>(world.kit.Kit().CurrentScene()) != nullptr; }));
    world.kit.Pump(2);
    SideScrollerScene* again = dynamic_cast<SideScrollerScene*>(world.kit.Kit().CurrentScene());
    ASSERT_NE(nullptr, again);
    ASSERT_EQ(game::GameFlowStep::eParkWorld5AfterBonus, world.kit.Manager().Story().m_GameFlowStep);

    const game::WorldShared& shared = again->GetShared();
    EXPECT_FALSE(shared.UnpauseHeld);
    EXPECT_FALSE(shared.bCollectibleClickHeld);
    EXPECT_EQ(nullptr, shared.theDD);
    EXPECT_FALSE(again->IsInDDClick());
    EXPECT_EQ(nullptr, shared.theBlastTileAnim);
    EXPECT_EQ(nullptr, shared.m_pQuonTalker);
    EXPECT_EQ(nullptr, shared.theQuonAnim);
    EXPECT_EQ(world.run, shared.run);
    EXPECT_EQ(1u, shared.run->FoamNibsCount);

    // The old tap is not this world's: once the opening is over, a new one steers.
    world.scene = again;
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !again->IsInputLocked() && again->GetSequencer().IsEmpty(); }, 600));
    const double before = world.PlayerX();
    int x = 0, y = 0;
    world.ScreenPoint(world.Player().GetPosition(), x, y);
    world.kit.Kit().Tap(x + 100, y - 70);
    world.kit.Pump(20);
    EXPECT_GT(world.PlayerX(), before + 20);
}

} // namespace
