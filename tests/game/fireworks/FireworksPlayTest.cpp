// Counting fireworks on the game's whole stack: the rockets' states, the count clips, the
// numbered bursts and bubble places against the manifest, a round with pops and its
// finale, a round without, the badge over all plays, presses while the scene comes in,
// and the sky drawn behind the rockets and the tally.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/math/Rectangle.h"
#include "framework/sequencer/PlayMemorySoundSeqItem.h"
#include "game/activities/minigames/fireworks/A5bScene.h"
#include "game/save/GameSaveGame.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScriptedRandom.h"
#include "tools/titlegen/Label.h"
#include "tools/titlegen/Manifest.h"

namespace {

using game::A5bScene;
using game::Fireworks;
using testsupport::GameActivityKit;
typedef std::vector<std::string> Names;


// The scene's draws at construction: the praise bag's shuffle, then for each rocket its
// burst, speed and first delay, then the ambient bubbles' place. Rocket 0 launches at
// once at speed 50; the others wait almost five seconds.
void ScriptConstruction(testsupport::ScriptedRandom& random, std::uint32_t firstDelay = 0) {
    random.Push({0, 0, 0, 0, 0});
    random.Push({5, 0, firstDelay});
    for (int i = 1; i < 8; ++i) random.Push({5, 29, 4999});
    random.Push(0);
}

class FireworksTest : public ::testing::Test {
protected:
    FireworksTest() {
        kit.WriteFromManifest({"A5b_Background", "A5b_Ambient", "A5b_Tally", "A5b_Shrimpsplosion", "A5b_Fireworks",
                               "A5b_Heartsplosion", "A5b_Smilesplosion", "A5b_Starsplosion", "A5b_Explosion3",
                               "A5b_Explosion2", "A5b_Explosion", "PKPR0129", "PKPR0130", "PKNA0402", "PKPR0131", "PKPR0132", "PKPR0133", "PKPR0134",
                               "PKNA0123", "PKNA0124", "PKNA0125", "PKNA0126", "PKPR0131b", "PKPR0131c",
                               "PKMT0203", "PKMT0114", "PKQN0016", "PKQN0015", "VKCurry"});
        // Memory clips are told apart by their lengths.
        kit.Kit().WriteWav("Audio/Memory/SFX_FireworksLaunch", 400);
        kit.Kit().WriteWav("Audio/Memory/SFX_ShrimpTinkle", 600);
        const std::string burst = "Audio/Memory/" + game::A5bSfx().ExplodeStem();
        for (std::uint32_t i = 1; i <= game::A5bSfx::kExplodeSounds; ++i)
            kit.Kit().WriteWav(burst + std::to_string(i), 300 + 10 * i);
    }

    A5bScene& Start() {
        kit.Start(game::SceneId::eFireworks, [](bool first) { return new A5bScene(first); });
        kit.Pump(2);
        return *kit.SceneAs<A5bScene>();
    }

    // Frames until the introduction's three lines are over.
    void RunIntro(A5bScene& scene) { ASSERT_TRUE(kit.PumpUntil([&] { return scene.IsIntroDone(); }, 400)); }

    // A tap on the centre of a rocket's hotspot, wherever it is (hidden or not).
    void TapRocket(const Fireworks& rocket) {
        const mw::Rectangle r = rocket.GetRocket()->GetRect(mw::HashConst("Hotspot0"), -1, mw::CURRENT_SEQUENCE_HASH);
        kit.Kit().Tap(((r.left + r.right).Raw() / 2) >> 16, ((r.top + r.bottom).Raw() / 2) >> 16);
    }

    static int Count(const Names& clips, const std::string& name) {
        return static_cast<int>(std::count(clips.begin(), clips.end(), name));
    }

    // The placeholder colour of a panel, each channel scaled by a tint in 1/256ths.
    static testsupport::Rgba PanelColour(const std::string& animation, int red = 256, int green = 256,
                                         int blue = 256) {
        const std::uint32_t rgba = titlegen::ColourFor(animation);
        const auto channel = [rgba](int shift, int tint) {
            return static_cast<std::uint8_t>(((rgba >> shift) & 0xFF) * static_cast<std::uint32_t>(tint) / 256);
        };
        return {channel(24, red), channel(16, green), channel(8, blue), 255};
    }

    // Some art is stored in 16-bit texture formats: a few levels either way.
    static ::testing::AssertionResult Shows(const char* place, const testsupport::Rgba& want,
                                            const testsupport::Rgba& got) {
        if (std::abs(want.r - got.r) <= 12 && std::abs(want.g - got.g) <= 12 && std::abs(want.b - got.b) <= 12)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << place << " shows " << int(got.r) << "," << int(got.g) << ","
                                             << int(got.b) << ", not " << int(want.r) << "," << int(want.g) << ","
                                             << int(want.b);
    }

    testsupport::ScriptedRandom random;
    GameActivityKit kit;
};

TEST(FireworksDialogue, CountClipsFollowTheNarratorsNumberRule) {
    const struct {
        std::uint32_t count;
        const char* clip;
    } rows[] = {{1, "PKNA0124"},   {5, "PKNA0128"},   {6, "PKNA0126_b"}, {8, "PKNA0128_b"},
                {9, "PKNA0129"},   {40, "PKNA0160"},  {41, "PKNA0300"},  {50, "PKNA0309"},
                {51, "PKNA0310"},  {75, "PKNA0334"},  {76, "PKNA0334"},  {100000, "PKNA0334"}};
    const game::A5bDialogue dialogue;
    for (const auto& row : rows) EXPECT_EQ(row.clip, dialogue.CountClip(row.count)) << row.count;
    std::set<std::string> distinct;
    for (std::uint32_t n = 1; n <= 75; ++n) distinct.insert(dialogue.CountClip(n));
    EXPECT_EQ(75u, distinct.size());
    EXPECT_TRUE(dialogue.m_CountClips[0].empty());
}

// The burst sounds and the ambient bubbles' places are numbered from 1 in the title: the
// game draws among exactly those the manifest holds, no fewer and no more.
TEST(FireworksTitle, TheNumberedBurstsAndBubblePlacesDrawnAreAllTheManifestHolds) {
    const titlegen::Manifest* manifest = testsupport::PlaceholderManifest();
    ASSERT_NE(nullptr, manifest);
    std::set<std::string> sounds, places;
    for (const titlegen::Entry& e : manifest->entries) {
        if (e.kind == "sound") sounds.insert(e.name);
        if (e.kind != "anim" || e.name != "A5b_Background") continue;
        for (const titlegen::PointEntry& p : e.defaultPoints) places.insert(p.series);
        for (const titlegen::SequenceEntry& s : e.sequences)
            for (const titlegen::PointEntry& p : s.points) places.insert(p.series);
    }
    const struct {
        const std::set<std::string>& held;
        std::string stem;
        std::uint32_t count;
    } rows[] = {{sounds, game::A5bSfx().ExplodeStem(), game::A5bSfx::kExplodeSounds},
                {places, "BubbleAmbient", A5bScene::kAmbientPlaces}};
    for (const auto& row : rows) {
        std::set<std::string> numbered, drawn;
        for (const std::string& name : row.held)
            if (name.compare(0, row.stem.size(), row.stem) == 0) numbered.insert(name);
        for (std::uint32_t n = 1; n <= row.count; ++n) drawn.insert(row.stem + std::to_string(n));
        EXPECT_EQ(drawn, numbered) << row.stem;
    }
}

TEST_F(FireworksTest, ARocketLaunchesOnceItsSoundEndsRisesAndBurstsWhenTapped) {
    ScriptConstruction(random);
    A5bScene& scene = Start();
    EXPECT_EQ(0u, random.Pending()) << "every construction draw was taken";
    RunIntro(scene);
    Fireworks& rocket = *scene.GetFireworks()[0];

    // Delay 0: the launch sound and the rising state come at once, the rocket after the sound.
    random.Push({100, 1}); // x = 120, green tint
    random.ClearLog();
    kit.Pump();
    EXPECT_EQ(Fireworks::eActive, rocket.GetState());
    EXPECT_FALSE(rocket.GetRocket()->GetVisible());
    EXPECT_TRUE(kit.Kit().IsClipPlaying("SFX_FireworksLaunch"));
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetRocket()->GetVisible(); }, 60));
    EXPECT_EQ((std::vector<testsupport::Draw>{{440, 100}, {3, 1}}), random.Log()) << "x, then the tint";
    EXPECT_EQ(mw::FixedPoint(120), rocket.GetRocket()->GetPosition().x);
    kit.Pump(); // the tint is taken on at the next animation step
    EXPECT_EQ(mw::FixedPoint::FromRaw(0x8000), rocket.GetRocket()->GetModulationColor().x);
    EXPECT_EQ(mw::FixedPoint(1), rocket.GetRocket()->GetModulationColor().y);
    const mw::FixedPoint before = rocket.GetRocket()->GetPosition().y;
    kit.Pump(10);
    EXPECT_LT(rocket.GetRocket()->GetPosition().y, before) << "it rises";

    random.Push({0, 2}); // no praise; burst sound 3
    kit.Kit().ClearClips();
    TapRocket(rocket);
    kit.Pump(2);
    EXPECT_EQ(Fireworks::eExplode, rocket.GetState());
    EXPECT_EQ(1u, scene.GetPopCount());
    EXPECT_EQ(1u, game::GameSaveGame::s_pSaveGame->GetData().FireworksPops);
    EXPECT_TRUE(rocket.GetExplosion()->GetVisible());
    EXPECT_FALSE(rocket.GetRocket()->GetVisible());
    EXPECT_EQ(1, Count(kit.StartedClips(), "SFX_FireworksExplode03"));
    int praises = 0;
    for (const char* praise : {"PKPR0131b", "PKPR0131c", "PKMT0203", "PKMT0114", "PKQN0016", "PKQN0015"})
        praises += Count(kit.StartedClips(), praise);
    EXPECT_EQ(1, praises) << "a praise when the draw is under 10";

    random.Push(999);
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetState() == Fireworks::eInactive; }, 120));
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetSequencer().IsEmpty(); }, 10));
    EXPECT_FALSE(rocket.GetExplosion()->GetVisible());
}

TEST_F(FireworksTest, AMissedRocketWaitsAtTheLaunchHeightAndRelaunchesWithItsSound) {
    ScriptConstruction(random);
    A5bScene& scene = Start();
    RunIntro(scene);
    Fireworks& rocket = *scene.GetFireworks()[0];
    random.Push({0, 0});
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetRocket()->GetVisible(); }, 60));
    // 350 pixels at 50 a second: about seven seconds to leave the top.
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetState() == Fireworks::eInactive; }, 400));
    EXPECT_EQ(mw::FixedPoint(Fireworks::kLaunchY), rocket.GetRocket()->GetPosition().y);
    kit.Kit().ClearClips();
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetState() == Fireworks::eActive; }, 60));
    auto* launch = dynamic_cast<mwfw::PlayMemorySoundSeqItem*>(rocket.GetSequencer().GetHead());
    ASSERT_NE(nullptr, launch) << "the relaunch waits for its launch sound";
    // While the launch sound plays the hidden rocket stays rising: no flipping.
    for (int i = 0; i < 6 && !rocket.GetRocket()->GetVisible(); ++i) {
        kit.Pump();
        EXPECT_EQ(Fireworks::eActive, rocket.GetState()) << i;
        EXPECT_LE(rocket.GetSequencer().GetCount(), 2u) << "no pile of queued changes";
    }
}

TEST_F(FireworksTest, ABurstRocketWaitsItsDelayBeforeTheNextLaunch) {
    ScriptConstruction(random);
    A5bScene& scene = Start();
    RunIntro(scene);
    Fireworks& rocket = *scene.GetFireworks()[0];
    random.Push({200, 0});
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetRocket()->GetVisible(); }, 60));
    random.Push({50, 0, 999}); // no praise, burst sound 1, next delay 999 ms
    TapRocket(rocket);
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetState() == Fireworks::eInactive; }, 120));
    int waited = 0;
    while (rocket.GetState() == Fireworks::eInactive && waited < 100) {
        kit.Pump();
        ++waited;
    }
    // 999 ms at the kit's frame rate, give or take the frame the delay is drawn in.
    EXPECT_GE(waited, 25);
    EXPECT_LE(waited, 35);
}

TEST_F(FireworksTest, ARoundWithPopsSpeaksTheCountThenTheFinaleAndEnds) {
    ScriptConstruction(random);
    A5bScene& scene = Start();
    RunIntro(scene);
    Fireworks& rocket = *scene.GetFireworks()[0];
    random.Push({200, 0});
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetRocket()->GetVisible(); }, 60));
    random.Push({50, 0}); // no praise
    TapRocket(rocket);
    kit.Pump(2);
    ASSERT_EQ(1u, scene.GetPopCount());
    // The tally shows the count: its surface holds glyphs now.
    EXPECT_GT(scene.GetTallySurface().GetTrianglesUsed(), 0u);

    kit.Kit().ClearClips();
    kit.Wait(31000);
    EXPECT_TRUE(scene.IsRoundOver());
    for (Fireworks* r : scene.GetFireworks()) EXPECT_EQ(Fireworks::eFinal, r->GetState());
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 600));
    const Names clips = kit.StartedClips();
    // The count, then the finale (rockets launched in the round play the launch sound too).
    const auto leadIn = std::find(clips.begin(), clips.end(), "PKNA0123");
    ASSERT_NE(clips.end(), leadIn);
    EXPECT_EQ((Names{"PKNA0123", "PKNA0124", "SFX_FireworksLaunch", "SFX_ShrimpTinkle", "PKPR0132"}),
              Names(leadIn, clips.end()));
    EXPECT_EQ(0, Count(clips, "SFX_FireworksExplode01") + Count(clips, "SFX_FireworksExplode06"))
        << "the final bursts are silent";
    EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
    EXPECT_EQ(1u, kit.Slot(9).round);
    EXPECT_EQ(1u, kit.Slot(9).ca);
}

TEST_F(FireworksTest, ARoundWithoutAPopSkipsTheFinaleAndRemindsTheIdleChild) {
    ScriptConstruction(random, 4999);
    A5bScene& scene = Start();
    RunIntro(scene);
    kit.Kit().ClearClips();
    kit.Wait(31000);
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 100));
    const Names clips = kit.StartedClips();
    EXPECT_EQ(1, Count(clips, "PKPR0133")) << "one reminder, 10 s into the round";
    for (const char* none : {"PKNA0123", "SFX_ShrimpTinkle", "PKPR0132"}) EXPECT_EQ(0, Count(clips, none)) << none;
    EXPECT_FALSE(scene.GetBigFirework()->GetVisible());
    EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
}

TEST_F(FireworksTest, The25thPopOverAllPlaysAwardsBadge21) {
    game::GameSaveGame::s_pSaveGame->GetData().FireworksPops = 24;
    ScriptConstruction(random);
    A5bScene& scene = Start();
    RunIntro(scene);
    Fireworks& rocket = *scene.GetFireworks()[0];
    random.Push({200, 0});
    ASSERT_TRUE(kit.PumpUntil([&] { return rocket.GetRocket()->GetVisible(); }, 60));
    EXPECT_EQ(0, game::GameSaveGame::s_pSaveGame->GetData().Badge[21]);
    random.Push({50, 0});
    TapRocket(rocket);
    kit.Pump(2);
    EXPECT_EQ(25u, game::GameSaveGame::s_pSaveGame->GetData().FireworksPops);
    EXPECT_EQ(1, game::GameSaveGame::s_pSaveGame->GetData().Badge[21]);
}

TEST_F(FireworksTest, TapsAndPressesWhileTheSceneComesInLeaveTheRoundToRun) {
    ScriptConstruction(random, 4999);
    kit.Start(game::SceneId::eFireworks, [](bool first) { return new A5bScene(first); });
    // Every frame of the incoming transition gets a tap on nothing or a d-pad press.
    for (int frame = 0; frame < 12; ++frame) {
        if (frame % 2) kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
        else kit.Kit().Tap(240, 200);
        kit.Pump();
    }
    A5bScene& scene = *kit.SceneAs<A5bScene>();
    RunIntro(scene);
    kit.Kit().Tap(240, 200);
    kit.Pump(2);
    kit.Kit().Tap(240, 200);
    kit.Pump(2);
    EXPECT_EQ(1, Count(kit.StartedClips(), "PKPR0131")) << "the nothing-hit line, once";
    kit.Wait(31000);
    EXPECT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 200));
}

// The background stands deepest of all (depth 1000.0): the sky is its panel wherever
// nothing else stands, and the tally's frame and a risen rocket are drawn over it.
TEST_F(FireworksTest, TheSkyIsTheBackgroundBehindTheRocketsAndTheTally) {
    ScriptConstruction(random);
    A5bScene& scene = Start();
    RunIntro(scene);
    Fireworks& rocket = *scene.GetFireworks()[0];
    random.Push({100, 1}); // x = 120, green tint
    ASSERT_TRUE(kit.PumpUntil(
        [&] { return rocket.GetRocket()->GetVisible() && rocket.GetRocket()->GetPosition().y < mw::FixedPoint(200); },
        200));
    ASSERT_EQ(mw::FixedPoint(1000), scene.GetBackground()->GetPosition().z);

    // Away from the ambient bubble's five places, the tally, the buttons and the rocket.
    EXPECT_TRUE(Shows("the open sky", PanelColour("A5b_Background"), kit.Kit().Pixel(300, 250)));
    // The tally's frame on the wide screen, inside its border and above its label.
    EXPECT_TRUE(Shows("the tally", PanelColour("A5b_Tally"), kit.Kit().Pixel(140, 24)));
    // The rocket's panel, just inside its top-left corner, in its green tint.
    const mw::Rectangle r = rocket.GetRocket()->GetRect(mw::HashConst("Hotspot0"), -1, mw::CURRENT_SEQUENCE_HASH);
    EXPECT_TRUE(Shows("the rocket", PanelColour("A5b_Fireworks", 128, 256, 128),
                      kit.Kit().Pixel((r.left.Raw() >> 16) + 3, (r.top.Raw() >> 16) + 3)));
}

// The tally's count is written in the middle of its panel, 24 points high: the panel's
// placeholder label must not stand under it, or the child reads "0" over letters.
TEST_F(FireworksTest, TheTallysCountStandsClearOfItsPanelsLabel) {
    ScriptConstruction(random);
    A5bScene& scene = Start();
    RunIntro(scene);
    kit.Pump(2);
    const mw::Vector3 tally = scene.TallyPoint();
    const int cx = tally.x.Raw() >> 16, cy = tally.y.Raw() >> 16;
    const std::uint32_t ink = titlegen::InkFor(titlegen::ColourFor("A5b_Tally"));
    const testsupport::Rgba inkColour{std::uint8_t(ink >> 24), std::uint8_t(ink >> 16), std::uint8_t(ink >> 8), 255};
    const testsupport::Rgba digit{0xF7, 0xC1, 0x60, 255};
    // The count's box: a line of the face high, two of its digits wide.
    int inkPixels = 0, digitPixels = 0;
    for (int y = cy - 12; y < cy + 12; ++y)
        for (int x = cx - 16; x < cx + 16; ++x) {
            const testsupport::Rgba got = kit.Kit().Pixel(x, y);
            inkPixels += Shows("", inkColour, got) ? 1 : 0;
            digitPixels += Shows("", digit, got) ? 1 : 0;
        }
    EXPECT_GT(digitPixels, 0) << "the count is drawn";
    EXPECT_EQ(0, inkPixels) << "label pixels under the count at " << cx << "," << cy;
}

} // namespace
