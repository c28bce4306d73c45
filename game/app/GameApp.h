#ifndef GAME_GAMEAPP_H
#define GAME_GAMEAPP_H

#include "game/app/GameApp_pf.h"
#include "game/app/GameTitle.h"

namespace game {

// The application object the host drives: Enter once, Update once a frame, Suspend and
// Resume between frames, Exit once. It embeds the game's title; nothing else is made
// before Enter. Host thread only.
class GameApp : public GameApp_pf {
public:
    GameApp();
    ~GameApp() override;

    // The device's title allocator, then the title's start-up.
    void Enter() override;
    // One frame: the title's input, update and draw, then the frame throttle.
    void Update() override;
    void Exit() override;
    // The input's device half, then (unless the exit pop-up is open) the music and
    // sound categories 1 to 11.
    void Suspend() override;
    void Resume() override;

    GameTitle& GetTitle() { return m_Title; }

private:
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Pauses (or resumes) the music and the sound categories, unless the exit pop-up
    // is open.
    static void PauseSounds(bool pause);

    GameTitle m_Title;
};

} // namespace game

#endif
