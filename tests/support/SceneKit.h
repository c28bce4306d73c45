#ifndef TESTS_SUPPORT_SCENEKIT_H
#define TESTS_SUPPORT_SCENEKIT_H

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneData.h"
#include "framework/scene/SceneManager.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TempDir.h"
#include "tools/writers/TileAnimWriter.h"

namespace mw {
class MemorySound;
class Scene;
}

namespace testsupport {

struct SceneKitOptions {
    std::uint16_t width = 480;  // device pixels
    std::uint16_t height = 272;
    std::uint32_t startMs = 10000;  // the manual clock before the first frame
    std::uint32_t frameMs = 33;     // the clock moves this much before every frame
    // Sound categories 0 .. n-1 with these slot counts, unless a sound manager already
    // exists when the kit starts (the game's own, say).
    std::vector<std::uint32_t> soundSlots = std::vector<std::uint32_t>(13, 4);
    bool cheatsEnabled = false;
    // Registers the debug settings in place of the kit's three sound settings (the game
    // title's own registration, say); runs once the host clock and settings exist.
    std::function<void()> registerSettings;
    // Downloaded-content folders of the player, found when the stack starts.
    std::vector<std::string> contentPacks;
};

// One clip the audio service started, stopped or saw end, named: a streamed clip by its
// file's name without folder or ".ogg", a memory clip by the sound that holds its samples
// (a sound group's sound, one the test named, or a ".wav" the kit wrote, by its size);
// "?" when none matches. Like the device, the service reports a stopped clip as ended too.
struct ClipRecord {
    enum Kind { kStarted, kStopped, kEnded };
    Kind kind;
    std::string name;
    std::uint32_t id;
    std::uint32_t timeMs;
    int frame; // the kit's frame it happened in (0: before the first)
};

// A scene stack on the headless display under the manual clock, run the way the title
// runs it: display, screen and window managers, input, the screen transition (a top
// window), sound player and sound manager on the headless audio service, and a scene
// manager whose scenes the test registers by id. Each Pump is one frame in the title's
// order: the clock moves, input (no window sees it while the screen is faded or
// fading), sound events, the scene manager, the windows, the sound manager, then
// clear, draw and swap. Pixels stay readable after the swap.
//
//   testsupport::SceneKit kit;
//   kit.AddScene({10, "Quiz", {0, 0, 11}}, [] { return new MyScene; });
//   kit.AddScene({11, "Next"}, [] { return new OtherScene; });
//   kit.Start(10);
//   kit.Pump(3);
//   kit.TapButtons(mw::BUTTON_A);
//   kit.Pump();
//   EXPECT_EQ(kit.Pixel(10, 10), (testsupport::Rgba{0, 0, 0, 255}));
//   EXPECT_EQ(kit.StartedClips(), std::vector<std::string>{"PKNA0001"});
class SceneKit {
public:
    typedef std::function<mw::Scene*()> SceneFactory;

    explicit SceneKit(const SceneKitOptions& options = SceneKitOptions());
    ~SceneKit();
    SceneKit(const SceneKit&) = delete;
    SceneKit& operator=(const SceneKit&) = delete;

    // --- Files, under the title folder ------------------------------------------------
    const std::string& TitlePath() const { return m_titlePath; }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes);
    // "AnimData/<name>.anim" and ".tex".
    void WriteAnim(const std::string& name, const TileAnimSpec& spec);
    // A 440 Hz tone of ms: "<path>.wav" (16-bit mono PCM at 16000 Hz) or "<path>.ogg",
    // path such as "Audio/SFX/Pop". A written ".wav" names memory clips of its size.
    void WriteWav(const std::string& path, std::uint32_t ms);
    void WriteOgg(const std::string& path, std::uint32_t ms);

    // --- Scenes -----------------------------------------------------------------------
    // Adds a row to the scene table (next entries for reasons 0 to 6) and, when a
    // factory is given, makes CreateScene(id) build the scene with it. A factory that
    // returns null is a creation that failed (the change retries it next frame).
    void AddScene(const mwfw::SceneData& row, SceneFactory factory = SceneFactory());
    // A factory for an id whose row the table already has (the framework's 3, say).
    void OnCreate(std::uint32_t id, SceneFactory factory);
    // Replaces the kit's manager (before Start): the game's own, for instance. The kit's
    // factories then no longer apply.
    void UseSceneManager(std::unique_ptr<mwfw::SceneManager> manager);
    mwfw::SceneManager& Manager() { return *m_manager; }
    mw::Scene* CurrentScene() { return m_manager->GetScene(); }
    // Deletes the manager (and its scene) ahead of the stack, for kits whose services
    // must outlive the scenes but not the stack.
    void DestroySceneManager();
    // As the title starts: the row of the id becomes current and the scene is created;
    // its play step runs in the first frame.
    bool Start(std::uint32_t sceneId);
    // How many times CreateScene was asked for each id (the kit's manager only).
    int CreateCount(std::uint32_t id) const;
    // Every DoneScene the manager was asked, ignored ones included (the kit's manager only).
    const std::vector<mwfw::ExitReason::eExitReason>& DoneSceneReasons() const;

    // --- Frames -----------------------------------------------------------------------
    void Pump(int frames = 1);
    // Frames as Pump, without clearing, drawing or swapping: for long waits (a four-minute
    // time limit) whose pixels nobody reads. Runs whole frames covering ms.
    void Wait(std::uint32_t ms);
    // Pumps until the predicate holds after a frame; false when it still did not after
    // maxFrames.
    bool PumpUntil(const std::function<bool()>& done, int maxFrames = 300);
    int Frame() const { return m_frame; }
    std::uint32_t Now() const { return m_clock.Now(); }
    // Runs inside each frame right after its step: for tests that watch a frame closely.
    std::function<void()> afterInput;
    std::function<void()> afterUpdate;
    std::function<void()> afterDraw;

    // --- Input, through the platform's input service ------------------------------------
    // Held from the next frame on, until released.
    void PressButtons(std::uint32_t bits);
    void ReleaseButtons(std::uint32_t bits);
    // Down for exactly the next frame.
    void TapButtons(std::uint32_t bits);
    // The stylus, in device pixels with y from the top: down (or moved) at the next frame.
    void Touch(int x, int y);
    void Lift();
    // Down at the next frame, up at the one after.
    void Tap(int x, int y);
    ScriptedInput& Input() { return m_input; }

    // --- Pixels -----------------------------------------------------------------------
    // The last frame drawn; rows from the top.
    Image Screen() const;
    Rgba Pixel(int x, int y) const;

    // --- Sound ------------------------------------------------------------------------
    // Names the clips played from this sound's samples.
    void NameMemoryClip(const std::string& name, const mw::MemorySound* sound);
    std::vector<ClipRecord> Clips() const;
    std::vector<std::string> StartedClips() const;
    std::vector<std::string> StoppedClips() const;
    // Started and neither stopped nor ended.
    bool IsClipPlaying(const std::string& name) const;
    void ClearClips();

private:
    class KitSceneManager;

    void Frame(bool draw);
    std::string NameOf(const void* data, std::uint32_t bytes) const;
    int FrameAt(std::uint32_t timeMs) const;

    SceneKitOptions m_options;
    ProfileScope m_profile;
    ManualClockScope m_clock;
    TempDir m_dir;
    std::string m_titlePath;
    ScriptedInput m_input;
    std::unique_ptr<mwfw::SceneManager> m_manager;
    KitSceneManager* m_pKitManager;
    std::deque<mwfw::SceneData> m_rows;
    std::map<const void*, std::string> m_namedData;
    std::multimap<std::uint32_t, std::string> m_wavSizes; // decoded bytes -> name
    std::vector<std::uint32_t> m_frameTimes;              // the clock of frame i+1
    std::uint32_t m_releaseAfterFrame;
    int m_frame;
    bool m_createdSoundManager;
};

} // namespace testsupport

#endif
