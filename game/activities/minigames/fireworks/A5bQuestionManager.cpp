/*
 * Puts the fireworks game's speech on the sequencer in playing order: introduction, instruction, a
 * step that lets the scene start the round, and at the end the spoken count. In between, taps in
 * the scene ask for praise, the nothing-hit line or a hint. The scene pointer serves to start the
 * round and to read the pop count and the tally.
 */
#include "game/activities/minigames/fireworks/A5bQuestionManager.h"

#include <algorithm>

#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/sound/StreamingSound.h"
#include "framework/sequencer/FunctionSeqItem.h"
#include "framework/sequencer/PlayInCategory.h"
#include "game/activities/minigames/fireworks/A5bScene.h"
#include "game/scenes/DeviceSounds.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const std::uint32_t kVoicePriority = 100;
const char* const kInstruction2 = "PKNA0402";

} // namespace

A5bDialogue::A5bDialogue() {
    // The numbering has gaps, hence the ranges: 1 gives PKNA0124, 5 PKNA0128, 6 PKNA0126_b, 9
    // PKNA0129, 40 PKNA0160, 41 PKNA0300, 51 PKNA0310 and 75 PKNA0334. The split at 50 only keeps
    // the zero in front of a single digit.
    for (std::uint32_t n = 1; n <= kMaxCount; ++n) {
        std::string& clip = m_CountClips[n];
        if (n <= 5) clip = "PKNA01" + std::to_string(n + 23);
        else if (n <= 8) clip = "PKNA012" + std::to_string(n) + "_b";
        else if (n <= 40) clip = "PKNA01" + std::to_string(n + 20);
        else if (n <= 50) clip = "PKNA030" + std::to_string(n - 41);
        else clip = "PKNA03" + std::to_string(n - 41);
    }
}

// A count above 75 is spoken as 75, which keeps the index inside the array; 0 returns the empty
// entry.
const std::string& A5bDialogue::CountClip(std::uint32_t count) const {
    return m_CountClips[std::min(count, kMaxCount)];
}

A5bQuestionManager::A5bQuestionManager(A5bScene* scene)
    : GameQuestionManager(SceneId::eFireworks), m_pScene(scene), m_bNothingHitPlayed(false), m_bHintToggle(false) {
    SetCaLoggingActive(false);
    SetWaLoggingActive(false);
    for (const char* praise : {"PKPR0131b", "PKPR0131c", "PKMT0203", "PKMT0114", "PKQN0016", "PKQN0015"})
        m_PraiseBag.Add(praise);
    m_PraiseBag.Start();
}

void A5bQuestionManager::QueueLine(const std::string& name) { SeqStreamingSound(name, false, SoundCategory::eVoice); }

void A5bQuestionManager::Setup() {
    GameQuestionManager::Setup();
    QueueLine(m_Dialogue.m_Intro);
    // Entered here and not queued with SeqState, so that the instruction's lines stand in the
    // queue ahead of the step that starts the round.
    SetState(eInstruction);
    SeqSequenceItem(new mwfw::FunctionSeqItem([this] {
        if (m_pScene) m_pScene->SetIntroDone();
    }));
    SeqState(eWaitForAnswer);
}

void A5bQuestionManager::Instruction() {
    GameQuestionManager::Instruction();
    QueueLine(m_Dialogue.m_Instruction);
    QueueLine(kInstruction2);
}

void A5bQuestionManager::PlayFWHitVO() {
    if (!GetSequencer().IsEmpty()) return;
    if (mw::GameHost::GetRandomU32(100) > 9) return;
    QueueLine(m_PraiseBag.GetNext());
    if (m_PraiseBag.IsExhausted()) m_PraiseBag.Shuffle();
}

void A5bQuestionManager::PlayNothingHitVO() {
    if (m_bNothingHitPlayed) return;
    m_bNothingHitPlayed = true;
    QueueLine(m_Dialogue.m_NothingHit);
}

void A5bQuestionManager::PlayHint() {
    // No hint record and no achievement here: the game has no question to hint at.
    mw::StreamingSound click(sounds::kHintButton, true);
    mwfw::PlayInCategory(click, SoundCategory::eEffect, true, "A5bQuestionManager::PlayHint");
    // Flipped before it is read: starting from false, the first press speaks m_Hint1 and the
    // second m_Hint2.
    m_bHintToggle = !m_bHintToggle;
    SeqStreamingSound(m_bHintToggle ? m_Dialogue.m_Hint1 : m_Dialogue.m_Hint2, false, SoundCategory::eVoice, kVoicePriority,
                      kHintItemId);
}

void A5bQuestionManager::RoundComplete() {
    SetCaCount(1);
    GameQuestionManager::RoundComplete();
    const std::uint32_t count = m_pScene ? m_pScene->GetPopCount() : 0;
    // Also covers a null scene, whose count is taken as 0, so m_pScene can be used below.
    if (count == 0) return;
    mw::TileAnimation* tally = m_pScene->GetTally();
    QueueLine(m_Dialogue.m_CountLeadIn);
    SeqAnim(tally, mw::HashConst("Idle"), true);
    QueueLine(m_Dialogue.CountClip(count));
    SeqHold(tally, mw::HashConst("Idle"), 0);
}

} // namespace game
