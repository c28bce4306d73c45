/*
 * Asks whether to play the mini game again and turns the answer into the scene's exit reason. Open
 * queues the prompt and the question, HandleInput leaves the reading of the answer to the
 * inherited TakeAnswer, and Activate replaces what is queued with the select sound and an exit
 * step.
 */
#include "game/menus/PlayAgain.h"

#include "engine/input/Buttons.h"
#include "framework/scene/SceneManager.h"
#include "framework/ui/Button.h"
#include "game/menus/MenuKeys.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/DeviceSounds.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const PlayAgain::kBackground = "M5_Background";
const char* const PlayAgain::kQuestion = "PKNA0203";
const char* const PlayAgain::kPromptSound = sounds::kPrompt;
const char* const PlayAgain::kSelectSound = sounds::kMenuSelect;

namespace {

// Handed to TakeAnswer as one group, so the move keys are treated like the hint key.
const std::uint32_t kClickKeys = mw::BUTTON_HINT | kMenuMoveKeys;

} // namespace

PlayAgain::PlayAgain(const char*, const char*) : YesNoMenu(kBackground), m_Question(kQuestion) {
    mwfw::Button* yes = m_pYesButton;
    mwfw::Button* no = m_pNoButton;
    AddButton(yes, no, no, no, no, no, no);
    AddButton(no, yes, yes, yes, yes, yes, yes);
}

SceneMenu* PlayAgain::CreateSceneMenu(const GameSceneManager::MenuFlags&) {
    return MakeSceneMenu(new PlayAgain(nullptr, nullptr));
}

void PlayAgain::Open() {
    Menu::Open();
    QueueLine(kPromptSound, SoundCategory::eClick, true);
    QueueLine(m_Question.c_str(), SoundCategory::eVoice, true);
}

bool PlayAgain::HandleInput() {
    if (IsInputLocked()) return true;
    TakeAnswer(0, kClickKeys, SoundCategory::eMenuEffect);
    return true;
}

void PlayAgain::Activate() {
    // A choice is made once: the scene is ended by the first.
    if (!BeginLeaving()) return;
    Menu::Activate();
    m_Sequencer.Empty();
    QueueLine(kSelectSound, SoundCategory::eClick, false);
    const int choice = GetSelectedId();
    // The exit is a step queued behind the select sound, not a call made here, so the sequencer
    // gets to the sound first.
    if (choice == static_cast<int>(kYesId)) m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eBonus));
    else if (choice == static_cast<int>(kNoId)) m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eBack));
}

} // namespace game
