#ifndef GAME_GAMETITLE_H
#define GAME_GAMETITLE_H

#include <cstdint>

#include "framework/app/Title.h"
#include "framework/log/BadgeManager.h"
#include "framework/sequencer/Sequencer.h"
#include "game/app/GameTitle_pf.h"
#include "game/scenes/DeviceSounds.h"
#include "game/scenes/GameBadge.h"

namespace game {

// The game's title: the framework's title with the game's start-up and shut-down, its
// debug settings, the home and back buttons, and a sequencer of its own that carries the
// steps of leaving the title from the main menu.
//
// Start-up (Enter): the framework's; the sound manager, the scene manager (with every
// scene and menu class registered, RegisterGameScenes), the save game, the activity log
// and the bubble transition (a top window); the save file; the badge table from it; 12
// animation frames a second; the title-start record; scene 9; and the level data reset
// when the player's grade rose (or the record has no grade and the player has one).
//
// Home and back (HandleInput), never while the bubbles cover a change: in scenes 13 to
// 26 (activities, the world, mini games) either opens the exit prompt unless the scene's
// input is locked (back does nothing in the mini games 21 to 23, which handle it
// themselves); home in the main menu (29) hands the device back after the home sound,
// unless the menu's input is locked.
class GameTitle : public mwfw::Title, public GameTitle_pf {
public:
    static constexpr const char* kHomeSound = sounds::kHome;
    // One row per badge, its awarded flag filled from the save record at start-up.
    static mwfw::BadgeManager::Badge s_Badges[GameBadge::eNumBadges];

    GameTitle();
    ~GameTitle() override;

    void Enter() override;
    void HandleInput() override;
    // The framework's update; its milliseconds then run the title's sequencer.
    std::uint32_t Update() override;
    void Draw() override;
    // Leaves the scene, stores the first-activation flag and the play time, takes the
    // game's services down, logs the title's end, then the framework's shut-down.
    void Leave() override;
    // The game's five settings in "1.Global", the framework's, then the game's values
    // for the frame rate, the music level and the ducking.
    void RegisterSettings() override;

    // Whether a level reset is due for a player's grade against the saved one.
    static bool IsGradeReset(std::uint32_t playerGrade, std::uint32_t savedGrade);

    mwfw::Sequencer& GetSequencer() { return m_Sequencer; }
    bool IsQuitting() const { return m_bQuitting != 0; }

    // The game's services over the framework's, made and opened as Enter makes them (a
    // scene manager that exists already is kept and given the game's scene classes);
    // DestroyServices takes down what Leave does before logging the title's end. Public
    // so that a test stack runs the title's own set-up.
    static void CreateServices();
    static void DestroyServices();
    // The badge table's awarded flags from the save record, handed to the badge manager.
    static void LoadBadges();

private:
    void LogTitleStart();
    void CheckGrade();
    // The home and back rules for the current scene.
    void HandleHomeAndBack(bool home);
    void LeaveTitleFromMainMenu();
    static void PlayHomeSound();

    mwfw::Sequencer m_Sequencer;
    std::uint8_t m_bQuitting;
};

} // namespace game

#endif
