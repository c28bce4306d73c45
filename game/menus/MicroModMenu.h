#ifndef GAME_MICROMODMENU_H
#define GAME_MICROMODMENU_H

#include <cstdint>

#include "game/menus/GameMenu.h"
#include "game/menus/M4Dialogue.h"
#include "game/menus/MicroModMenu_pf.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneMenu.h"

namespace game {

// The downloaded-extras menu (scene 33): the five extras over "M4_Background", each
// downloaded or locked (content ids "000001" to "000005"), and a line about the one
// touched. With the fifth downloaded, a yes/no switch stores whether its content is on
// (the save's ModContentEnabled, which the main menu's "Mod" look reads); switching it on
// earns achievement 4. The menu leaves only by Back, with eExitConfirmed, once.
class MicroModMenu : public GameMenu {
public:
    static constexpr std::uint32_t kBackId = 1;
    static constexpr std::uint8_t kExtras = 5;
    // The switch explanation's closing steps, which a touch's cut leaves queued.
    static constexpr std::uint32_t kKeepItemId = 123;
    static const char* const kBackground;
    static const char* const kContentIds[kExtras];

    // The names are not used.
    MicroModMenu(bool firstVisit, const char* dataFile, const char* background);

    // The menu of scene 33 as the game's scene manager hosts it.
    static SceneMenu* CreateSceneMenu(const GameSceneManager::MenuFlags& flags);

    bool HandleInput() override;
    void Activate() override;
    // Ends the scene with eExitConfirmed, once.
    void Back() override;

    // Speaks about extra index + 1 (index 0 to 4).
    void SayMod(std::uint8_t index);
    // Explains the fifth extra's switch, the input locked meanwhile.
    void SayMenuMod();

    bool IsDownloaded(int index) const { return index >= 0 && index < kExtras && m_bDownloaded[index]; }
    bool IsSwitchOn() const { return m_bSwitchOn; }
    mw::TileAnimation* GetExtra(int index) const { return index >= 0 && index < kExtras ? m_pExtras[index] : nullptr; }
    mw::TileAnimation* GetYesSwitch() const { return m_pYesSwitch; }
    mw::TileAnimation* GetNoSwitch() const { return m_pNoSwitch; }
    mwfw::Button* GetBackButton() const { return m_pBackButton; }
    const M4Dialogue& GetDialogue() const { return m_Dialogue; }

private:
    // On: the yes switch lit, the content on and achievement 4; off: the no switch lit.
    void SetSwitch(bool on);
    void CutQueue();
    void QueueDescription(const char* name);
    void QueueHold(mw::TileAnimation* animation, std::uint32_t sequence, std::uint32_t id);

    M4Dialogue m_Dialogue;
    mwfw::Button* m_pBackButton;
    bool m_bDownloaded[kExtras];
    bool m_bSwitchOn;
    mw::TileAnimation* m_pYesSwitch;
    mw::TileAnimation* m_pNoSwitch;
    mw::TileAnimation* m_pExtras[kExtras];
    bool m_bFirstVisit;
    bool m_bDone;
};

} // namespace game

#endif
