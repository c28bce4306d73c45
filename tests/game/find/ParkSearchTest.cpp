// The park search on the game's whole stack: the draws place the animals and pick the
// spots' looks, every unopened spot is a find, taps on nothing click, Quon repeats his
// question on a tap, a hint and an idle child, and the play ends with badge 10.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "engine/sound/SoundManager.h"
#include "game/activities/find/A1Scene.h"
#include "game/app/GameSoundManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using game::A1Scene;

const std::vector<std::string> kQuestions = {"PKQN0064", "PKQN0065", "PKQN0066"};

// Everything the park loads, from the placeholder title.
const std::vector<std::string> kParkAssets = {
    "Park_Background", "Quon", "Frothdog", "VinKel", "Park_HideSpots", "Park_Objects", "Quon_GestureLib", "LipFlap",
    "VinKel_LipFlap", "PKQN0057", "PKQN0058", "PKQN0059", "PKQN0059b", "PKQN0060", "PKQN0064", "PKQN0065",
    "PKQN0066", "PKQN0082", "PKQN0083", "PKQN0084", "PKQN0088", "PKVK0005", "PKVK0006", "PKVK0007",
    "SFX_BirdChirps", "SFX_BunnyHops", "SFX_SquirrelChatters", "SFX_FrDogMuffledBark", "SFX_FrDogWhimper",
    "SFX_BottleDrop", "SFX_FrDogHappyBarks", "h_TROM_CorrectAnswerSfx_6", "h_TROM_DeadClickSfx_6",
    "h_TROM_HintButtonSfx_6"};

const char* const kPlaceNames[3] = {"Bird", "Rabbit", "Squirrel"};

long Count(const std::vector<std::string>& names, const std::string& name) {
    return std::count(names.begin(), names.end(), name);
}

// The scripted draws of one play: each animal's place, then the looks' twenty swaps,
// then the question order's twenty swaps.
std::vector<std::uint32_t> Draws(std::vector<std::uint32_t> places, std::vector<std::uint32_t> lookSwaps,
                                 std::vector<std::uint32_t> orderSwaps) {
    std::vector<std::uint32_t> all = places;
    lookSwaps.resize(20, 0);
    orderSwaps.resize(20, 0);
    all.insert(all.end(), lookSwaps.begin(), lookSwaps.end());
    all.insert(all.end(), orderSwaps.begin(), orderSwaps.end());
    return all;
}

class ParkSearchTest : public ::testing::Test {
protected:
    void SetUp() override { WriteParkAssets(kit); }

    // The effects are resident sounds, loaded when the sound manager starts: load them
    // again now that they are written.
    static void WriteParkAssets(testsupport::GameActivityKit& k) {
        ASSERT_TRUE(k.WriteFromManifest(kParkAssets));
        auto* sounds = static_cast<game::GameSoundManager*>(mw::SoundManager::sm_pInstance);
        sounds->UnloadResidentSFX();
        sounds->LoadResidentSFX();
    }

    bool Start(const std::vector<std::uint32_t>& draws) {
        random.Push(draws);
        if (!kit.Start(game::SceneId::eParkSearch, [](bool first) { return new A1Scene(first); })) return false;
        return Scene() != nullptr;
    }
    A1Scene* Scene() { return kit.SceneAs<A1Scene>(); }
    // Until the intro has ended and the first question has been asked.
    bool PlayIntro() {
        return kit.PumpUntil([&] { return !Scene()->IsInputLocked(); }, 2000) && Idle();
    }
    // Until nothing is queued and no clip plays: a voice line holds the queue only for
    // its gestures, and a sound may not cut in on a line of higher priority.
    bool Idle() {
        return kit.PumpUntil(
            [&] {
                if (!Scene()->GetQuestionManager()->GetSequencer().IsEmpty()) return false;
                for (const std::string& clip : kit.StartedClips())
                    if (kit.Kit().IsClipPlaying(clip)) return false;
                return true;
            },
            2000);
    }
    // The place of animal a (0 bird, 1 rabbit, 2 squirrel) as drawn, on the park's points.
    std::string PlaceOf(int animal) {
        return kPlaceNames[animal] + std::to_string(Scene()->GetSpotChoice(animal));
    }
    bool TapAnimal(int animal) { return kit.TapAt("Park_Background", PlaceOf(animal)); }
    long Clips(const std::string& name) { return Count(kit.StartedClips(), name); }

    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
};

// The done-when play: the rabbit found first, then the bird and the squirrel; three
// correct answers, no answer records, Quon's questions in their fixed order, VinKel's
// and Quon's lines for each animal, badge 10 and the scene ending with reason 2. Taps
// while a find's feedback is queued do nothing; a tap on Quon during the walk-out asks
// nothing.
TEST_F(ParkSearchTest, ThreeFindsInAnyOrderGiveTheBadgeAndEndTheScene) {
    ASSERT_TRUE(Start(Draws({2, 0, 1}, {}, {1})));
    std::vector<std::uint32_t> bounds(3, 3);
    bounds.resize(43, 2);
    EXPECT_EQ(bounds, random.Bounds());
    // Order swaps 1 then nineteen 0s: (0 2 1), then an odd number of swaps of the first two.
    EXPECT_EQ(2u, Scene()->GetQuestionOrder(0));
    EXPECT_EQ(0u, Scene()->GetQuestionOrder(1));
    EXPECT_EQ(1u, Scene()->GetQuestionOrder(2));
    ASSERT_NE(nullptr, Scene()->GetQuestionData());
    EXPECT_EQ("PKQN0064", Scene()->GetQuestionData()->m_QuestionLine);

    for (const char* line : {"PKQN0057", "PKQN0058", "PKQN0059", "PKQN0059b", "PKQN0060"}) EXPECT_EQ(0, Clips(line));
    ASSERT_TRUE(PlayIntro());
    std::vector<std::string> clips = kit.StartedClips();
    clips.erase(std::remove_if(clips.begin(), clips.end(), [](const std::string& c) { return c.compare(0, 4, "PKQN"); }),
                clips.end());
    EXPECT_EQ((std::vector<std::string>{"PKQN0057", "PKQN0058", "PKQN0059", "PKQN0059b", "PKQN0060", "PKQN0064"}), clips);
    EXPECT_EQ(1, Clips("SFX_BottleDrop"));
    EXPECT_EQ(1, Clips("SFX_FrDogMuffledBark"));

    const int order[3] = {A1Scene::kRabbit, A1Scene::kBird, A1Scene::kSquirrel};
    const char* const vinKel[3] = {"PKVK0007", "PKVK0006", "PKVK0005"};
    const char* const remark[3] = {"PKQN0084", "PKQN0083", "PKQN0082"};
    const char* const reveal[3] = {"SFX_BunnyHops", "SFX_BirdChirps", "SFX_SquirrelChatters"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(TapAnimal(order[i]));
        kit.Pump();
        EXPECT_EQ(std::vector<std::string>(static_cast<std::size_t>(i + 1), "[Correct Answer]"), kit.AnswerLines());
        const std::uint32_t hidden = Scene()->GetSpotAnim(order[i])->GetCurrentSequenceHash();
        // Another unopened spot while the feedback is queued: nothing, not even a click.
        if (i < 2) {
            ASSERT_TRUE(TapAnimal(order[i + 1]));
            kit.Pump(2);
            EXPECT_EQ(static_cast<std::size_t>(i + 1), kit.AnswerLines().size());
            EXPECT_EQ(0, Clips("h_TROM_DeadClickSfx_6"));
            ASSERT_TRUE(Idle());
            EXPECT_EQ(1, Clips(kQuestions[static_cast<std::size_t>(i + 1)]));
        } else {
            ASSERT_TRUE(kit.PumpUntil([&] { return Clips("PKQN0088") == 1; }, 2000));
        }
        EXPECT_NE(hidden, Scene()->GetSpotAnim(order[i])->GetCurrentSequenceHash());
        EXPECT_EQ(mw::HashAppend(mw::HashString((std::string(kPlaceNames[order[i]]) + "Hide" +
                                                 std::to_string(Scene()->GetHideKind(order[i]))).c_str()),
                                 "_Reveal"),
                  Scene()->GetSpotAnim(order[i])->GetCurrentSequenceHash());
        EXPECT_EQ(1, Clips(vinKel[i]));
        EXPECT_EQ(1, Clips(remark[i]));
        EXPECT_EQ(1, Clips(reveal[i]));
    }
    EXPECT_EQ(3, Clips("h_TROM_CorrectAnswerSfx_6"));
    EXPECT_EQ(7, Scene()->GetFoundMask());
    EXPECT_EQ(nullptr, Scene()->GetQuestionData());
    EXPECT_EQ(1u, kit.AwardedBadgeCount());
    EXPECT_EQ(1, kit.Save().GetData().Badge[10]);
    // Only the play's first find is a first answer; nothing goes to the activity log.
    EXPECT_EQ(1u, Scene()->GetQuestionManager()->GetCaCount());
    EXPECT_TRUE(kit.LogLines("CorrectAnswer").empty());
    EXPECT_TRUE(kit.LogLines("WrongAnswer").empty());

    // Quon tapped on his way out: no question is left to ask.
    const long asked = Clips("PKQN0064") + Clips("PKQN0065") + Clips("PKQN0066");
    int qx = 0, qy = 0;
    ASSERT_TRUE(kit.ScreenPoint("Quon", "Feet", qx, qy));
    ASSERT_TRUE(Scene()->GetQuestionManager() != nullptr);
    kit.Kit().Tap(qx, qy - 20);
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 2000));
    EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
    EXPECT_EQ(asked, Clips("PKQN0064") + Clips("PKQN0065") + Clips("PKQN0066"));
}

// Each animal's place is its own draw among its three points; the three spots take the
// looks of the drawn permutation.
TEST_F(ParkSearchTest, TheDrawsPlaceEachAnimalAndGiveTheSpotsThreeLooks) {
    struct Case {
        std::vector<std::uint32_t> places;
        std::vector<std::uint32_t> lookSwaps;
        std::uint32_t looks[3];
    };
    // Twenty 0s swap the first two back; a 1 first then nineteen 1s leaves (0 1 2) swapped
    // at its end an even number of times... written out by hand.
    const Case cases[] = {
        {{0, 1, 2}, {}, {0, 1, 2}},
        {{2, 2, 0}, {1}, {2, 0, 1}},
        {{1, 0, 2}, {0, 1}, {1, 2, 0}},
        {{0, 0, 0}, std::vector<std::uint32_t>(20, 1), {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.places[0] * 100 + c.places[1] * 10 + c.places[2]);
        testsupport::ScriptedRandom draws;
        testsupport::GameActivityKit own;
        WriteParkAssets(own);
        draws.Push(Draws(c.places, c.lookSwaps, {}));
        ASSERT_TRUE(own.Start(game::SceneId::eParkSearch, [](bool first) { return new A1Scene(first); }));
        A1Scene* scene = own.SceneAs<A1Scene>();
        own.Pump();
        mw::TileAnimation* park = own.FindAnimation("Park_Background");
        ASSERT_NE(nullptr, park);
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(c.places[a], scene->GetSpotChoice(a));
            EXPECT_EQ(c.looks[a], scene->GetHideKind(a));
            const std::string place = kPlaceNames[a] + std::to_string(c.places[a]);
            const mw::Vector3 at = park->GetPoint(mw::HashString(place.c_str()), -1, mw::CURRENT_SEQUENCE_HASH);
            EXPECT_EQ(at.x, scene->GetSpotAnim(a)->GetPosition().x) << place;
            EXPECT_EQ(at.y, scene->GetSpotAnim(a)->GetPosition().y) << place;
            EXPECT_EQ(at.x, scene->GetAnimalAnim(a)->GetPosition().x) << place;
            const std::string look = std::string(kPlaceNames[a]) + "Hide" + std::to_string(c.looks[a]) + "_Hidden";
            EXPECT_EQ(mw::HashString(look.c_str()), scene->GetSpotAnim(a)->GetCurrentSequenceHash()) << look;
            // The spot is drawn in front of its animal.
            EXPECT_LT(scene->GetSpotAnim(a)->GetPosition().z, scene->GetAnimalAnim(a)->GetPosition().z);
        }
    }
}

// Taps that find nothing new: empty park and an opened spot click; Quon repeats his
// question; the tap that presses the on-screen hint button is silent, and the hint
// repeats the question with its sound but never shows an animal.
TEST_F(ParkSearchTest, TapsOnNothingNewClickAndQuonAndTheHintRepeatTheQuestion) {
    ASSERT_TRUE(Start(Draws({0, 0, 0}, {}, {})));
    ASSERT_TRUE(PlayIntro());
    EXPECT_EQ(1, Clips("PKQN0064"));

    // Empty park: below the hiding places, right of Frothdog.
    kit.Kit().Tap(300, 262);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(1, Clips("h_TROM_DeadClickSfx_6"));

    int qx = 0, qy = 0;
    ASSERT_TRUE(kit.ScreenPoint("Park_Background", "Quonn", qx, qy));
    kit.Kit().Tap(qx, qy - 20);
    ASSERT_TRUE(Idle());
    EXPECT_GE(Clips("PKQN0064"), 2);
    const long asked = Clips("PKQN0064");

    // The on-screen hint button: the hint sound and the question, no click.
    int hx = 0, hy = 0;
    ASSERT_TRUE(kit.HotspotCentre("HintButton", 0, hx, hy));
    const long clicks = Clips("h_TROM_DeadClickSfx_6");
    kit.Kit().Tap(hx, hy);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(1, Clips("h_TROM_HintButtonSfx_6"));
    EXPECT_EQ(asked + 1, Clips("PKQN0064"));
    EXPECT_EQ(clicks, Clips("h_TROM_DeadClickSfx_6"));
    EXPECT_TRUE(kit.AnswerLines().empty());
    EXPECT_EQ(0, Scene()->GetFoundMask());

    // A found bird's opened spot only clicks.
    ASSERT_TRUE(TapAnimal(A1Scene::kBird));
    ASSERT_TRUE(Idle());
    const long afterFind = Clips("h_TROM_DeadClickSfx_6");
    ASSERT_TRUE(TapAnimal(A1Scene::kBird));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(afterFind + 1, Clips("h_TROM_DeadClickSfx_6"));
    EXPECT_EQ(std::vector<std::string>{"[Correct Answer]"}, kit.AnswerLines());
}

// With no tap after the intro, Quon asks again 10 s after the idle timer started, then
// every 30 s.
TEST_F(ParkSearchTest, AnIdleChildHearsTheQuestionAt10And40And70Seconds) {
    ASSERT_TRUE(Start(Draws({1, 1, 1}, {}, {})));
    ASSERT_TRUE(PlayIntro());
    kit.Wait(75000);
    std::vector<std::uint32_t> times;
    for (const testsupport::ClipRecord& c : kit.Kit().Clips())
        if (c.kind == testsupport::ClipRecord::kStarted && c.name == "PKQN0064") times.push_back(c.timeMs);
    ASSERT_EQ(4u, times.size());
    // The timer starts one second before the question is first asked. Each restart
    // drops the part of a frame past the ten seconds: up to a frame per period.
    const double frame = 33;
    EXPECT_NEAR(9000.0, double(times[1] - times[0]), frame * 4);
    EXPECT_NEAR(30000.0, double(times[2] - times[1]), frame * 3);
    EXPECT_NEAR(30000.0, double(times[3] - times[2]), frame * 3);
}

// The sound markers of the park's animations name their effect by hash; any other
// value is a happy bark.
TEST_F(ParkSearchTest, SoundMarkersPlayTheNamedEffectOrHappyBarks) {
    ASSERT_TRUE(Start(Draws({0, 0, 0}, {}, {})));
    kit.Pump();
    const struct {
        const char* marker;
        const char* played;
    } cases[] = {
        {"SFX_BirdChirps", "SFX_BirdChirps"},           {"SFX_BunnyHops", "SFX_BunnyHops"},
        {"SFX_SquirrelChatters", "SFX_SquirrelChatters"}, {"SFX_FrDogMuffledBark", "SFX_FrDogMuffledBark"},
        {"SFX_FrDogWhimper", "SFX_FrDogWhimper"},       {"SFX_BottleDrop", "SFX_BottleDrop"},
        {"SFX_FrDogBarks", "SFX_FrDogHappyBarks"},      {"Anything", "SFX_FrDogHappyBarks"},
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
