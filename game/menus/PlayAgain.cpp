#include "game/menus/PlayAgain.h"

#include "engine/input/Buttons.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/ui/Button.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/DeviceSounds.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const PlayAgain::kBackground = "M5_Background";
const char* const PlayAgain::kQuestion = "PKNA0203";
const char* const PlayAgain::kPromptSound = sounds::kPrompt;
const char* const PlayAgain::kSelectSound = sounds::kMenuSelect;

namespace {

const std::uint32_t kClickKeys = mw::BUTTON_HINT | mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER |
                                 mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_DPAD_LEFT |
                                 mw::BUTTON_DPAD_RIGHT;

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
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(kPromptSound, SoundCategory::eClick, mwfw::kSeqIdUntagged,
                                                               false, kSoundPriority));
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(m_Question.c_str(), SoundCategory::eVoice,
                                                               mwfw::kSeqIdUntagged, false, kSoundPriority));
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
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(kSelectSound, SoundCategory::eClick, mwfw::kSeqIdUntagged,
                                                               true, kSoundPriority));
    const int choice = GetSelectedId();
    if (choice == static_cast<int>(kYesId)) m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eBonus));
    else if (choice == static_cast<int>(kNoId)) m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eBack));
}

} // namespace game
