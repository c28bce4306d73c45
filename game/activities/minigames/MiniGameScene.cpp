/*
 * Turns stray taps, idle time and hint presses into spoken lines for the games built on this
 * scene. Lines and animations go through QueueLine and QueueAnim onto the question manager's
 * sequencer, where a prompt queued with the cut id replaces the one before it. The idle timer
 * links the parts: the game feeds it through AddIdleTime, and BeginHint sets it back to zero.
 */
#include "game/activities/minigames/MiniGameScene.h"

#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/sound/SoundManager.h"
#include "framework/question/QuestionManager.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/ui/Button.h"
#include "game/scenes/DeviceSounds.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

constexpr std::uint32_t kSoundFx = mw::HashConst("SoundFX");
static_assert(kSoundFx == 0x0451252Cu, "the pet's sound-marker series");

const std::uint32_t kLinePriority = 100;

} // namespace

// The two prompts are kept as bare pointers, so the caller's strings must outlive the scene, as
// literals do. An idleStartMs of 20000 brings the first idle prompt after 10000 ms instead of
// 30000.
MiniGameScene::MiniGameScene(bool firstVisit, const char* idlePrompt, const char* missPrompt, int idleStartMs)
    : GameActivityScene(firstVisit), m_HintCount(0), m_IdleTimer(idleStartMs), m_IdleTimeout(kIdleTimeoutMs),
      m_IdlePrompt(idlePrompt), m_MissPrompt(missPrompt), m_bMissPromptGiven(false) {}

void MiniGameScene::StylusUp(const mw::Vector2&) {
    if (m_pHintButton) m_pHintButton->SetState(mwfw::Button::kActive);
}

void MiniGameScene::PressedB() {
    if (!IsExitOpen()) return;
    if (GameSceneManager* scenes = GameSceneManager::Get()) scenes->ExitPrompt();
}

void MiniGameScene::TappedNothing(const mw::Vector2& point) {
    // A back tap while the exit is closed is swallowed too.
    if (TapBackOrHint(point, IsExitOpen()) != eTapNone) return;
    if (!m_bMissPromptGiven) {
        m_bMissPromptGiven = true;
        QueueLine(m_MissPrompt);
        return;
    }
    PlaySoundNow(sounds::kDeadClick, SoundCategory::eSystem);
}

void MiniGameScene::AddIdleTime(std::uint32_t ms) {
    // Added in 64 bits and held at the threshold, so that a long frame cannot wrap it.
    const std::int64_t idle = static_cast<std::int64_t>(m_IdleTimer.Raw()) + (static_cast<std::int64_t>(ms) << 16);
    // Example: 29000 ms idle plus a 5000 ms frame would be 34000, more than 16.16 holds in 32 bits
    // (just under 32768); held at 30000, it still sets off the prompt below.
    const std::int64_t limit = m_IdleTimeout.Raw();
    m_IdleTimer = mw::FixedPoint::FromRaw(static_cast<std::int32_t>(idle < limit ? idle : limit));
    if (m_IdleTimer < m_IdleTimeout) return;
    m_IdleTimer = mw::FixedPoint();
    if (mwfw::QuestionManager* questions = GetQuestionManager())
        questions->GetSequencer().TerminateItemID(kCutItemId, true);
    QueueLine(m_IdlePrompt, SoundCategory::eVoice, kCutItemId);
}

bool MiniGameScene::BeginHint() {
    m_IdleTimer = mw::FixedPoint();
    mwfw::QuestionManager* questions = GetQuestionManager();
    if (questions) questions->PlayHint();
    ++m_HintCount;
    // Cut before the prompt below is queued: it carries the same id and would otherwise be removed
    // with the old steps.
    if (questions) questions->GetSequencer().TerminateItemID(kCutItemId, true);
    if (m_HintCount > 1) return true;
    QueueLine(m_IdlePrompt, SoundCategory::eVoice, kCutItemId);
    return false;
}

void MiniGameScene::PlayPetSound(mw::TileAnimation* pet, const char* const* sounds, std::size_t count) {
    if (!pet) return;
    const std::uint32_t marker = pet->GetCallback(kSoundFx);
    if (marker == 0) return;
    // Cleared before the lookup, so a marker that names none of these sounds is used up as well.
    pet->ClearPendingCallback(kSoundFx);
    for (std::size_t i = 0; i < count; ++i) {
        if (marker != mw::HashString(sounds[i])) continue;
        if (mw::SoundManager* manager = mw::SoundManager::sm_pInstance) manager->Play(sounds[i], SoundCategory::eEffect, 100);
        return;
    }
}

void MiniGameScene::QueueLine(const char* name, std::uint32_t category, std::uint32_t id, bool noWait) {
    mwfw::QuestionManager* questions = GetQuestionManager();
    if (!questions) {
        mw::AutomationPrintf("MiniGameScene::QueueLine: no question manager [%s]\n", name);
        return;
    }
    // The sequencer takes noWait second, QueueLine takes it last; bool and integer convert
    // silently, so a swapped argument still compiles.
    questions->SeqStreamingSound(name, noWait, category, kLinePriority, id);
}

void MiniGameScene::QueueAnim(mw::TileAnimation* animation, const char* sequence, bool noWait, std::uint32_t id) {
    if (mwfw::QuestionManager* questions = GetQuestionManager())
        questions->SeqAnim(animation, mw::HashString(sequence), id, noWait);
}

// The count must be at least 1: an empty list has no entry to return.
const char* MiniGameScene::DrawLine(const char* const* lines, std::uint32_t count) {
    return lines[mw::GameHost::GetRandomU32(count)];
}

} // namespace game
