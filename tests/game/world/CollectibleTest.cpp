// Collectibles in the world scene: what a tap says, records and counts (first finds,
// remarks from the companions' bags with the every-third extra line, treat remarks that
// carry on across visits), which items show at entry (level, downloaded souvenirs, each
// kind's own bit word) and the souvenir badge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "game/save/GameFlowStep.h"
#include "game/world/Collectible.h"
#include "tests/game/world/CollectibleWorld.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using game::Collectible;
using propstest::Prop;
using propstest::PropsWorld;
using testsupport::FunSpawn;

FunSpawn Item(const char* name, const char* type, std::int32_t index, std::int32_t x) {
    return Prop("Collectible", name, "Park_Items", x).With("index", index).With("type", propstest::Hash(type)).With("r", -1);
}

FunSpawn Treat(const char* name, std::int32_t index, std::int32_t x) {
    return Prop("Collectible", name, "FoamNibs", x).With("index", index).With("r", -1);
}

TEST(CollectibleTest, ItemTapsSayFirstFindsThenRemarksWithTheEveryThirdLineAndRecordTheirBits) {
    testsupport::ScriptedRandom random;
    // Both bags keep their written order at construction and at the reshuffle.
    random.Push({1, 2, 3, 1, 2, 3, 1, 2, 3});
    PropsWorld world(0, 1, game::GameFlowStep::eParkWorld2,
                     {Item("B0", "Bottle", 0, 340), Item("B1", "Bottle", 1, 360), Item("B2", "Bottle", 2, 380),
                      Item("B3", "Bottle", 3, 400), Item("B4", "Bottle", 4, 420), Item("A5", "AppleCore", 5, 440),
                      Item("B6", "Bottle", 6, 460)});
    ASSERT_TRUE(world.Start());
    world.kit.Kit().ClearClips();

    struct Tap {
        const char* name;
        std::vector<std::string> lines;
    };
    const Tap taps[] = {
        {"B0", {"PKQN0007"}},             // first Bottle of the run
        {"B1", {"PKQN0014"}},             // a remark, tally 1
        {"B2", {"PKQN0015", "PKQN0018"}}, // tally 2: the park's extra line
        {"B3", {"PKQN0016"}},
        {"B4", {"PKQN0017"}},             // the bag's last: reshuffled
        {"A5", {"PKQN0008"}},             // tally 5, but a first find has no extra line
        {"B6", {"PKQN0014"}},             // the new pass from its first entry
    };
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < sizeof(taps) / sizeof(taps[0]); ++i) {
        const Tap& tap = taps[i];
        SCOPED_TRACE(tap.name);
        Collectible* item = world.Find<Collectible>(tap.name);
        ASSERT_NE(nullptr, item);
        EXPECT_TRUE(item->GetTileAnimation()->GetVisible());
        world.kit.Kit().ClearClips();
        ASSERT_TRUE(item->OnClick());
        // Already hidden: a second tap is not taken, and nothing more is said or counted.
        EXPECT_FALSE(item->OnClick());
        EXPECT_FALSE(item->GetTileAnimation()->GetVisible());
        EXPECT_TRUE(item->GetFlourish()->GetVisible());
        EXPECT_EQ(mw::HashString("Idle"), item->GetFlourish()->GetCurrentSequenceHash());
        EXPECT_FALSE(item->GetSparkles()->GetVisible());
        bits |= 1u << i;
        EXPECT_EQ(bits, world.Record().CollectedItems);
        EXPECT_EQ(i + 1, world.scene->GetCollectibleTally());
        ASSERT_TRUE(world.Settle());
        EXPECT_EQ(tap.lines, world.Lines());
        EXPECT_EQ((std::vector<std::string>{"SFX_FoamNibSparkle"}), world.Effects());
        EXPECT_FALSE(item->IsInClick());
        // Gone: a later tap is not taken, so it reaches the player.
        EXPECT_FALSE(item->OnClick());
    }
    EXPECT_EQ(0u, world.Record().CollectedFoamNibs);
    EXPECT_EQ(7u, world.scene->GetItemsFound());
}

TEST(CollectibleTest, EveryThirdTreatOfTheRunSpeaksAlternatingAcrossVisitsAndThemes) {
    std::shared_ptr<game::WorldRunMemory> run;
    {
        PropsWorld park(0, 1, game::GameFlowStep::eParkWorld2,
                        {Treat("T0", 0, 340), Treat("T1", 1, 360), Treat("T2", 2, 380), Treat("T3", 3, 400),
                         Treat("T4", 4, 420), Treat("T5", 5, 440), Treat("T6", 6, 460)});
        ASSERT_TRUE(park.Start());
        park.kit.Kit().ClearClips();
        for (const char* name : {"T0", "T1", "T2", "T3", "T4", "T5", "T6"}) {
            Collectible* treat = park.Find<Collectible>(name);
            ASSERT_NE(nullptr, treat) << name;
            EXPECT_TRUE(treat->IsTreat());
            ASSERT_TRUE(treat->OnClick()) << name;
            park.kit.Pump(1);
        }
        ASSERT_TRUE(park.Settle());
        EXPECT_EQ((std::vector<std::string>{"PKQN0025", "PKQN0026", "PKQN0025"}), park.Lines());
        EXPECT_EQ(0x7Fu, park.Record().CollectedFoamNibs);
        EXPECT_EQ(0u, park.Record().CollectedItems);
        EXPECT_EQ(7u, park.scene->GetFoamNibTally());
        run = park.run;
    }
    // The count goes on in the next world of the run: the 10th treat speaks, Pirra's
    // second line.
    PropsWorld city(1, 1, game::GameFlowStep::eCityWorld2, {Treat("T0", 0, 340), Treat("T1", 1, 360), Treat("T2", 2, 380)});
    city.run = run;
    ASSERT_TRUE(city.Start());
    city.kit.Kit().ClearClips();
    for (const char* name : {"T0", "T1", "T2"}) {
        ASSERT_TRUE(city.Find<Collectible>(name)->OnClick()) << name;
        city.kit.Pump(1);
    }
    ASSERT_TRUE(city.Settle());
    EXPECT_EQ((std::vector<std::string>{"PKPR0018"}), city.Lines());
    EXPECT_EQ(10u, run->FoamNibsCount);
}

TEST(CollectibleTest, EntryShowsByLevelDownloadedSouvenirsAndEachKindsOwnBits) {
    struct Row {
        const char* name;
        FunSpawn spawn;
        bool shownWithoutPacks;
        bool shownWithPacks;
    };
    auto collectible = [](const char* name, const char* style) { return Prop("Collectible", name, style, 400); };
    const std::int32_t bottle = propstest::Hash("Bottle");
    const Row rows[] = {
        {"EveryLevel", collectible("EveryLevel", "Park_Items").With("index", 10).With("type", bottle).With("r", -1), true, true},
        {"LevelTwo", collectible("LevelTwo", "Park_Items").With("index", 11).With("type", bottle).With("r", 1), true, true},
        {"LevelOne", collectible("LevelOne", "Park_Items").With("index", 12).With("type", bottle).With("r", 0), false, false},
        {"Souvenir0", collectible("Souvenir0", "Souvenirs").With("index", 13).With("type", propstest::Hash("Souvenir0")).With("r", -1), false, true},
        // The level before the type: the souvenir rule still holds.
        {"Souvenir1", collectible("Souvenir1", "Souvenirs").With("index", 14).With("r", -1).With("type", propstest::Hash("Souvenir1")), false, true},
        {"ItemBitSet", collectible("ItemBitSet", "Park_Items").With("index", 3).With("type", bottle).With("r", -1), false, false},
        // Only the treat word has bit 4: an item keeps to its own word.
        {"TreatBitOnly", collectible("TreatBitOnly", "Park_Items").With("index", 4).With("type", bottle).With("r", -1), true, true},
        // Only the item word has bit 3: a treat keeps to its own word.
        {"TreatOfItemBit", collectible("TreatOfItemBit", "FoamNibs").With("index", 3).With("r", -1), true, true},
        {"TreatBitSet", collectible("TreatBitSet", "FoamNibs").With("index", 5).With("r", -1), false, false},
        // Bit 26 is a hidden collectible's: an item with that index has no bit.
        {"HiddensBit", collectible("HiddensBit", "Park_Items").With("index", 26).With("type", bottle).With("r", -1), true, true},
    };
    std::vector<FunSpawn> spawns;
    for (const Row& row : rows) spawns.push_back(row.spawn);
    for (const bool packs : {false, true}) {
        SCOPED_TRACE(packs ? "with packs" : "without packs");
        testsupport::TempDir dir;
        PropsWorld world(0, 2, game::GameFlowStep::eParkWorld5AfterBonus, spawns,
                         propstest::WithPacks(dir, packs ? std::vector<std::string>{"000003", "000004"}
                                                         : std::vector<std::string>{"000001"}));
        // The bonus path's re-entry keeps the section's bits.
        world.Record().CollectedItems = (1u << 3) | (1u << 26);
        world.Record().CollectedFoamNibs = (1u << 4) | (1u << 5);
        ASSERT_TRUE(world.Start());
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            Collectible* item = world.Find<Collectible>(row.name);
            ASSERT_NE(nullptr, item);
            const bool shown = packs ? row.shownWithPacks : row.shownWithoutPacks;
            EXPECT_EQ(shown, item->GetTileAnimation()->GetVisible());
            EXPECT_FALSE(item->GetFlourish()->GetVisible());
            EXPECT_FALSE(item->GetSparkles()->GetVisible());
            EXPECT_EQ(item->GetKindIndex(), item->GetIndex());
        }
        // A hidden item is not taken; a shown one is.
        EXPECT_FALSE(world.Find<Collectible>("ItemBitSet")->OnClick());
        EXPECT_FALSE(world.Find<Collectible>("LevelOne")->OnClick());
        Collectible* hiddens = world.Find<Collectible>("HiddensBit");
        EXPECT_TRUE(hiddens->OnClick());
        EXPECT_EQ((1u << 3) | (1u << 26), world.Record().CollectedItems);
    }
}

TEST(CollectibleTest, TheFifthSouvenirOneAwardsItsBadgeOnce) {
    testsupport::TempDir dir;
    auto souvenir = [](const char* name, std::int32_t index, std::int32_t x) {
        return Prop("Collectible", name, "Souvenirs", x).With("index", index).With("type", propstest::Hash("Souvenir1")).With("r", -1);
    };
    PropsWorld world(0, 1, game::GameFlowStep::eParkWorld2,
                     {souvenir("S0", 0, 340), souvenir("S1", 1, 360), souvenir("S2", 2, 380)},
                     propstest::WithPacks(dir, {"000004"}));
    world.Record().Souvenir1Count = 3;
    ASSERT_TRUE(world.Start());
    const bool before = game::GameSaveGame::s_pSaveGame->GetData_Badge(23);
    EXPECT_FALSE(before);
    struct Step {
        const char* name;
        std::uint32_t count;
        bool badge;
    };
    for (const Step step : {Step{"S0", 4, false}, Step{"S1", 5, true}, Step{"S2", 6, true}}) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(world.Find<Collectible>(step.name)->OnClick());
        world.kit.Pump(1);
        EXPECT_EQ(step.count, world.Record().Souvenir1Count);
        EXPECT_EQ(step.badge, game::GameSaveGame::s_pSaveGame->GetData_Badge(23));
    }
    world.kit.Pump(30);
    // Quon's first find, then remarks.
    ASSERT_FALSE(world.Lines().empty());
    EXPECT_EQ("PKQN0013", world.Lines().front());
}

// The placeholder title that scripts/run.sh plays holds every line a find can call on,
// so that a played find is heard: here the kit's own clips are replaced by the title's.
TEST(CollectibleTest, ThePlaceholderTitleHoldsEveryCompanionLineAFindCanSay) {
    PropsWorld world(0, 1, game::GameFlowStep::eParkWorld2,
                     {Item("B0", "Bottle", 0, 340), Item("A1", "AppleCore", 1, 360), Treat("T2", 2, 380)});
    ASSERT_TRUE(world.Start());
    std::vector<std::string> lines = propstest::CompanionLines(false);
    for (const std::string& line : propstest::CompanionLines(true)) lines.push_back(line);
    ASSERT_TRUE(testsupport::WritePlaceholderAssets(lines));
    world.kit.Kit().ClearClips();
    for (const char* name : {"B0", "A1", "T2"}) {
        ASSERT_TRUE(world.Find<Collectible>(name)->OnClick()) << name;
        ASSERT_TRUE(world.Settle()) << name;
    }
    EXPECT_EQ((std::vector<std::string>{"PKQN0007", "PKQN0008", "PKQN0025"}), world.Lines());
}

} // namespace
