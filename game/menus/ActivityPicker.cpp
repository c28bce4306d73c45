#include "game/menus/ActivityPicker.h"

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/scene/ExitReason.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/ui/Button.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/DeviceSounds.h"
#include "game/menus/MenuKeys.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const ActivityPicker::kBackground = "M2_Background";
const char* const ActivityPicker::kGreeting = "PKNA0020";

namespace {

const char* const kBubbles = "M1_AmbientBubbles";
const char* const kSelectSound = sounds::kMenuSelect;
const char* const kBackSound = sounds::kBack;
const char* const kHintSound = sounds::kHintButton;
const char* const kNothingSelectedHint = "PKNA0018";
const char* const kHintFollowUp = "PKNA0019";

const mw::FixedPoint kGameButtonDepth(100);
const mw::FixedPoint kBackButtonDepth(10);
const std::uint32_t kIdle = mw::HashConst("Idle");

const std::uint32_t kMoveKeys = mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_DPAD_LEFT |
                                mw::BUTTON_DPAD_RIGHT | mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER;

} // namespace

ActivityPicker::ActivityPicker(bool, const char*, const char*)
    : Menu(nullptr, kBackground), m_pGame1Button(nullptr), m_pGame1Data(nullptr), m_pGame2Button(nullptr),
      m_pGame2Data(nullptr), m_pGame3Button(nullptr), m_pGame3Data(nullptr), m_pBackButton(nullptr),
      m_pBackData(nullptr), m_pBubbles(nullptr) {
    CentreBackground();
    if (mw::TileAnimData* bubbles = m_AnimDataMap.GetAnimData(kBubbles)) {
        m_pBubbles = bubbles->CreateCellAnimation();
        m_AnimEngine.AddAnimation(m_pBubbles);
        m_pBubbles->Play(kIdle, 0);
        m_pBubbles->SetLoop(true);
    }
    m_pGame1Button = MakeButton("M2_A1Button", GetBackgroundPoint("A1", kGameButtonDepth),
                                ActivityPickerButton::eShellGame, m_pGame1Data);
    m_pGame2Button = MakeButton("M2_A2Button", GetBackgroundPoint("A2", kGameButtonDepth),
                                ActivityPickerButton::eFireworks, m_pGame2Data);
    m_pGame3Button = MakeButton("M2_A3Button", GetBackgroundPoint("A3", kGameButtonDepth),
                                ActivityPickerButton::eFossilPairs, m_pGame3Data);
    m_pBackButton = MakeButton("BackButton", mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kBackButtonDepth),
                               ActivityPickerButton::eBack, m_pBackData);
    m_pBackButton->Enable();

    mwfw::Button* a1 = m_pGame1Button;
    mwfw::Button* a2 = m_pGame2Button;
    mwfw::Button* a3 = m_pGame3Button;
    mwfw::Button* back = m_pBackButton;
    AddButton(a1, back, a2, back, a2, back, back);
    AddButton(a2, a1, a3, a1, a3, back, back);
    AddButton(a3, a2, back, a2, back, back, back);
    AddButton(back, a3, a1, a3, a1, a1, a1);
    Enable(a1);
    Enable(a2);
    Enable(a3);

    // Plays as soon as the menu first updates.
    QueueLine(kGreeting, SoundCategory::eMenuVoice, mwfw::kSeqIdUntagged, false);
}

ActivityPicker::~ActivityPicker() {
    m_Sequencer.Empty();
    m_pSelected = nullptr;
    delete m_pGame1Button;
    delete m_pGame1Data;
    delete m_pGame2Button;
    delete m_pGame2Data;
    delete m_pGame3Button;
    delete m_pGame3Data;
    delete m_pBackButton;
    delete m_pBackData;
    if (m_pBubbles) {
        m_AnimEngine.RemoveAnimation(m_pBubbles);
        delete m_pBubbles;
    }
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
    default:
        return nullptr;
    }
}

mwfw::Button* ActivityPicker::MakeButton(const char* file, const mw::Vector3& at, std::uint32_t id,
                                         mw::TileAnimData*& data) {
    data = new mw::TileAnimData(file, false, false);
    mwfw::Button* button = new mwfw::Button(data, m_AnimEngine, at);
    button->m_Id = id;
    return button;
}

bool ActivityPicker::HandleInput() {
    if (IsLeaving()) return false;
    const std::uint32_t pressed = PressedThisFrame();
    if (pressed & kMoveKeys) {
        PlayNow(kSelectSound, SoundCategory::eMenuEffect);
        // The first press only selects; it does not move further.
        if (!m_pSelected) {
            Select(m_pGame1Button);
            return true;
        }
    }
    if (HomeOrBGoesBack(pressed, SoundCategory::eSystem, [this] { Back(); })) return true;
    if (pressed & mw::BUTTON_HINT) {
        Hint();
        return true;
    }
    return Menu::HandleInput();
}

void ActivityPicker::Hint() {
    m_Sequencer.TerminateItemID(kHintItemId, true);
    PlayNow(kHintSound, SoundCategory::eMenuEffect);
    if (const char* name = GameName(GetSelectedId())) {
        QueueLine(name, SoundCategory::eMenuVoice, kHintItemId, true);
        QueueLine(kHintFollowUp, SoundCategory::eMenuVoice, kHintItemId, false);
    } else {
        QueueLine(kNothingSelectedHint, SoundCategory::eMenuVoice, kHintItemId, true);
    }
}

void ActivityPicker::Activate() {
    Menu::Activate();
    const int selected = GetSelectedId();
    if (selected < 0) return;
    // A choice is made once: the scene is ended by the first.
    if (!BeginLeaving()) return;
    m_Sequencer.Empty();
    if (const char* name = GameName(selected)) {
        QueueLine(kSelectSound, SoundCategory::eEffect, mwfw::kSeqIdUntagged, false);
        QueueLine(name, SoundCategory::eMenuVoice, mwfw::kSeqIdUntagged, false);
    }
    if (selected == ActivityPickerButton::eBack) QueueLine(kBackSound, SoundCategory::eEffect, mwfw::kSeqIdUntagged, false);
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

void ActivityPicker::QueueLine(const char* name, std::uint32_t category, std::uint32_t id, bool waits) {
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(name, category, id, !waits, kSoundPriority));
}

} // namespace game
