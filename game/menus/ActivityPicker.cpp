/*
 * Lets the player pick one of three games and ends the scene with that choice. HandleInput sorts
 * key presses into first selection, going back and hints, and leaves the rest to the framework's
 * menu; Activate handles the chosen button. Speech and the end of the scene are both steps on the
 * menu's sequencer, so clearing it and the order of queueing decide what is heard. A shared
 * leaving state keeps the scene from being ended twice.
 */
#include "game/menus/ActivityPicker.h"

#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "framework/ui/Button.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/DeviceSounds.h"
#include "game/menus/MenuKeys.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const ActivityPicker::kBackground = "M2_Background";
const char* const ActivityPicker::kGreeting = "PKNA0020";

namespace {

const char* const kNothingSelectedHint = "PKNA0018";
const char* const kHintFollowUp = "PKNA0019";

const mw::FixedPoint kGameButtonDepth(100);
const mw::FixedPoint kBackButtonDepth(10);

} // namespace

ActivityPicker::ActivityPicker(bool, const char*, const char*)
    : GameMenu(kBackground), m_pGame1Button(nullptr), m_pGame2Button(nullptr), m_pGame3Button(nullptr),
      m_pBackButton(nullptr), m_pBubbles(MakeBubbles()) {
    // The points "A1" to "A3" are looked up on the background that the base constructor was given.
    m_pGame1Button =
        MakeButton("M2_A1Button", GetBackgroundPoint("A1", kGameButtonDepth), ActivityPickerButton::eShellGame);
    m_pGame2Button =
        MakeButton("M2_A2Button", GetBackgroundPoint("A2", kGameButtonDepth), ActivityPickerButton::eFireworks);
    m_pGame3Button =
        MakeButton("M2_A3Button", GetBackgroundPoint("A3", kGameButtonDepth), ActivityPickerButton::eFossilPairs);
    m_pBackButton = MakeButton("BackButton", mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kBackButtonDepth),
                               ActivityPickerButton::eBack);

    mwfw::Button* a1 = m_pGame1Button;
    mwfw::Button* a2 = m_pGame2Button;
    mwfw::Button* a3 = m_pGame3Button;
    mwfw::Button* back = m_pBackButton;
    // All four buttons are made before the first of these calls, because each call names other
    // buttons besides its own.
    AddButton(a1, back, a2, back, a2, back, back);
    AddButton(a2, a1, a3, a1, a3, back, back);
    AddButton(a3, a2, back, a2, back, back, back);
    AddButton(back, a3, a1, a3, a1, a1, a1);

    // Plays as soon as the menu first updates.
    QueueLine(kGreeting, SoundCategory::eMenuVoice, false);
}

SceneMenu* ActivityPicker::CreateSceneMenu(const GameSceneManager::MenuFlags& flags) {
    return MakeSceneMenu(new ActivityPicker(flags.firstVisit, nullptr, nullptr));
}

mwfw::Button* ActivityPicker::GetGameButton(int game) const {
    switch (game) {
    case ActivityPickerButton::eShellGame:
        return m_pGame1Button;
    case ActivityPickerButton::eFireworks:
        return m_pGame2Button;
    case ActivityPickerButton::eFossilPairs:
        return m_pGame3Button;
    // The back button's id ends here too; it has its own getter.
    default:
        return nullptr;
    }
}

bool ActivityPicker::HandleInput() {
    // After a choice or a way back has been taken, input no longer reaches the menu.
    if (IsLeaving()) return false;
    const std::uint32_t pressed = PressedThisFrame();
    // Tested before the other keys, so a press that makes the first selection does nothing else in
    // that frame.
    if (FirstMoveSelects(pressed, m_pGame1Button)) return true;
    if (HomeOrBGoesBack(pressed, SoundCategory::eSystem, [this] { Back(); })) return true;
    if (pressed & mw::BUTTON_HINT) {
        Hint();
        return true;
    }
    return Menu::HandleInput();
}

void ActivityPicker::Hint() {
    // Clears the lines of the previous hint first, so repeated presses restart the hint instead of
    // piling up lines.
    m_Sequencer.TerminateItemID(kHintItemId, true);
    PlayNow(sounds::kHintButton, SoundCategory::eMenuEffect);
    if (const char* name = GameName(GetSelectedId())) {
        // The name is queued to be waited for, so the follow-up comes after it instead of over it.
        QueueLine(name, SoundCategory::eMenuVoice, true, kHintItemId);
        QueueLine(kHintFollowUp, SoundCategory::eMenuVoice, false, kHintItemId);
    } else {
        // Reached with the back button selected as well as with no selection, since GameName gives
        // null for both.
        QueueLine(kNothingSelectedHint, SoundCategory::eMenuVoice, true, kHintItemId);
    }
}

void ActivityPicker::Activate() {
    Menu::Activate();
    const int selected = GetSelectedId();
    if (selected < 0) return;
    // A choice is made once: the scene is ended by the first.
    if (!BeginLeaving()) return;
    // Drops the greeting or a hint still pending before the choice's own steps are queued;
    // emptying later would remove those steps too.
    m_Sequencer.Empty();
    if (const char* name = GameName(selected)) {
        QueueLine(sounds::kMenuSelect, SoundCategory::eEffect, false);
        QueueLine(name, SoundCategory::eMenuVoice, false);
    }
    // The back button has no name, so it gets its own sound in place of the two lines above, and
    // the scene ends through the same step as for a game.
    if (selected == ActivityPickerButton::eBack) QueueLine(sounds::kBack, SoundCategory::eEffect, false);
    // Nothing queued waits: the scene starts ending while the name is spoken.
    m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

void ActivityPicker::Invalid(mwfw::Button* button) {
    Menu::Invalid(button);
    m_Sequencer.Empty();
}

const char* ActivityPicker::GameName(int id) {
    switch (id) {
    case ActivityPickerButton::eShellGame:
        return "PKNA0400";
    case ActivityPickerButton::eFireworks:
        return "PKNA0401";
    case ActivityPickerButton::eFossilPairs:
        return "PKNA0107";
    default:
        return nullptr;
    }
}

} // namespace game
