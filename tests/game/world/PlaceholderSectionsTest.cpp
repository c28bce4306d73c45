// Every section of the placeholder title entered as the story flow enters it: for each
// theme, section and re-entry step, the level and background files, the world's pools,
// the talkers, the opening, the trip tallies, what the section holds to find on the level,
// and every agent the world, its scripts and the end-of-section characters look up by
// name. Also the little fish beside the start and the section's targets on a small level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionPool.h"
#include "framework/level/PlatformerCharacter.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/SceneIds.h"
#include "game/talk/Talker.h"
#include "game/world/AgentStyles.h"
#include "game/world/FreeMoving.h"
#include "game/world/FrothdogPopup.h"
#include "game/world/HiddenCollectible.h"
#include "game/world/NISCharacter.h"
#include "game/world/SideScrollerScene.h"
#include "game/world/SwimBy.h"
#include "tests/game/world/WorldArt.h"
#include "tests/game/world/WorldTestScene.h"
#include "tests/support/DebugCapture.h"
#include "tools/writers/TileAnimWriter.h"

namespace {

using game::SideScrollerScene;

mwfw::PlatformerCharacter* Character(testsupport::GameWorldKit& kit, const std::string& name) {
    return mw::TypeCast<mwfw::PlatformerCharacter>(kit.FindAgent(name));
}

bool Shown(testsupport::GameWorldKit& kit, const std::string& name) {
    mwfw::PlatformerCharacter* agent = Character(kit, name);
    return agent && agent->GetTileAnimation() && agent->GetTileAnimation()->GetVisible();
}

bool IsFault(const std::string& line) {
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* fault : {"not found", "cannot find", "cannot open", "no such file", "couldn't find"})
        if (lower.find(fault) != std::string::npos) return true;
    return false;
}

struct SectionCase {
    std::uint32_t theme, level, step, section;
    const char* character;          // the end-of-section character
    const char* swimBy;
    std::vector<std::string> extras; // further agents its world or script looks up
};

const char* const kLevelFiles[3] = {"Park_Level", "BigBubbleCity_Level", "DinoDig_Level"};
const char* const kBackgrounds[3] = {"Park_Level", "City_Level", "DinoDig_Level"};

std::vector<std::string> ExpectedOpening(std::uint32_t theme, std::uint32_t section) {
    if (section == 1) {
        const std::vector<std::vector<std::string>> openings = {
            {"PKQN0001", "PKQN0002", "PKNA0350", "PKNA0092", "PKNA0092b"},
            {"PKPR0001", "PKNA0351", "PKNA0093", "PKNA0093b"},
            {"PKQN0003", "PKQN0004", "PKNA0352", "PKNA0092", "PKNA0092b"}};
        return openings[theme];
    }
    const char* const greetings[3][4] = {{"PKQN0260", "PKQN0261", "PKQN0262", "PKQN0263"},
                                         {"PKPR0260", "PKPR0261", "PKPR0262", "PKPR0263"},
                                         {"PKQN0264", "PKQN0265", "PKQN0266", "PKQN0267"}};
    return {greetings[theme][section - 2]};
}

TEST(PlaceholderSectionsTest, EveryThemeSectionAndReentryEntersWithItsFilesTalkersOpeningTalliesAndAgents) {
    const SectionCase cases[] = {
        {0, 1, game::GameFlowStep::eParkWorld1, 1, "MrTrumbal", "Pelo1",
         {"CollectibleBubble", "Eggs", "FirstBB", "FirstHC"}},
        {0, 2, game::GameFlowStep::eParkWorld2, 2, "Pirra", "Ysra1", {}},
        {0, 3, game::GameFlowStep::eParkWorld3, 3, "MrTrumbal", "Bezzo1", {"RabbitHideAway"}},
        {0, 1, game::GameFlowStep::eParkWorld4, 4, "Pirra", "Lumsa1", {}},
        {0, 2, game::GameFlowStep::eParkWorld5, 5, "Pirra", "Pelo1", {"MiniGame", "EndSlide"}},
        {0, 1, game::GameFlowStep::eParkWorld5AfterBonus, 5, "Pirra", "Pelo1", {"MiniGame", "EndSlide"}},
        {1, 3, game::GameFlowStep::eCityWorld1, 1, "MrTrumbal", "Pelo1",
         {"CollectibleBubble", "Flag", "FirstBB", "FirstHC"}},
        {1, 1, game::GameFlowStep::eCityWorld2, 2, "Quon", "Ysra1", {"Mailbox"}},
        {1, 2, game::GameFlowStep::eCityWorld3, 3, "MrTrumbal", "Bezzo1", {}},
        {1, 3, game::GameFlowStep::eCityWorld4, 4, "Quon", "Lumsa1", {}},
        {1, 1, game::GameFlowStep::eCityWorld5, 5, "Quon", "Pelo1", {"Pretzel"}},
        {2, 2, game::GameFlowStep::eDigWorld1, 1, "MrTrumbal", "Pelo1",
         {"CollectibleBubble", "PileOfBones0", "PileOfBones1", "PileOfBones2"}},
        {2, 3, game::GameFlowStep::eDigWorld2, 2, "Pirra", "Ysra1", {}},
        {2, 1, game::GameFlowStep::eDigWorld3, 3, "MrTrumbal", "Bezzo1", {}},
        {2, 2, game::GameFlowStep::eDigWorld4, 4, "Pirra", "Lumsa1", {}},
        {2, 3, game::GameFlowStep::eDigWorld5, 5, "Pirra", "Pelo1", {"MiniGame", "DinoDisco"}},
        {2, 1, game::GameFlowStep::eDigWorld5AfterBonus, 5, "Pirra", "Pelo1", {"MiniGame", "DinoDisco"}},
    };
    const char* const pools[] = {"Wall",        "PassThrough",  "PlayerBody", "PlayerCollision",
                                 "PlayerInteraction", "Collectible", "Clickable", "BubbleBlast",
                                 "NISCharacter", "HiddenCollectible", "SwimBy", "FrothdogPopup"};
    for (const SectionCase& c : cases) {
        const std::string level = kLevelFiles[c.theme] + std::to_string(c.section);
        const std::string background = kBackgrounds[c.theme] + std::to_string(c.section);
        SCOPED_TRACE(testing::Message() << level << " level " << c.level << " step " << c.step);
        const bool reentry = SideScrollerScene::IsReentryStep(c.step);
        const std::int32_t levelIndex = static_cast<std::int32_t>(c.level) - 1;
        testsupport::GameWorldKit kit;
        std::vector<std::string> art = worldtest::PlaceholderWorldArt();
        art.push_back(level);
        art.push_back(background);
        ASSERT_TRUE(testsupport::WritePlaceholderAssets(art));
        kit.Manager().Story().m_Theme = c.theme;
        kit.Manager().Story().m_Level = c.level;
        kit.Manager().Story().m_GameFlowStep = c.step;
        game::GameSaveGameData& record = game::GameSaveGame::s_pSaveGame->GetData();
        record.FoamNibTally[c.theme][levelIndex] = 5;
        record.CollectibleTally[c.theme][levelIndex] = 4;
        record.SectionsCollected = record.SectionsFoamNibs = 0x3;
        // The level's item and hidden item, and its treat, found before the bonus path.
        const std::uint32_t items = (1u << levelIndex) | (1u << (levelIndex + 25));
        record.CollectedItems = items;
        record.CollectedFoamNibs = 1u << levelIndex;
        record.WorldReentryX = 1500;

        testsupport::DebugCapture debug;
        ASSERT_TRUE(kit.Start(game::SceneId::eWorld, [](bool first) { return new game::SideScrollerScene(first); }));
        kit.Pump(2);
        SideScrollerScene* scene = dynamic_cast<SideScrollerScene*>(kit.Scene());
        ASSERT_NE(nullptr, scene);

        // Files and pools.
        EXPECT_EQ(level, scene->GetLevelFunFile(game::SceneId::eWorld));
        EXPECT_EQ(background, scene->GetLevelBackgroundFile(game::SceneId::eWorld));
        EXPECT_EQ(c.section, scene->GetSection());
        EXPECT_EQ(levelIndex, scene->GetLevelIndex());
        for (const char* pool : pools) EXPECT_NE(nullptr, scene->GetCollisionPoolMap().GetPool(mw::HashString(pool))) << pool;
        EXPECT_TRUE(scene->GetCaustics().IsOn());

        // The player at "PlayerOne", or where it left for the mini game; the end.
        ASSERT_NE(nullptr, scene->GetPlayer());
        EXPECT_EQ(reentry ? 1500 : 100, scene->GetPlayer()->GetPosition().x.ToInt());
        EXPECT_EQ(150, scene->GetPlayer()->GetPosition().y.ToInt());
        EXPECT_EQ(2200, scene->GetEndX().ToInt());

        // Talkers: the player's by theme, the fish's, the end-of-section character's own.
        game::Talker* player = scene->GetPlayerTalker();
        ASSERT_NE(nullptr, player);
        EXPECT_EQ(player, c.theme == 1 ? scene->GetPirraTalker() : scene->GetQuonTalker());
        EXPECT_EQ(scene->GetMainCharTileAnim(), player->GetActionAnim());
        ASSERT_NE(nullptr, scene->GetVinKelTalker());
        EXPECT_EQ(scene->GetVinKelAnim(), scene->GetVinKelTalker()->GetActionAnim());
        game::NISCharacter* character = scene->GetNISCharacter();
        ASSERT_NE(nullptr, character);
        EXPECT_EQ(mw::HashString(c.character), character->GetName());
        EXPECT_EQ(static_cast<mw::Agent*>(character), kit.FindAgent(c.character));
        game::Talker* own = std::string(c.character) == "MrTrumbal" ? scene->GetMrTrumbalTalker()
                            : std::string(c.character) == "Pirra" ? scene->GetPirraTalker()
                                                                   : scene->GetQuonTalker();
        ASSERT_NE(nullptr, own);
        EXPECT_NE(player, own);
        EXPECT_EQ(character->GetTileAnimation(), own->GetActionAnim());

        // The swim-by and pop-up of the section.
        ASSERT_NE(nullptr, scene->GetSwimBy());
        EXPECT_EQ(mw::HashString(c.swimBy), scene->GetSwimBy()->GetName());
        ASSERT_NE(nullptr, scene->GetFrothdogPopup());
        EXPECT_EQ(mw::HashString("Frothdog1"), scene->GetFrothdogPopup()->GetName());

        // Tallies: section 1 starts the trip's afresh, the others carry them on; the found
        // bits stay only on re-entry.
        EXPECT_EQ(c.section == 1 ? 0u : 5u, scene->GetFoamNibTally());
        EXPECT_EQ(c.section == 1 ? 0u : 4u, scene->GetCollectibleTally());
        EXPECT_EQ(c.section == 1 ? 0u : 5u, record.FoamNibTally[c.theme][levelIndex]);
        EXPECT_EQ(c.section == 1 ? 0u : 0x3u, record.SectionsCollected);
        EXPECT_EQ(reentry ? items : 0u, record.CollectedItems);
        // One item, one hidden item and one treat on each level; three hidden items in all.
        EXPECT_EQ(2u, scene->GetItemsTotal());
        EXPECT_EQ(1u, scene->GetFoamNibsTotal());
        EXPECT_EQ(3u, scene->GetHiddenCollectibles().size());
        EXPECT_EQ(reentry ? 2u : 0u, scene->GetItemsFound());
        EXPECT_EQ(reentry ? 1u : 0u, scene->GetFoamNibsFound());

        // Every agent looked up by name, and the level's finds shown on their level only
        // (the ones found before the bonus path stay gone).
        std::vector<std::string> names = {"PlayerOne", "EndPos", "VinKel", "BubbleBlast0", "Frothdog1", c.swimBy,
                                          c.character};
        names.insert(names.end(), c.extras.begin(), c.extras.end());
        for (const std::string& name : names) EXPECT_NE(nullptr, kit.FindAgent(name)) << name;
        EXPECT_EQ(nullptr, kit.FindAgent("BubbleBlast1"));
        for (std::int32_t l = 0; l < 3; ++l) {
            const std::string n = std::to_string(l);
            const bool first = c.section == 1 && l == 0;
            EXPECT_EQ(l == levelIndex && !reentry, Shown(kit, "Item" + n)) << n;
            EXPECT_EQ(l == levelIndex && !reentry, Shown(kit, first ? "FirstBB" : "Treat" + n)) << n;
            EXPECT_EQ(l == levelIndex && !reentry, Shown(kit, first ? "FirstHC" : "Hidden" + n)) << n;
        }

        // The opening plays with the input held, then gives it back.
        EXPECT_TRUE(scene->IsInputLocked());
        ASSERT_TRUE(kit.Kit().PumpUntil([&] { return !scene->IsInputLocked(); }, 1200));
        std::vector<std::string> lines;
        for (const std::string& clip : kit.Kit().StartedClips())
            if (clip.compare(0, 2, "PK") == 0) lines.push_back(clip);
        EXPECT_EQ(ExpectedOpening(c.theme, c.section), lines);
        EXPECT_EQ(c.section == 1, scene->GetCollectibleBubble() != nullptr);

        for (const std::string& line : debug.Lines()) EXPECT_FALSE(IsFault(line)) << line;
    }
}

// A touch held to the right of the player swims it from "PlayerOne" past every prop of
// the section (the swim-by, the theme's prop, the way to the mini game) to the end.
TEST(PlaceholderSectionsTest, ATouchHeldToTheRightSwimsEverySectionFromItsStartToItsEnd) {
    typedef game::GameFlowStep S;
    const std::uint32_t steps[3][5] = {{S::eParkWorld1, S::eParkWorld2, S::eParkWorld3, S::eParkWorld4, S::eParkWorld5},
                                       {S::eCityWorld1, S::eCityWorld2, S::eCityWorld3, S::eCityWorld4, S::eCityWorld5},
                                       {S::eDigWorld1, S::eDigWorld2, S::eDigWorld3, S::eDigWorld4, S::eDigWorld5}};
    for (std::uint32_t theme = 0; theme < 3; ++theme) {
        for (std::uint32_t section = 1; section <= 5; ++section) {
            const std::string level = kLevelFiles[theme] + std::to_string(section);
            SCOPED_TRACE(level);
            testsupport::GameWorldKit kit;
            std::vector<std::string> art = worldtest::PlaceholderWorldArt();
            art.push_back(level);
            art.push_back(kBackgrounds[theme] + std::to_string(section));
            ASSERT_TRUE(testsupport::WritePlaceholderAssets(art));
            kit.Manager().Story().m_Theme = theme;
            kit.Manager().Story().m_Level = 1;
            kit.Manager().Story().m_GameFlowStep = steps[theme][section - 1];
            ASSERT_TRUE(kit.Start(game::SceneId::eWorld, [](bool first) { return new game::SideScrollerScene(first); }));
            kit.Pump(2);
            SideScrollerScene* scene = dynamic_cast<SideScrollerScene*>(kit.Scene());
            ASSERT_NE(nullptr, scene);
            ASSERT_TRUE(kit.Kit().PumpUntil([&] { return !scene->IsInputLocked(); }, 1200));
            // Above the props and below the hint button, right of the middle where the camera
            // keeps the player; in short holds near the goal, so the player stops short of the end.
            const mw::FixedPoint goal(2150);
            for (int held = 0; held < 4000 && kit.Scene() == scene && scene->GetPlayer()->GetPosition().x < goal;) {
                const int frames = scene->GetPlayer()->GetPosition().x < mw::FixedPoint(1900) ? 20 : 4;
                kit.HoldToSteer(470, 100, frames);
                held += frames;
            }
            ASSERT_EQ(scene, kit.Scene());
            EXPECT_GE(scene->GetPlayer()->GetPosition().x, goal);
            EXPECT_LT(scene->GetPlayer()->GetPosition().x, scene->GetEndX());
        }
    }
}

// A small section: the fish's spawn, and props of three levels and of every level.
struct TargetsWorld {
    testsupport::GameWorldKit kit;
    SideScrollerScene* scene = nullptr;

    TargetsWorld(std::uint32_t level, bool fishSpawn) {
        worldtest::WritePlayerArt(kit, "Quon");
        kit.Kit().WriteAnim("VinKel", FishArt());
        auto place = [](const char* kind, const char* name, const char* style, std::int32_t x, std::int32_t r) {
            return testsupport::FunSpawn::At(kind, x, 200)
                .With("id", static_cast<std::int32_t>(mw::HashString(name)))
                .Style(game::FindAgentStyleId(style))
                .With("index", x / 100 % 7)
                .With("r", r);
        };
        std::vector<testsupport::FunSpawn> spawns = {
            testsupport::FunSpawn::At("SpawnPoint", 2000, 150).With("id", static_cast<std::int32_t>(mw::HashString("EndPos")))};
        if (fishSpawn)
            spawns.push_back(testsupport::FunSpawn::At("SpawnPoint", 420, 96).With("id", static_cast<std::int32_t>(mw::HashString("VinKel"))));
        testsupport::FunWriter fun = worldtest::WorldLevel(300, spawns);
        testsupport::FunArena props = testsupport::FunArena::Bounds(0, 2399, 0, 271);
        props.spawns = {place("Collectible", "A", "Park_Items", 400, 1),      place("Collectible", "B", "Park_Items", 500, 1),
                        place("Collectible", "C", "Park_Items", 600, 0),      place("Collectible", "D", "Park_Items", 700, -1),
                        place("Collectible", "E", "FoamNibs", 800, 1),        place("Collectible", "F", "FoamNibs", 900, 1),
                        place("Collectible", "G", "FoamNibs", 1000, 2),       place("HiddenCollectible", "H", "Park_HiddenCollectable", 1100, 1),
                        place("HiddenCollectible", "I", "Park_HiddenCollectable", 1200, 2),
                        place("HiddenCollectible", "J", "Park_HiddenCollectable", 1300, -1)};
        fun.AutomaticArena(props);
        kit.WriteLevel("Park_Level2", fun);
        kit.Manager().Story().m_Theme = 0;
        kit.Manager().Story().m_Level = level;
        kit.Manager().Story().m_GameFlowStep = game::GameFlowStep::eParkWorld2;
    }
    static testsupport::TileAnimSpec FishArt() {
        testsupport::TileAnimSpec spec;
        for (const char* name : {"SwimOn", "SwimOff", "LF_12Idle", "RF_12Idle"}) {
            testsupport::TileAnimSequenceSpec& seq = spec.Sequence(name);
            for (int f = 0; f < 3; ++f) seq.Frame(testsupport::TileAnimImage(16, 16, 0x40C0F0FFu), -8, -16);
            seq.PointOnAllFrames("Origin", {0, 0});
            seq.PointOnAllFrames("Mouth", {4, -10});
        }
        return spec;
    }
    bool Start() {
        if (!kit.Start(game::SceneId::eWorld, [](bool first) { return new SideScrollerScene(first); })) return false;
        kit.Pump(2);
        scene = dynamic_cast<SideScrollerScene*>(kit.Scene());
        return scene != nullptr;
    }
};

TEST(PlaceholderSectionsTest, TheFishWaitsHeldAtItsSpawnWithATalkerFacingLeft) {
    for (const bool spawn : {true, false}) {
        SCOPED_TRACE(spawn ? "with the fish's spawn" : "without it");
        TargetsWorld world(2, spawn);
        ASSERT_TRUE(world.Start());
        mw::TileAnimation* fish = world.scene->GetVinKelAnim();
        ASSERT_NE(nullptr, fish);
        EXPECT_TRUE(fish->GetVisible());
        EXPECT_EQ(spawn ? 420 : 0, fish->GetPosition().x.ToInt());
        EXPECT_EQ(spawn ? 96 : 0, fish->GetPosition().y.ToInt());
        EXPECT_EQ(0, fish->GetPosition().z.ToInt());
        // Held: the frames do not step on while the greeting plays.
        world.kit.Pump(10);
        EXPECT_EQ(mw::HashString("SwimOn"), fish->GetCurrentSequenceHash());
        EXPECT_EQ(0, fish->GetCurrentFrame());
        game::Talker* talker = world.scene->GetVinKelTalker();
        ASSERT_NE(nullptr, talker);
        EXPECT_EQ(fish, talker->GetActionAnim());
        ASSERT_NE(nullptr, talker->GetVoAnim());
        EXPECT_EQ(mw::HashString("LF_12Idle"), talker->GetVoAnim()->GetCurrentSequenceHash());
        EXPECT_FALSE(talker->GetVoAnim()->GetVisible());
        // The fish goes with the section; its talker stays until the scene does.
        world.scene->Leave();
        EXPECT_EQ(nullptr, world.scene->GetVinKelAnim());
        EXPECT_EQ(talker, world.scene->GetVinKelTalker());
    }
}

TEST(PlaceholderSectionsTest, TheSectionsTargetsCountTheFindsOfThisLevelOnly) {
    // Level 2 ("r" 1): items A, B and treats E, F; the hidden item H; D and J, shown on
    // every level, are not counted; every hidden item is listed.
    struct Case {
        std::uint32_t level, items, treats;
    };
    for (const Case c : {Case{2, 3, 2}, Case{1, 1, 0}, Case{3, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        TargetsWorld world(c.level, true);
        ASSERT_TRUE(world.Start());
        EXPECT_EQ(c.items, world.scene->GetItemsTotal());
        EXPECT_EQ(c.treats, world.scene->GetFoamNibsTotal());
        ASSERT_EQ(3u, world.scene->GetHiddenCollectibles().size());
        EXPECT_EQ(mw::HashString("H"), world.scene->GetHiddenCollectibles()[0]->GetName());
        // Nothing found yet: the section's bits wait for the finds, unless it holds none.
        world.scene->Leave();
        game::GameSaveGameData& record = game::GameSaveGame::s_pSaveGame->GetData();
        EXPECT_EQ(c.treats == 0 ? 2u : 0u, record.SectionsFoamNibs & 2u);
        EXPECT_EQ(0u, record.SectionsCollected & 2u);
    }
}

} // namespace
