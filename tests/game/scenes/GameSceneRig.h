#ifndef TESTS_GAME_SCENES_GAMESCENERIG_H
#define TESTS_GAME_SCENES_GAMESCENERIG_H

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/screen/Window.h"
#include "framework/log/BadgeManager.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/ExitPopUp.h"
#include "game/scenes/GameSceneManager.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"
#include "tests/support/TempDir.h"

namespace scenetest {

// The colour each scene id draws with (scenes and menus alike).
std::uint32_t SceneColour(std::uint32_t id);
testsupport::Rgba ToRgba(std::uint32_t rgba);

// A menu window that fills the screen with its colour, tells the chosen button and
// records what the manager asks of it. Made a scene menu through game::MakeSceneMenu.
class RecordingMenu : public mw::Window {
public:
    RecordingMenu(testsupport::SceneLog* log, const std::string& name, std::uint32_t rgba);
    ~RecordingMenu() override;

    void Draw() override;
    std::int32_t GetSelectedId() const { return selected; }
    void Pause();
    void Resume();
    bool IsPaused() const { return paused; }
    bool IsInputLocked() const { return inputLocked; }

    std::int32_t selected = -1;
    bool paused = false;
    bool inputLocked = false;

private:
    testsupport::SceneLog* m_log;
    std::string m_name;
    std::uint32_t m_rgba;
};

// The exit pop-up's part the manager sees, recording the targets it was told.
class RecordingExitPopUp : public game::ExitPopUp, public mw::Window {
public:
    mw::Window* GetWindow() override { return this; }
    void ExitPrompt(std::uint32_t nextScene) override;
    void Draw() override {}

    std::vector<std::uint32_t> targets;
    // Whether the scene manager was ending a scene at each prompt.
    std::vector<bool> whileEnding;
};

// The save game, counting its writes.
class CountingSaveGame : public game::GameSaveGame {
public:
    bool WriteAllData() override;
    int writes = 0;
};

// The game's manager with one more way in for tests: a scene made current at once.
class TestGameSceneManager : public game::GameSceneManager {
public:
    // The scene of that id becomes current as if reached from `from` (no fade, no leave
    // of the scene before it); its play step runs in the next frame.
    void Place(std::uint32_t id, std::uint32_t from = 0);
};

struct RigOptions {
    // Scene and menu ids (3 and 9 to 35) that get no class, besides those the title
    // leaves without one (game::ScenesWithoutClass).
    std::set<std::uint32_t> unregistered;
    // Badges held at the start (the save record and the badge table agree).
    std::vector<std::uint32_t> badges;
    // Downloaded content packs found at the start.
    int contentPacks = 0;
    // The save record's mod count at the start.
    std::uint32_t modCount = 0;
};

// The game's scene stack headless, as the game title builds it: the title's sound
// manager, the save game (counting writes) of player 2, the activity log, the badge
// table, the debug settings, the bubble transition (a 200 x 120 square of its own colour
// at the centre, two frames per sequence) and the game's scene manager with a probe
// scene for each scene id and a recording menu for each menu id that the title gives a
// class. Scenes log to `log`.
class GameSceneRig {
public:
    static const std::uint32_t kBubbleColour = 0xFF00FFFFu;

    explicit GameSceneRig(const RigOptions& options = RigOptions());
    ~GameSceneRig();
    GameSceneRig(const GameSceneRig&) = delete;
    GameSceneRig& operator=(const GameSceneRig&) = delete;

    testsupport::SceneKit& Kit() { return *m_kit; }
    TestGameSceneManager& Manager() { return *m_manager; }
    CountingSaveGame& Save() { return *m_save; }
    game::GameSaveGameData& Record() { return m_save->GetData(); }
    RecordingExitPopUp& ExitPopUp() { return *m_exitPopUp; }
    mwfw::BadgeManager::Badge* Badges() { return m_badges; }

    // The current menu window, or null when the scene is not a menu.
    RecordingMenu* Menu();
    // The current scene as a probe, or null when it is a menu or the empty screen.
    testsupport::ProbeScene* Probe();

    // Pumps until no scene change is under way; false if one still is after maxFrames.
    bool Settle(int maxFrames = 200);
    // DoneScene with the reason, then Settle.
    bool Change(mwfw::ExitReason::eExitReason reason);
    // The framework fader is not clear, or the bubble shows.
    bool Covered() const;
    bool BubbleVisible() const;

    // Records of the current player's activity log, without newlines.
    std::vector<std::string> LogLines() const;
    // The "AchievementEarned" records among them, as their codes.
    std::vector<std::uint32_t> Achievements() const;
    // The first-visit flags each scene id (not menus) was built with, in order.
    std::map<std::uint32_t, std::vector<bool>> firstVisits;
    // The flags each menu id was built with, in order.
    std::map<std::uint32_t, std::vector<game::GameSceneManager::MenuFlags>> menuFlags;
    // Creations of these ids fail (null) this many more times.
    std::map<std::uint32_t, int> failCreates;

    testsupport::SceneLog log; // outlives the kit, which deletes the last scene

private:
    void WriteArt();
    void RegisterSettings();
    void RegisterClasses(const RigOptions& options);

    testsupport::TempDir m_packs;
    std::unique_ptr<testsupport::SceneKit> m_kit;
    TestGameSceneManager* m_manager;
    CountingSaveGame* m_save;
    RecordingExitPopUp* m_exitPopUp;
    mwfw::BadgeManager::Badge m_badges[25];
};

} // namespace scenetest

#endif
