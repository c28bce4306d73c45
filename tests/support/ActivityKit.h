#ifndef TESTS_SUPPORT_ACTIVITYKIT_H
#define TESTS_SUPPORT_ACTIVITYKIT_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/scene/ExitReason.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/PanelArt.h"
#include "tests/support/SceneKit.h"
#include "tests/support/SequencerTrace.h"

namespace mw {
class Scene;
class TileAnimation;
class Vector3;
}

namespace mwfw {
class ActivityScene;
class Sequencer;
class QuestionManager;
} // namespace mwfw

namespace testsupport {

// An activity scene on the scene kit, with everything an activity test reads at hand:
// the question manager's states in the order they were entered, the test harness's
// "[Correct Answer]" / "[Wrong Answer]" lines, the activity-log records, the clips, the
// scene endings asked for. Art is written from flat panels (PanelArt) before the scene
// starts; taps go to named points of named animations, through the real input.
//
//   testsupport::ActivityKit kit;
//   kit.WritePanel("Shell", testsupport::PanelSpec(40, 40, 0xFF0000FF, {"Idle"}, 1, {20, 20}));
//   kit.Start(13, [](bool first) { return new MyActivity(first); });
//   kit.Pump(2);
//   kit.TapAt("Shell");             // its "Origin"
//   kit.Pump(2);
//   EXPECT_EQ((std::vector<std::string>{"[Correct Answer]"}), kit.AnswerLines());
//
// The scene's question manager (ActivityScene::GetQuestionManager) is watched from the
// moment the scene is made, before it is entered. This kit runs the framework's scene
// manager: a scene that ends goes on to an empty probe scene. The game's stack is
// GameActivityKit.
class ActivityKit {
public:
    // Builds the scene; firstVisit is true at the first creation of the id.
    typedef std::function<mwfw::ActivityScene*(bool firstVisit)> ActivityFactory;
    static const std::uint32_t kNextScene = 99;

    explicit ActivityKit(const SceneKitOptions& options = SceneKitOptions());
    virtual ~ActivityKit();
    ActivityKit(const ActivityKit&) = delete;
    ActivityKit& operator=(const ActivityKit&) = delete;

    SceneKit& Kit() { return *m_kit; }

    // --- Art and sound ----------------------------------------------------------------
    void WritePanel(const std::string& name, const PanelSpec& panel);
    // A streamed clip under the title's "Audio/Dialogue", or one of the device's shared
    // sounds ("h_TROM_..."), of ms.
    void WriteVoice(const std::string& name, std::uint32_t ms = 400);
    void WriteSharedSound(const std::string& name, std::uint32_t ms = 100);

    // --- The scene --------------------------------------------------------------------
    // Makes the id's scene current with the factory (its Enter runs now, its Play in the
    // first frame); false when the factory gave nothing.
    virtual bool Start(std::uint32_t sceneId, ActivityFactory factory);
    // The current scene when it is an activity scene.
    mwfw::ActivityScene* Scene();
    template <typename T>
    T* SceneAs() {
        return dynamic_cast<T*>(Scene());
    }
    void Pump(int frames = 1) { m_kit->Pump(frames); }
    // Frames without drawing, covering ms (SceneKit::Wait).
    void Wait(std::uint32_t ms) { m_kit->Wait(ms); }
    bool PumpUntil(const std::function<bool()>& done, int maxFrames = 300) { return m_kit->PumpUntil(done, maxFrames); }

    // --- Touching named things ----------------------------------------------------------
    // The front-most visible animation of the current scene over the data of that name
    // (world engine first, then overlay), else a hidden one, else null.
    mw::TileAnimation* FindAnimation(const std::string& name);
    // Where a named point of a named animation is on the screen, in device pixels;
    // false when the animation or its point (on the frame shown) is not there.
    bool ScreenPoint(const std::string& animation, const std::string& point, int& x, int& y);
    // A tap (down next frame, up the one after) or a touch at that point.
    bool TapAt(const std::string& animation, const std::string& point = "Origin");
    bool TouchAt(const std::string& animation, const std::string& point = "Origin");
    // Every visible animation over the data of that name, front-most first (world
    // engine, then overlay): instance n of a name is Instances(name)[n].
    std::vector<mw::TileAnimation*> Instances(const std::string& name);
    // The centre of the "Hotspot0" rectangle of instance n, on the frame shown, in device
    // pixels; false when there is no such instance or rectangle.
    bool HotspotCentre(const std::string& animation, int instance, int& x, int& y);
    // A tap there (down next frame, up the one after; the caller pumps), or a hold: down
    // for that many frames, pumped here, then up at the next frame.
    bool TapHotspot(const std::string& animation, int instance = 0);
    bool HoldHotspot(const std::string& animation, int frames, int instance = 0);

    // A place to drag from or to: an instance's "Hotspot0", or a rectangle's centre
    // (device pixels).
    struct Spot {
        Spot(const char* name, int n = 0) : animation(name), instance(n) {}
        Spot(const std::string& name, int n = 0) : animation(name), instance(n) {}
        static Spot Rect(int left, int top, int right, int bottom) {
            Spot s("");
            s.x = (left + right) / 2;
            s.y = (top + bottom) / 2;
            return s;
        }
        std::string animation; // empty: the rectangle's centre
        int instance;
        int x = 0;
        int y = 0;
    };
    // Down at from, moved in frames even steps to to, up there; pumps every frame of it
    // (frames + 2). False, with nothing touched, when either spot is not on the screen.
    bool Drag(const Spot& from, const Spot& to, int frames);

    // --- Reading ------------------------------------------------------------------------
    // Makes the manager's states be recorded (done for the started scene's own).
    void Watch(mwfw::QuestionManager& manager);
    const std::vector<std::uint32_t>& States() const { return m_states; }
    // "Setup", "SetupQuestion", ...
    std::vector<std::string> StateNames() const;
    void ClearStates() { m_states.clear(); }
    // The "[Correct Answer]" and "[Wrong Answer]" lines, in order.
    std::vector<std::string> AnswerLines() const;
    DebugCapture& Debug() { return m_debug; }
    // Records the steps of a sequencer of the current scene (its question manager's, a
    // talker's owner's) once a frame, until that scene is no longer current.
    SequencerTrace& TraceSequencer(mwfw::Sequencer& sequencer);
    // The current player's activity-log records, without newlines; those of one kind
    // ("CorrectAnswer", "HintRequest", ...) when a kind is given.
    std::vector<std::string> LogLines(const std::string& kind = std::string()) const { return ReadActivityLog(kind); }
    // The same, for tests without a kit: the log of the device profile's current player.
    static std::vector<std::string> ReadActivityLog(const std::string& kind = std::string());
    std::vector<std::string> StartedClips() const { return m_kit->StartedClips(); }
    // Every scene ending asked of the manager.
    virtual std::vector<mwfw::ExitReason::eExitReason> DoneSceneReasons() const;

protected:
    bool ScreenPointOf(mw::TileAnimation* tile, const mw::Vector3& where, int& x, int& y);
    bool Place(const Spot& spot, int& x, int& y);

    // For kits that bring their own manager: the scene has been made by a factory.
    mwfw::ActivityScene* Made(mwfw::ActivityScene* scene);

private:
    struct Traced {
        mw::Scene* scene;
        std::unique_ptr<SequencerTrace> trace;
    };
    void PollTraces();

    DebugCapture m_debug;
    std::vector<Traced> m_traces;
    std::vector<std::uint32_t> m_states;
    std::vector<std::uint32_t> m_madeIds;

protected:
    // Last, so the scenes go before what they report into.
    std::unique_ptr<SceneKit> m_kit;
};

} // namespace testsupport

#endif
