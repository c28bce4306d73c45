/*
 * Turns the stylus into picks, drags and verdicts on the scene's objects, and queues the feedback
 * that follows. A press chooses an object, the hold moves it, and the release either sends it home
 * or passes it to the right or wrong branch. The three steps share m_Selected, which is a real
 * index only during a drag. The verdict branches change the scene's counters directly and then
 * queue sounds and prompts on the sequencer, so the counters must be up to date before a prompt is
 * queued.
 */
#include "game/activities/order/A4aQuestionManager.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/SequencerItem.h"
#include "game/activities/order/A4aObject.h"
#include "game/activities/order/A4aScene.h"
#include "game/scenes/DeviceSounds.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const char* const kCorrectSound = "h_TROM_CorrectAnswerSfx_6";
const char* const kWrongSound = "h_TROM_WrongAnswerSfx_6";
const std::uint32_t kVoicePriority = 100;
// Wrong drops answered with one of Quon's remarks; later ones show the answer.
const std::uint32_t kRemarkedWrongDrops = 2;

// Edges count as inside.
bool Holds(const mw::Rectangle& r, const mw::Vector2& p) {
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

} // namespace

// Built while the scene's own members are still being initialised, before its question data
// exists, so the scene pointer is only stored here and not followed.
A4aQuestionManager::A4aQuestionManager(A4aScene* scene)
    : GameQuestionManager(SceneId::ePutInOrder), m_Selected(kNoneSelected), m_WrongCount(0), m_GrabOffset(), m_pScene(scene) {
    SetState(eInstruction);
}

A4aQuestionManager::~A4aQuestionManager() {}

void A4aQuestionManager::RoundComplete() {
    GameQuestionManager::RoundComplete();
    SeqState(eLeaving);
}

// Reached as the last queued step of the scene's outro, so the finishing lines come before the
// round is closed.
void A4aQuestionManager::GameFinished() {
    SetCaLoggingActive(false);
    FeedbackCa();
    SeqState(eRoundComplete);
}

// Clearing the selection first means a press that hits nothing leaves the following hold and
// release without effect.
void A4aQuestionManager::StylusDown(mw::Vector2 p) {
    m_Selected = kNoneSelected;
    const std::uint32_t count = m_pScene->m_pQuestionData->m_NumObjects;
    for (std::uint32_t i = 0; i < count; ++i) {
        A4aObject* object = m_pScene->m_pObjects[i];
        if (!object || object->m_bPlaced || !object->m_pAnim->HitTest(p)) continue;
        // No break: of overlapping objects the last one hit is picked, and each hit cuts
        // the name line of the one before.
        m_pScene->m_IdleTimer = mw::FixedPoint();
        m_Sequencer.TerminateItemID(mwfw::kSeqIdInterruptible, true);
        m_Selected = i;
        // Keeps the grabbed spot under the stylus: an object at (100, 80) pressed at (90, 70)
        // gives (10, 10), so a stylus at (120, 90) puts it at (130, 100).
        m_GrabOffset = object->GetPosition() - p;
        if (!object->m_bNameSpoken) {
            const std::string name = A4aScene::GetObjectVo(static_cast<A4aID>(m_pScene->m_pQuestionData->m_Answers[i]));
            SeqSequenceItem(new mwfw::PlayStreamingSoundSeqItem(name.c_str(), SoundCategory::eVoice,
                                                                mwfw::kSeqIdInterruptible, false, kVoicePriority));
        }
    }
}

void A4aQuestionManager::StylusHeld(mw::Vector2 p) {
    // Both kNoneSelected and kDropped are larger than the object count, so this one test covers no
    // pick and a finished drag.
    if (m_Selected >= m_pScene->m_pQuestionData->m_NumObjects) return;
    m_pScene->m_IdleTimer = mw::FixedPoint();
    m_pScene->MoveObject(m_Selected, p + m_GrabOffset, true);
}

// The stylus point itself is judged, not the object's position, so an object that merely overlaps
// a slot does not count as dropped there.
void A4aQuestionManager::StylusUp(mw::Vector2 p) {
    const std::uint32_t count = m_pScene->m_pQuestionData->m_NumObjects;
    if (m_Selected >= count) return;
    const std::uint32_t key = mw::HashConst("Hotspot0");
    for (std::uint32_t s = 0; s < count; ++s) {
        mw::TileAnimation* slot = m_pScene->m_pSlots[s];
        // Art without the rectangle takes no drop (an empty one would hold the point 0, 0).
        if (!slot || !slot->HasRect(key, -1, mw::CURRENT_SEQUENCE_HASH) ||
            !Holds(slot->GetRect(key, -1, mw::CURRENT_SEQUENCE_HASH), p))
            continue;
        // Objects and slots share their numbering. With one placed, only object 1 on slot 1 is
        // right; object 2 on slot 2 is wrong because its turn has not come, and so is a drop on
        // the filled slot 0.
        if (s == m_pScene->m_PlacedCount && m_Selected == s) {
            RightDrop(s);
        } else {
            WrongDrop();
        }
        // One slot judges a drop, even where the slots' rectangles overlap.
        m_Selected = kDropped;
        return;
    }
    // A miss costs nothing: the object goes home and the wrong count stays as it was.
    m_pScene->MoveObject(m_Selected, m_pScene->m_pObjects[m_Selected]->m_Origin, false);
    GameActivityScene::PlaySoundNow(sounds::kDeadClick, SoundCategory::eEffect);
    m_Selected = kDropped;
}

void A4aQuestionManager::RightDrop(std::uint32_t slot) {
    A4aScene& scene = *m_pScene;
    // The next slot starts with a fresh hint count, so its first hint is the prompt again and not
    // the answer.
    scene.m_HintCount = 0;
    m_Sequencer.TerminateItemID(mwfw::kSeqIdInterruptible, true);
    SeqStreamingSound(kCorrectSound, false, SoundCategory::eVoice);
    SetState(eFeedbackCa);
    scene.PlayCorrectVO();
    const mw::Vector3& at = scene.m_pSlots[slot]->GetPosition();
    scene.MoveObject(m_Selected, mw::Vector2(at.x, at.y), false);
    scene.m_pObjects[m_Selected]->Place(slot);
    scene.m_bSlotFilled[slot] = true;
    // Must come before the prompt is queued, since the count selects the line: after the first
    // right drop it is 1, which picks the second prompt.
    ++scene.m_PlacedCount;
    if (scene.m_PlacedCount == scene.m_pQuestionData->m_NumObjects) {
        scene.Finished();
    } else {
        scene.QueuePrompt();
    }
}

void A4aQuestionManager::WrongDrop() {
    A4aScene& scene = *m_pScene;
    // Counted over the whole play, not per slot: wrong drops 1 and 2 get a remark, and the third
    // and later ones get the answer.
    ++m_WrongCount;
    scene.MoveObject(m_Selected, scene.m_pObjects[m_Selected]->m_Origin, false);
    SeqStreamingSound(kWrongSound, false, SoundCategory::eVoice);
    SetState(eFeedbackWa);
    if (m_WrongCount <= kRemarkedWrongDrops) {
        scene.PlayWrongVO();
    } else {
        // Tagged steps still under way, such as an earlier reveal, are ended first so that reveals
        // do not pile up.
        m_Sequencer.TerminateItemID(mwfw::kSeqIdInterruptible, true);
        scene.QueueAnswerReveal();
    }
}

} // namespace game
