// The world scene through the game's stack: its level and background names by theme and
// section, the section of each story step, entry with the player at "PlayerOne", the
// player's talker by theme, the greeting that holds the input, the swim-by and pop-up of
// the level, the trip tallies and the section bits on leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/SceneIds.h"
#include "game/talk/Talker.h"
#include "game/world/AgentStyles.h"
#include "game/world/FreeMoving.h"
#include "game/world/FrothdogPopup.h"
#include "game/world/SideScrollerScene.h"
#include "game/world/SwimBy.h"
#include "game/world/WaterCaustics.h"
#include "framework/level/ScrollerView.h"
#include "engine/view/Camera.h"
#include "tests/game/world/WorldArt.h"
#include "tests/game/world/WorldTestScene.h"
#include "tests/support/DebugCapture.h"
#include "tools/writers/TextureFileWriter.h"
#include "tools/writers/TiledBackgroundWriter.h"

namespace {

using game::SideScrollerScene;
using testsupport::FunSpawn;

// Recast as signed, the form the spawns' "id" fields are given here. Tests that read a name back
// from an agent compare it with mw::HashString directly.
std::int32_t Hash(const char* name) { return static_cast<std::int32_t>(mw::HashString(name)); }

// A treat shown only on the 0-based level given, so the section counts it there.
FunSpawn TreatOnLevel(const char* name, std::int32_t index, std::int32_t x, std::int32_t level) {
    // The level is one less than the story's m_Level: the trip-tally test plays m_Level 2 and
    // gives its treats 1, and the scene then counts a total of 2. Treats of one section take
    // different indices, 0 and 1 in that test.
    return FunSpawn::At("Collectible", x, 200)
        .With("id", Hash(name))
        .Style(game::FindAgentStyleId("FoamNibs"))
        .With("index", index)
        .With("r", level);
}

// Both name functions are pure lookups on theme and section, so they are checked without a scene.
// The section of a step is looked up apart from the theme, which is why later tests can pair any
// theme with a park step.
TEST(SideScrollerSceneTest, LevelAndBackgroundNamesFollowThemeAndSection) {
    struct Case {
        std::uint32_t theme, section;
        const char* level;
        const char* background;
    };
    // The second theme is the one whose two names differ in their stem: "BigBubbleCity_" for the
    // level, "City_" for the background. A section past 5 or a theme past 2 gives an empty name
    // for both.
    const Case cases[] = {{0, 1, "Park_Level1", "Park_Level1"},       {0, 3, "Park_Level3", "Park_Level3"},
                          {1, 2, "BigBubbleCity_Level2", "City_Level2"}, {2, 5, "DinoDig_Level5", "DinoDig_Level5"},
                          {0, 6, "", ""},                            {3, 1, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.level, SideScrollerScene::LevelFileName(c.theme, c.section)) << c.theme << "/" << c.section;
        EXPECT_EQ(c.background, SideScrollerScene::BackgroundFileName(c.theme, c.section)) << c.theme << "/" << c.section;
    }
    struct Step {
        std::uint32_t step, section;
    };
    typedef game::GameFlowStep S;
    // The two after-bonus steps belong to section 5 like the steps they follow. A step that is no
    // world step, be it a yes-or-no step, eNoStep or a number such as 1000, falls back to section
    // 4, so callers get a usable section for these too.
    for (const Step s : {Step{S::eParkWorld1, 1}, Step{S::eCityWorld1, 1}, Step{S::eDigWorld1, 1},
                         Step{S::eParkWorld2, 2}, Step{S::eCityWorld2, 2}, Step{S::eDigWorld2, 2},
                         Step{S::eParkWorld3, 3}, Step{S::eCityWorld3, 3}, Step{S::eDigWorld3, 3},
                         Step{S::eParkWorld4, 4}, Step{S::eCityWorld4, 4}, Step{S::eDigWorld4, 4},
                         Step{S::eParkWorld5, 5}, Step{S::eParkWorld5AfterBonus, 5}, Step{S::eCityWorld5, 5},
                         Step{S::eDigWorld5, 5}, Step{S::eDigWorld5AfterBonus, 5}, Step{S::eParkYesOrNo2, 4},
                         Step{S::eNoStep, 4}, Step{1000, 4}})
        EXPECT_EQ(s.section, SideScrollerScene::SectionOfStep(s.step)) << s.step;
    EXPECT_EQ(0u, SideScrollerScene::CountBits(0));
    // 0xF00 holds four set bits and the top bit makes five, so a count that stopped short of bit
    // 31 would give 4.
    EXPECT_EQ(5u, SideScrollerScene::CountBits(0x80000F00u));
}

// Stages one world scene: the constructor writes the player's art and the level and sets the
// story, and Start() then brings up the scene. Whatever the entry has to find, such as extra art
// or seeded values in Record(), must be put in place between the two.
struct SceneWorld {
    testsupport::GameWorldKit kit;
    SideScrollerScene* scene = nullptr;

    SceneWorld(std::uint32_t theme, std::uint32_t level, std::uint32_t step, const std::string& levelFile,
               const std::vector<FunSpawn>& props = {}) {
        // Theme 1 plays as Pirra; every other theme, even one outside the tables such as 5, gets
        // Quon's art.
        worldtest::WritePlayerArt(kit, theme == 1 ? "Pirra" : "Quon");
        // The player's spawn is put at x 300 and the "EndPos" point at 2000; the entry test reads
        // both back, as the player's position and as GetEndX().
        testsupport::FunWriter fun = worldtest::WorldLevel(300, {FunSpawn::At("SpawnPoint", 2000, 150).With("id", Hash("EndPos"))});
        // The props share one automatic arena that runs from x 0 to 2399, wide enough for the 500
        // to 2100 the tests use. Without props the level gets no such arena.
        testsupport::FunArena automatic = testsupport::FunArena::Bounds(0, 2399, 0, 271);
        automatic.spawns = props;
        if (!props.empty()) fun.AutomaticArena(automatic);
        kit.WriteLevel(levelFile, fun);
        // Set before Start(), since the scene takes its theme, level and section from the story as
        // it enters. m_Level counts from 1.
        kit.Manager().Story().m_Theme = theme;
        kit.Manager().Story().m_Level = level;
        kit.Manager().Story().m_GameFlowStep = step;
    }
    // Hands out the live record by reference: a test may seed it before Start(), keep the
    // reference, and read there what the scene wrote.
    game::GameSaveGameData& Record() { return game::GameSaveGame::s_pSaveGame->GetData(); }
    // False when the kit can't start the scene or when the current scene is of another type. Tests
    // assert the result, because scene stays null on failure and they use it right after.
    bool Start() {
        if (!kit.Start(game::SceneId::eWorld, [](bool first) { return new SideScrollerScene(first); })) return false;
        kit.Pump(2);
        scene = dynamic_cast<SideScrollerScene*>(kit.Scene());
        return scene != nullptr;
    }
};

// Covers one case per theme, each in a different section. The level goes in counted from 1 and
// comes back from GetLevelIndex() counted from 0, so level 3 reads as 2.
TEST(SideScrollerSceneTest, EntryPlacesThePlayerGivesItsTalkerAndHoldsInputThroughTheGreeting) {
    struct Case {
        std::uint32_t theme, level, step;
        const char* file;
        const char* greeting;
        std::uint32_t section;
    };
    const Case cases[] = {{0, 1, 8, "Park_Level2", "PKQN0260", 2},
                          {1, 2, 28, "BigBubbleCity_Level3", "PKPR0261", 3},
                          {2, 3, 49, "DinoDig_Level5", "PKQN0267", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SceneWorld world(c.theme, c.level, c.step, c.file);
        // Written ahead of Start() because the greeting begins on entry. The art holds just the
        // one line expected for the case, in the gesture library of that theme's player.
        world.kit.WriteTalkerArt(c.theme == 1 ? "Pirra_GestureLib" : "Quon_GestureLib", "LipFlap", {c.greeting}, 600);
        ASSERT_TRUE(world.Start());
        SideScrollerScene& scene = *world.scene;
        EXPECT_EQ(c.file, scene.GetLevelFunFile(game::SceneId::eWorld));
        EXPECT_EQ(c.section, scene.GetSection());
        EXPECT_EQ(static_cast<std::int32_t>(c.level) - 1, scene.GetLevelIndex());
        EXPECT_EQ(2000, scene.GetEndX().ToInt());
        game::FreeMoving* player = scene.GetPlayer();
        ASSERT_NE(nullptr, player);
        EXPECT_EQ(300, player->GetPosition().x.ToInt());
        EXPECT_EQ(10, player->GetPosition().z.ToInt());
        ASSERT_NE(nullptr, scene.GetPlayerTalker());
        // With no end-of-section character in the level, the player's talker is the only one of
        // the two that exists; the other getter must give null.
        EXPECT_EQ(scene.GetPlayerTalker(), c.theme == 1 ? scene.GetPirraTalker() : scene.GetQuonTalker());
        EXPECT_EQ(nullptr, c.theme == 1 ? scene.GetQuonTalker() : scene.GetPirraTalker());
        // The greeting plays with the input locked and the halt watch off.
        EXPECT_TRUE(scene.IsInputLocked());
        EXPECT_EQ(0u, player->GetHaltTime());
        // Asserted, not just expected: the clip list and the halt state below mean something only
        // once the greeting has ended and the input is free.
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !scene.IsInputLocked(); }, 300));
        EXPECT_EQ((std::vector<std::string>{c.greeting}), world.kit.Kit().StartedClips());
        // The line's release leaves the player standing, not stopped (it has no target yet),
        // so the halt watch waits for the first touch.
        world.kit.Pump(5);
        EXPECT_FALSE(player->GetIdleState().IsStopped());
        EXPECT_EQ(0.0, player->GetVelocity().x.ToDouble());
        EXPECT_EQ(0u, player->GetHaltTime());
    }
}

// The story's level 2 is index 1, so props with "r" 1 or -1 are in play. Pelo1 (0) and Frothdog1
// (2) are for other levels and must be passed over. Ysra1 fits as well, but Pelo2 comes ahead of
// it by name and is the one returned.
TEST(SideScrollerSceneTest, TheCurrentSwimByAndPopUpAreFoundInNameOrder) {
    // All props stand on the same spot, so nothing but the name and "r" can decide which one is
    // found.
    auto prop = [](const char* kind, const char* name, const char* style, std::int32_t r) {
        return FunSpawn::At(kind, 500, 150).With("id", Hash(name)).Style(game::FindAgentStyleId(style)).With("r", r);
    };
    SceneWorld world(0, 2, game::GameFlowStep::eParkWorld2, "Park_Level2",
                     {prop("SwimBy", "Pelo1", "Pelo", 0), prop("SwimBy", "Pelo2", "Pelo", 1),
                      prop("SwimBy", "Ysra1", "Ysra", -1), prop("FrothdogPopup", "Frothdog1", "Frothdog", 2),
                      prop("FrothdogPopup", "Frothdog3", "Frothdog", -1)});
    ASSERT_TRUE(world.Start());
    ASSERT_NE(nullptr, world.scene->GetSwimBy());
    EXPECT_EQ(mw::HashString("Pelo2"), world.scene->GetSwimBy()->GetName());
    ASSERT_NE(nullptr, world.scene->GetFrothdogPopup());
    EXPECT_EQ(mw::HashString("Frothdog3"), world.scene->GetFrothdogPopup()->GetName());
}

// The record keeps the tallies by theme and by level less one, so theme 2 on level 2 is [2][1].
// Section 1 starts a trip and clears them, while later sections go on from what is stored.
TEST(SideScrollerSceneTest, TripTalliesStartInSectionOneCarryOnLaterAndLeavingSetsTheSectionBits) {
    {
        // The park's step with theme 2 is deliberate: the step yields only section 1, and the
        // theme picks the DinoDig file.
        SceneWorld world(2, 2, game::GameFlowStep::eParkWorld1, "DinoDig_Level1");
        game::GameSaveGameData& record = world.Record();
        record.FoamNibTally[2][1] = 7;
        record.CollectibleTally[2][1] = 4;
        // 0x1F sets the bits of all five sections, so the zero read after the entry shows that the
        // old trip was wiped.
        record.SectionsCollected = record.SectionsFoamNibs = 0x1F;
        ASSERT_TRUE(world.Start());
        EXPECT_EQ(0u, record.FoamNibTally[2][1]);
        EXPECT_EQ(0u, record.CollectibleTally[2][1]);
        EXPECT_EQ(0u, record.SectionsCollected);
        EXPECT_EQ(0u, world.scene->GetFoamNibTally());
        // Nothing to find in this section: both bits on leaving.
        world.scene->Leave();
        // Section n owns bit n - 1, hence the value 1 for section 1.
        EXPECT_EQ(1u, record.SectionsCollected);
        EXPECT_EQ(1u, record.SectionsFoamNibs);
    }
    {
        // Two treats and no collectibles, both treats on level index 1. That gives a treat total
        // of 2 and leaves the collectible side with nothing to find.
        SceneWorld world(2, 2, game::GameFlowStep::eDigWorld2, "DinoDig_Level2",
                         {TreatOnLevel("T0", 0, 500, 1), TreatOnLevel("T1", 1, 600, 1)});
        game::GameSaveGameData& record = world.Record();
        record.FoamNibTally[2][1] = 7;
        record.CollectibleTally[2][1] = 4;
        ASSERT_TRUE(world.Start());
        EXPECT_EQ(7u, world.scene->GetFoamNibTally());
        EXPECT_EQ(4u, world.scene->GetCollectibleTally());
        EXPECT_EQ(2u, world.scene->GetFoamNibsTotal());
        // One of the section's two treats found: the trip's tally goes on and is saved.
        world.scene->DoFoamNibPopUpTally();
        // The pop-up counts in the scene alone. The record holds 7 until SaveTallies() writes the
        // 8, so a trip's new finds reach the save data only through that call.
        EXPECT_EQ(7u, record.FoamNibTally[2][1]);
        world.scene->SaveTallies();
        EXPECT_EQ(8u, record.FoamNibTally[2][1]);
        // A section with a treat left unfound keeps its treat bit clear.
        world.scene->Leave();
        // Bit 1, value 2, stands for section 2. It is set for collectibles because there were none
        // to miss, and stays clear for treats because one of two was found. The mask leaves the
        // other sections' bits out of the check.
        EXPECT_EQ(2u, record.SectionsCollected & 2u);
        EXPECT_EQ(0u, record.SectionsFoamNibs & 2u);
    }
}

// This step enters section 5 again instead of starting it afresh, so what was found before the
// bonus must still count and the player goes back to where it was.
TEST(SideScrollerSceneTest, ReentryAfterTheBonusPathKeepsTheFoundBitsAndThePlayersPlace) {
    SceneWorld world(0, 1, game::GameFlowStep::eParkWorld5AfterBonus, "Park_Level5");
    game::GameSaveGameData& record = world.Record();
    // 0x13 is binary 10011, three items found; the 0x2 below is a single treat. The entry counts
    // are these numbers of set bits, while the masks themselves stay in the record.
    record.CollectedItems = 0x13;
    record.CollectedFoamNibs = 0x2;
    // Takes the place of the level's own spawn point, which would put the player at x 300.
    record.WorldReentryX = 1234;
    ASSERT_TRUE(world.Start());
    EXPECT_EQ(5u, world.scene->GetSection());
    EXPECT_EQ(3u, world.scene->GetItemsAtEntry());
    EXPECT_EQ(1u, world.scene->GetFoamNibsAtEntry());
    EXPECT_EQ(0x13u, record.CollectedItems);
    EXPECT_EQ(1234, world.scene->GetPlayer()->GetPosition().x.ToInt());
}

// The cases are a theme past the last one, a level 0 whose index would be -1, and a level past the
// table. Each must be caught on entry, on counting and on saving, or a neighbouring tally would be
// overwritten.
TEST(SideScrollerSceneTest, AThemeOrLevelOutsideTheRecordsTablesTouchesNoTally) {
    struct Case {
        std::uint32_t theme, level;
    };
    for (const Case c : {Case{5, 1}, Case{0, 0}, Case{0, 7}}) {
        SCOPED_TRACE(testing::Message() << c.theme << "/" << c.level);
        // Section 1 is used because it is the one that clears a tally on entry, so that write is
        // put to the test as well as the later save.
        SceneWorld world(c.theme, c.level, game::GameFlowStep::eParkWorld1, "Park_Level1");
        game::GameSaveGameData& record = world.Record();
        // Every cell is filled with 3, so a reset to 0 or a count of one more shows up wherever in
        // the table it lands.
        for (auto& row : record.FoamNibTally)
            for (std::uint32_t& v : row) v = 3;
        ASSERT_TRUE(world.Start());
        world.scene->DoFoamNibPopUpTally();
        world.scene->SaveTallies();
        for (const auto& row : record.FoamNibTally)
            for (const std::uint32_t v : row) EXPECT_EQ(3u, v);
    }
}

} // namespace

namespace {

using testsupport::TileAnimImage;

TEST(WaterCausticsTest, TheClockSwaysDriftsAndWrapsWithoutAJump) {
    testsupport::GameWorldKit kit; // a GL context for the texture
    game::WaterCaustics caustics;
    // No water texture has been written here, so loading fails and the effect stays off. The clock
    // runs regardless, and the rest of the test needs nothing else.
    EXPECT_FALSE(caustics.Load());
    EXPECT_FALSE(caustics.IsOn());

    struct Case {
        double time, brightness;
    };
    const double pi = 3.14159265358979;
    // The three points fit 0.15 - 0.05 sin(t): the middle at 0, the low of 0.1 at a quarter turn
    // and the high of 0.2 at three quarters. The tolerance allows for fixed-point rounding.
    for (const Case c : {Case{0, 0.15}, Case{pi / 2, 0.1}, Case{3 * pi / 2, 0.2}})
        EXPECT_NEAR(c.brightness, game::WaterCaustics::Brightness(mw::FixedPoint(c.time)).ToDouble(), 0.002) << c.time;

    // A step of zero must leave the clock exactly where it was, so the raw fixed-point values are
    // compared.
    caustics.Advance(0);
    EXPECT_EQ(0, caustics.GetTime().Raw());
    EXPECT_EQ(0, caustics.GetScroll().Raw());
    // Ten steps of 100 ms make one second, in which the pattern drifts by 0.05.
    for (int i = 0; i < 10; ++i) caustics.Advance(100);
    EXPECT_NEAR(0.05, caustics.GetScroll().ToDouble(), 0.0005);
    EXPECT_NEAR(1.0, caustics.GetTime().ToDouble(), 0.001);

    // Past 572 s the angle of the old clock left 16.16; this one wraps at 200 pi seconds.
    game::WaterCaustics late;
    // One second before the wrap plus 1.5 seconds lands half a second into the next period, so the
    // time must read 0.5 and not run past kPeriod.
    late.SetTime(game::WaterCaustics::kPeriod - mw::FixedPoint(1));
    late.Advance(1500);
    EXPECT_NEAR(0.5, late.GetTime().ToDouble(), 0.002);
    game::WaterCaustics early;
    // A clock set straight to 0.5 s without ever wrapping is the yardstick. If the wrapped clock
    // has the same wave and scale, the sway is continuous over the seam.
    early.SetTime(mw::FixedPoint(0.5));
    early.Advance(0);
    EXPECT_NEAR(early.GetWave().ToDouble(), late.GetWave().ToDouble(), 0.002);
    EXPECT_NEAR(early.GetScale().y.ToDouble(), late.GetScale().y.ToDouble(), 0.002);
    // 40000 steps of 33 ms are 1320 s, a little over two periods, so the clock wraps twice more on
    // the way. The wave swings by 0.05 at most; the bound adds a sliver for rounding.
    for (int i = 0; i < 40000; ++i) late.Advance(33); // 22 minutes
    EXPECT_LT(late.GetTime(), game::WaterCaustics::kPeriod);
    EXPECT_LE(std::abs(late.GetWave().ToDouble()), 0.0501);
}

// The park's second section with a far layer of blue, a base layer of green along the
// bottom and a foreground block of yellow at the top, with or without the water texture.
struct LayeredWorld : SceneWorld {
    // Each layer is a file named after the section's background: "_Distant_BG" for the far one, no
    // suffix for the base, "_FG" for the front. They are all written before Start(), which loads
    // them. The base and front pictures are transparent outside their filled blocks, so the layers
    // behind show through.
    explicit LayeredWorld(bool water) : SceneWorld(0, 1, game::GameFlowStep::eParkWorld2, "Park_Level2") {
        const std::string levels = kit.Kit().TitlePath() + "/Levels";
        testsupport::TiledBackgroundSpec far;
        far.picture = TileAnimImage(960, 288, 0x0000F8FFu);
        testsupport::SaveTiledBackground(levels, "Park_Level2_Distant_BG", far);
        testsupport::TiledBackgroundSpec base;
        // The green band starts at y 224 and is 64 high, reaching the picture's bottom edge at
        // 288.
        base.picture = TileAnimImage(960, 288, 0u).Fill(0, 224, 960, 64, 0x00F800FFu);
        testsupport::SaveTiledBackground(levels, "Park_Level2", base);
        testsupport::TiledBackgroundSpec front;
        front.picture = TileAnimImage(960, 288, 0u).Fill(320, 0, 64, 64, 0xF8F800FFu);
        testsupport::SaveTiledBackground(levels, "Park_Level2_FG", front);
        if (water)
            testsupport::SaveTextureFile(kit.Kit().TitlePath() + "/Textures", "water",
                                         testsupport::MakeTextureFileSpec(TileAnimImage(16, 16, 0xFFFFFFFFu), 3));
    }
};

TEST(SideScrollerSceneTest, AFrameShowsTheThreeLayersAndTheCausticsLightenTheWater) {
    // Red is measured because the far layer has none of its own: whatever red shows there was
    // added by the caustics. Index 0 is the run without the texture, 1 the run with it.
    int blueRed[2] = {0, 0};
    for (const bool water : {false, true}) {
        SCOPED_TRACE(water ? "with water.tex" : "without water.tex");
        LayeredWorld world(water);
        ASSERT_TRUE(world.Start());
        SideScrollerScene& scene = *world.scene;
        EXPECT_TRUE(scene.IsDistantBackgroundLoaded());
        EXPECT_TRUE(scene.IsForegroundLoaded());
        EXPECT_EQ(water, scene.GetCaustics().IsOn());
        world.kit.Pump(40);
        // This point lies above the green band and left of the yellow block, so it shows the far
        // layer alone. The next one, at y 260, is inside the band.
        const testsupport::Rgba far = world.kit.Kit().Pixel(100, 120);
        const testsupport::Rgba base = world.kit.Kit().Pixel(240, 260);
        EXPECT_GT(far.b, 200);
        EXPECT_GT(base.g, 200);
        EXPECT_LT(base.b, 80);
        blueRed[water ? 1 : 0] = far.r;
        // The view's left edge is at 60: the block at 320 scrolled by 1.125 x 60 shows from
        // 252.5 on.
        const testsupport::Rgba front = world.kit.Kit().Pixel(290, 20);
        // Just left of the block's edge at 252.5 the far blue must still show, while 290 falls
        // within the block's 64 pixels.
        EXPECT_LT(world.kit.Kit().Pixel(245, 20).r, 60);
        EXPECT_GT(front.r, 200);
        EXPECT_GT(front.g, 200);

        // Moved 100 units right, the layers move 85 and 112.5.
        mwfw::ScrollerView& view = scene.GetScrollerView();
        // The positions are taken before the move so that only differences are compared; where the
        // layers stood at first doesn't matter.
        const mw::Vector2 farBefore = scene.GetDistantBackground().GetScrollPosition();
        const mw::Vector2 frontBefore = scene.GetForeground().GetScrollPosition();
        // Snaps the camera so that the full 100 units are covered at once. The layers follow
        // during the pumped frames, the far one at 0.85 of the view's speed and the front one at
        // 1.125.
        view.GetCamera().SnapToPosition(view.GetCamera().GetAbsolutePosition() + mw::Vector3(100, 0, 0));
        world.kit.Pump(2);
        EXPECT_NEAR(85.0, (scene.GetDistantBackground().GetScrollPosition().x - farBefore.x).ToDouble(), 0.01);
        EXPECT_NEAR(112.5, (scene.GetForeground().GetScrollPosition().x - frontBefore.x).ToDouble(), 0.01);
    }
    // About 0.15 of white added over the blue.
    EXPECT_LT(blueRed[0], 8);
    // 0.15 of 255 is about 38. As the brightness sways from 0.1 to 0.2 the red runs from roughly
    // 25 to 51, so the limits of 20 and 60 hold at whatever point of the sway the frame was taken.
    EXPECT_GT(blueRed[1], 20);
    EXPECT_LT(blueRed[1], 60);
}

} // namespace

namespace {

// Gives the pop-up its three sequences, each with the points it is placed by. "BitesTally" is
// where the number sits: 4 to the right of the origin, which makes the 244 checked below for a
// pop-up centred at 240.
void WriteTallyArt(testsupport::GameWorldKit& kit, const std::string& name) {
    testsupport::TileAnimSpec spec;
    for (const char* sequence : {"Enter", "Stop", "Exit"}) {
        testsupport::TileAnimSequenceSpec& seq = spec.Sequence(sequence);
        for (int f = 0; f < 3; ++f) seq.Frame(TileAnimImage(32, 32, 0x2080F0FFu), -16, -16);
        seq.RectOnAllFrames(testsupport::kBoundsSeries, {-16, -16, 16, 16});
        seq.PointOnAllFrames("Origin", {0, 0});
        seq.PointOnAllFrames("BitesTally", {4, -6});
    }
    kit.Kit().WriteAnim(name, spec);
}

TEST(SideScrollerSceneTest, AFoundTreatPopsUpTheTripsCountAndTicksItOn) {
    // The level's only treat on level index 0, so finding it completes the section.
    SceneWorld world(0, 1, game::GameFlowStep::eParkWorld5, "Park_Level5", {TreatOnLevel("T0", 0, 1500, 0)});
    WriteTallyArt(world.kit, "FoamNibs_Tally");
    WriteTallyArt(world.kit, "PuppyPark_Collectables_Tally");
    // 3 is the trip's count so far. The 15 sets the bits of sections 1 to 4, which leaves section
    // 5 as the last one needed for the badge.
    world.Record().FoamNibTally[0][0] = 3;
    world.Record().SectionsFoamNibs = 15;
    ASSERT_TRUE(world.Start());
    SideScrollerScene& scene = *world.scene;
    game::PopUpTally& tally = scene.GetFoamNibPopUp();
    // Centred across a 480-wide screen.
    EXPECT_EQ(240, tally.GetAnimation()->GetPosition().x.ToInt());
    EXPECT_EQ(136, tally.GetAnimation()->GetPosition().y.ToInt());
    EXPECT_EQ(3u, scene.GetFoamNibTally());
    EXPECT_EQ(1u, scene.GetFoamNibsTotal());
    scene.DoFoamNibPopUpTally();
    // The pop-up opens with the old count, padded to two places, while the scene's own tally is
    // already 4. The shown number catches up later, with the animation in its "Stop" sequence.
    EXPECT_EQ(" 3", tally.GetText());
    EXPECT_EQ(4u, scene.GetFoamNibTally());
    EXPECT_EQ(1u, scene.GetFoamNibsFound());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return tally.GetText() == " 4"; }));
    EXPECT_EQ(mw::HashString("Stop"), tally.GetAnimation()->GetCurrentSequenceHash());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return tally.IsIdle(); }));
    // The number rides on the pop-up's "BitesTally" point.
    EXPECT_EQ(244, tally.GetSurface().GetPosition().x.ToInt());
    // The park's last treat of the fifth section, with sections 1 to 4 complete: badge 22.
    EXPECT_TRUE(game::GameSaveGame::s_pSaveGame->GetData_Badge(22));
    // A three-digit number has to fit the surface's three glyphs whole, without the padding seen
    // above.
    tally.PrintCount(123);
    EXPECT_EQ("123", tally.GetText());
    EXPECT_EQ(3u, tally.GetSurface().GetGlyphCapacity());
}

} // namespace


namespace {

const std::vector<std::string>& kWorldArt = worldtest::PlaceholderWorldArt();

// Runs all fifteen sections on the placeholder files instead of a level built in the test, so
// positions such as 100 and 2200 come from those files.
TEST(SideScrollerSceneTest, EverySectionOfThePlaceholderTitleEntersWithItsLevelAndNothingMissing) {
    const char* const levels[] = {"Park_Level", "BigBubbleCity_Level", "DinoDig_Level"};
    const char* const backgrounds[] = {"Park_Level", "City_Level", "DinoDig_Level"};
    typedef game::GameFlowStep S;
    // The park's steps serve all three themes, since a step only decides the section.
    const std::uint32_t steps[] = {S::eParkWorld1, S::eParkWorld2, S::eParkWorld3, S::eParkWorld4, S::eParkWorld5};
    for (std::uint32_t theme = 0; theme < 3; ++theme) {
        for (std::uint32_t section = 1; section <= 5; ++section) {
            const std::string level = levels[theme] + std::to_string(section);
            SCOPED_TRACE(level);
            testsupport::GameWorldKit kit;
            // A fresh copy for each round, because the section's own level and background are
            // added to the shared list.
            std::vector<std::string> art = kWorldArt;
            art.push_back(level);
            art.push_back(backgrounds[theme] + std::to_string(section));
            ASSERT_TRUE(testsupport::WritePlaceholderAssets(art));
            kit.Manager().Story().m_Theme = theme;
            kit.Manager().Story().m_Level = 1;
            kit.Manager().Story().m_GameFlowStep = steps[section - 1];
            // In place before the start, so that complaints made while the scene loads are
            // captured too.
            testsupport::DebugCapture debug;
            ASSERT_TRUE(kit.Start(game::SceneId::eWorld, [](bool first) { return new SideScrollerScene(first); }));
            kit.Pump(2);
            SideScrollerScene* scene = dynamic_cast<SideScrollerScene*>(kit.Scene());
            ASSERT_NE(nullptr, scene);
            // The opening plays with the input held, then gives it back.
            EXPECT_TRUE(scene->IsInputLocked());
            // A longer limit than for a lone greeting, as section 1 opens with four or five lines
            // in a row.
            ASSERT_TRUE(kit.Kit().PumpUntil([&] { return !scene->IsInputLocked(); }, 1200));
            EXPECT_EQ(section == 1, scene->GetCollectibleBubble() != nullptr);
            std::vector<std::string> lines;
            // Keeps the dialogue, whose clip names all begin with "PK", and drops any other sound
            // started meanwhile.
            for (const std::string& clip : kit.Kit().StartedClips())
                if (clip.compare(0, 2, "PK") == 0) lines.push_back(clip);
            // Section 1 plays its theme's whole opening in this order. Sections 2 to 5 play one
            // greeting each, found at section - 2: section 5 of theme 0 takes entry 3, "PKQN0263".
            const std::vector<std::vector<std::string>> openings = {
                {"PKQN0001", "PKQN0002", "PKNA0350", "PKNA0092", "PKNA0092b"},
                {"PKPR0001", "PKNA0351", "PKNA0093", "PKNA0093b"},
                {"PKQN0003", "PKQN0004", "PKNA0352", "PKNA0092", "PKNA0092b"}};
            const char* const greetings[3][4] = {{"PKQN0260", "PKQN0261", "PKQN0262", "PKQN0263"},
                                                 {"PKPR0260", "PKPR0261", "PKPR0262", "PKPR0263"},
                                                 {"PKQN0264", "PKQN0265", "PKQN0266", "PKQN0267"}};
            if (section == 1) {
                EXPECT_EQ(openings[theme], lines);
            } else {
                EXPECT_EQ(std::vector<std::string>{greetings[theme][section - 2]}, lines);
            }
            EXPECT_NE(nullptr, scene->GetBackButton());
            EXPECT_NE(nullptr, scene->GetHintButton());
            ASSERT_NE(nullptr, scene->GetCharacterAnim());
            EXPECT_FALSE(scene->GetCharacterAnim()->GetVisible());
            EXPECT_FALSE(scene->GetForwardArrow()->GetVisible());
            EXPECT_EQ(section, scene->GetSection());
            ASSERT_NE(nullptr, scene->GetPlayer());
            EXPECT_EQ(100, scene->GetPlayer()->GetPosition().x.ToInt());
            EXPECT_EQ(2200, scene->GetEndX().ToInt());
            EXPECT_TRUE(scene->GetCaustics().IsOn());
            EXPECT_NE(nullptr, kit.FindAgent("BubbleBlast0"));
            for (const std::string& line : debug.Lines()) {
                std::string lower = line;
                // The lambda takes an unsigned char because tolower is undefined for negative
                // values other than EOF, which a plain char can hold.
                std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
                for (const char* fault : {"not found", "cannot find", "cannot open", "no such file", "couldn't find"})
                    EXPECT_EQ(std::string::npos, lower.find(fault)) << line;
            }
        }
    }
}

} // namespace

#include "game/world/NISCharacter.h"

namespace {

// In the first two cases the character bears the player's own name, so two talkers of one kind are
// wanted at once. The player's must stay the one the scene hands out, and it must go on moving the
// player's animation.
TEST(SideScrollerSceneTest, AnEndOfSectionCharacterThatIsThePlayersOwnKeepsATalkerOfItsOwn) {
    struct Case {
        std::uint32_t theme;
        const char* character;
        const char* file;
    };
    for (const Case c : {Case{0, "Quon", "Park_Level3"}, Case{1, "Pirra", "BigBubbleCity_Level3"},
                         Case{2, "MrTrumbal", "DinoDig_Level3"}}) {
        SCOPED_TRACE(c.character);
        // All three characters use the "Quon_NIS" style, so the name alone tells them apart: the
        // one named "MrTrumbal" gets that talker in spite of its style.
        SceneWorld world(c.theme, 1, game::GameFlowStep::eParkWorld3, c.file,
                         {FunSpawn::At("NISCharacter", 2100, 150).With("id", Hash(c.character)).Style(game::FindAgentStyleId("Quon_NIS"))});
        world.kit.WriteTalkerArt(c.theme == 1 ? "Pirra_GestureLib" : "Quon_GestureLib", "LipFlap", {"PKQN0261"}, 300);
        ASSERT_TRUE(world.Start());
        SideScrollerScene* scene = world.scene;
        ASSERT_NE(nullptr, scene->GetNISCharacter());
        EXPECT_EQ(mw::HashString(c.character), scene->GetNISCharacter()->GetName());
        game::Talker* player = scene->GetPlayerTalker();
        ASSERT_NE(nullptr, player);
        // The character's talker sits on its own animation, apart from the player's.
        if (std::string(c.character) == "MrTrumbal") {
            ASSERT_NE(nullptr, scene->GetMrTrumbalTalker());
            EXPECT_EQ(scene->GetNISCharacter()->GetTileAnimation(), scene->GetMrTrumbalTalker()->GetActionAnim());
        } else {
            // The getter for that name must still return the player's talker, not one made for the
            // character.
            EXPECT_EQ(player, c.theme == 1 ? scene->GetPirraTalker() : scene->GetQuonTalker());
        }
        // Were the two talkers mixed up, the player's lines would move the character's picture
        // instead of its own.
        EXPECT_EQ(scene->GetMainCharTileAnim(), player->GetActionAnim());
        // Left and destroyed: each talker goes once (the sanitizer build watches).
        scene->Leave();
        // The pointer must be null after leaving, as the scene itself is destroyed at the end of
        // the round and must not release the talker a second time.
        EXPECT_EQ(nullptr, scene->GetPlayerTalker());
    }
}

} // namespace
