#ifndef GAME_GAMEEXITPOPUP_PF_H
#define GAME_GAMEEXITPOPUP_PF_H

namespace game {

// The exit pop-up's request to the device.
class GameExitPopUp_pf {
public:
    // Hands control back to the device: the title ends.
    static void PopApp();
};

} // namespace game

#endif
