// The trip's opening and closing story scenes on the game's whole stack: for each story
// step, the lines in the script's order, the cast's set-up and the end with reason 2.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/sound/SoundManager.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/Talker.h"
#include "game/trip/A6Scene.h"
#include "game/trip/A7Scene.h"
#include "tests/support/GameActivityKit.h"

namespace {

using testsupport::GameActivityKit;
// Runs A6Scene and A7Scene inside a GameActivityKit and compares what the kit recorded with the
// expected script. Each test first calls WriteStoryArt for art and voices, then Play, which sets
// the story's step and theme and starts the scene. The table tests pump frames until a done reason
// appears, and only then does Lines pick the spoken clips out of the started ones. Each table case
// builds its own kit, so clips and reasons are judged per case.
typedef std::vector<std::string> Names;
typedef game::GameFlowStep Step;

// Every line the trip's opening and closing scenes say.
const Names& StoryLines() {
    // Each line the cases expect stands here once, even PKPR0136, which two endings share. Both
    // voice writers take their names from this list, so a line added to a case belongs here too.
    static const Names lines = {"PKQN0093", "PKMT0148", "PKQN0094", "PKMT0150", "PKPR0201", "PKQN0095", "PKMT0151",
                                "PKPR0052", "PKMT0153", "PKPR0053", "PKQN0096", "PKMT0154", "PKMT0154b", "PKQN0202",
                                "PKMT0154c", "PKQN0097", "PKMT0157", "PKQN0098", "PKMT0158", "PKQN0201", "PKMT0158b",
                                "PKMT0152", "PKMT0155", "PKMT0159", "PKPRQN02", "PKQN0171", "PKQN0172", "PKQN0173",
                                "PKQN0174", "PKQN0175", "PKQN0176", "PKQN0177", "PKQN0178", "PKPR0135", "PKPR0136",
                                "PKPR0137", "PKPR0138", "PKPR0139", "PKPR0139b"};
    return lines;
}

void WriteStoryArt(GameActivityKit& kit) {
    kit.WriteFromManifest({"A6_Background", "A7_Background", "Quon", "Pirra", "Pirra_Anims", "Frothdog", "MrTrumbal",
                           "MiniGameYsra", "MiniGameBezzo", "MiniGameLumsa", "MiniGamePelo", "Quon_GestureLib",
                           "Pirra_GestureLib", "LipFlap", "MrTrumbal_LipFlap", "A7_Quon_Park", "A7_Pirra_Park",
                           "A7_Quon_City", "A7_Frothdog_City", "A7_Quon_Dino", "Rock_Objects", "SFX_BottleDrop",
                           "SFX_FrDogUrgentBarks", "SFX_FrDogHappyBarks", "SFX_FrDogCrumb", "SFX_FrDogSnatch"});
    // Lines shorter than their gestures, so that a line is over when the next item starts.
    for (const std::string& line : StoryLines()) kit.WriteVoice(line, 300);
}

// The voice lines started, in order.
Names Lines(GameActivityKit& kit) {
    Names lines;
    // The kit lists sound effects as well; the two-letter prefix keeps the voices and drops names
    // such as SFX_BottleDrop.
    for (const std::string& clip : kit.StartedClips())
        if (clip.compare(0, 2, "PK") == 0) lines.push_back(clip);
    return lines;
}

// The theme doubles as the column of the background table below, so it stays within 0 to 2. Empty
// lines mean that the scene must end without a word.
struct StoryCase {
    std::uint32_t step, theme;
    Names lines;
};

template <class Scene>
Scene& Play(GameActivityKit& kit, std::uint32_t sceneId, std::uint32_t step, std::uint32_t theme) {
    // Step and theme go in before Start, so that they are in place whenever the kit builds the
    // scene.
    kit.Manager().Story().m_GameFlowStep = step;
    kit.Manager().Story().m_Theme = theme;
    kit.Start(sceneId, [](bool first) { return new Scene(first); });
    kit.Pump(2);
    // The kit keeps the scene; callers hold only a reference and still read it after the done
    // reason has arrived, so it must not outlive the kit.
    return *kit.SceneAs<Scene>();
}

TEST(TripStartScene, EachStepPlaysItsScriptAndEnds) {
    const StoryCase cases[] = {
        {Step::eParkTripStart1, 0,
         {"PKQN0093", "PKMT0148", "PKQN0094", "PKMT0150", "PKPR0201", "PKQN0095", "PKMT0151"}},
        {Step::eCityTripStart1, 1,
         {"PKPR0052", "PKMT0153", "PKPR0053", "PKQN0096", "PKMT0154", "PKMT0154b", "PKQN0202", "PKMT0154c"}},
        {Step::eDigTripStart1, 2,
         {"PKQN0093", "PKMT0148", "PKQN0097", "PKMT0157", "PKQN0098", "PKMT0158", "PKQN0201", "PKMT0158b"}},
        {Step::eParkTripStart2, 0, {"PKMT0152", "PKPRQN02"}},
        {Step::eCityTripStart2, 1, {"PKMT0155", "PKPRQN02"}},
        {Step::eDigTripStart2, 2, {"PKMT0159", "PKPRQN02"}},
        {Step::eParkYesOrNo2, 0, {}},
    };
    for (const StoryCase& c : cases) {
        SCOPED_TRACE(c.step);
        GameActivityKit kit;
        WriteStoryArt(kit);
        game::A6Scene& scene = Play<game::A6Scene>(kit, game::SceneId::eTripStart, c.step, c.theme);
        // The phase comes from the scene's own mapping of steps, and the checks below branch on
        // it: friends exist in phase 2 alone, and phase 0 has no background check.
        const std::uint32_t phase = game::A6Scene::PhaseOfStep(c.step);
        EXPECT_EQ(phase, scene.GetPhase());
        for (int i = 0; i < game::A6Scene::kFriends; ++i) EXPECT_EQ(phase == 2, scene.GetFriend(i) != nullptr) << i;
        if (phase == 2) {
            const bool cityLooks[] = {false, false, false, true};
            for (int i = 0; i < game::A6Scene::kFriends; ++i) {
                // In the city only the friend at index 3 idles to the left. In the other themes
                // indices 0 and 1 use IdleL, and 2 and 3 use IdleR.
                const bool left = c.theme == 1 ? cityLooks[i] : i < 2;
                EXPECT_EQ(mw::HashString(left ? "IdleL" : "IdleR"), scene.GetFriend(i)->GetCurrentSequenceHash()) << i;
            }
        }
        // Indexed by phase, then theme: phase 1 with theme 2 expects Dino0, phase 2 with theme 2
        // expects Dino1. Row 0 only keeps the phase usable as an index and is never read, because
        // of the guard below.
        const char* held[3][3] = {{"", "", ""}, {"ParkSwimOn", "City0", "Dino0"}, {"Park1", "City1", "Dino1"}};
        if (phase != 0) {
            EXPECT_EQ(mw::HashString(held[phase][c.theme]), scene.GetBackground()->GetCurrentSequenceHash());
        }

        // A failed ASSERT leaves the whole test, so a scene that never ends also stops the cases
        // after it.
        ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 3000));
        EXPECT_EQ(c.lines, Lines(kit));
        // Comparing the whole vector demands exactly one end; a second done reason would fail here
        // even if it were eCompleted too.
        EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
        if (phase == 2) {
            // By the end of phase 2 the separate Pirra is hidden and the Pirra set shows in her
            // place, so both halves of the swap are checked.
            EXPECT_FALSE(scene.GetPirra()->GetVisible());
            ASSERT_NE(nullptr, scene.GetPirraSet());
            EXPECT_TRUE(scene.GetPirraSet()->GetVisible());
        }
    }
}

TEST(TripStartScene, InTheParkQuonAndThePetFollowTheSwimOn) {
    GameActivityKit kit;
    WriteStoryArt(kit);
    game::A6Scene& scene = Play<game::A6Scene>(kit, game::SceneId::eTripStart, Step::eParkTripStart1, 0);
    // Play has already pumped two frames, so the movement is measured from there over eight more,
    // and x must have strictly grown.
    const mw::FixedPoint startX = scene.GetQuon()->GetPosition().x;
    kit.Pump(8);
    EXPECT_GT(scene.GetQuon()->GetPosition().x, startX);
}

TEST(TripEndScene, EachStepPlaysItsScriptWithInputLockedAndEnds) {
    // The last case pairs eParkSort with theme 2 and expects the same five lines as eDigTripEnd: a
    // step that is neither the park's nor the city's ending gets the dig's script.
    const StoryCase cases[] = {
        {Step::eParkTripEnd, 0, {"PKQN0171", "PKPR0135", "PKQN0172", "PKPR0136", "PKQN0173"}},
        {Step::eCityTripEnd, 1, {"PKPR0137", "PKQN0174", "PKPR0138", "PKQN0178", "PKPR0136"}},
        {Step::eDigTripEnd, 2, {"PKQN0175", "PKPR0139", "PKQN0176", "PKQN0177", "PKPR0139b"}},
        {Step::eParkSort, 2, {"PKQN0175", "PKPR0139", "PKQN0176", "PKQN0177", "PKPR0139b"}},
    };
    for (const StoryCase& c : cases) {
        SCOPED_TRACE(c.step);
        GameActivityKit kit;
        WriteStoryArt(kit);
        game::A7Scene& scene = Play<game::A7Scene>(kit, game::SceneId::eTripEnd, c.step, c.theme);
        EXPECT_TRUE(scene.StylusLocked());
        if (c.step != Step::eParkTripEnd && c.step != Step::eCityTripEnd) {
            // A copy of the position, not a reference, so that it can be compared with the live
            // one 30 frames later.
            const mw::Vector3 rocks = scene.GetRocks()->GetPosition();
            kit.Pump(30);
            EXPECT_EQ(rocks, scene.GetRocks()->GetPosition()) << "the rocks never follow";
        }
        // Presses change nothing: the input stays locked.
        kit.Kit().TapButtons(mw::BUTTON_A | mw::BUTTON_B);
        kit.Kit().Tap(20, 20);
        ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 3000));
        // The full script and a single eCompleted after the presses show that they neither skipped
        // a line nor ended the scene early.
        EXPECT_EQ(c.lines, Lines(kit));
        EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
        EXPECT_FALSE(kit.IsExitPopUpOpen());
        if (c.step == Step::eCityTripEnd) {
            // Checked only after the end, when the city's background has reached its last held
            // view and Quon his final place.
            EXPECT_EQ(mw::HashString("City3"), scene.GetBackground()->GetCurrentSequenceHash());
            EXPECT_EQ(mw::FixedPoint(380), scene.GetZoneQuon()->GetPosition().x);
        }
    }
}

// The placeholder title's own lines (what scripts/run.sh and the trips play): each ends
// within its gestures, so the clip queued after it is not refused while it still plays,
// and the last is over by the time the next scene starts talking.
TEST(TripEndScene, ThePlaceholderTitlesLinesAreEachHeard) {
    const StoryCase cases[] = {
        {Step::eParkTripEnd, 0, {"PKQN0171", "PKPR0135", "PKQN0172", "PKPR0136", "PKQN0173"}},
        {Step::eCityTripEnd, 1, {"PKPR0137", "PKQN0174", "PKPR0138", "PKQN0178", "PKPR0136"}},
        {Step::eDigTripEnd, 2, {"PKQN0175", "PKPR0139", "PKQN0176", "PKQN0177", "PKPR0139b"}},
    };
    for (const StoryCase& c : cases) {
        SCOPED_TRACE(c.step);
        GameActivityKit kit;
        WriteStoryArt(kit);
        // Comes after WriteStoryArt, which writes the same line names at a length of 300; this
        // test is about the placeholder title's own lengths.
        ASSERT_TRUE(testsupport::WritePlaceholderAssets(StoryLines()));
        Play<game::A7Scene>(kit, game::SceneId::eTripEnd, c.step, c.theme);
        ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 3000));
        EXPECT_EQ(c.lines, Lines(kit));
        // A line still playing when the scene is done must end under the bubbles (about
        // their sound's 400 ms), or it plays on into the tally, whose lines are refused.
        int frames = 0;
        // The bound lets frames reach 13, which is what makes a failure visible: a voice that
        // stops after 12 frames leaves 12 and passes, one still playing then leaves 13 and fails.
        while (mw::SoundManager::sm_pInstance->IsPlaying(game::SoundCategory::eVoice) && frames <= 12) {
            kit.Pump(1);
            ++frames;
        }
        EXPECT_LE(frames, 12);
    }
}

} // namespace
