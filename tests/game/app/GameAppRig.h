#ifndef TESTS_GAME_APP_GAMEAPPRIG_H
#define TESTS_GAME_APP_GAMEAPPRIG_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen/Window.h"
#include "game/app/GameApp.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/ExitPopUp.h"
#include "game/scenes/GameSceneManager.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TempDir.h"

namespace apptest {

// The placeholder title folder written from the game's manifest, once per run of the
// suite: "<folder>/Title" and "<folder>/Shared".
const std::string& PlaceholderFolder();
// The package id in the placeholder's description.
extern const char* const kPackageId;

// A copy of the placeholder title folder without the listed files (relative to it).
std::string PlaceholderTitleWithout(const testsupport::TempDir& dir, const std::vector<std::string>& files);

// A file of the project's sources, by its path there ("tests/game/trips/park_trip.input").
std::string SourceFile(const std::string& name);

// The environment of a host run under strace.
using testsupport::Traced;

// The host's words for a headless run of the placeholder title on the player data folder
// data (a test's "<dir>/Players"), frames long from seed; more words follow (--input).
std::vector<std::string> HostWords(const std::string& data, std::uint32_t frames, std::uint32_t seed,
                                   const std::vector<std::string>& more = {});

// The lines of a host run holding what.
std::vector<std::string> LinesWith(const testsupport::RunResult& r, const std::string& what);

// The words that run a program (the host, or setpriv then the host) under strace with a
// fault put into one system call (call: "openat", "rename") made on the temporaries through
// which one file of a player folder is replaced, and on no other file: inject is strace's
// "<call>:error=ENOSPC[:when=N]" or "<call>:signal=KILL:when=N". The temporaries are
// ".<name>.tmp<pid>-<n>" beside the file (platform/atomic/AtomicFile.h), n counting the
// process's writes of any file (strace matches a rename by its first path, the temporary):
// a shell names the first 2000 before it becomes the program, which keeps the shell's id
// (exec, and strace -D traces it from aside). The calls on the files also named fail too.
// Run with Traced().
std::vector<std::string> InjectingOnTemporaries(const std::string& folder, const std::string& name,
                                                const std::string& call, const std::string& inject,
                                                const std::vector<std::string>& also = {});
// The same with faults put into several calls ("openat,rename"), one inject for each.
std::vector<std::string> InjectingOnTemporaries(const std::string& folder, const std::string& name,
                                                const std::string& calls, const std::vector<std::string>& injects,
                                                const std::vector<std::string>& also = {});

// A menu window that draws nothing and answers the scene manager.
class StandInMenu : public mw::Window {
public:
    void Draw() override {}
    std::int32_t GetSelectedId() const { return -1; }
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    bool IsPaused() const { return paused; }
    bool IsInputLocked() const { return inputLocked; }

    bool paused = false;
    bool inputLocked = false;
};

// The exit pop-up as the scene manager sees it, counting its prompts.
class CountingExitPopUp : public game::ExitPopUp, public mw::Window {
public:
    mw::Window* GetWindow() override { return this; }
    void ExitPrompt(std::uint32_t) override { ++prompts; }
    void Draw() override {}
    int prompts = 0;
};

// The game's application object as the host runs it, headless, in process: a 480 x 272
// screen, player 2 with a data folder of its own, the placeholder title folder, the
// manual clock (frame n ends at n x 1000 / 30 ms, every ended clip reported before the
// next frame) and scripted buttons.
class GameAppRig {
public:
    // titlePath: another title folder than the placeholder.
    explicit GameAppRig(std::int32_t player = 2, std::uint32_t grade = 255, const std::string& titlePath = "");
    ~GameAppRig();
    GameAppRig(const GameAppRig&) = delete;
    GameAppRig& operator=(const GameAppRig&) = delete;

    void Enter();
    void Frame();
    void Frames(int count);
    // Frames until that scene is current and no change is under way; false when it is
    // not after maxFrames.
    bool RunToScene(std::uint32_t id, int maxFrames = 900);
    // Pressed for one frame, then released.
    void Tap(std::uint32_t buttons);
    void Exit();

    // The scene of that id made current at once (no fade, no leave of the one before),
    // with its play step run.
    void Place(std::uint32_t id);

    game::GameSceneManager& Scenes() const { return *game::GameSceneManager::Get(); }
    std::uint32_t SceneId() const;
    std::uint32_t Now() const { return clock.Now(); }
    std::uint32_t FrameCount() const { return m_frame; }

    std::string PlayerFolder() const;
    std::vector<std::string> LogLines() const;
    // Streamed clips started since the last ClearClips, by file name.
    std::vector<std::string> StartedClips() const;
    void ClearClips();

    testsupport::ProfileScope profile;
    testsupport::ManualClockScope clock;
    testsupport::TempDir data;
    testsupport::ScriptedInput input;
    testsupport::DebugCapture debug;
    std::unique_ptr<game::GameApp> app;

private:
    bool m_entered = false;
    std::uint32_t m_frame = 0;
    std::uint32_t m_startMs = 0;
};

// The save record of the player, as the title would read it next time.
struct SavedRecord {
    bool exists = false;
    std::uint32_t firstActivation = 0;
    std::uint32_t playTime = 0;
    std::uint32_t grade = 0;
    std::vector<std::uint32_t> badges;
};
SavedRecord ReadSave();
// Writes the player's save record: a new game with these changes.
void WriteSave(bool firstActivation, const std::vector<int>& badges,
               const std::function<void(game::GameSaveGame&)>& change = nullptr);

} // namespace apptest

#endif
