// Clickable props in the world scene: the click cycle through the sequences present with
// the numbered or single idle, taps ignored while a click plays, "ri", props with no click
// sequence, the props only the world's scripts play, the badges, the puppy's swap with the
// first pack, the sound markers, and the mini game's exit with the world resumed after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/SceneIds.h"
#include "game/world/Clickable.h"
#include "game/world/FreeMoving.h"
#include "game/world/SoundFNames.h"
#include "tests/game/world/CollectibleWorld.h"
#include "tests/support/ProbeScene.h"

namespace {

using game::Clickable;
using propstest::ArtSequence;
using propstest::Prop;
using propstest::PropsWorld;
using testsupport::FunSpawn;

// Plays Clickable props inside a started world scene and reads the results from the prop's click
// fields, the hash of its current animation sequence, the clips started and the save record. Each
// test builds a PropsWorld with its spawns, writes the props' art and only then starts the world.
// A tap is a direct OnClick call, and frames are then pumped until the click flag drops. The last
// test goes further, following the scene manager out of the world and back in.
std::uint32_t H(const std::string& name) { return mw::HashString(name.c_str()); }

// A null style is allowed: Prop then leaves the style unset, as the "ByHash" row needs. "r" is
// attached first, so attributes chained by a caller, such as "ri" or "type", come after it.
FunSpawn Clicky(const char* name, const char* style, std::int32_t x) {
    return Prop("Clickable", name, style, x).With("r", -1);
}

// The number after each sequence name is its frame count: idles have two frames and clicks three.
// Call this before Start.
void WriteProps(testsupport::GameWorldKit& kit) {
    propstest::WriteArt(kit, "Sprinkler",
                        {{"Sprinkler_Idle0", 2, {}}, {"Sprinkler_Idle1", 2, {}}, {"Sprinkler_Idle2", 2, {}},
                         {"Sprinkler_Click0", 3, {}}, {"Sprinkler_Click1", 3, {}}, {"Sprinkler_Click2", 3, {}}});
    // Widget shares the Fence art but has an idle only, so a prop whose type is Widget has nothing
    // to play when tapped.
    propstest::WriteArt(kit, "Fence", {{"Fence_Idle", 2, {}}, {"Fence_Click0", 3, {}}, {"Fence_Click1", 3, {}},
                                       {"Widget_Idle", 2, {}}});
    propstest::WriteArt(kit, "Hole", {{"Hole_Idle", 2, {}}, {"Hole_Click0", 3, {}}});
    // The sequences start with "Slide", not with the name of the art, and "DinoDisco" likewise
    // holds "Finale" sequences. Renaming either to match its art would break the rows that expect
    // these names.
    propstest::WriteArt(kit, "EndSlide", {{"Slide_Idle", 2, {}}, {"Slide_Click0", 3, {}}});
    propstest::WriteArt(kit, "DinoDisco", {{"Finale_Idle", 2, {}}, {"Finale_Click0", 3, {}}});
    // Both forms of the puppy live in one art file, so the style stays "GoldenPuppy" whichever set
    // of sequences is played.
    propstest::WriteArt(kit, "GoldenPuppy", {{"GoldenPuppy_Idle", 2, {}}, {"GoldenPuppy_Click0", 3, {}},
                                             {"PuppyStatue_Idle", 2, {}}, {"PuppyStatue_Click0", 3, {}}});
    propstest::WriteArt(kit, "Park_MiniGame", {{"MiniGame_Idle", 2, {}}, {"MiniGame_Click0", 3, {}}});
}

// One tap as the world makes it, then the click until it is done.
bool TapAndFinish(PropsWorld& world, Clickable& prop, std::uint32_t x, std::uint32_t& clickSeen) {
    prop.OnClick(x);
    // A refused tap returns here with clickSeen untouched, so the caller must initialise it.
    if (!prop.m_bInClick) return false;
    // The sequence is read one frame after the tap, while the three-frame click is still playing.
    world.kit.Pump(1);
    clickSeen = prop.GetTileAnimation()->GetCurrentSequenceHash();
    // Gives up after 200 frames, so false means either a refused tap or a click that never ended.
    return world.kit.Kit().PumpUntil([&] { return !prop.m_bInClick; }, 200);
}

TEST(ClickableTest, TheSprinklerCyclesItsClicksAndNumberedIdlesAndAwardsItsBadgeAtTheFirstTap) {
    PropsWorld world(0, 1, game::GameFlowStep::eParkWorld2, {Clicky("Sprinkler", "Sprinkler", 400)});
    WriteProps(world.kit);
    ASSERT_TRUE(world.Start());
    Clickable* sprinkler = world.Find<Clickable>("Sprinkler");
    ASSERT_NE(nullptr, sprinkler);
    mw::TileAnimation* animation = sprinkler->GetTileAnimation();
    EXPECT_TRUE(sprinkler->m_bNumberedIdles);
    EXPECT_EQ(2u, sprinkler->m_MaxClickIndex);
    EXPECT_EQ(H("Sprinkler_Idle0"), animation->GetCurrentSequenceHash());
    EXPECT_TRUE(animation->GetLoop());
    EXPECT_FALSE(game::GameSaveGame::s_pSaveGame->GetData_Badge(16));

    struct Step {
        const char* click;
        const char* idle;
    };
    // The idle after a click carries the next click's number: Click0 rests on Idle1 and Click1 on
    // Idle2. After Click2 the count wraps, so it rests on Idle0 and the fourth tap plays Click0
    // again.
    const Step steps[] = {{"Sprinkler_Click0", "Sprinkler_Idle1"}, {"Sprinkler_Click1", "Sprinkler_Idle2"},
                          {"Sprinkler_Click2", "Sprinkler_Idle0"}, {"Sprinkler_Click0", "Sprinkler_Idle1"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click);
        sprinkler->OnClick(400);
        // The click flag, the loop switch and the badge are checked before any frame is pumped, so
        // OnClick must set them itself. Looping is off during the click and on again at the idle.
        EXPECT_TRUE(sprinkler->m_bInClick);
        EXPECT_FALSE(animation->GetLoop());
        EXPECT_TRUE(game::GameSaveGame::s_pSaveGame->GetData_Badge(16));
        // Quick taps while it plays change nothing.
        const std::uint32_t next = sprinkler->m_ClickIndex;
        sprinkler->OnClick(400);
        sprinkler->OnClick(400);
        // An accepted extra tap would show up as a moved index. The hash check after the next
        // frame also shows that the first tap's sequence was kept.
        EXPECT_EQ(next, sprinkler->m_ClickIndex);
        world.kit.Pump(1);
        EXPECT_EQ(H(step.click), animation->GetCurrentSequenceHash());
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !sprinkler->m_bInClick; }, 200));
        EXPECT_EQ(H(step.idle), animation->GetCurrentSequenceHash());
        EXPECT_TRUE(animation->GetLoop());
    }
}

TEST(ClickableTest, PropsPlayTheirClicksAsTheirTypeAndAttributesSay) {
    struct Tap {
        // Zero is the position the world's scripts pass. EndSlide refuses a tap at 400 but plays
        // for 0, while an ordinary prop plays for either.
        std::uint32_t x;
        const char* click;  // null: the tap does nothing
        const char* after;  // the sequence once the click is done
    };
    struct Row {
        const char* name;
        FunSpawn spawn;
        std::vector<std::string> packs;
        std::vector<Tap> taps;
        // A value of -1 skips the badge check; it does not assert that no badge was given.
        int badge;
    };
    // Fence has two clicks and one unnumbered idle, so its three taps play Click0, Click1 and
    // Click0, returning to the same idle each time.
    const Row rows[] = {
        {"Fence", Clicky("Fence", "Fence", 400), {},
         {{400, "Fence_Click0", "Fence_Idle"}, {400, "Fence_Click1", "Fence_Idle"}, {400, "Fence_Click0", "Fence_Idle"}}, -1},
        // "ri": resting on the click's last frame between taps.
        {"Rests", Clicky("Rests", "Fence", 400).With("ri", 1), {},
         {{400, "Fence_Click0", "Fence_Click0"}, {400, "Fence_Click1", "Fence_Click1"}}, -1},
        // No click sequence: not clickable at all.
        {"Widget", Clicky("Widget", "Fence", 400).With("type", propstest::Hash("Widget")), {}, {{400, nullptr, "Widget_Idle"}, {400, nullptr, "Widget_Idle"}}, -1},
        // Only the world's scripts play these.
        {"EndSlide", Clicky("EndSlide", "EndSlide", 400), {}, {{400, nullptr, "Slide_Idle"}, {0, "Slide_Click0", "Slide_Idle"}}, -1},
        {"DinoDisco", Clicky("DinoDisco", "DinoDisco", 400), {}, {{412, nullptr, "Finale_Idle"}, {0, "Finale_Click0", "Finale_Idle"}}, -1},
        {"Hole", Clicky("Hole", "Hole", 400), {}, {{400, "Hole_Click0", "Hole_Idle"}}, 17},
        {"GoldenPuppy", Clicky("GoldenPuppy", "GoldenPuppy", 400), {}, {{400, "GoldenPuppy_Click0", "GoldenPuppy_Idle"}}, -1},
        {"PuppyStatue", Clicky("PuppyStatue", "GoldenPuppy", 400), {"000001"}, {{400, "PuppyStatue_Click0", "PuppyStatue_Idle"}}, -1},
        // The type given by "hash", after "ri".
        {"ByHash", Clicky("ByHash", nullptr, 400).With("ri", 1).With("hash", propstest::Hash("Fence")), {},
         {{400, "Fence_Click0", "Fence_Click0"}}, -1},
    };
    // Each row gets its own world, so click indices do not carry over from one row to the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the world so that it is destroyed after it: the row's content packs are
        // written inside this folder.
        testsupport::TempDir dir;
        PropsWorld world(0, 1, game::GameFlowStep::eParkWorld2, {row.spawn}, propstest::WithPacks(dir, row.packs));
        WriteProps(world.kit);
        // The art of a prop without a style.
        propstest::WriteArt(world.kit, "StarPickup", {{"Fence_Idle", 2, {}}, {"Fence_Click0", 3, {}}});
        ASSERT_TRUE(world.Start());
        Clickable* prop = world.Find<Clickable>(row.name);
        ASSERT_NE(nullptr, prop);
        for (const Tap& tap : row.taps) {
            SCOPED_TRACE(tap.x);
            std::uint32_t seen = 0;
            const bool played = TapAndFinish(world, *prop, tap.x, seen);
            EXPECT_EQ(tap.click != nullptr, played);
            if (tap.click) {
                EXPECT_EQ(H(tap.click), seen);
            }
            // Two more frames show that the prop stays on its resting sequence, and that a refused
            // tap does not change it later.
            world.kit.Pump(2);
            EXPECT_EQ(H(tap.after), prop->GetTileAnimation()->GetCurrentSequenceHash());
        }
        if (row.badge >= 0) {
            EXPECT_TRUE(game::GameSaveGame::s_pSaveGame->GetData_Badge(row.badge));
        }
        if (std::string(row.name) == "Widget") {
            // With no click sequence the highest index is the kNoClicks marker rather than 0,
            // which would mean one click. The current index stays 0 after both refused taps.
            EXPECT_EQ(Clickable::kNoClicks, prop->m_MaxClickIndex);
            EXPECT_EQ(0u, prop->m_ClickIndex);
        }
        // None of these props ends the scene, unlike the mini game's prop below.
        EXPECT_TRUE(world.kit.Kit().DoneSceneReasons().empty());
    }
}

TEST(ClickableTest, MarkersPlayEffectsAndCompanionsLinesAndTheCutSceneSilencesOnlyTheLines) {
    const std::uint32_t unknown = mw::HashString("NotInTheTable");
    PropsWorld world(0, 1, game::GameFlowStep::eParkWorld2, {Clicky("Fence", "Fence", 400)});
    WriteProps(world.kit);
    // Replaces the Fence art from WriteProps with a single click of five frames, one marker entry
    // for each. With no Fence_Click1, the second tap of this test plays the same markers again.
    propstest::WriteArt(world.kit, "Fence",
                        {{"Fence_Idle", 2, {}},
                         {"Fence_Click0", 5,
                          {mw::HashString("SFX_BallRoll"), mw::HashString("PKVK0002"), mw::HashString("PKQN0021"), unknown, 0}}});
    ASSERT_TRUE(world.Start());
    // A hash missing from the table falls back to this effect, which is why it is also expected
    // among the clips played below.
    EXPECT_STREQ("SFX_PaleoCrabs_03", Clickable::SoundName(unknown));
    // The two spellings are separate entries, and each hash must give back its own.
    EXPECT_STREQ("SFX_SqueakyBone", Clickable::SoundName(mw::HashString("SFX_SqueakyBone")));
    EXPECT_STREQ("SFX_SqueekyBone", Clickable::SoundName(mw::HashString("SFX_SqueekyBone")));
    EXPECT_STREQ("SFX_BigDogBark", game::soundfnames[0]);
    Clickable* fence = world.Find<Clickable>("Fence");
    ASSERT_NE(nullptr, fence);
    fence->OnClick(400);
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !fence->m_bInClick; }, 100));
    // The end of the click does not mean the line has been said, so the world's sequencer must run
    // dry before the clips are read.
    ASSERT_TRUE(world.Settle());
    // Quon's line through his talker, once: a marker fires once per entry into its frame.
    EXPECT_EQ((std::vector<std::string>{"PKQN0021"}), world.Lines());
    // "PKVK0002" counts as an effect here, because the kit's filter keeps "PKVK" clips out of the
    // voice lines.
    std::vector<std::string> effects = world.Effects();
    for (const char* effect : {"SFX_BallRoll", "PKVK0002", "SFX_PaleoCrabs_03"})
        EXPECT_NE(effects.end(), std::find(effects.begin(), effects.end(), effect)) << effect;

    world.scene->MarkEndOfSection();
    // Without this, the line from the first tap would still be listed and the check for silence
    // would fail.
    world.kit.Kit().ClearClips();
    fence->OnClick(0);
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !fence->m_bInClick; }, 100));
    // Extra frames give a late line the chance to appear before the list is checked to be empty.
    world.kit.Pump(5);
    EXPECT_TRUE(world.Lines().empty());
    effects = world.Effects();
    EXPECT_NE(effects.end(), std::find(effects.begin(), effects.end(), "SFX_BallRoll"));
}

TEST(ClickableTest, TheMiniGameLeavesWithReasonSixSavingThePlaceAndTalliesAndTheWorldResumesThere) {
    // The fifth section of the park, where the mini game's prop stands.
    PropsWorld world(0, 2, game::GameFlowStep::eParkWorld5, {Clicky("MiniGame", "Park_MiniGame", 400)});
    WriteProps(world.kit);
    testsupport::SceneLog log;
    // A probe stands in for the shell game, so the test can recognise the scene by its type and
    // end it by hand.
    world.kit.Manager().RegisterScene(game::SceneId::eShellGame, [&log](bool) -> mw::Scene* {
        return new testsupport::ProbeScene(&log, "ShellGame");
    });
    // Seeded before Start so the scene takes them up as its running tallies. One more of each then
    // gives 4 and 9.
    world.Record().CollectibleTally[0][1] = 3;
    world.Record().FoamNibTally[0][1] = 8;
    ASSERT_TRUE(world.Start());
    ASSERT_TRUE(world.Settle());
    Clickable* prop = world.Find<Clickable>("MiniGame");
    ASSERT_NE(nullptr, prop);
    // One more of each found in this section: the trip's tallies, not yet saved.
    world.scene->DoCollectiblePopUpTally();
    world.scene->DoFoamNibPopUpTally();
    // A long wait keeps the sequencer busy, so finding it empty after the tap shows that leaving
    // clears pending script steps.
    world.scene->GetSequencer().AppendItem(new mwfw::WaitSeqItem(5000));
    // The tap is at 412 while the prop stands at 400, so the saved place can be told apart from
    // the prop's own position.
    prop->OnClick(412);
    EXPECT_TRUE(world.scene->GetSequencer().IsEmpty());
    // This prop leaves at the tap itself and never enters a click, although its art has a click
    // sequence.
    EXPECT_FALSE(prop->m_bInClick);
    EXPECT_EQ(412u, world.Record().WorldReentryX);
    EXPECT_EQ(4u, world.Record().CollectibleTally[0][1]);
    EXPECT_EQ(9u, world.Record().FoamNibTally[0][1]);
    EXPECT_FALSE(game::GameSaveGame::s_pSaveGame->GetData_Badge(16));

    // Reason 6, the bonus path: the shell game runs, and ends.
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return dynamic_cast<testsupport::ProbeScene*>(world.kit.Kit().CurrentScene()) != nullptr; }));
    EXPECT_EQ(game::GameFlowStep::eParkShellGame, world.kit.Manager().Story().m_GameFlowStep);
    EXPECT_EQ(game::SceneId::eShellGame, world.kit.Manager().GetSceneId());
    ASSERT_TRUE(world.kit.Manager().DoneScene(mwfw::ExitReason::eCompleted));
    // The offer to play again, declined: the story goes on to the fifth section again.
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] {
        // Also waits for the change to finish, so that the next DoneScene answers the play-again
        // scene.
        return world.kit.Manager().GetSceneId() == game::SceneId::ePlayAgain && !world.kit.Manager().IsChangePending();
    }));
    ASSERT_TRUE(world.kit.Manager().DoneScene(mwfw::ExitReason::eCompleted));
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return dynamic_cast<game::SideScrollerScene*>(world.kit.Kit().CurrentScene()) != nullptr; }));
    world.kit.Pump(2);
    game::SideScrollerScene* again = dynamic_cast<game::SideScrollerScene*>(world.kit.Kit().CurrentScene());
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(game::GameFlowStep::eParkWorld5AfterBonus, world.kit.Manager().Story().m_GameFlowStep);
    ASSERT_NE(nullptr, again->GetPlayer());
    // The new scene puts the player at the saved 412 and takes up both saved tallies, not the
    // seeded 3 and 8.
    EXPECT_EQ(412, again->GetPlayer()->GetPosition().x.ToInt());
    EXPECT_EQ(4u, again->GetCollectibleTally());
    EXPECT_EQ(9u, again->GetFoamNibTally());
}

} // namespace
