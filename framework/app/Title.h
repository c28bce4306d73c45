#ifndef MWFW_TITLE_H
#define MWFW_TITLE_H

#include <cstdint>
#include <string>

#include "engine/core/Profiler.h"
#include "engine/math/Vector3.h"

namespace mwfw {

// The framework's application title: brings the engine up in a fixed order, runs each
// frame as four calls (HandleInput, Update, Draw, Throttle, in that order), keeps the
// frame statistics behind the frames-per-second line, registers the framework's debug
// settings and, when the device allows debug features, opens the settings scene (3) on
// two gestures: both shoulders held with hint pressed, or the stylus held more than
// 3000 ms and lifted in the screen's bottom-right corner. The game's title derives from
// it. Host thread only.
class Title {
public:
    // Frames in one statistics period.
    static const std::uint32_t kStatisticsFrames = 20;
    // A frame delta above this is a stall: the scenes see one nominal frame instead.
    static const std::uint32_t kMaxFrameMs = 1000;
    // How long the stylus must be held, and how near the bottom-right corner it must be
    // lifted (virtual pixels), to open the settings scene.
    static const std::uint32_t kCornerHoldMs = 3000;
    static const std::int32_t kCornerSize = 15;

    // Creates nothing.
    Title();
    virtual ~Title();

    // The engine's singletons, the screen transition (a top window), the sound player
    // on the audio root, the debug settings (RegisterSettings through the virtual
    // table) and one input update.
    virtual void Enter();
    // Frame statistics, the host clock, the input, then the windows unless the screen
    // transition is fading or the screen is dark; then the debug gestures.
    virtual void HandleInput();
    // Runs the sound player's events, the scene manager, the windows and the sound
    // manager (and the debug overlay when debug features are allowed) over the frame's
    // delta, a stall cut to one nominal frame; returns the milliseconds it used.
    virtual std::uint32_t Update();
    // Clears, draws the windows, the frames-per-second line and the debug overlay (debug
    // features only), and presents the frame.
    virtual void Draw();
    // With "Throttle Framerate" on, sleeps what is left of the frame period.
    virtual void Throttle();
    // Stops the sound, closes the transition window and destroys the singletons, the
    // badge manager first. The game's scene manager must be gone by then.
    virtual void Leave();
    // Asks the scene manager to leave the current scene for the settings scene; nothing
    // while the settings scene is current or without a scene manager. Only the manager's
    // current row changes, never its table.
    virtual void ShowSettingsScene();
    // With "Print FPS" on, queues the frames-per-second line for one frame: green at 30
    // and more, yellow at 20 to 29, white below.
    virtual void PrintStatistics();
    // The framework's debug settings, in "1.Global" and "2.Debug".
    virtual void RegisterSettings();

    // The frames-per-second line's colour for a rate.
    static mw::Vector3 StatisticsColour(std::uint32_t framesPerSecond);

    const mw::Profiler& GetStatistics() const { return m_Statistics; }
    std::uint32_t GetFramesPerSecond() const { return m_FramesPerSecond; }
    std::uint32_t GetLastThrottleTime() const { return m_LastThrottleTime; }
    const std::string& GetAudioRoot() const { return m_AudioRoot; }
    // The stylus timing the corner gesture reads: when the first touch last went down
    // and, once it was lifted, how long it was held. Kept across frames and scenes.
    static std::uint32_t GetStylusTriggerMs() { return sSylusTriggerMS; }
    static std::uint32_t GetStylusHeldMs() { return sSylusHeldMS; }

protected:
    void UpdateStatistics();
    void HandleDebugGestures();

    std::uint32_t m_LastThrottleTime; // host-clock ms; 0 until the first throttled frame
    std::string m_AudioRoot;
    mw::Profiler m_Statistics;
    std::uint32_t m_FramesPerSecond; // displayed; copied from the statistics each frame

private:
    Title(const Title&) = delete;
    Title& operator=(const Title&) = delete;

    static std::uint32_t sSylusTriggerMS;
    static std::uint32_t sSylusHeldMS;
};

} // namespace mwfw

#endif
