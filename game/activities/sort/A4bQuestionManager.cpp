/*
 * Turns stylus input into one drag at a time and a verdict on the drop. StylusDown stores the
 * item's list index, home position and grab offset, StylusHeld moves it, and StylusUp compares its
 * bin with the slot's bin and sets the feedback state. FeedbackCa and FeedbackWa queue the sounds
 * and hand m_DropIndex back to the scene. The indexes point into the scene's m_SortingItems, so
 * that list must keep its order during play.
 */
#include "game/activities/sort/A4bQuestionManager.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"
#include "framework/scene/ExitReason.h"
#include "game/activities/sort/A4bScene.h"
#include "game/activities/sort/SortingItem.h"
#include "game/scenes/DeviceSounds.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const std::uint32_t kVoicePriority = 100;
const char* const kCorrectAnswerSound = "h_TROM_CorrectAnswerSfx_6";
const char* const kWrongAnswerSound = "h_TROM_WrongAnswerSfx_6";

} // namespace

// The scene builds this object in its own initializer list, so the pointer is just stored here;
// the scene's later set-up has not run yet.
A4bQuestionManager::A4bQuestionManager(A4bScene* scene)
    : GameQuestionManager(SceneId::eSortIntoBins), m_DragIndex(kNoItem), m_DropIndex(0xFFFFFFFFu), m_GrabOffset(), m_HomePos(),
      m_pScene(scene) {
    SetState(eInstruction);
}

A4bQuestionManager::~A4bQuestionManager() {}

void A4bQuestionManager::ProcessAnswer() {}

void A4bQuestionManager::FeedbackCa() {
    // Leftover steps go first, so the answer sound leads the queue and the praise appended by
    // CorrectAnswer follows it.
    if (!m_Sequencer.IsEmpty()) SeqEmpty();
    SeqStreamingSound(kCorrectAnswerSound, true, SoundCategory::eVoice);
    GameQuestionManager::FeedbackCa();
    m_pScene->CorrectAnswer(m_DropIndex);
    SetState(eFeedbackComplete);
}

void A4bQuestionManager::FeedbackWa() {
    SeqStreamingSound(kWrongAnswerSound, true, SoundCategory::eVoice);
    GameQuestionManager::FeedbackWa();
    m_pScene->WrongAnswer(m_DropIndex);
    // MoveObject skips an index outside the list, such as kNoItem, so the item goes home only
    // while m_DragIndex still names it. StylusUp clears it last, after setting the states.
    m_pScene->MoveObject(m_DragIndex, m_HomePos, false);
    SetState(eFeedbackComplete);
}

void A4bQuestionManager::FeedbackComplete() {}

void A4bQuestionManager::RoundComplete() { GameQuestionManager::RoundComplete(); }

void A4bQuestionManager::ReturnItemInHand() {
    if (m_DragIndex == kNoItem) return;
    m_pScene->MoveObject(m_DragIndex, m_HomePos, false);
    m_DragIndex = kNoItem;
}

void A4bQuestionManager::StylusDown(const mw::Vector2& p) {
    ReturnItemInHand();
    const std::vector<SortingItem*>& items = m_pScene->m_SortingItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        mw::TileAnimation* anim = items[i]->m_pAnim;
        if (!anim->GetVisible() || !anim->HitTest(p)) continue;
        m_DragIndex = static_cast<std::uint32_t>(i);
        m_Sequencer.TerminateItemID(kPickUpLineId, true);
        SeqStreamingSound(items[i]->m_Vo, false, SoundCategory::eVoice, kVoicePriority, kPickUpLineId);
        const mw::Vector3& at = anim->GetPosition();
        // An item at (100, 80) touched at (110, 70) gives the offset (-10, 10); a stylus at (200,
        // 150) then puts it at (190, 160), with no jump on pick-up.
        m_GrabOffset = mw::Vector2(at.x - p.x, at.y - p.y);
        m_HomePos = mw::Vector2(at.x, at.y);
        return;
    }
}

void A4bQuestionManager::StylusHeld(const mw::Vector2& p) {
    if (m_DragIndex == kNoItem) return;
    m_pScene->MoveObject(m_DragIndex, mw::Vector2(p.x + m_GrabOffset.x, p.y + m_GrabOffset.y), true);
}

void A4bQuestionManager::StylusUp(const mw::Vector2& p) {
    if (m_DragIndex == kNoItem) return;
    m_pScene->HighlightBin(m_pScene->m_HighlightedBin, false);

    int slot = -1;
    for (int s = 0; s < A4bLevelData::kSlots && slot < 0; ++s) {
        if (!m_pScene->IsSlotShown(s)) continue;
        const mw::Rectangle r = m_pScene->m_pBins[s]->GetRect(mw::HashConst("Hotspot0"), -1, mw::CURRENT_SEQUENCE_HASH);
        // Edges count as inside, and the loop stops at the first hit, so the lowest slot wins
        // where hotspots overlap.
        if (r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom) slot = s;
    }

    if (slot < 0) {
        SeqStreamingSound(sounds::kDeadClick, true, SoundCategory::eVoice);
        m_pScene->MoveObject(m_DragIndex, m_HomePos, false);
        m_DragIndex = kNoItem;
        return;
    }

    m_DropIndex = m_DragIndex;
    SeqEmpty();
    const SortingItem* item = m_pScene->m_SortingItems[m_DragIndex];
    SetState(item->m_Bin == m_pScene->SlotBin(slot) ? eFeedbackCa : eFeedbackWa);
    SetState(eProcessAnswer);
    m_DragIndex = kNoItem;
}

void A4bQuestionManager::GameFinished() {
    SeqState(eRoundComplete);
    SeqSequenceItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

} // namespace game
