#ifndef GAME_YESNOMENU_H
#define GAME_YESNOMENU_H

#include <cstdint>

#include "game/menus/GameMenu.h"

namespace game {

// A yes/no question as a menu, shared by the exit pop-up and play again: over the
// centred background stand a yes button (data "YesButton", id 1) and a no button (data
// "NoButton", id 2), each at the background's point named for the other one, at depth
// 10 and enabled. The subclass links them (AddButton) and acts on the answer in Activate.
class YesNoMenu : public GameMenu {
public:
    static constexpr std::uint32_t kYesId = 1;
    static constexpr std::uint32_t kNoId = 2;

    mwfw::Button* GetYesButton() const { return m_pYesButton; }
    mwfw::Button* GetNoButton() const { return m_pNoButton; }

protected:
    explicit YesNoMenu(const char* background);

    // What TakeAnswer made of the frame.
    enum eAnswerInput { eAnswered, ePassed, eClicked, eNoInput };
    // The frame's input as the question takes it, the first that applies: A answers yes
    // and B no (Select, then Activate); a key of passKeys is left to the caller; a key of
    // clickKeys plays the default click in clickCategory; a press of the first touch on a
    // button answers with that button, and beside both buttons clicks.
    eAnswerInput TakeAnswer(std::uint32_t passKeys, std::uint32_t clickKeys, std::uint32_t clickCategory);

    mwfw::Button* m_pYesButton;
    mwfw::Button* m_pNoButton;
};

} // namespace game

#endif
