/*
 * Tells the player that the wrong input was used: a voice speaks while the hint for the right
 * input blinks, and other sound is held back. Bind supplies the hints and the scene, then
 * DPadIsInvalid or StylusIsInvalid queues the message as sequencer steps, which Update advances.
 * An empty sequencer means that the message is over; HandleInput then asks the scene to close the
 * window. Open and Close pause and resume the same sound categories, so they belong in pairs.
 */
#include "game/activities/ActivityInvalidInputWindow.h"

#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayInCategory.h"
#include "framework/sequencer/PlayMyStreamingSoundSeqItem.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "game/activities/GameActivityScene.h"
#include "game/scenes/DeviceSounds.h"
#include "game/sound/SoundCategory.h"

namespace game {

MW_DEFINE_RTTI(game::ActivityInvalidInputWindow, "ActivityInvalidInputWindow", mw::Window)

namespace {

const char* const kDeadClick = sounds::kDeadClick;
// Each blink waits kBlinkMs on and kBlinkMs off, so the waits add up to 4 * (250 + 250) = 2000 ms.
const std::uint32_t kBlinks = 4;
const std::uint32_t kBlinkMs = 250;

// Hold(sequence) keeps the animation's flips.
typedef void (mw::TileAnimation::*HoldFunction)(std::uint32_t);

// The cast to HoldFunction picks the overload that takes the sequence alone. The animation travels
// as void*, so its class must be the one named in the template.
mwfw::SequencerItem* HoldItem(mw::TileAnimation* animation, std::uint32_t sequence) {
    return new mwfw::ClassFuncSeqItemWithParam<std::uint32_t>(
        &mwfw::ClassFuncWithParam<mw::TileAnimation, std::uint32_t, static_cast<HoldFunction>(&mw::TileAnimation::Hold)>,
        static_cast<void*>(animation), sequence);
}

mwfw::SequencerItem* ShowItem(mw::TileAnimation* animation, bool visible) {
    mw::Animation* base = animation;
    return mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(base, visible);
}

// Needs a live sound manager; ForEachPausedCategory returns before calling this when there is
// none.
void PauseCategory(std::uint32_t category) { mw::SoundManager::sm_pInstance->Pause(category); }
void ResumeCategory(std::uint32_t category) { mw::SoundManager::sm_pInstance->Resume(category); }

} // namespace

ActivityInvalidInputWindow::ActivityInvalidInputWindow()
    : m_pScene(nullptr), m_pDPadHint(nullptr), m_pStylusHint(nullptr), m_DPadVoice("CANA0063", true),
      m_StylusVoice("CANA0062", true), m_bDPadToggle(false), m_bStylusToggle(false) {}

ActivityInvalidInputWindow::~ActivityInvalidInputWindow() {
    // The queued voice step points at a sound that goes before the sequencer would.
    m_Sequencer.Empty();
}

void ActivityInvalidInputWindow::Bind(mw::TileAnimation* dpadHint, mw::TileAnimation* stylusHint,
                                      GameActivityScene* scene) {
    m_pDPadHint = dpadHint;
    m_pStylusHint = stylusHint;
    m_pScene = scene;
}

void ActivityInvalidInputWindow::Update(std::uint32_t ms) { m_Sequencer.Update(ms); }

void ActivityInvalidInputWindow::Draw() {}

// Open and Close share this loop, which keeps the paused and resumed sets equal. eMenuVoice is
// left out because the message's own voice plays in it.
void ActivityInvalidInputWindow::ForEachPausedCategory(void (*action)(std::uint32_t category)) {
    if (!mw::SoundManager::sm_pInstance) return;
    for (std::uint32_t category = SoundCategory::eVoice; category <= SoundCategory::eSystem; ++category)
        if (category != SoundCategory::eMenuVoice) action(category);
}

void ActivityInvalidInputWindow::Open() {
    if (m_WindowState != eOpening && m_WindowState != eOpen) m_WindowState = eOpen;
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    mw::StreamingSound* music = sounds ? sounds->GetBackgroundMusic() : nullptr;
    if (music && music->IsPlaying() && !music->IsPaused()) music->Pause();
    ForEachPausedCategory(&PauseCategory);
}

void ActivityInvalidInputWindow::Close() {
    if (m_WindowState == eOpening || m_WindowState == eOpen) m_WindowState = eClosed;
    // The steps go first, since they point at the voices and hints handled below. This also drops
    // the step that would have hidden the hint, so HideHints does that here.
    m_Sequencer.Empty();
    m_DPadVoice.Stop();
    m_StylusVoice.Stop();
    HideHints();
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    mw::StreamingSound* music = sounds ? sounds->GetBackgroundMusic() : nullptr;
    // Paused music still reports IsPlaying, so both tests together tell it from stopped music.
    if (music && music->IsPlaying() && music->IsPaused()) music->Resume();
    ForEachPausedCategory(&ResumeCategory);
}

bool ActivityInvalidInputWindow::HandleInput() {
    // A call that stayed silent queued no steps, so a window opened after it closes here on its
    // first input pass.
    if (!m_Sequencer.IsEmpty()) return false;
    if (m_pScene) m_pScene->CloseActivityInvalidInputWindow();
    return true;
}

void ActivityInvalidInputWindow::HideHints() {
    if (m_pDPadHint) m_pDPadHint->SetVisible(false);
    if (m_pStylusHint) m_pStylusHint->SetVisible(false);
}

// A call during a running message returns before the toggle flips and so does not count. Otherwise
// the toggle goes true, false, true, false: calls 1 and 3 are silent, 2 and 4 speak.
void ActivityInvalidInputWindow::DPadIsInvalid() {
    if (!m_Sequencer.IsEmpty()) return;
    m_bDPadToggle = !m_bDPadToggle;
    if (m_bDPadToggle) return;
    QueueMessage(m_DPadVoice, kDPadVoice, m_pStylusHint, mw::HashConst("Show"), mw::HashConst("Blank"));
}

// Counts apart from DPadIsInvalid: one wrong d-pad press followed by one wrong stylus use are both
// first calls, and neither speaks.
void ActivityInvalidInputWindow::StylusIsInvalid() {
    if (!m_Sequencer.IsEmpty()) return;
    m_bStylusToggle = !m_bStylusToggle;
    if (m_bStylusToggle) return;
    QueueMessage(m_StylusVoice, kStylusVoice, m_pDPadHint, mw::HashConst("IdleHighlight"), mw::HashConst("Idle"));
}

// With a hint this queues 19 steps: the voice, the show step, four rounds of four, and the hide
// step. Without one the voice step is the whole message.
void ActivityInvalidInputWindow::QueueMessage(mw::StreamingSound& voice, const char* line, mw::TileAnimation* hint,
                                              std::uint32_t on, std::uint32_t off) {
    mw::StreamingSound click(kDeadClick, true);
    mwfw::PlayInCategory(click, SoundCategory::eEffect, true, "ActivityInvalidInputWindow");
    // The d-pad hint starts from its resting look before it blinks.
    if (hint && hint == m_pDPadHint) hint->Hold(off);
    // A hint may already be showing, such as the stylus hint from the scene's d-pad prompt; the
    // queued step brings back only the one wanted.
    HideHints();
    m_Sequencer.AppendItem(new mwfw::PlayMyStreamingSoundSeqItem(&voice, SoundCategory::eMenuVoice, line, true));
    if (!hint) {
        mw::AutomationPrintf("ActivityInvalidInputWindow: no hint animation bound; the voice alone\n");
        return;
    }
    m_Sequencer.AppendItem(ShowItem(hint, true));
    for (std::uint32_t i = 0; i < kBlinks; ++i) {
        m_Sequencer.AppendItem(HoldItem(hint, on));
        m_Sequencer.AppendItem(new mwfw::WaitSeqItem(kBlinkMs));
        m_Sequencer.AppendItem(HoldItem(hint, off));
        m_Sequencer.AppendItem(new mwfw::WaitSeqItem(kBlinkMs));
    }
    m_Sequencer.AppendItem(ShowItem(hint, false));
}

} // namespace game
