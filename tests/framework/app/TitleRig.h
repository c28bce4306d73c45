#ifndef TESTS_FRAMEWORK_APP_TITLERIG_H
#define TESTS_FRAMEWORK_APP_TITLERIG_H

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/app/Title.h"
#include "framework/scene/SceneManager.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TempDir.h"

namespace apptest {

// A scene manager whose scenes are probe scenes, made for every id with a row; it keeps
// every exit reason it was asked to leave a scene with.
class ProbeSceneManager : public mwfw::SceneManager {
public:
    bool CreateScene(std::uint32_t id) override;
    bool DoneScene(mwfw::ExitReason::eExitReason reason) override;

    testsupport::ProbeScene* Probe() { return static_cast<testsupport::ProbeScene*>(m_pScene); }

    std::vector<mwfw::ExitReason::eExitReason> reasons;
};

// A title as the game's derives from the framework's: after the framework's start-up it
// fills the sound manager and the scene manager (scene 10 "Play", scene 3 the settings
// scene), sets the game's frame rate (30 a second, two ticks a frame) and adds a setting
// of its own; it leaves its scene manager before the framework's Leave.
class TestTitle : public mwfw::Title {
public:
    void Enter() override;
    void Leave() override;
    void RegisterSettings() override;

    // Runs after the title's own Enter steps and before its Leave steps.
    std::function<void()> afterEnter;
    std::function<void()> beforeLeave;
    ProbeSceneManager* scenes = nullptr;
};

// The device for a title: a headless 480 x 272 screen, player 2 of "LP-TITLE-0001" with
// its data in a temporary folder, a title folder with the asset folders, the manual
// clock and scripted input.
class TitleRig {
public:
    explicit TitleRig(bool cheats = false, std::int32_t player = 2);
    ~TitleRig();
    TitleRig(const TitleRig&) = delete;
    TitleRig& operator=(const TitleRig&) = delete;

    // Enter, and scene 10 started as the game starts its first scene.
    void Enter();
    void Leave();
    // One frame as the host runs it; the clock moves by workMs first, standing for the
    // frame's own work.
    void Frame(std::uint32_t workMs = 33);
    void Frames(int count, std::uint32_t workMs = 33);
    std::uint32_t Now() const { return clock.Now(); }

    std::string TitlePath() const { return dir / "Title"; }
    std::string DataRoot() const { return dir / "Players"; }
    std::string PlayerFolder() const;
    // The player's activity log, one line each, without newlines.
    std::vector<std::string> LogLines() const;
    std::string ProfileText() const;

    testsupport::ProfileScope profile;
    testsupport::ManualClockScope clock;
    testsupport::TempDir dir;
    testsupport::ScriptedInput input;
    TestTitle title;
    bool entered = false;
};

} // namespace apptest

#endif
