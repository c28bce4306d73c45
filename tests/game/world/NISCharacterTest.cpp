// The end-of-section characters: each theme's five conversations as heard, with the props
// and animations they play, the closing steps that save and end the world, the idle pose
// picked from the art, the pet at its fixed place, a repeated arrival, the markers'
// effects and the talkers read afresh by the next world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimDataMap.h"
#include "engine/anim/TileAnimation.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/SceneIds.h"
#include "game/talk/CharacterBob.h"
#include "game/world/NISCharacter.h"
#include "tests/game/world/SectionWorld.h"
#include "tests/game/world/WorldTestScene.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProbeScene.h"

namespace {

using sectiontest::SectionWorld;
using testsupport::FunSpawn;

typedef game::GameFlowStep Step;
// Indexed by theme, then by section less one: theme 1, section 3 is kSteps[1][2], eCityWorld3.
const std::uint32_t kSteps[3][5] = {
    {Step::eParkWorld1, Step::eParkWorld2, Step::eParkWorld3, Step::eParkWorld4, Step::eParkWorld5},
    {Step::eCityWorld1, Step::eCityWorld2, Step::eCityWorld3, Step::eCityWorld4, Step::eCityWorld5},
    {Step::eDigWorld1, Step::eDigWorld2, Step::eDigWorld3, Step::eDigWorld4, Step::eDigWorld5}};

// Every scene the story may go on to, as a probe.
void ProbeTheNextScenes(SectionWorld& world, testsupport::SceneLog& log) {
    // The loop takes in both end ids and leaves out eWorld, the scene under test, so only the
    // scenes after it are replaced by a probe.
    for (std::uint32_t id = game::SceneId::eParkSearch; id <= game::SceneId::eThemeSelect; ++id)
        if (id != game::SceneId::eWorld)
            world.kit.Manager().RegisterScene(id, [&log](bool) -> mw::Scene* {
                // The factory keeps a reference to the log and may run late in a test, when the
                // story moves on, so the log has to outlive the world. The tests declare it before
                // the world for that reason.
                return new testsupport::ProbeScene(&log, "Next");
            });
}

// Voice clips are told from effects by their "PK" prefix alone ("PKMT0001" is kept,
// "SFX_FrDogBarks" is not). The result is in the order the clips started and reaches back to the
// last ClearClips.
std::vector<std::string> VoiceClips(SectionWorld& world) {
    std::vector<std::string> out;
    for (const std::string& clip : world.kit.Kit().StartedClips())
        if (clip.compare(0, 2, "PK") == 0) out.push_back(clip);
    return out;
}

// Each case calls the character's OnClick directly, pumps until the sequencer has run out and
// compares what was heard, then pumps on until a probe scene takes over. The tally and the story
// step show that the closing steps ran.
TEST(NISCharacterTest, EachSectionsConversationIsHeardThenTheTalliesAreSavedAndTheWorldEnds) {
    struct Case {
        std::uint32_t theme, section;
        const char* character;
        std::vector<std::string> lines;
        const char* effect; // waited for within the script, or null
    };
    // The lines are compared as a whole list, so a missing, extra or reordered line fails the
    // case.
    const Case cases[] = {
        {0, 1, "MrTrumbal", {"PKMT0001", "PKQN0037", "PKMT0002"}, nullptr},
        {0, 2, "Pirra", {"PKPR0024", "PKQN0038", "PKPR0025", "PKQN0173"}, "SFX_FrDogBarks"},
        {0, 3, "MrTrumbal", {"PKQN0039", "PKMT0003", "PKQN0040", "PKMT0003b"}, nullptr},
        {0, 4, "Pirra", {"PKQN0041", "PKPR0026", "PKQN0042", "PKPR0026b", "PKQN0042b", "PKPR0136", "PKVK0004"}, nullptr},
        {0, 5, "Pirra", {"PKQN0045", "PKPR0027"}, "SFX_FrDogHappyBarks"},
        {1, 1, "MrTrumbal", {"PKPR0028", "PKMT0004_alt"}, nullptr},
        {1, 2, "Quon", {"PKPR0029", "PKQN0046"}, nullptr},
        {1, 3, "MrTrumbal", {"PKPR0030", "PKMT0005"}, nullptr},
        {1, 4, "Quon", {"PKPR0031", "PKQN0047"}, nullptr},
        {1, 5, "MrTrumbal", {"PKPR0032"}, nullptr},
        {2, 1, "MrTrumbal", {"PKQN0049", "PKMT0006", "PKQN0049b"}, nullptr},
        {2, 2, "Pirra", {"PKPR0033", "PKQN0050", "PKPR0136"}, nullptr},
        {2, 3, "MrTrumbal", {"PKQN0051", "PKMT0007", "PKQN0051b", "PKMT0007b"}, nullptr},
        {2, 4, "Pirra", {"PKQN0052", "PKPR0034", "PKQN0053", "PKPR0136"}, nullptr},
        {2, 5, "MrTrumbal", {"PKQN0055", "PKQN0056"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << " section " << c.section);
        testsupport::SceneLog log;
        // Only the first two names are tested for; any other character gets the "Pirra_NIS" style.
        const char* style = std::string(c.character) == "MrTrumbal" ? "MrTrumbal_NIS"
                                                                    : (std::string(c.character) == "Quon" ? "Quon_NIS" : "Pirra_NIS");
        // The second argument is the level, counted from 1, so level 2 is slot 1 of the saved
        // tallies used below. All three props stand in every case, whether or not its script plays
        // them.
        SectionWorld world(c.theme, 2, kSteps[c.theme][c.section - 1],
                           {sectiontest::Character(c.character, 520, style),
                            sectiontest::Clicky("RabbitHideAway", "Rabbit", 400),
                            sectiontest::Clicky("EndSlide", "EndSlide", 440),
                            sectiontest::Clicky("DinoDisco", "DinoDisco", 480)});
        // Written before Start so that the world finds these sequences when it loads the props.
        // The check after the park's third section depends on "End" being here.
        propstest::WriteArt(world.kit, "Rabbit", {{"Rabbit_Idle", 2, {}}, {"Start", 3, {}}, {"Loop", 2, {}}, {"End", 3, {}}});
        propstest::WriteArt(world.kit, "EndSlide", {{"Slide_Idle", 2, {}}, {"Slide_Click0", 6, {}}});
        propstest::WriteArt(world.kit, "DinoDisco", {{"Finale_Idle", 2, {}}, {"Finale_Click0", 6, {}}});
        ProbeTheNextScenes(world, log);
        // Section 1 starts its tally afresh at 0 and the other sections carry this 3 on, so the
        // loop below adds 7 treats or 4. Either way 7 differs from what was stored, so finding 7
        // in the record later proves that the closing steps saved it.
        world.Record().FoamNibTally[c.theme][1] = 3;
        ASSERT_TRUE(world.Start());
        game::SideScrollerScene& scene = *world.scene;
        game::NISCharacter* character = scene.GetNISCharacter();
        ASSERT_NE(nullptr, character);
        EXPECT_EQ(mw::HashString(c.character), character->GetName());
        // The treats found on the trip so far come to 7.
        while (scene.GetFoamNibTally() < 7) scene.DoFoamNibPopUpTally();
        // Drops whatever the start of the world played, so that the lines compared below belong to
        // the conversation alone.
        world.kit.Kit().ClearClips();

        // The lock and the end-of-section mark are checked before any pump: both must be set by
        // the arrival itself, not by a queued step.
        character->OnClick(c.section);
        EXPECT_TRUE(scene.IsInputLocked());
        EXPECT_TRUE(scene.IsEndOfSection());
        // Stays null except in the fifth sections of the park and the dig, whose scripts play a
        // prop; the city's fifth has none.
        game::Clickable* prop = nullptr;
        if (c.theme == 0 && c.section == 5) prop = world.Find<game::Clickable>("EndSlide");
        if (c.theme == 2 && c.section == 5) prop = world.Find<game::Clickable>("DinoDisco");
        bool propPlayed = false;
        ASSERT_TRUE(world.kit.Kit().PumpUntil(
            [&] {
                // The flag is up only while the prop plays and is down again by the end, so it is
                // looked at on every poll and remembered once seen.
                propPlayed = propPlayed || (prop && prop->m_bInClick);
                return scene.GetSequencer().IsEmpty();
            },
            1500));
        EXPECT_EQ(c.lines, VoiceClips(world));
        // Only the presence of the effect is checked, not its place among the lines.
        if (c.effect) {
            const std::vector<std::string> effects = world.Effects();
            EXPECT_NE(effects.end(), std::find(effects.begin(), effects.end(), c.effect));
        }
        // The prop of the finale played, and the script waited for it.
        EXPECT_EQ(prop != nullptr, propPlayed);
        if (prop) {
            EXPECT_FALSE(prop->m_bInClick);
        }
        if (c.theme == 0 && c.section == 3) {
            // The Quon actor stays in the player's place, looping its rabbit idle.
            EXPECT_FALSE(scene.GetMainCharTileAnim()->GetVisible());
            EXPECT_TRUE(scene.GetQuonAnim()->GetVisible());
            EXPECT_TRUE(scene.GetQuonAnim()->GetLoop());
            EXPECT_EQ(mw::HashString("RabbitIdle"), scene.GetQuonAnim()->GetCurrentSequenceHash());
            // The hideaway is left on the last of its four sequences and does not go back to
            // "Rabbit_Idle".
            EXPECT_EQ(mw::HashString("End"), world.Find<game::Clickable>("RabbitHideAway")->GetTileAnimation()->GetCurrentSequenceHash());
        }
        if (c.theme == 2 && c.section == 4) {
            EXPECT_EQ(mw::HashString("IdleL"), character->GetTileAnimation()->GetCurrentSequenceHash());
            EXPECT_TRUE(character->GetTileAnimation()->GetLoop());
        }
        // The 3 stored before the start has been replaced by the trip's 7, in the slot of level 2.
        EXPECT_EQ(7u, world.Record().FoamNibTally[c.theme][1]);
        // An empty sequencer does not yet mean the scene has changed, so pumping goes on until a
        // probe is current. After that the check reads the story, not the world scene.
        ASSERT_TRUE(world.kit.Kit().PumpUntil(
            [&] { return dynamic_cast<testsupport::ProbeScene*>(world.kit.Kit().CurrentScene()) != nullptr; }, 300));
        // Completed: the story steps on (past the bonus path's steps after the park's and the dig's fifth section).
        EXPECT_EQ(kSteps[c.theme][c.section - 1] + (c.section == 5 && c.theme != 1 ? 3 : 1), world.kit.Manager().Story().m_GameFlowStep);
    }
}

// The second pass builds a new world after the first has gone, so a talker left in the shared
// state by the first would show up before the arrival.
TEST(NISCharacterTest, ASecondArrivalLocksAgainAndQueuesNothingAndTheTalkersAreReadAfreshLater) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        SectionWorld world(0, 1, game::GameFlowStep::eParkWorld1, {sectiontest::Character("MrTrumbal", 2300, "MrTrumbal_NIS")});
        ASSERT_TRUE(world.Start());
        game::SideScrollerScene& scene = *world.scene;
        game::NISCharacter* character = scene.GetNISCharacter();
        ASSERT_NE(nullptr, character);
        // Each world's talkers, not the last one's.
        const game::WorldShared& shared = scene.GetShared();
        // Null until the arrival: OnClick is what fills the shared talkers from the scene's own.
        EXPECT_EQ(nullptr, shared.m_pQuonTalker);
        character->OnClick(1);
        EXPECT_EQ(scene.GetQuonTalker(), shared.m_pQuonTalker);
        EXPECT_EQ(scene.GetMrTrumbalTalker(), shared.m_pMrTrumbalTalker);
        // Nothing is pumped between the two arrivals, so no step can finish meanwhile and the two
        // counts can be compared exactly.
        const std::size_t queued = scene.GetSequencer().GetCount();
        // Without this the lock from the first arrival would still hold, and the check below would
        // pass even if the second did nothing.
        scene.UnlockInput();
        character->OnClick(1);
        EXPECT_TRUE(scene.IsInputLocked());
        EXPECT_EQ(queued, scene.GetSequencer().GetCount());
        // The conversation was only queued, never played; it is cleared before the world goes.
        scene.GetSequencer().Empty();
    }
}

TEST(NISCharacterTest, TheIdlePoseComesFromTheArtAndTheSectionAndThePetWaitsAtItsPlace) {
    struct Case {
        std::vector<std::string> sequences;
        std::uint32_t section;
        const char* pose; // null: none started
        bool bob;
    };
    // The art decides first, then the section. "Idle" wins even in section 4 with "Postcard_Idle"
    // at hand. With "Postcard_Idle" and "IdleL", section 4 takes the postcard and section 3 falls
    // back to "IdleL". "Pretzel_Idle" serves in section 2, but in section 5, with nothing else in
    // the art, no pose starts.
    const Case cases[] = {
        {{"Idle", "Postcard_Idle", "Pretzel_Idle"}, 4, "Idle", false},
        {{"Swim_On_Bottle", "MagGlassIdle"}, 3, "Swim_On_Bottle", false},
        {{"Postcard_Idle", "IdleL"}, 4, "Postcard_Idle", false},
        {{"Postcard_Idle", "IdleL"}, 3, "IdleL", false},
        {{"Pretzel_Idle", "IdleL"}, 2, "Pretzel_Idle", true},
        {{"Pretzel_Idle"}, 5, nullptr, false},
    };
    // Indexed by the section itself, unlike kSteps, so slot 0 is only a filler that no case uses.
    const std::uint32_t steps[] = {Step::eNoStep,      Step::eCityWorld1, Step::eCityWorld2,
                                   Step::eCityWorld3, Step::eCityWorld4, Step::eCityWorld5};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sequences.front() << " in section " << c.section);
        SectionWorld world(1, 1, steps[c.section], {sectiontest::Character("MrTrumbal", 450, "MrTrumbal_NIS")});
        std::vector<propstest::ArtSequence> art;
        // The art holds just the case's sequences, so a pose not listed is truly absent and cannot
        // be picked.
        for (const std::string& name : c.sequences) art.push_back({name, 3, {}});
        propstest::WriteArt(world.kit, "MrTrumbal_NIS", art);
        ASSERT_TRUE(world.Start());
        game::NISCharacter* character = world.scene->GetNISCharacter();
        ASSERT_NE(nullptr, character);
        mw::TileAnimation* animation = character->GetTileAnimation();
        // A hash of 0 means that no sequence was started. Looping and depth are set all the same,
        // so the two checks that follow hold for the case without a pose too.
        EXPECT_EQ(c.pose ? mw::HashString(c.pose) : 0u, animation->GetCurrentSequenceHash());
        EXPECT_TRUE(animation->GetLoop());
        EXPECT_EQ(50, animation->GetDepth().ToInt());
        // Has to be an ASSERT: the block below uses the bob without testing it again.
        ASSERT_EQ(c.bob, character->GetBob() != nullptr);
        if (c.bob) {
            // It bobs around where it stands.
            const double restY = character->GetBob()->GetRestPosition().y.ToDouble();
            // Both extremes start from the rest height and widen as the animation moves; the 60
            // pumps must be enough for it to reach both ends of its swing.
            double lowest = restY, highest = restY;
            for (int i = 0; i < 60; ++i) {
                world.kit.Pump(1);
                lowest = std::min(lowest, animation->GetPosition().y.ToDouble());
                highest = std::max(highest, animation->GetPosition().y.ToDouble());
            }
            // With a tolerance of 1, the lowest y may lie 4 to 6 below the rest height; the
            // highest likewise above it.
            EXPECT_NEAR(restY - 5.0, lowest, 1.0);
            EXPECT_NEAR(restY + 5.0, highest, 1.0);
        }
        mw::TileAnimation* pet = character->GetFrothdogAnim();
        ASSERT_NE(nullptr, pet);
        // The character stands at x 450, so the pet's place is its own and does not follow from
        // the character's.
        EXPECT_EQ(2221, pet->GetPosition().x.ToInt());
        EXPECT_EQ(220, pet->GetPosition().y.ToInt());
        EXPECT_TRUE(pet->GetVisible());
        EXPECT_FALSE(pet->GetLoop());
        EXPECT_EQ(mw::HashString("Swim_On_Bottle"), pet->GetCurrentSequenceHash());
        // In the bobbing case 60 more pumps have gone by and the pet is still on frame 0: it is
        // held there, not playing.
        EXPECT_EQ(0, pet->GetCurrentFrame());
    }
}

// SoundName turns a marker's hash into an effect's name. A hash it does not know, a voice line's
// included, gives the last name of its list instead of null, and the second half of the test hears
// the same from a playing animation.
TEST(NISCharacterTest, MarkersOfItsAnimationSoundTheirEffectOrTheLastOfTheList) {
    EXPECT_STREQ("SFX_SlideSwish", game::NISCharacter::SoundName(mw::HashString("SFX_SlideSwish")));
    EXPECT_STREQ("SFX_BunnyTree_04", game::NISCharacter::SoundName(mw::HashString("PKQN0040")));
    EXPECT_STREQ("SFX_BunnyTree_04", game::NISCharacter::SoundName(0x12345u));
    SectionWorld world(0, 1, game::GameFlowStep::eParkWorld2, {sectiontest::Character("Pirra", 450)});
    // Frames 0 and 2 of the four carry markers, one known and one not; a 0 is a frame without a
    // marker.
    propstest::WriteArt(world.kit, "Pirra_NIS",
                        {{"Idle", 4, {mw::HashString("SFX_BigDogBark"), 0, mw::HashString("Nonsense"), 0}}});
    for (const char* effect : {"SFX_BigDogBark", "SFX_BunnyTree_04"}) world.kit.WriteEffect(effect, 100);
    ASSERT_TRUE(world.Start());
    world.kit.Kit().ClearClips();
    // Started anew after the clips are cleared, so the first effect heard is the one of the first
    // marker.
    world.scene->GetNISCharacter()->GetTileAnimation()->Play(mw::HashString("Idle"), 0);
    world.kit.Pump(12);
    const std::vector<std::string> effects = world.Effects();
    // At least two, not exactly two, since the looping animation may pass its markers again. The
    // ASSERT also guards the two indexes below.
    ASSERT_GE(effects.size(), 2u);
    EXPECT_EQ("SFX_BigDogBark", effects[0]);
    EXPECT_EQ("SFX_BunnyTree_04", effects[1]);
}

TEST(NISCharacterTest, ASectionWithoutAnEndCharacterStillSavesAndEndsWhenThePlayerArrives) {
    testsupport::SceneLog log;
    SectionWorld world(0, 1, game::GameFlowStep::eParkWorld2, {});
    ProbeTheNextScenes(world, log);
    testsupport::DebugCapture debug;
    // Section 2 carries the trip's tally on, so 5 and the one treat added below must be saved as
    // 6.
    world.Record().FoamNibTally[0][0] = 5;
    ASSERT_TRUE(world.Start());
    game::SideScrollerScene& scene = *world.scene;
    EXPECT_EQ(nullptr, scene.GetNISCharacter());
    scene.DoFoamNibPopUpTally();
    mw::Vector3 at = world.Player().GetPosition();
    // With no character to tap, the player is put right on the end position, and a single pump
    // must be enough for the world to notice it.
    at.x = scene.GetEndX();
    world.Player().SetPosition(at);
    world.kit.Pump(1);
    EXPECT_TRUE(scene.IsEndOfSection());
    EXPECT_TRUE(scene.IsInputLocked());
    ASSERT_TRUE(world.kit.Kit().PumpUntil(
        [&] { return dynamic_cast<testsupport::ProbeScene*>(world.kit.Kit().CurrentScene()) != nullptr; }, 300));
    EXPECT_EQ(6u, world.Record().FoamNibTally[0][0]);
    // One step on from eParkWorld2, the same as when a character closes the section.
    EXPECT_EQ(game::GameFlowStep::eParkSort, world.kit.Manager().Story().m_GameFlowStep);
    bool said = false;
    for (const std::string& line : debug.Lines()) said = said || line.find("no one to meet the player") != std::string::npos;
    EXPECT_TRUE(said);
}

// The kinds' stand-in carries the world scene's type record without being the world: a
// character there finds no world to play its script in, says so and leaves the scene as
// it was, on arrival and when it goes.
TEST(NISCharacterTest, InAStandInThatIsNotTheWorldSceneAnArrivalIsRefusedAndTheSceneLeftAlone) {
    testsupport::GameWorldKit kit;
    worldtest::WritePlayerArt(kit, "Hero");
    kit.WriteLevel("TestLevel", worldtest::WorldLevel(100, {}));
    worldtest::WorldTestScene* scene = worldtest::StartWorld(kit);
    ASSERT_NE(nullptr, scene);
    mw::ContextPool& pool = *scene->GetContextPool();
    testsupport::DebugCapture debug;
    {
        // Made by hand on the stack with the player's art, not spawned by the level, so that the
        // end of this block destroys it while the scene is still running.
        game::NISCharacter character(pool, pool.m_pWorldAnimationContext->m_pAnimDataMap->GetAnimData("Hero"));
        character.OnClick(1);
        EXPECT_TRUE(debug.Contains("NISCharacter::OnClick: not in the world scene"));
        EXPECT_FALSE(scene->IsInputLocked());
        EXPECT_TRUE(scene->Script().IsEmpty());
    }
    // Pumped after the character has gone, to show that neither the refused arrival nor its
    // destruction left the scene locked or changed.
    kit.Pump(2);
    EXPECT_EQ(scene, kit.Scene());
    EXPECT_FALSE(scene->IsInputLocked());
}

} // namespace
