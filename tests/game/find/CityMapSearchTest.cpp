// The city-map search on the game's whole stack: the places drawn from the save record's
// deck, VinKel naming every tapped place, a right tap, three wrong taps that show the
// answer, the second hint that shows it, taps on Pirra and on nothing, the deck over
// plays, the places' sound markers and Pirra's bob.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "game/activities/find/A1BScene.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "game/talk/Talker.h"
#include "tests/game/find/SearchKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using findtest::Among;
using findtest::Count;
using findtest::Settle;
using game::A1BScene;

const std::vector<std::string> kCityAssets = {
    "City_Background", "City_Map", "City_Objects", "City_Pirra_Intro", "Pirra", "Quon", "VinKel", "Pirra_GestureLib",
    "Quon_GestureLib", "LipFlap", "VinKel_LipFlap", "PKPR0035", "PKPR0035b", "PKPR0036", "PKPR0038", "PKPR0039",
    "PKPR0040", "PKPR0041", "PKPR0042", "PKPR0043", "PKPR0044_alt", "PKPR0045", "PKPR0046", "PKPR0047", "PKPR0048",
    "PKPR0049", "PKPR0050", "PKPR0051", "PKVK0008", "PKVK0009", "PKVK0010", "PKVK0011", "PKVK0012", "PKVK0013",
    "PKVK0015", "PKVK0016", "PKVK0053", "PKVK0026", "PKVK0027", "PKVK0028", "PKVK0029", "PKVK0030", "PKQN0089",
    "PKQN0090", "SFX_MapOpens", "SFX_ElevatorDing", "SFX_BusHorn", "SFX_CashRegister", "SFX_LibraryShush",
    "SFX_CopSiren", "SFX_PretzelCart", "SFX_RestaurantClatter", "SFX_DinoRoar", "SFX_TrainHorn",
    "h_TROM_MenuSelectSfx_6", "h_TROM_CorrectAnswerSfx_6", "h_TROM_WrongAnswerSfx_6", "h_TROM_DeadClickSfx_6",
    "h_TROM_HintButtonSfx_6"};

// A new record's deck in order, its hundred swaps all of the first two places: the
// first play asks rows 0, 1 and 2. Pirra's remarks in order, VinKel's bag unshuffled.
std::vector<std::uint32_t> FirstPlayDraws() {
    std::vector<std::uint32_t> draws(100, 0);
    draws.resize(120, 0);
    for (std::uint32_t i = 1; i <= 3; ++i) draws.push_back(i);
    return draws;
}

class CityMapSearchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(findtest::WriteSearchAssets(kit, kCityAssets)); }

    A1BScene* Start(const std::vector<std::uint32_t>& draws) {
        random.Push(draws);
        if (!kit.Start(game::SceneId::eCityMapSearch, [](bool first) { return new A1BScene(first); })) return nullptr;
        return kit.SceneAs<A1BScene>();
    }
    A1BScene* Scene() { return kit.SceneAs<A1BScene>(); }
    bool PlayIntro() { return kit.PumpUntil([&] { return !Scene()->IsClickLocked(); }, 3000) && Settle(kit); }
    // A tap on a place, away from the bus stop's see-through middle.
    bool TapPlace(int row) {
        int x = 0, y = 0;
        if (!kit.ScreenPoint("City_Background", "Hide" + std::to_string(row), x, y)) return false;
        kit.Kit().Tap(x - 24, y - 16);
        return true;
    }
    long Clips(const std::string& name) { return Count(kit.StartedClips(), name); }
    std::uint32_t PlaceSequence(int row) { return Scene()->GetPlaceAnim(row)->GetCurrentSequenceHash(); }
    std::uint32_t Sequence(int row, const char* suffix) {
        return mw::HashAppend(mw::HashString(game::CityObjects[row].name), suffix);
    }

    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
};

// The done-when play: the first place found by a right tap, the second shown after three
// wrong taps, the third shown at the second hint press; badge 11, the outro with Quon's
// talker built for it, and the scene ending with reason 2. No answer records.
TEST_F(CityMapSearchTest, ARightTapThreeWrongTapsAndTheSecondHintPlayTheMapToItsEnd) {
    ASSERT_NE(nullptr, Start(FirstPlayDraws()));
    for (std::uint32_t q = 0; q < 3; ++q) EXPECT_EQ(q, Scene()->GetTarget(q));
    EXPECT_EQ(nullptr, Scene()->GetQuonTalker());
    ASSERT_TRUE(PlayIntro());
    EXPECT_EQ((std::vector<std::string>{"PKPR0035", "PKPR0035b", "PKPR0036", "PKPR0038"}),
              Among(kit.StartedClips(), {"PKPR0035", "PKPR0035b", "PKPR0036", "PKPR0038"}));
    EXPECT_EQ(1, Clips("SFX_MapOpens"));
    for (int row = 0; row < 9; ++row) EXPECT_TRUE(Scene()->GetPlaceAnim(row)->GetVisible()) << row;

    // Right: VinKel names it, the place celebrates with its sound, Pirra remarks and asks on.
    ASSERT_TRUE(TapPlace(0));
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(std::vector<std::string>{"[Correct Answer]"}, kit.AnswerLines());
    for (const char* clip : {"h_TROM_MenuSelectSfx_6", "PKVK0008", "h_TROM_CorrectAnswerSfx_6", "SFX_ElevatorDing",
                             "PKPR0047", "PKPR0040"})
        EXPECT_EQ(1, Clips(clip)) << clip;
    EXPECT_EQ(Sequence(0, "_Idle"), PlaceSequence(0));

    // Three wrong taps on the library: two remarks and the question, then the answer.
    const char* const remarks[2] = {"PKVK0027", "PKVK0028"};
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        ASSERT_TRUE(TapPlace(3));
        kit.Pump(3);
        EXPECT_EQ(static_cast<std::uint32_t>(tap == 2 ? 0 : tap + 1), Scene()->GetWrongCount());
        ASSERT_TRUE(Settle(kit));
        EXPECT_EQ(tap + 1, Clips("PKVK0013"));
        EXPECT_EQ(tap + 1, Clips("h_TROM_WrongAnswerSfx_6"));
        if (tap < 2) {
            EXPECT_EQ(1, Clips(remarks[tap]));
            EXPECT_EQ(tap + 2, Clips("PKPR0040"));
        }
    }
    EXPECT_EQ(1, Clips("PKVK0026"));
    EXPECT_EQ(0, Clips("PKVK0029"));
    EXPECT_EQ(0, Clips("PKPR0048")) << "a shown answer gets no remark";
    EXPECT_EQ(Sequence(1, "_Idle"), PlaceSequence(1));
    EXPECT_EQ((std::vector<std::string>{"[Correct Answer]", "[Wrong Answer]", "[Wrong Answer]", "[Wrong Answer]",
                                        "[Correct Answer]"}),
              kit.AnswerLines());
    EXPECT_EQ(1, Clips("PKPR0039"));
    EXPECT_EQ(2u, Scene()->GetCurrentTarget());

    // The first hint asks again; the second shows the answer, without the wrong sound.
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(1, Clips("h_TROM_HintButtonSfx_6"));
    EXPECT_EQ(2, Clips("PKPR0039"));
    EXPECT_EQ(1u, Scene()->GetHintCount());
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Pump(3);
    EXPECT_EQ(1u, kit.AwardedBadgeCount());
    EXPECT_EQ(1, kit.Save().GetData().Badge[11]);
    EXPECT_NE(nullptr, Scene()->GetQuonTalker());
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 4000));
    EXPECT_EQ(2, Clips("PKVK0026"));
    EXPECT_EQ(3, Clips("h_TROM_WrongAnswerSfx_6"));
    EXPECT_EQ(0, Clips("PKPR0049"));
    EXPECT_EQ((std::vector<std::string>{"PKPR0050", "PKQN0089", "PKQN0090", "PKPR0051"}),
              Among(kit.StartedClips(), {"PKPR0050", "PKQN0089", "PKQN0090", "PKPR0051"}));
    EXPECT_EQ(6u, kit.AnswerLines().size());
    EXPECT_EQ("[Correct Answer]", kit.AnswerLines().back());
    EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
    EXPECT_TRUE(kit.LogLines("CorrectAnswer").empty());
    EXPECT_TRUE(kit.LogLines("WrongAnswer").empty());
    EXPECT_TRUE(kit.LogLines("HintRequest").empty());
}

// Taps that hit no place: Pirra asks again without a click, empty map and the bus stop's
// see-through middle click (inside its rectangle, on none of its tiles), the lift of the
// on-screen hint button is silent; after a tap on nothing no idle prompt comes.
TEST_F(CityMapSearchTest, TapsOnPirraOnNothingAndThroughAPlaceNameNoPlace) {
    ASSERT_NE(nullptr, Start(FirstPlayDraws()));
    ASSERT_TRUE(PlayIntro());
    EXPECT_EQ(1, Clips("PKPR0038"));

    kit.Kit().Tap(180, 120);
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(1, Clips("h_TROM_DeadClickSfx_6"));
    ASSERT_TRUE(kit.TapAt("City_Background", "Hide1"));
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(2, Clips("h_TROM_DeadClickSfx_6"));
    EXPECT_EQ(0, Clips("h_TROM_MenuSelectSfx_6"));
    EXPECT_EQ(0, Clips("PKVK0010"));

    int px = 0, py = 0;
    ASSERT_TRUE(kit.ScreenPoint("Pirra", "Feet", px, py));
    kit.Kit().Tap(px, py - 20);
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(2, Clips("PKPR0038"));
    EXPECT_EQ(2, Clips("h_TROM_DeadClickSfx_6"));

    // No idle prompt after a tap on nothing.
    kit.Wait(15000);
    EXPECT_EQ(2, Clips("PKPR0038"));

    int hx = 0, hy = 0;
    ASSERT_TRUE(kit.HotspotCentre("HintButton", 0, hx, hy));
    kit.Kit().Tap(hx, hy);
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(1, Clips("h_TROM_HintButtonSfx_6"));
    EXPECT_EQ(3, Clips("PKPR0038"));
    EXPECT_EQ(2, Clips("h_TROM_DeadClickSfx_6"));
    kit.Kit().Tap(180, 120);
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(3, Clips("h_TROM_DeadClickSfx_6"));
    EXPECT_TRUE(kit.AnswerLines().empty());
}

// From a reset record three plays ask nine different places; the deck is shuffled at the
// first play and again at the fourth, and the cursor reads 3, 6, 0.
TEST_F(CityMapSearchTest, TheDeckAdvancesOverPlaysAndIsShuffledAtItsStart) {
    std::set<std::uint32_t> asked;
    const std::uint32_t cursors[4] = {3, 6, 0, 3};
    for (int play = 0; play < 4; ++play) {
        SCOPED_TRACE(play);
        random.ClearLog();
        // Each play is a new scene; the one before goes first.
        if (play > 0) kit.Kit().Manager().DestroyScene();
        ASSERT_TRUE(kit.Start(game::SceneId::eCityMapSearch, [](bool first) { return new A1BScene(first); }));
        kit.Pump(2);
        ASSERT_NE(nullptr, Scene());
        std::uint32_t deckDraws = 0;
        for (const testsupport::Draw& d : random.Log()) deckDraws += d.n == 8;
        EXPECT_EQ(play == 0 || play == 3 ? 100u : 0u, deckDraws);
        EXPECT_EQ(cursors[play], kit.Save().GetData().A1BDeckCursor);
        if (play < 3)
            for (std::uint32_t q = 0; q < 3; ++q) asked.insert(Scene()->GetTarget(q));
    }
    EXPECT_EQ(9u, asked.size());
}

// The places' markers name their effect by hash; a value naming none is silent.
TEST_F(CityMapSearchTest, SoundMarkersPlayTheNamedEffect) {
    ASSERT_NE(nullptr, Start(FirstPlayDraws()));
    kit.Pump();
    for (const char* effect : {"SFX_ElevatorDing", "SFX_BusHorn", "SFX_CashRegister", "SFX_LibraryShush",
                               "SFX_CopSiren", "SFX_PretzelCart", "SFX_RestaurantClatter", "SFX_DinoRoar",
                               "SFX_TrainHorn"}) {
        const long before = Clips(effect);
        Scene()->OnSoundFXCallback(mw::HashString(effect));
        kit.Pump();
        EXPECT_EQ(before + 1, Clips(effect)) << effect;
    }
    const std::size_t before = kit.StartedClips().size();
    Scene()->OnSoundFXCallback(mw::HashString("SFX_Unknown"));
    kit.Pump();
    EXPECT_EQ(before, kit.StartedClips().size());
}

// While Pirra loops a sequence she bobs one step an update within 20 either way; a paused
// scene moves nothing.
TEST_F(CityMapSearchTest, PirraBobsWhileLoopingAndNothingMovesWhilePaused) {
    ASSERT_NE(nullptr, Start(FirstPlayDraws()));
    ASSERT_TRUE(PlayIntro());
    int low = 0, high = 0;
    for (int i = 0; i < 90; ++i) {
        const int before = Scene()->GetBob();
        kit.Pump();
        EXPECT_EQ(1, std::abs(Scene()->GetBob() - before));
        low = std::min(low, Scene()->GetBob());
        high = std::max(high, Scene()->GetBob());
    }
    EXPECT_EQ(-20, low);
    EXPECT_EQ(20, high);

    game::GameSceneManager::Get()->PauseScene();
    kit.Pump();
    const int bob = Scene()->GetBob();
    const long asked = Clips("PKPR0038");
    kit.Wait(12000);
    EXPECT_EQ(bob, Scene()->GetBob());
    EXPECT_EQ(asked, Clips("PKPR0038")) << "the idle timer waits too";
    game::GameSceneManager::Get()->ResumeScene();
    kit.Wait(12000);
    EXPECT_EQ(asked + 1, Clips("PKPR0038"));
}

} // namespace
