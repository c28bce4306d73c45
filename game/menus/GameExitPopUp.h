#ifndef GAME_GAMEEXITPOPUP_H
#define GAME_GAMEEXITPOPUP_H

#include <cstdint>

#include "framework/scene/ExitReason.h"
#include "game/menus/ExitPopUpDialogue.h"
#include "game/menus/GameExitPopUp_pf.h"
#include "game/menus/YesNoMenu.h"
#include "game/scenes/ExitPopUp.h"

namespace mw {
class StreamingSound;
} // namespace mw

namespace game {

// The question whether to leave, asked when the child presses home or back in an
// activity or the world: a yes and a no button over the background "ExitPopUp", a text
// saying where leaving leads ("Main": to a menu, "Exit": out of the title) and one spoken
// prompt. The scene manager keeps one for the whole run, opens it as a window, then calls
// ExitPrompt with the scene that leaving leads to and pauses the current scene. Yes ends
// the current scene with eExitConfirmed, or hands control back to the device when leaving
// leads out of the title; no and the menu key resume the scene. The game's scene manager
// holds it as its game::ExitPopUp (GameSceneManager::SetExitPopUp).
//
// While the scene manager is already ending the scene the pop-up prepares nothing and
// takes no choice: it keeps its input locked until the manager closes it as the next
// scene enters, so a home press during the change cannot end a scene a second time.
class GameExitPopUp : public YesNoMenu, public ExitPopUp, public GameExitPopUp_pf {
public:
    static const char* const kBackground;
    static const char* const kTextData;
    static const char* const kSelectSound;
    static const char* const kBackSound;

    GameExitPopUp();
    ~GameExitPopUp() override;

    mw::Window* GetWindow() override { return this; }
    // Sets the text and speaks the prompt for the scene that eExitConfirmed leads to; called
    // right after the window was opened.
    void ExitPrompt(std::uint32_t nextScene) override;

    // Unlocks the input and shows both buttons "Active"; the selection stays as the last
    // choice left it.
    void Open() override;
    bool HandleInput() override;
    // Locks the input and runs the chosen steps on the pop-up's sequencer.
    void Activate() override;
    // The menu key: resume the scene and close, without a sound.
    void Back() override;

    // The scene manager is ending the scene (or a scene change is under way): the pop-up
    // then takes no choice.
    static bool IsSceneEnding();

    std::uint32_t GetTargetScene() const { return m_TargetScene; }
    const ExitPopUpDialogue& GetDialogue() const { return m_Dialogue; }
    mw::StreamingSound* GetPromptSound() const { return m_pPromptSound; }
    mw::TileAnimation* GetTextAnimation() const { return m_pTextAnim; }

private:
    void StopPrompt();
    void QueueResumeScene();
    void QueueClose();

    ExitPopUpDialogue m_Dialogue;
    mw::StreamingSound* m_pPromptSound;
    std::uint32_t m_TargetScene;
    mw::TileAnimation* m_pTextAnim;
};

} // namespace game

#endif
