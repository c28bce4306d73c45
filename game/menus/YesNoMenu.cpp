#include "game/menus/YesNoMenu.h"

#include "engine/anim/TileAnimData.h"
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
    : Menu(nullptr, background), m_pYesButton(nullptr), m_pNoButton(nullptr),
      m_pYesData(new mw::TileAnimData(kYesData, false, false)), m_pNoData(new mw::TileAnimData(kNoData, false, false)) {
    CentreBackground();
    // Each button stands at the point named for the other one.
    m_pYesButton = new mwfw::Button(m_pYesData, m_AnimEngine, GetBackgroundPoint(kNoData, kButtonDepth));
    m_pYesButton->m_Id = kYesId;
    m_pYesButton->Enable();
    m_pNoButton = new mwfw::Button(m_pNoData, m_AnimEngine, GetBackgroundPoint(kYesData, kButtonDepth));
    m_pNoButton->m_Id = kNoId;
    m_pNoButton->Enable();
}

YesNoMenu::~YesNoMenu() {
    m_Sequencer.Empty();
    delete m_pYesButton;
    delete m_pYesData;
    delete m_pNoButton;
    delete m_pNoData;
    m_pSelected = nullptr;
}

YesNoMenu::eAnswerInput YesNoMenu::TakeAnswer(std::uint32_t passKeys, std::uint32_t clickKeys,
                                              std::uint32_t clickCategory) {
    const std::uint32_t pressed = PressedThisFrame();
    mwfw::Button* answer = nullptr;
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
        if (!touch || !touch->m_bPressed) return eNoInput;
        answer = FindButton(touch->m_DownPosition);
        if (!answer) {
            PlayNow(sounds::kDefaultClick, clickCategory);
            return eClicked;
        }
    }
    Select(answer);
    Activate();
    return eAnswered;
}

} // namespace game
