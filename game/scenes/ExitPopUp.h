#ifndef GAME_EXITPOPUP_H
#define GAME_EXITPOPUP_H

#include <cstdint>

namespace mw {
class Window;
}

namespace game {

// What the game's scene manager asks of the exit pop-up, the yes/no question whether to
// leave an activity or the world. The manager owns the one pop-up, opens its window as a
// normal window, tells it where leaving leads and pauses the scene (ExitPrompt); it
// closes the window when the next scene is entered. The pop-up itself ends the scene
// with eExitConfirmed (a DoneSceneSeqItem), or sets the manager's m_TitleExitReason to it
// and leaves the title, or resumes the scene (ResumeScene) and closes its window; while
// the manager IsSceneEnding it prepares no text and no prompt.
class ExitPopUp {
public:
    virtual ~ExitPopUp() {}

    // The pop-up's window; the same one for the whole run.
    virtual mw::Window* GetWindow() = 0;
    // Called right after the window was opened, with the scene eExitConfirmed would make:
    // the main menu or the activity picker, the framework's main scene (leaving the title)
    // or any other scene.
    virtual void ExitPrompt(std::uint32_t nextScene) = 0;
};

} // namespace game

#endif
