/*
 * Asks a yes/no question with two buttons and turns a frame's keys or first touch into an answer.
 * TakeAnswer selects the button and calls Activate, where the subclass acts on it, and its result
 * tells the caller what became of the input.
 */
#include "game/menus/YesNoMenu.h"

#include "engine/input/Buttons.h"
#include "engine/screen/Screen.h"
#include "framework/ui/Button.h"
#include "game/scenes/DeviceSounds.h"

namespace game {

namespace {

const char* const kYesData = "YesButton";
const char* const kNoData = "NoButton";
const mw::FixedPoint kButtonDepth(10);

} // namespace

YesNoMenu::YesNoMenu(const char* background)
    : GameMenu(background),
      // Each button stands at the point named for the other one.
      m_pYesButton(MakeButton(kYesData, GetBackgroundPoint(kNoData, kButtonDepth), kYesId)),
      m_pNoButton(MakeButton(kNoData, GetBackgroundPoint(kYesData, kButtonDepth), kNoId)) {}

YesNoMenu::eAnswerInput YesNoMenu::TakeAnswer(std::uint32_t passKeys, std::uint32_t clickKeys,
                                              std::uint32_t clickCategory) {
    const std::uint32_t pressed = PressedThisFrame();
    mwfw::Button* answer = nullptr;
    // A is tested first, so it wins when A and B are pressed in the same frame.
    if (pressed & mw::BUTTON_A) {
        answer = m_pYesButton;
    } else if (pressed & mw::BUTTON_B) {
        answer = m_pNoButton;
    } else if (pressed & passKeys) {
        return ePassed;
    } else if (pressed & clickKeys) {
        PlayNow(sounds::kDefaultClick, clickCategory);
        return eClicked;
    } else {
        const mw::Screen::MultiTouchState* touch = FirstTouch();
        // Only a touch that went down this frame counts; a held one gives eNoInput and no repeated
        // click.
        if (!touch || !touch->m_bPressed) return eNoInput;
        answer = FindButton(touch->m_DownPosition);
        if (!answer) {
            PlayNow(sounds::kDefaultClick, clickCategory);
            return eClicked;
        }
    }
    // The selection has to come first, as it tells Activate which answer was given.
    Select(answer);
    Activate();
    return eAnswered;
}

} // namespace game
