// The dig search on the game's whole stack: the draws of the three objects and of
// Quon's remarks, the rock-pushing intro that builds Quon's talker, the big rock's own
// find and a rock's sparkle with its sound, a wrong tap on a found object, the answer at
// the second hint, badge 12 and the rock picked up; the idle prompts and the markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "game/activities/find/A1CScene.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/find/SearchKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using findtest::Among;
using findtest::Count;
using findtest::Settle;
using game::A1CScene;

const std::vector<std::string> kDigAssets = {
    "Rock_Background", "Rock_Objects", "Rock_Quon_Intro", "Pirra", "Quon", "VinKel", "Pirra_GestureLib",
    "Quon_GestureLib", "LipFlap", "VinKel_LipFlap", "PKQN0061", "PKQN0062", "PKQN0063", "PKQN0063b", "PKQN0073",
    "PKQN0074", "PKQN0075", "PKQN0076", "PKQN0077", "PKQN0079", "PKQN0080", "PKQN0081", "PKQN0014", "PKQN0016",
    "PKQN0017", "PKQN0091", "PKQN0092", "PKPR0031", "PKPR0037", "PKVK0017", "PKVK0018", "PKVK0019", "PKVK0020",
    "PKVK0021", "PKVK0023", "PKVK0024", "PKVK0025", "PKVK0026", "PKVK0027", "PKVK0028", "PKVK0029", "PKVK0030",
    "SFX_RockSparkles_01", "SFX_RockSparkles_02", "SFX_RockSparkles_03", "SFX_RockSparkles_04",
    "SFX_RockSparkles_05", "SFX_RockSparkles_06", "SFX_RockSparkles_07", "SFX_RockSparkles_08", "SFX_SqueakyBone",
    "h_TROM_MenuSelectSfx_6", "h_TROM_CorrectAnswerSfx_6", "h_TROM_WrongAnswerSfx_6", "h_TROM_DeadClickSfx_6",
    "h_TROM_HintButtonSfx_6"};

const char* const kObjectNames[8] = {"BigRock",    "StripedRock", "RoundRock", "SqueekyBone",
                                     "PointyRock", "RedRock",     "SmallRock", "SpottedRock"};

// Every draw 0: the hundred and the twenty swaps leave both lists as they were (the big,
// striped and round rocks; Quon's remarks 0017, 0014, 0016); VinKel's bag unshuffled.
std::vector<std::uint32_t> ZeroDraws() {
    std::vector<std::uint32_t> draws(120, 0);
    for (std::uint32_t i = 1; i <= 3; ++i) draws.push_back(i);
    return draws;
}

class DigSearchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(findtest::WriteSearchAssets(kit, kDigAssets)); }

    A1CScene* Start(const std::vector<std::uint32_t>& draws) {
        random.Push(draws);
        if (!kit.Start(game::SceneId::eDigSearch, [](bool first) { return new A1CScene(first); })) return nullptr;
        return kit.SceneAs<A1CScene>();
    }
    A1CScene* Scene() { return kit.SceneAs<A1CScene>(); }
    bool PlayIntro() { return kit.PumpUntil([&] { return !Scene()->IsClickLocked(); }, 4000) && Settle(kit); }
    // A tap on an object, away from the round rock's see-through middle.
    bool TapObject(int row) {
        int x = 0, y = 0;
        if (!kit.ScreenPoint("Rock_Background", kObjectNames[row], x, y)) return false;
        kit.Kit().Tap(x - 20, y - 12);
        return true;
    }
    long Clips(const std::string& name) { return Count(kit.StartedClips(), name); }

    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
};

// The done-when play: two right taps (the big rock's own find, the striped rock's
// sparkle), a wrong tap on the found big rock, then two hint presses show the round rock;
// badge 12, the rock picked up, the scene ending with reason 2.
TEST_F(DigSearchTest, TwoFindsAWrongTapAndTheSecondHintPlayTheDigToItsEnd) {
    ASSERT_NE(nullptr, Start(ZeroDraws()));
    std::vector<std::uint32_t> bounds(100, 7);
    bounds.resize(120, 2);
    for (std::uint32_t n = 2; n <= 4; ++n) bounds.push_back(n);
    EXPECT_EQ(bounds, random.Bounds());
    for (std::uint32_t q = 0; q < 3; ++q) {
        EXPECT_EQ(q, Scene()->GetTarget(q));
        EXPECT_EQ(q, Scene()->GetRemarkOrder(q));
    }
    EXPECT_EQ(nullptr, Scene()->GetQuonTalker()) << "made in the middle of the intro";
    ASSERT_TRUE(PlayIntro());
    EXPECT_NE(nullptr, Scene()->GetQuonTalker());
    const std::vector<std::string> intro = {"PKQN0061", "PKPR0031", "PKQN0062", "PKPR0037",
                                            "PKQN0063", "PKQN0063b", "PKQN0073"};
    EXPECT_EQ(intro, Among(kit.StartedClips(), intro));

    // The big rock: its own find with its sound, no sparkle; Quon's first remark.
    ASSERT_TRUE(TapObject(0));
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(std::vector<std::string>{"[Correct Answer]"}, kit.AnswerLines());
    for (const char* clip : {"PKVK0017", "h_TROM_CorrectAnswerSfx_6", "SFX_RockSparkles_01", "PKQN0017", "PKQN0074"})
        EXPECT_EQ(1, Clips(clip)) << clip;
    EXPECT_FALSE(Scene()->GetSparkleAnim()->GetVisible());

    // The striped rock sparkles in front of it, with its own sound.
    ASSERT_TRUE(TapObject(1));
    ASSERT_TRUE(kit.PumpUntil([&] { return Scene()->GetSparkleAnim()->GetVisible(); }, 2000));
    const mw::Vector3 sparkle = Scene()->GetSparkleAnim()->GetPosition();
    const mw::Vector3 rock = Scene()->GetPlaceAnim(1)->GetPosition();
    EXPECT_EQ(rock.x, sparkle.x);
    EXPECT_EQ(rock.y, sparkle.y);
    EXPECT_EQ(mw::FixedPoint(0), sparkle.z);
    ASSERT_TRUE(Settle(kit));
    EXPECT_FALSE(Scene()->GetSparkleAnim()->GetVisible());
    EXPECT_EQ(1, Clips("SFX_RockSparkles_02"));
    EXPECT_EQ(1, Clips("PKQN0014"));
    EXPECT_EQ(1, Clips("PKQN0075"));

    // The big rock again: found before, so wrong; VinKel names it and remarks.
    ASSERT_TRUE(TapObject(0));
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(2, Clips("PKVK0017"));
    EXPECT_EQ(1, Clips("h_TROM_WrongAnswerSfx_6"));
    EXPECT_EQ(1, Clips("PKVK0027"));
    EXPECT_EQ(2, Clips("PKQN0075"));
    EXPECT_EQ(1u, Scene()->GetWrongCount());

    // Two hint presses: the question, then the answer without the wrong sound.
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(3, Clips("PKQN0075"));
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Pump(3);
    EXPECT_EQ(1u, kit.AwardedBadgeCount());
    EXPECT_EQ(1, kit.Save().GetData().Badge[12]);
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 4000));
    EXPECT_EQ(1, Clips("PKVK0026"));
    EXPECT_EQ(1, Clips("h_TROM_WrongAnswerSfx_6"));
    EXPECT_EQ(0, Clips("PKQN0016")) << "a shown answer gets no remark";
    EXPECT_EQ(1, Clips("SFX_RockSparkles_03")) << "a shown rock sparkles too";
    EXPECT_EQ((std::vector<std::string>{"PKQN0091", "PKQN0092"}), Among(kit.StartedClips(), {"PKQN0091", "PKQN0092"}));
    EXPECT_EQ((std::vector<std::string>{"[Correct Answer]", "[Correct Answer]", "[Wrong Answer]", "[Correct Answer]"}),
              kit.AnswerLines());
    EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
    EXPECT_TRUE(kit.LogLines("CorrectAnswer").empty());
    EXPECT_TRUE(kit.LogLines("WrongAnswer").empty());
}

// With no tap after the first question Quon asks again 10 s after the idle timer
// started, then every 30 s. A tap through the round rock's see-through middle hits no
// object: a click, and no prompt after it.
TEST_F(DigSearchTest, IdlePromptsAt10And40And70SecondsAndNoneAfterATapOnNothing) {
    ASSERT_NE(nullptr, Start(ZeroDraws()));
    ASSERT_TRUE(PlayIntro());
    kit.Wait(75000);
    std::vector<std::uint32_t> times;
    for (const testsupport::ClipRecord& c : kit.Kit().Clips())
        if (c.kind == testsupport::ClipRecord::kStarted && c.name == "PKQN0073") times.push_back(c.timeMs);
    ASSERT_EQ(4u, times.size());
    // The timer starts once the question's gestures (ten frames at 12 a second) and the
    // items after them, one a frame, have run.
    const double frame = 33;
    EXPECT_NEAR(10000.0 + 833 + 4 * frame, double(times[1] - times[0]), frame * 4);
    EXPECT_NEAR(30000.0, double(times[2] - times[1]), frame * 3);
    EXPECT_NEAR(30000.0, double(times[3] - times[2]), frame * 3);

    ASSERT_TRUE(Settle(kit));
    ASSERT_TRUE(kit.TapAt("Rock_Background", "RoundRock"));
    ASSERT_TRUE(Settle(kit));
    EXPECT_EQ(1, Clips("h_TROM_DeadClickSfx_6"));
    EXPECT_EQ(0, Clips("PKVK0019"));
    kit.Wait(45000);
    EXPECT_EQ(4, Clips("PKQN0073"));
}

// The objects' markers name their effect by hash, the bone's spelt "Squeaky"; any other
// value plays the eighth sparkle.
TEST_F(DigSearchTest, SoundMarkersPlayTheNamedEffectOrTheEighthSparkle) {
    ASSERT_NE(nullptr, Start(ZeroDraws()));
    kit.Pump();
    const struct {
        const char* marker;
        const char* played;
    } cases[] = {
        {"SFX_RockSparkles_01", "SFX_RockSparkles_01"}, {"SFX_RockSparkles_02", "SFX_RockSparkles_02"},
        {"SFX_RockSparkles_03", "SFX_RockSparkles_03"}, {"SFX_SqueakyBone", "SFX_SqueakyBone"},
        {"SFX_RockSparkles_04", "SFX_RockSparkles_04"}, {"SFX_RockSparkles_05", "SFX_RockSparkles_05"},
        {"SFX_RockSparkles_06", "SFX_RockSparkles_06"}, {"SFX_RockSparkles_07", "SFX_RockSparkles_07"},
        {"SFX_SqueekyBone", "SFX_RockSparkles_08"},     {"SFX_RockSparkles_08", "SFX_RockSparkles_08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        const long before = Clips(c.played);
        Scene()->OnSoundFXCallback(mw::HashString(c.marker));
        kit.Pump();
        EXPECT_EQ(before + 1, Clips(c.played));
    }
}

} // namespace
