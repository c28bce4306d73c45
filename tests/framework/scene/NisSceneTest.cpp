/*
 * Runs cut-scenes frame by frame in a simulated 64 x 48 game and checks what they draw, play and
 * report. A factory registered with the kit builds the scene on Start; its Play queues steps in a
 * sequencer, and pumping frames works through them until a completion step or a skip records a
 * done reason and the manager changes to the next scene. Tests read progress from pixels, clip
 * records and those reasons, so many expectations depend on exact frame counts at 33 ms a frame. A
 * scene factory has to be registered before Start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundGroup.h"
#include "framework/scene/NisScene.h"
#include "framework/scene/ScreenTransition.h"
#include "framework/sequencer/SequencerItem.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"

namespace {

using mw::HashString;
using mwfw::ExitReason;
using mwfw::NisScene;
using testsupport::ProbeScene;
using testsupport::Rgba;
using testsupport::SceneKit;
using Reasons = std::vector<ExitReason::eExitReason>;

// Six different colours as red, green, blue, alpha from the top byte down, so a single pixel tells
// which frame is on screen.
const std::uint32_t kPage1[] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu, 0x00FFFFFFu, 0xFF00FFFFu};

// Splits the packed value by narrowing each shift to its low byte: 0xFF00FFFF becomes 255, 0, 255,
// 255.
Rgba Colour(std::uint32_t rgba) {
    return Rgba{static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
}

// A 64 x 48 screen; "Story" holds a black frame and "Page1", six frames of full-screen
// colour; "Front" has an "Idle" sequence. Scene 30 is the cut-scene, which leads to 31.
testsupport::SceneKitOptions SmallScreen() {
    testsupport::SceneKitOptions options;
    options.width = 64;
    options.height = 48;
    return options;
}

// Writes the animations and registers both scenes, but starts nothing, so a test can still replace
// the cut-scene. The scene pointer stays null until the factory has run in Start, and the fixture
// never deletes it.
class NisSceneTest : public ::testing::Test {
protected:
    explicit NisSceneTest(std::function<NisScene*()> make = nullptr) : kit(SmallScreen()) {
        testsupport::TileAnimSpec story;
        story.Sequence("Black").Frame(testsupport::TileAnimImage::Solid(64, 48, 0x000000FFu));
        testsupport::TileAnimSequenceSpec& page = story.Sequence("Page1");
        // Frames are added in array order, because the default-script test uses the current frame
        // number as an index into kPage1.
        for (std::uint32_t colour : kPage1) page.Frame(testsupport::TileAnimImage::Solid(64, 48, colour));
        kit.WriteAnim("Story", story);
        kit.WriteAnim("Front", testsupport::MakeSpriteSpec(8, 8, {{"Idle", 2}, {"Wave", 2}}, {0xFFFFFFFFu}));
        UseCutScene(make);
        kit.AddScene({31, "After", {}, 0}, [] { return new ProbeScene(nullptr, "After", 0x808080FFu); });
    }
    // Registers scene 30, or replaces the earlier registration when a test calls it again. An
    // empty make gives a plain NisScene with its default script. The lambda copies make, since it
    // runs only after this function has returned.
    void UseCutScene(std::function<NisScene*()> make) {
        kit.AddScene({30, "Story", {0, 0, 31}, 0}, [this, make]() -> mw::Scene* {
            scene = make ? make() : new NisScene("Story", nullptr);
            return scene;
        });
    }
    // True as soon as a scene has reported a done reason, which happens before the next scene is
    // in place.
    bool Changed() { return !kit.DoneSceneReasons().empty(); }

    SceneKit kit;
    NisScene* scene = nullptr;
};


// A cut-scene whose Play writes its own script.
class ScriptedNis : public NisScene {
public:
    // The script may be empty; Play then queues nothing and the scene stays as it opened.
    explicit ScriptedNis(std::function<void(NisScene&)> script, const char* second = nullptr)
        : NisScene("Story", second), m_script(script) {}
    void Play() override {
        // Cleared first, so that a second Play replaces the steps of the first instead of adding
        // to them.
        GetSequencer().Empty();
        if (m_script) m_script(*this);
    }

private:
    std::function<void(NisScene&)> m_script;
};

TEST_F(NisSceneTest, ShowsBlackUntilAScriptPlays) {
    UseCutScene([] { return new ScriptedNis(nullptr); });
    kit.Start(30);
    EXPECT_EQ(HashString("Black"), scene->GetAnimation()->GetCurrentSequenceHash());
    kit.Pump(3);
    EXPECT_EQ((Rgba{0, 0, 0, 255}), kit.Pixel(32, 24));
    EXPECT_FALSE(Changed());
}

// "Page1" to its end, 2000 ms, then complete: the step after the animation's end frame
// ends, the wait takes 61 frames of 33 ms, and the completion is the next step.
TEST_F(NisSceneTest, DefaultScriptPlaysPage1WaitsTwoSecondsAndCompletesOnce) {
    kit.Start(30);
    int ended = 0;
    int completed = 0;
    // The cap of 200 frames ends the loop if completion never comes; the assertions below then
    // fail instead of the test hanging.
    while (kit.Frame() < 200 && completed == 0) {
        kit.Pump();
        // Tested before the page checks, so the frame in which the animation ends is already left
        // out of them.
        if (ended == 0 && scene->GetAnimation()->IsAnimEnded()) ended = kit.Frame();
        if (ended == 0) {
            const int frame = scene->GetAnimation()->GetCurrentFrame();
            EXPECT_EQ(HashString("Page1"), scene->GetAnimation()->GetCurrentSequenceHash());
            EXPECT_EQ(Colour(kPage1[frame]), kit.Pixel(32, 24)) << "frame " << kit.Frame();
        }
        if (Changed()) completed = kit.Frame();
    }
    ASSERT_GT(ended, 0);
    // 1 + 61 + 1 = 63 frames. The wait needs 61 because 60 * 33 = 1980 ms falls short of 2000 and
    // 61 * 33 = 2013 does not.
    EXPECT_EQ(ended + 63, completed);
    EXPECT_TRUE(scene->IsComplete());
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, kit.DoneSceneReasons());
    // Waits for the pending change to finish as well, since the pixel check needs scene 31 drawn
    // without the transition. The reasons are compared again to show that the change added no
    // second one.
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.Manager().GetSceneId() == 31 && !kit.Manager().IsChangePending(); }));
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, kit.DoneSceneReasons());
    EXPECT_EQ((Rgba{128, 128, 128, 255}), kit.Pixel(32, 24));
}

// Each case gets its own kit, so no input or done reason carries over to the next.
TEST(NisSceneSkipTest, PressedSkipButtonsAndNewTouchesSkipAndNothingElseDoes) {
    struct Case {
        const char* name;
        std::uint32_t buttons;
        bool touch;
        bool skips;
    };
    const Case cases[] = {
        {"A", mw::BUTTON_A, false, true},
        {"B", mw::BUTTON_B, false, true},
        {"left shoulder", mw::BUTTON_LEFT_SHOULDER, false, true},
        {"right shoulder", mw::BUTTON_RIGHT_SHOULDER, false, true},
        {"new touch", 0, true, true},
        {"d-pad", mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_DPAD_LEFT | mw::BUTTON_DPAD_RIGHT, false,
         false},
        {"home", mw::BUTTON_HOME, false, false},
        {"hint", mw::BUTTON_HINT, false, false},
        {"pause", mw::BUTTON_PAUSE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneKit kit(SmallScreen());
        testsupport::TileAnimSpec story;
        // One frame is enough here: the default script's two-second wait keeps the scene from
        // completing by itself within the three frames pumped.
        story.Sequence("Page1").Frame(testsupport::TileAnimImage::Solid(64, 48, 0xFF0000FFu));
        kit.WriteAnim("Story", story);
        kit.AddScene({30, "Story", {0, 0, 31}, 0}, [] { return new NisScene("Story", nullptr); });
        kit.AddScene({31, "After", {}, 0}, [] { return new ProbeScene(nullptr, "After"); });
        kit.Start(30);
        // The scene runs for two frames before the input, which therefore counts as newly pressed.
        kit.Pump(2);
        if (c.buttons) kit.TapButtons(c.buttons);
        if (c.touch) kit.Tap(10, 10);
        // Only one frame is allowed, so a skip has to take effect in the same frame as the input.
        kit.Pump();
        EXPECT_EQ(c.skips ? 1u : 0u, kit.DoneSceneReasons().size());
    }
}

// A child holding A, or the stylus, through the change into the cut-scene does not skip it.
TEST(NisSceneSkipTest, ButtonsAndTouchesHeldSinceBeforeTheSceneDoNotSkip) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "A");
        SceneKit kit(SmallScreen());
        testsupport::TileAnimSpec story;
        story.Sequence("Page1").Frame(testsupport::TileAnimImage::Solid(64, 48, 0xFF0000FFu));
        kit.WriteAnim("Story", story);
        ProbeScene* before = nullptr;
        // Captured by reference, because the scene exists only once the factory has run and Finish
        // is called on it later.
        kit.AddScene({10, "Before", {0, 0, 30}, 0}, [&] { return before = new ProbeScene(nullptr, "Before"); });
        kit.AddScene({30, "Story", {0, 0, 31}, 0}, [] { return new NisScene("Story", nullptr); });
        kit.Start(10);
        kit.Pump();
        // Pressed and not released, unlike the taps of the test above, so the input is still down
        // when the cut-scene opens.
        if (touch) kit.Touch(10, 10);
        else kit.PressButtons(mw::BUTTON_A);
        kit.Pump();
        before->Finish();
        ASSERT_TRUE(kit.PumpUntil([&] { return !kit.Manager().IsChangePending(); }));
        // Five frames in front with the input still held give a wrong skip time to happen.
        kit.Pump(5);
        EXPECT_EQ(30u, kit.Manager().GetSceneId());
        // The single reason is the one from the first scene's Finish; a skip would have added a
        // second.
        EXPECT_EQ(1u, kit.DoneSceneReasons().size());
    }
}

// Not skippable: nothing skips, and the input still reaches no window behind the scene.
TEST_F(NisSceneTest, UnskippableSceneSwallowsInput) {
    // Counts how often input is offered to it. It would accept the input, so a count of 0 means
    // the scene in front let nothing through.
    struct Behind : mw::Window {
        void Draw() override {}
        bool HandleInput() override {
            ++offered;
            return true;
        }
        int offered = 0;
    } behind;
    // Opened before Start, which places it behind the cut-scene.
    mw::WindowManager::sm_pInstance->OpenWindow(&behind, false);
    kit.Start(30);
    // Possible only after Start has built the scene. Scenes are skippable by default, as the skip
    // tests rely on.
    scene->SetSkippable(false);
    EXPECT_FALSE(scene->IsSkippable());
    kit.Pump();
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump();
    kit.Tap(5, 5);
    kit.Pump(2);
    EXPECT_FALSE(Changed());
    EXPECT_EQ(0, behind.offered);
    // The window is a local object, so it has to leave the manager before the function returns.
    mw::WindowManager::sm_pInstance->CloseWindow(&behind);
}

TEST_F(NisSceneTest, SkipInTheFrameOfTheScriptsOwnCompletionEndsTheSceneOnce) {
    UseCutScene([] {
        return new ScriptedNis([](NisScene& s) {
            // 99 ms is exactly three frames of 33 ms, which puts the completion step in frame 4,
            // together with the tap below.
            s.SeqWait(99);
            s.SeqComplete();
        });
    });
    testsupport::DebugCapture debug;
    kit.Start(30);
    kit.Pump(3);
    EXPECT_FALSE(Changed());
    kit.TapButtons(mw::BUTTON_A); // frame 4: the skip, then the script's completion step
    kit.Pump();
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, kit.DoneSceneReasons());
    kit.TapButtons(mw::BUTTON_B); // still in front before the fade starts: no further effect
    kit.Pump();
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.Manager().GetSceneId() == 31 && !kit.Manager().IsChangePending(); }));
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, kit.DoneSceneReasons());
    // A second completion would ask for another change during the first one; the missing message
    // shows that no such request was made.
    EXPECT_FALSE(debug.Contains("a scene change is under way"));
}

TEST_F(NisSceneTest, PlayAgainDiscardsTheScriptStillQueued) {
    kit.Start(30);
    kit.Pump(2);
    // The default script's three steps: play the page, wait, complete.
    EXPECT_EQ(3u, scene->GetSequencer().GetCount());
    scene->Play();
    // Without the clearing in Play, the count would be 6.
    EXPECT_EQ(3u, scene->GetSequencer().GetCount());
    // The head is a fresh step that has not started, not the one left from the first run.
    EXPECT_FALSE(scene->GetSequencer().GetHead()->IsActive());
}

TEST_F(NisSceneTest, SceneLayersItsAnimationsAndReportsItsType) {
    UseCutScene([] { return new ScriptedNis(nullptr, "Front"); });
    kit.Start(30);
    mw::TileAnimation* main = scene->GetAnimation();
    mw::TileAnimation* front = scene->GetSecondAnimation();
    ASSERT_NE(nullptr, front);
    // The main animation has depth 2 and the second one depth 1.
    EXPECT_EQ(mw::FixedPoint(2), main->GetDepth());
    EXPECT_EQ(mw::FixedPoint(1), front->GetDepth());
    EXPECT_EQ(HashString("Idle"), front->GetCurrentSequenceHash());
    // A speed of zero keeps the second animation on its first frame until something sets it going.
    EXPECT_EQ(mw::FixedPoint(), front->GetPlaybackSpeed()); // held
    const auto& drawn = scene->GetAnimationEngine().GetAnimations();
    EXPECT_EQ(1u, drawn.size()); // the base adds only the main animation
    EXPECT_EQ(main, drawn.front());
    EXPECT_FALSE(scene->GetAnimationEngine().m_bDepthTest);
    EXPECT_FALSE(scene->GetAnimationEngine().m_bAlphaTest);
    EXPECT_EQ(1u, scene->GetNumViews());
    // There is one view, and GetView returns it for index 7 as well as for 0.
    EXPECT_EQ(scene->GetView(0), scene->GetView(7));
    // ScriptedNis does not override the type info, so it reports its base class.
    EXPECT_EQ(HashString("NisScene"), scene->GetTypeInfo()->id);
    EXPECT_EQ(&mw::Scene::typeInfo, scene->GetTypeInfo()->parent);
}

// A script of sounds: an effect from a resident group, a voice line waited for, a memory
// clip; skipping during the voice line stops it when the scene goes.
TEST_F(NisSceneTest, ScriptSoundsPlayInOrderAndASkippedVoiceLineStopsWithTheScene) {
    kit.WriteWav("Audio/Memory/Chime", 300);
    kit.WriteWav("Audio/SFX/Pop", 200);
    kit.WriteOgg("Audio/Dialogue/PKNA0001", 1500);
    // Loaded before the scene starts, since the script plays Chime from this group and does not
    // load it. It is unloaded at the end, after the scene has gone.
    mw::SoundGroup resident(1, "Audio/Memory");
    resident.Load("Chime");
    UseCutScene([] {
        return new ScriptedNis([](NisScene& s) {
            s.SeqSound("Chime", true, 1);
            s.SeqStreamingSound("PKNA0001", false, 0);
            s.SeqMemorySound("Pop", true, 1);
            // Keeps the scene from completing after Pop, so that it is still in front when Play is
            // called again below.
            s.SeqWait(5000);
            s.SeqComplete();
        });
    });
    kit.Start(30);
    // The voice line alone takes about 46 frames (1500 / 33), and Pop starts only after it, so the
    // limit of 80 leaves some room.
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.StartedClips().size() == 3; }, 80));
    EXPECT_EQ((std::vector<std::string>{"Chime", "PKNA0001", "Pop"}), kit.StartedClips());
    int voiceEnded = 0;
    int popStarted = 0;
    for (const testsupport::ClipRecord& r : kit.Clips()) {
        if (r.name == "PKNA0001" && r.kind == testsupport::ClipRecord::kEnded) voiceEnded = r.frame;
        if (r.name == "Pop" && r.kind == testsupport::ClipRecord::kStarted) popStarted = r.frame;
    }
    ASSERT_GT(voiceEnded, 0);
    EXPECT_EQ(voiceEnded + 1, popStarted); // the voice step ends in the frame of the end, Pop starts next

    // Again, skipped halfway through the voice line.
    kit.ClearClips();
    scene->Play();
    // Four frames bring the script past Chime and into the voice line, which is far from its end
    // by then.
    kit.Pump(4);
    ASSERT_TRUE(kit.IsClipPlaying("PKNA0001"));
    kit.TapButtons(mw::BUTTON_A);
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.Manager().GetSceneId() == 31; }, 60));
    std::vector<testsupport::ClipRecord> stops;
    for (const testsupport::ClipRecord& r : kit.Clips())
        if (r.kind != testsupport::ClipRecord::kStarted && r.name == "PKNA0001") stops.push_back(r);
    ASSERT_FALSE(stops.empty());
    // The first record after the start has to be a stop; kEnded would mean that the line had
    // played to its end despite the skip.
    EXPECT_EQ(testsupport::ClipRecord::kStopped, stops[0].kind);
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0001"));
    resident.Unload();
}

} // namespace
