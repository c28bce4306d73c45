// The trip tally on the game's whole stack: the spoken counts, the counts drawn on the
// board, the trip's badge, the timed-trip achievement, the trick, the trip counters and
// the hand-over to the theme menu, kept in the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "game/save/GameSaveGame.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "game/trip/A8Scene.h"
#include "tests/support/GameActivityKit.h"

namespace {

using game::A8Scene;
using testsupport::GameActivityKit;
// Checks A8Scene's number and trick rules on their own, then the whole tally with a seeded save
// record and story state. The record and story have to be filled before the scene starts, because
// two frames later the trip is already counted, the badge given and the hand-over written. The
// speech and the trick follow over the next frames, and the done reason comes last.
typedef std::vector<std::string> Names;

TEST(TripTallyRules, NumberClipsAndTricks) {
    const struct {
        std::uint32_t count;
        const char* clip;
    } clips[] = {{0, "PKNA0165"}, {1, "PKNA0166"}, {30, "PKNA0195"}, {31, "PKNA0405"}, {40, "PKNA0414"},
                 {0xFFFFFFFFu, "PKNA04294967669"}};
    for (const auto& c : clips) EXPECT_EQ(c.clip, A8Scene::NumberClip(c.count)) << c.count;
    // The tricks repeat every three trips in the order 0, 2, 1. The scene goes by the count after
    // this trip: with none before, the count is 1 and Trick2 is played.
    const char* tricks[] = {"Trick0", "Trick2", "Trick1", "Trick0", "Trick2", "Trick1", "Trick0"};
    for (std::uint32_t t = 0; t < 7; ++t) EXPECT_STREQ(tricks[t], A8Scene::Trick(t)) << t;
}

struct TallyCase {
    const char* what;
    // Levels count from 1, while the record's tallies are indexed from 0. The level is handed over
    // when it equals the progress; level 1 replayed at progress 3 is not.
    std::uint32_t theme, level, progress;
    std::uint32_t collectibles, treats, tripsBefore;
    bool timed;
    // The limit is exclusive: 1799999 on a timed path earns the achievement, 1800000 does not, and
    // an untimed path earns none even at 1000.
    std::uint32_t timeMs;
    Names lines;          // the voice lines, in order
    const char* trick;
    // Three badges per theme, theme * 3 + level - 1: city level 2 gives 3 + 1 = 4.
    int badge;            // -1: none
    bool achievement;
    bool handOver;
};

void WriteTallyArt(GameActivityKit& kit) {
    // The number clips cover just the counts used in the cases: 0, 1, 2, 7, 30 and 31. A case with
    // another count needs its clip added here.
    kit.WriteFromManifest({"A7_Tally", "A7_Frothdog", "VKCurry", "PKNA0162", "PKNA0163", "PKNA0164", "PKNA0164b",
                           "PKNA0196", "PKNA0197", "PKNA0198", "PKNA0199", "PKNA0200", "PKNA0201", "PKNA0165",
                           "PKNA0166", "PKNA0167", "PKNA0172", "PKNA0195", "PKNA0405"});
}

TEST(TripTally, SpeaksTheCountsAwardsTheTripAndHandsOverTheLevel) {
    const TallyCase cases[] = {
        {"one of each in the park, first trip", 0, 1, 1, 1, 1, 0, false, 0,
         {"PKNA0162", "PKNA0166", "PKNA0197", "PKNA0163", "PKNA0166", "PKNA0164b"}, "Trick2", 0, false, true},
        {"city level 2 on time, second trip", 1, 2, 2, 30, 0, 1, true, 1799999,
         {"PKNA0162", "PKNA0195", "PKNA0198", "PKNA0163", "PKNA0165", "PKNA0164"}, "Trick1", 4, true, true},
        {"dig replayed below the progress, a minute too slow", 2, 1, 3, 31, 7, 2, true, 1800000,
         {"PKNA0162", "PKNA0405", "PKNA0200", "PKNA0163", "PKNA0172", "PKNA0164"}, "Trick0", 6, false, false},
        {"a resumed path is never timed", 0, 3, 3, 2, 2, 5, false, 1000,
         {"PKNA0162", "PKNA0167", "PKNA0196", "PKNA0163", "PKNA0167", "PKNA0164"}, "Trick0", 2, false, true},
    };
    for (const TallyCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameActivityKit kit;
        WriteTallyArt(kit);
        game::GameSaveGameData& record = game::GameSaveGame::s_pSaveGame->GetData();
        record.ThemeProgress[c.theme] = c.progress;
        record.CollectibleTally[c.theme][c.level - 1] = c.collectibles;
        record.FoamNibTally[c.theme][c.level - 1] = c.treats;
        record.TripCount = c.tripsBefore;
        // Copied before the scene starts, since record is a reference to the live save and the
        // scene raises this counter.
        const std::uint32_t themeTrips = record.ThemeTripCount[c.theme];
        game::GameSceneManager::StoryState& story = kit.Manager().Story();
        story.m_Theme = c.theme;
        story.m_Level = c.level;
        story.m_PathTimed = c.timed;
        story.m_PathTimeMs = c.timeMs;
        kit.Start(game::SceneId::eTally, [](bool first) { return new A8Scene(first); });
        kit.Pump(2);
        A8Scene& scene = *kit.SceneAs<A8Scene>();

        EXPECT_EQ(c.tripsBefore + 1, record.TripCount);
        EXPECT_EQ(themeTrips + 1, record.ThemeTripCount[c.theme]);
        EXPECT_EQ(1, record.Badge[c.badge]);
        EXPECT_EQ(c.achievement ? 1u : 0u, kit.LogLines("AchievementEarned").size());
        EXPECT_EQ(c.handOver, story.m_PathFinished != 0);
        // The shift binds tighter than the bars, so city level 2 packs as 1 * 256 + 2 = 258 plus
        // the flag. Without a hand-over the field stays 0.
        EXPECT_EQ(c.handOver ? (game::GameSaveGameData::kPathHandOverSet | c.theme << 8 | c.level) : 0u,
                  record.PathHandOver);
        if (c.handOver) {
            EXPECT_EQ(c.theme, story.m_FinishedTheme);
            EXPECT_EQ(c.level, story.m_FinishedLevel);
        }
        EXPECT_GT(scene.GetTextSurface().GetTrianglesUsed(), 0u) << "the counts are drawn";

        // Taps do not cut it short: the lines, the trick, then the end.
        kit.Kit().Tap(240, 136);
        ASSERT_TRUE(kit.PumpUntil(
            [&] { return scene.GetFrothdog()->GetCurrentSequenceHash() == mw::HashString(c.trick); }, 900));
        // The trick has begun but no end is recorded yet, which proves that the tap did not close
        // the scene before it.
        EXPECT_TRUE(kit.DoneSceneReasons().empty());
        ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 900));
        Names lines;
        for (const std::string& clip : kit.StartedClips())
            if (clip.compare(0, 4, "PKNA") == 0) lines.push_back(clip);
        EXPECT_EQ(c.lines, lines);
        // The tap queued a second end behind the first; the first ends the scene.
        const std::vector<mwfw::ExitReason::eExitReason> reasons = kit.DoneSceneReasons();
        EXPECT_EQ(mwfw::ExitReason::eCompleted, reasons.front());
    }
}

TEST(TripTally, APressWhileTheSceneComesInChangesNothing) {
    GameActivityKit kit;
    WriteTallyArt(kit);
    game::GameSaveGameData& record = game::GameSaveGame::s_pSaveGame->GetData();
    record.ThemeProgress[0] = 1;
    kit.Manager().Story().m_Theme = 0;
    kit.Manager().Story().m_Level = 1;
    kit.Start(game::SceneId::eTally, [](bool first) { return new A8Scene(first); });
    // Input starts with the very first frame, with no frames pumped beforehand, and alternates
    // taps on even frames with buttons on odd ones.
    for (int frame = 0; frame < 12; ++frame) {
        if (frame % 2) kit.Kit().TapButtons(mw::BUTTON_A | mw::BUTTON_DPAD_LEFT);
        else kit.Kit().Tap(240, 136);
        kit.Pump();
    }
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 900));
    // Exactly one trip: the presses must not make the scene count it again.
    EXPECT_EQ(1u, record.TripCount);
}

} // namespace
