// The world scene's frame: the idle hints timed by the player's standing (and restarted only
// by the child's own input), the hint's choice of line, the d-pad's reminder with its arrow
// in the middle of the screen, the left edge, the bubble blasts' spans, the player's x given
// to a tapped prop, and the first treat and hidden item pointed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/input/Buttons.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/SceneIds.h"
#include "game/world/BubbleBlast.h"
#include "game/world/HiddenCollectible.h"
#include "tests/game/world/SectionWorld.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using sectiontest::SectionWorld;

int Count(const std::vector<std::string>& clips, const std::string& prefix) {
    return static_cast<int>(std::count_if(clips.begin(), clips.end(),
                                          [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; }));
}

// The world after its greeting, the player having swum a little and stopped, so that it
// stands with its halt watch running.
bool Ready(SectionWorld& world) {
    if (!world.Enter()) return false;
    game::SideScrollerScene& scene = *world.scene;
    if (!world.kit.Kit().PumpUntil([&] { return !scene.IsInputLocked() && scene.GetSequencer().IsEmpty(); }, 600)) {
        ADD_FAILURE() << "the opening does not end";
        return false;
    }
    int x = 0, y = 0;
    world.ScreenPoint(world.Player().GetPosition(), x, y);
    world.kit.Kit().Tap(x + 60, y - 70);
    world.kit.Pump(2);
    if (!world.kit.Kit().PumpUntil([&] { return world.Player().GetIdleState().IsStopped(); }, 200)) {
        ADD_FAILURE() << "the player does not stop at " << world.PlayerX();
        return false;
    }
    world.kit.Pump(1);
    world.kit.Kit().ClearClips();
    return true;
}

void PutPlayer(SectionWorld& world, double x) {
    mw::Vector3 at = world.Player().GetPosition();
    at.x = mw::FixedPoint(x);
    world.Player().SetPosition(at);
}

TEST(WorldUpdateTest, IdleHintsComeAfterTheFirstFourthAndSeventhStillPeriodAndTouchesPutThemOff) {
    testsupport::ScriptedRandom random(5);
    SectionWorld world(0, 1, game::GameFlowStep::eParkWorld2, {});
    // The run's first treat has been pointed out: the hint draws among all its lines.
    world.run->bFirstBBSighted = true;
    ASSERT_TRUE(Ready(world));
    random.Push({1, 1, 1}); // "PKNA0095" each time
    game::SideScrollerScene& scene = *world.scene;
    // Standing still: the first period of 10 s gives a hint, the next two do not, the
    // fourth does, and so every third after it.
    struct Mark {
        std::uint32_t atMs;
        int hints;
    };
    std::uint32_t now = 0;
    for (const Mark m : {Mark{9800, 0}, Mark{10300, 1}, Mark{39700, 1}, Mark{40500, 2}, Mark{69900, 2}, Mark{70900, 3}}) {
        world.kit.Wait(m.atMs - now);
        now = m.atMs;
        EXPECT_EQ(m.hints, Count(world.kit.Kit().StartedClips(), "PKNA0095")) << "at " << m.atMs << " ms";
    }
    // Each hint sets the count back to 1; the seventh period's hint has just done so.
    EXPECT_EQ(1u, scene.GetIdleHintCount());

    // A child touching the screen now and then (on the player itself, which moves
    // nothing) is not idle: no hint for as long as that goes on.
    world.kit.Kit().ClearClips();
    for (int i = 0; i < 8; ++i) {
        world.kit.Wait(5000);
        int x = 0, y = 0;
        world.ScreenPoint(world.Player().GetPosition(), x, y);
        world.kit.Kit().Tap(x, y - 20);
        world.kit.Pump(2);
    }
    EXPECT_EQ(0, Count(world.kit.Kit().StartedClips(), "PKNA"));
    EXPECT_LT(world.Player().GetHaltTime(), 5200u);
}

TEST(WorldUpdateTest, TheHintButtonPlaysItsSoundAndALineByTheDrawTheThemeAndTheFirstTreat) {
    struct Case {
        std::uint32_t theme;
        bool firstTreatShown;
        std::uint32_t draw;
        const char* line;
    };
    const Case cases[] = {{0, true, 0, "PKNA0096"}, {0, true, 1, "PKNA0095"}, {0, true, 2, "PKNA0097"},
                          {1, true, 2, "PKNA0098"}, {2, false, 0, "PKNA0095"}, {2, false, 1, "PKNA0097"},
                          {1, false, 1, "PKNA0098"}};
    const std::uint32_t steps[] = {game::GameFlowStep::eParkWorld2, game::GameFlowStep::eCityWorld2,
                                   game::GameFlowStep::eDigWorld2};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << (c.firstTreatShown ? " after" : " before")
                                        << " the first treat, draw " << c.draw);
        testsupport::ScriptedRandom random(5);
        SectionWorld world(c.theme, 1, steps[c.theme], {});
        ASSERT_TRUE(Ready(world));
        world.run->bFirstBBSighted = c.firstTreatShown;
        random.ClearLog();
        // Before the first treat the first draw is thrown away for a second, smaller one.
        if (!c.firstTreatShown) random.Push(0);
        random.Push(c.draw);
        world.kit.Kit().TapButtons(mw::BUTTON_HINT);
        world.kit.Pump(2);
        EXPECT_TRUE(world.scene->IsHintProcessing());
        // A second press while the hint is under way does nothing.
        world.kit.Kit().TapButtons(mw::BUTTON_HINT);
        world.kit.Pump(2);
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !world.scene->IsHintProcessing(); }));
        EXPECT_EQ((std::vector<std::string>{"h_TROM_HintButtonSfx_6", c.line}), world.kit.Kit().StartedClips());
        EXPECT_EQ((c.firstTreatShown ? std::vector<std::uint32_t>{3} : std::vector<std::uint32_t>{3, 2}), random.Bounds());
        EXPECT_EQ(1u, world.scene->GetIdleHintCount());
    }
}

TEST(WorldUpdateTest, TheDPadRemindsOfTheStylusWithTheArrowInTheMiddleOfTheScreenThenClicks) {
    SectionWorld world(0, 1, game::GameFlowStep::eParkWorld2, {});
    ASSERT_TRUE(Ready(world));
    game::SideScrollerScene& scene = *world.scene;
    // Far into the section, where the camera's world x is nowhere near the screen.
    PutPlayer(world, 1500);
    world.kit.Pump(60);
    mw::TileAnimation* arrow = scene.GetForwardArrow();
    ASSERT_NE(nullptr, arrow);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        world.kit.Kit().ClearClips();
        world.kit.Kit().TapButtons(mw::BUTTON_DPAD_RIGHT);
        world.kit.Pump(2);
        EXPECT_TRUE(arrow->GetVisible());
        EXPECT_EQ(240, arrow->GetPosition().x.ToInt());
        EXPECT_EQ(136, arrow->GetPosition().y.ToInt());
        EXPECT_EQ(mw::HashString("Front"), arrow->GetCurrentSequenceHash());
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return scene.GetSequencer().IsEmpty(); }));
        EXPECT_FALSE(arrow->GetVisible());
        // The next press, with nothing playing, only clicks.
        world.kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
        world.kit.Pump(2);
        EXPECT_FALSE(arrow->GetVisible());
        EXPECT_EQ((std::vector<std::string>{"PKNA0202", "h_TROM_DefaultClickSfx_6"}), world.kit.Kit().StartedClips());
    }
}

TEST(WorldUpdateTest, ThePlayerAtTheLeftEdgeIsStoppedSaysItOnceAndIsPutBackJustInside) {
    struct Case {
        std::int32_t raw; // x in 16.16
        bool stopped;
    };
    for (const Case c : {Case{30 << 16, true}, Case{(30 << 16) + 1, false}}) {
        SCOPED_TRACE(c.raw);
        SectionWorld world(0, 1, game::GameFlowStep::eParkWorld2, {});
        ASSERT_TRUE(Ready(world));
        game::SideScrollerScene& scene = *world.scene;
        mw::Vector3 at = world.Player().GetPosition();
        at.x = mw::FixedPoint::FromRaw(c.raw);
        world.Player().SetPosition(at);
        world.kit.Pump(1);
        EXPECT_EQ(c.stopped, scene.m_bReachedEnd);
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return scene.GetSequencer().IsEmpty() && !scene.m_bReachedEnd; }));
        world.kit.Pump(5);
        EXPECT_EQ(c.stopped ? std::vector<std::string>{"PKQN0005"} : std::vector<std::string>{}, world.Lines());
        EXPECT_EQ(c.stopped ? 31 << 16 : c.raw, world.Player().GetPosition().x.Raw());
    }
}

TEST(WorldUpdateTest, BlastsAreWatchedInNameOrderUntilOneIsMissingAndFireAgainAfterThePlayerLeavesTheSpan) {
    testsupport::ScriptedRandom random(5);
    SectionWorld world(2, 1, game::GameFlowStep::eDigWorld2,
                       {sectiontest::Blast("BubbleBlast0", 700), sectiontest::Blast("BubbleBlast1", 900),
                        sectiontest::Blast("BubbleBlast3", 1100)});
    ASSERT_TRUE(Ready(world));
    game::SideScrollerScene& scene = *world.scene;
    game::BubbleBlast* first = world.Find<game::BubbleBlast>("BubbleBlast0");
    game::BubbleBlast* second = world.Find<game::BubbleBlast>("BubbleBlast1");
    game::BubbleBlast* fourth = world.Find<game::BubbleBlast>("BubbleBlast3");
    ASSERT_TRUE(first && second && fourth);
    struct Step {
        double x;
        game::BubbleBlast* fires; // null: none
        std::uint32_t draw;
        const char* line;
    };
    const Step steps[] = {{670.0, first, 1, "PKQN0006"},  {700.0, nullptr, 0, nullptr}, {930.0, second, 0, "PKQN0006b"},
                          {1100.0, nullptr, 0, nullptr},  {500.0, nullptr, 0, nullptr}, {730.0, first, 0, "PKQN0006b"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        world.kit.Kit().ClearClips();
        if (s.fires) random.Push(s.draw);
        PutPlayer(world, s.x);
        world.kit.Pump(1);
        EXPECT_EQ(s.fires != nullptr, scene.m_bReachedEnd);
        if (s.fires) {
            EXPECT_TRUE(s.fires->m_bTriggered);
            EXPECT_EQ(s.fires->GetTileAnimation(), scene.GetShared().theBlastTileAnim);
        }
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return scene.GetSequencer().IsEmpty() && !scene.m_bReachedEnd; }));
        EXPECT_EQ(s.line ? std::vector<std::string>{s.line} : std::vector<std::string>{}, world.Lines());
        EXPECT_FALSE(fourth->m_bTriggered);
    }
    EXPECT_EQ(0u, random.Pending());
}

TEST(WorldUpdateTest, ATappedPropIsGivenThePlayersWholeUnitX) {
    {
        testsupport::SceneLog log;
        SectionWorld world(0, 2, game::GameFlowStep::eParkWorld5, {sectiontest::Clicky("MiniGame", "Park_MiniGame", 520)});
        world.kit.Manager().RegisterScene(game::SceneId::eShellGame, [&log](bool) -> mw::Scene* {
            return new testsupport::ProbeScene(&log, "ShellGame");
        });
        propstest::WriteArt(world.kit, "Park_MiniGame", {{"MiniGame_Idle", 2, {}}, {"MiniGame_Click0", 3, {}}});
        ASSERT_TRUE(Ready(world));
        mw::Vector3 at = world.Player().GetPosition();
        at.x = mw::FixedPoint(412.75);
        world.Player().SetPosition(at);
        world.kit.Pump(1);
        world.TapProp("MiniGame");
        EXPECT_EQ(412u, world.Record().WorldReentryX);
        // The tap leaves the world before it is lifted.
        EXPECT_TRUE(world.scene->GetShared().bCollectibleClickHeld);
    }
    // The next world does not wait for it.
    SectionWorld next(0, 1, game::GameFlowStep::eParkWorld2, {});
    ASSERT_TRUE(next.Enter());
    EXPECT_FALSE(next.scene->GetShared().bCollectibleClickHeld);
}

TEST(WorldUpdateTest, TheFirstTreatAndTheFirstHiddenItemArePointedOutOnceWhenWhollyInView) {
    SectionWorld world(0, 1, game::GameFlowStep::eParkWorld1,
                       {sectiontest::Treat("FirstBB", 0, 700),
                        propstest::Prop("HiddenCollectible", "FirstHC", "Park_HiddenCollectable", 1300)
                            .With("index", 0)
                            .With("type", propstest::Hash("Bottle"))
                            .With("r", -1)});
    propstest::WriteArt(world.kit, "Park_HiddenCollectable", {{"Bottle", 2, {}, true}});
    propstest::WriteArt(world.kit, "HiddenCollectable", {{"Idle0", 2, {}, true}, {"Uncover0", 4, {}, true}});
    ASSERT_TRUE(Ready(world));
    game::SideScrollerScene& scene = *world.scene;
    const game::WorldRunMemory& run = *scene.GetShared().run;
    EXPECT_FALSE(run.bFirstBBSighted);
    game::Collectible* treat = world.Find<game::Collectible>("FirstBB");
    game::HiddenCollectible* hidden = world.Find<game::HiddenCollectible>("FirstHC");
    ASSERT_TRUE(treat && hidden);

    // The treat comes into view: the line, three highlights, then the player is let go.
    ASSERT_TRUE(world.SwimRightUntil([&] { return run.bFirstBBSighted; }, 300));
    EXPECT_TRUE(scene.m_bReachedEnd);
    int highlights = 0;
    std::uint32_t last = 0;
    ASSERT_TRUE(world.kit.Kit().PumpUntil(
        [&] {
            const std::uint32_t now = treat->GetTileAnimation()->GetCurrentSequenceHash();
            if (now != last && now == mw::HashString("FoamNibs_Highlight")) ++highlights;
            last = now;
            return scene.GetSequencer().IsEmpty() && !scene.m_bReachedEnd;
        },
        300));
    EXPECT_EQ(3, highlights);
    EXPECT_EQ((std::vector<std::string>{"PKQN0027"}), world.Lines());

    // The hidden item: marked in view, the line, the arrow over it, the narrator.
    world.kit.Kit().ClearClips();
    mw::TileAnimation* arrow = scene.GetForwardArrow();
    ASSERT_TRUE(world.SwimRightUntil([&] { return run.bFirstHCSighted; }, 400));
    EXPECT_TRUE(hidden->m_bInView);
    int x = 0, y = 0;
    world.ScreenPoint(hidden->GetTileAnimation()->GetPosition(), x, y);
    EXPECT_NEAR(x, arrow->GetPosition().x.ToInt(), 8);
    EXPECT_NEAR(y, arrow->GetPosition().y.ToInt(), 8);
    bool arrowShown = false;
    ASSERT_TRUE(world.kit.Kit().PumpUntil(
        [&] {
            arrowShown = arrowShown || arrow->GetVisible();
            return scene.GetSequencer().IsEmpty() && !scene.m_bReachedEnd;
        },
        300));
    EXPECT_TRUE(arrowShown);
    EXPECT_FALSE(arrow->GetVisible());
    EXPECT_EQ((std::vector<std::string>{"PKQN0178_b", "PKNA0094"}), world.Lines());
    // Once only: back out of view and in again, nothing more is said.
    world.kit.Kit().ClearClips();
    PutPlayer(world, 400);
    world.kit.Pump(40);
    PutPlayer(world, 1300);
    world.kit.Pump(40);
    EXPECT_TRUE(world.Lines().empty());
}

} // namespace
