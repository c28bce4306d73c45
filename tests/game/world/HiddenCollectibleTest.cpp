// Hidden collectibles in the world scene: the two taps (the cover's steps queued on the
// world's sequencer, the second tap's sparkle and line at once, the item hidden only once
// the cover is off), their bits above the ordinary items', the city's empty pot, and the
// hidden treats' lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "game/save/GameFlowStep.h"
#include "game/world/Collectible.h"
#include "game/world/FreeMoving.h"
#include "game/world/HiddenCollectible.h"
#include "tests/game/world/CollectibleWorld.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using game::HiddenCollectible;
using propstest::Prop;
using propstest::PropsWorld;
using testsupport::FunSpawn;

FunSpawn Hidden(const char* name, const char* type, std::int32_t index, std::int32_t x, const char* style = "Park_HiddenCollectable") {
    return Prop("HiddenCollectible", name, style, x).With("index", index).With("type", propstest::Hash(type)).With("r", -1).With("d", 2);
}

TEST(HiddenCollectibleTest, TwoTapsUncoverThenCollectWithTheLineAtOnceAndTheStepsAfterTheWorldsOwn) {
    PropsWorld world(0, 1, game::GameFlowStep::eParkWorld2, {Hidden("H", "Bottle", 2, 400)});
    ASSERT_TRUE(world.Start());
    HiddenCollectible* item = world.Find<HiddenCollectible>("H");
    ASSERT_NE(nullptr, item);
    mw::TileAnimation* cover = item->GetCover();
    ASSERT_NE(nullptr, cover);
    EXPECT_EQ(27u, item->GetIndex());
    EXPECT_EQ(1u << 27, item->RecordBit());
    EXPECT_EQ(mw::HashString("Idle0"), cover->GetCurrentSequenceHash());
    EXPECT_TRUE(cover->GetLoop());
    // Cover in front of the item (depth 15), flourish at 0.
    EXPECT_EQ(mw::FixedPoint(14), cover->GetDepth());
    EXPECT_EQ(mw::FixedPoint(15), item->GetTileAnimation()->GetDepth());
    EXPECT_EQ(nullptr, item->GetEmptyPot());
    world.kit.Kit().ClearClips();

    // First tap: the cover's first step, then its second idle, looping.
    ASSERT_TRUE(item->OnClick());
    EXPECT_TRUE(item->IsUncovered());
    EXPECT_FALSE(cover->GetLoop());
    EXPECT_TRUE(item->OnClick()); // taken and ignored while in hand
    world.kit.Pump(1);
    EXPECT_EQ(mw::HashString("Uncover0"), cover->GetCurrentSequenceHash());
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(mw::HashString("Idle1"), cover->GetCurrentSequenceHash());
    EXPECT_TRUE(cover->GetLoop());
    EXPECT_FALSE(item->IsInClick());
    EXPECT_TRUE(world.kit.Kit().StartedClips().empty());
    EXPECT_EQ(0u, world.Record().CollectedItems);

    // The world's sequencer is busy: the second tap's steps wait behind its own.
    world.scene->GetSequencer().AppendItem(new mwfw::WaitSeqItem(500));
    ASSERT_TRUE(item->OnClick());
    EXPECT_EQ((std::vector<std::string>{"SFX_FoamNibSparkle"}), world.Effects());
    EXPECT_EQ(1u << 27, world.Record().CollectedItems);
    world.kit.Pump(5);
    EXPECT_EQ(mw::HashString("Idle1"), cover->GetCurrentSequenceHash());
    EXPECT_TRUE(item->GetTileAnimation()->GetVisible());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return cover->GetCurrentSequenceHash() == mw::HashString("Uncover1"); }));
    // Shown until the cover is off.
    EXPECT_TRUE(item->GetTileAnimation()->GetVisible());
    EXPECT_EQ(0u, world.scene->GetCollectibleTally());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !item->GetTileAnimation()->GetVisible(); }));
    EXPECT_TRUE(cover->IsAnimEnded());
    EXPECT_TRUE(world.kit.Kit().PumpUntil([&] { return item->GetFlourish()->GetVisible(); }, 3));
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(1u, world.scene->GetCollectibleTally());
    EXPECT_FALSE(item->IsInClick());
    EXPECT_EQ((std::vector<std::string>{"PKQN0007"}), world.Lines());
    // Its own first-find flag: the ordinary items' is untouched.
    EXPECT_EQ(0, world.run->hiddenCollectibles[0].firstFind);
    EXPECT_EQ(1, world.run->collectibles[0].firstFind);
    EXPECT_FALSE(item->OnClick());
}

TEST(HiddenCollectibleTest, BitsAtEntryTheCitysEmptyPotAndIndexesWithoutABit) {
    struct Row {
        const char* name;
        std::int32_t index;
        bool collected;
    };
    const Row rows[] = {{"H0", 0, true}, {"H1", 1, false}, {"H6", 6, true}, {"Big", 7, false}, {"Wild", -20, false}};
    std::vector<FunSpawn> spawns;
    for (const Row& row : rows) spawns.push_back(Hidden(row.name, "TrainTicket", row.index, 400, "City_HiddenCollectable"));
    // Step 51: the city's fifth section entered again, keeping the bits.
    PropsWorld world(1, 1, game::GameFlowStep::eDigWorld5AfterBonus, spawns);
    // Bit 1 is an ordinary item's, bit 26 a hidden item's ("index" 1).
    world.Record().CollectedItems = (1u << 25) | (1u << 31) | (1u << 1) | (1u << 7);
    ASSERT_TRUE(world.Start());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HiddenCollectible* item = world.Find<HiddenCollectible>(row.name);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(!row.collected, item->GetTileAnimation()->GetVisible());
        EXPECT_EQ(!row.collected, item->GetCover()->GetVisible());
        EXPECT_FALSE(item->GetFlourish()->GetVisible());
        ASSERT_NE(nullptr, item->GetEmptyPot());
        // The pot stays, behind the item.
        EXPECT_TRUE(item->GetEmptyPot()->GetVisible());
        EXPECT_EQ(mw::FixedPoint(16), item->GetEmptyPot()->GetDepth());
        EXPECT_EQ(mw::HashString("EmptyPotIdle"), item->GetEmptyPot()->GetCurrentSequenceHash());
    }
    // Indexes past 6 have no bit, also one that would wrap round to a low bit.
    EXPECT_EQ(0u, world.Find<HiddenCollectible>("Big")->RecordBit());
    EXPECT_EQ(0u, world.Find<HiddenCollectible>("Wild")->RecordBit());
    HiddenCollectible* wild = world.Find<HiddenCollectible>("Wild");
    ASSERT_TRUE(wild->OnClick());
    ASSERT_TRUE(world.Settle());
    ASSERT_TRUE(wild->OnClick());
    ASSERT_TRUE(world.Settle());
    EXPECT_FALSE(wild->GetTileAnimation()->GetVisible());
    EXPECT_TRUE(wild->GetEmptyPot()->GetVisible());
    EXPECT_EQ((1u << 25) | (1u << 31) | (1u << 1) | (1u << 7), world.Record().CollectedItems);
    EXPECT_EQ((std::vector<std::string>{"PKPR0004"}), world.Lines());
}

TEST(HiddenCollectibleTest, HiddenTreatsAlwaysSpeakTheParkOneLineTheCityAlternating) {
    struct Case {
        std::uint32_t theme;
        std::uint32_t step;
        const char* style;
        std::vector<std::string> lines;
    };
    const Case cases[] = {{0, 8, "Park_HiddenCollectable", {"PKQN0026", "PKQN0026", "PKQN0026"}},
                          {1, 26, "City_HiddenCollectable", {"PKPR0017", "PKPR0018", "PKPR0017"}},
                          {2, 43, "DinoDig_HiddenCollectable", {"PKQN0026", "PKQN0026", "PKQN0026"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        PropsWorld world(c.theme, 1, c.step,
                         {Hidden("T0", "FoamNibs", 0, 360, c.style), Hidden("T1", "FoamNibs", 1, 400, c.style),
                          Hidden("T2", "FoamNibs", 2, 440, c.style)});
        // Collectible treats leave this kind's alternation alone.
        world.run->flipflop = 1;
        ASSERT_TRUE(world.Start());
        world.kit.Kit().ClearClips();
        for (const char* name : {"T0", "T1", "T2"}) {
            HiddenCollectible* treat = world.Find<HiddenCollectible>(name);
            ASSERT_NE(nullptr, treat) << name;
            ASSERT_TRUE(treat->OnClick());
            ASSERT_TRUE(world.Settle());
            ASSERT_TRUE(treat->OnClick());
            ASSERT_TRUE(world.Settle());
        }
        EXPECT_EQ(c.lines, world.Lines());
        // A hidden treat is counted and recorded as an item.
        EXPECT_EQ(0x0E000000u, world.Record().CollectedItems);
        EXPECT_EQ(0u, world.Record().CollectedFoamNibs);
        EXPECT_EQ(3u, world.scene->GetCollectibleTally());
        EXPECT_EQ(0u, world.scene->GetFoamNibTally());
    }
}

TEST(HiddenCollectibleTest, ItsMarkersSparkleOnlyWhileTheWorldMarksItInView) {
    PropsWorld world(0, 1, game::GameFlowStep::eParkWorld2, {Hidden("FirstHC", "Bottle", 0, 400)});
    // The item's art with markers on two frames of its sequence, and a hotspot for the
    // world's view test.
    propstest::WriteArt(world.kit, "Park_HiddenCollectable",
                        {{"Bottle", 4, {0, mw::HashString("Anything"), 0, mw::HashString("SFX_SubtleSparkle")}, true}});
    ASSERT_TRUE(world.Start());
    HiddenCollectible* item = world.Find<HiddenCollectible>("FirstHC");
    ASSERT_NE(nullptr, item);
    mw::TileAnimation* animation = item->GetTileAnimation();
    animation->SetLoop(true);
    game::FreeMoving* player = world.scene->GetPlayer();
    ASSERT_NE(nullptr, player);
    // The world marks it while the camera, following the player, has it wholly in view.
    struct Case {
        int playerX;
        bool sparkles;
    };
    for (const Case c : {Case{1900, false}, Case{400, true}, Case{1900, false}}) {
        SCOPED_TRACE(c.playerX);
        mw::Vector3 at = player->GetPosition();
        at.x = mw::FixedPoint(c.playerX);
        player->SetPosition(at);
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return item->m_bInView == c.sparkles; }, 120));
        world.kit.Pump(10);
        EXPECT_EQ(c.sparkles, item->m_bInView);
        world.kit.Kit().ClearClips();
        animation->Play(mw::HashString("Bottle"), 0);
        world.kit.Pump(12);
        const std::vector<std::string> effects = world.Effects();
        EXPECT_EQ(c.sparkles, !effects.empty());
        for (const std::string& effect : effects) EXPECT_EQ("SFX_SubtleSparkle", effect);
    }
}

} // namespace
