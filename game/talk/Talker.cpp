/*
 * Queues a character's voice lines and swaps the character for its gesture animation while each
 * one runs. PlayVo only appends steps; the sequencer later calls SetupForVo, plays the clip, runs
 * the gesture performance and calls Idle. The saved sequence links the two ends: ShowVoAnim stores
 * what the character was playing and Idle plays it again. All talkers share one lip-sync table,
 * which the first constructor fills and no destructor empties.
 */
#include "game/talk/Talker.h"

#include <string>

#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/Scene.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/talk/PK_SyncAnimSeqItem.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/LipSyncData.h"
#include "game/talk/PlayerHold.h"

namespace game {

// The run's lip-sync table: empty until the first talker is built.
static LipSyncData::Table m_LipSynchTable;

namespace {

mw::TileAnimation* LoadAnimation(mw::AnimationContext& context, const char* name) {
    mw::TileAnimData* data = context.m_pAnimDataMap->GetAnimData(name ? name : "");
    mw::TileAnimation* animation = new mw::TileAnimation(data);
    animation->SetAnchor(mw::HashString("Origin"));
    context.m_pAnimationEngine->AddAnimation(animation);
    return animation;
}

} // namespace

Talker::Talker(mw::TileAnimation* actionAnim, const char* voAnimName, const char* lipFlapAnimName,
               mw::ContextPool* pool, mwfw::Sequencer& sequencer, FreeMoving* owner)
    : m_pContextPool(pool), m_pActionAnim(actionAnim), m_SavedSequence(0), m_pVoAnim(nullptr),
      m_pLipFlapAnim(nullptr), m_pSequencer(&sequencer), m_pOwner(owner) {
    // The table must be filled before the first PlayVo, which reads its segments at queueing time.
    InitLipSyncData();
    mw::AnimationContext& context = *m_pContextPool->m_pWorldAnimationContext;
    m_pVoAnim = LoadAnimation(context, voAnimName);
    m_pLipFlapAnim = LoadAnimation(context, lipFlapAnimName);
    m_pLipFlapAnim->SetVisible(false);
    // Saved before Idle, which plays the saved sequence. Idle also touches the gesture and the lip
    // flap, so both are loaded by now.
    m_SavedSequence = m_pActionAnim->GetCurrentSequenceHash();
    Idle();
}

Talker::~Talker() {
    mw::AnimationEngine* engine = m_pContextPool->m_pWorldAnimationContext->m_pAnimationEngine;
    // Each animation leaves the engine before it is deleted, or the engine would keep a dangling
    // pointer.
    engine->RemoveAnimation(m_pVoAnim);
    delete m_pVoAnim;
    engine->RemoveAnimation(m_pLipFlapAnim);
    delete m_pLipFlapAnim;
}

void Talker::InitLipSyncData() {
    if (!m_LipSynchTable.empty()) return;
    LipSyncData::Fill(m_LipSynchTable);
}

bool Talker::IsInSequenceList(const char* code) {
    // Null is stopped here because the lookup builds a std::string from the code.
    return code && m_LipSynchTable.find(code) != m_LipSynchTable.end();
}

std::vector<mwfw::hashlip> Talker::GetSequenceList(const char* code) {
    // A lookup only: an unknown code must not leave an empty entry behind.
    if (!code) return std::vector<mwfw::hashlip>();
    const LipSyncData::Table::const_iterator it = m_LipSynchTable.find(code);
    return it == m_LipSynchTable.end() ? std::vector<mwfw::hashlip>() : it->second;
}

std::size_t Talker::GetLipSyncCount() { return m_LipSynchTable.size(); }

std::uint32_t Talker::GetSeqId(bool untagged) { return untagged ? mwfw::kSeqIdUntagged : mwfw::kSeqIdInterruptible; }

// A tagged line with idleAfter, in the world with a free player, appends seven steps: setup, clip,
// gestures, Idle, ClearStop and the two flag resets. Outside the world it is the first four. The
// hold flags are set at the call, not when the steps run.
void Talker::PlayVo(const char* code, bool facingRight, bool untagged, bool idleAfter) {
    if (!code) code = "";
    // In the world the player stands still from now until the line has been said; a
    // hold some script already has stays after the line.
    PlayerHold* hold = PlayerHold::Find(m_pContextPool->m_pScene);
    // Read before the flag is set below; afterwards it would be true for every line and the reset
    // would never be queued.
    const bool wasReachedEnd = hold && hold->m_bReachedEnd;
    if (hold) {
        hold->m_bReachedEnd = true;
        hold->m_bDisableMainCharInput = true;
    }

    const std::uint32_t tag = GetSeqId(untagged);
    m_pSequencer->AppendItem(mwfw::NewClassFuncSeqItem<&Talker::SetupForVo>(this, tag));
    const std::vector<mwfw::hashlip> segments = GetSequenceList(code);
    // A missing list is only logged: the clip and an empty performance are queued all the same.
    if (segments.empty()) mw::AutomationPrintf("Talker::PlayVo: no lip-sync list for [%s]\n", code);
    m_pSequencer->AppendItem(new mwfw::PlayStreamingSoundSeqItem(code, SoundCategory::eVoice, tag, true, kVoicePriority));
    m_pSequencer->AppendItem(new mwfw::PK_SyncAnimSeqItem(m_pVoAnim, m_pLipFlapAnim, segments, facingRight, tag));
    if (idleAfter) m_pSequencer->AppendItem(mwfw::NewClassFuncSeqItem<&Talker::Idle>(this, mwfw::kSeqIdInterruptible));

    if (hold) {
        // The release steps carry the untagged id whatever the line's own id is, so they stay
        // apart from the interruptible steps.
        m_pSequencer->AppendItem(mwfw::NewClassFuncSeqItem<&PlayerHold::ClearStop>(hold, mwfw::kSeqIdUntagged));
        if (!wasReachedEnd)
            m_pSequencer->AppendItem(
                mwfw::NewClassFuncSeqItemWithParam<&PlayerHold::SetReachedEnd>(hold, false, mwfw::kSeqIdUntagged));
        m_pSequencer->AppendItem(mwfw::NewClassFuncSeqItemWithParam<&PlayerHold::SetDisableMainCharInput>(
            hold, false, mwfw::kSeqIdUntagged));
    }
}

void Talker::ShowActionAnim() {
    m_pActionAnim->SetVisible(true);
    m_pVoAnim->SetVisible(false);
    m_pLipFlapAnim->SetVisible(false);
}

void Talker::Idle() {
    ShowActionAnim();
    m_pActionAnim->Play(m_SavedSequence, 0);
}

// The gesture is moved first because the lip flap's place is read from its "Mouth" point. The
// character's sequence is saved when the step runs, not when the line was queued, so Idle returns
// to whatever it was playing just before the line.
void Talker::ShowVoAnim() {
    m_pVoAnim->SetPosition(m_pActionAnim->GetPosition());
    m_pVoAnim->SetVisible(true);
    m_pLipFlapAnim->SetPosition(m_pVoAnim->GetPoint(mw::HashString("Mouth"), -1, mw::CURRENT_SEQUENCE_HASH));
    m_pLipFlapAnim->SetVisible(true);
    m_SavedSequence = m_pActionAnim->GetCurrentSequenceHash();
    m_pActionAnim->SetVisible(false);
}

void Talker::SetupForVo() {
    m_pVoAnim->SetLoop(false);
    ShowVoAnim();
}

// Runs for a hidden gesture too; the lip flap is not moved here.
void Talker::Update(std::uint32_t) { m_pVoAnim->SetPosition(m_pActionAnim->GetPosition()); }

} // namespace game
