/*
 * Lays out the ordering activity and scripts its intro, feedback, hints and outro. The constructor
 * reads positions from the background's sequences, builds the characters, slots and objects, and
 * queues the intro; its last step unlocks the play. Most methods then only add steps to the
 * question manager's sequencer, so the order of the calls is the order of the show, while direct
 * calls such as LockInput take effect at once. Update drives that sequencer, keeps things aligned
 * with the moving background and repeats the prompt after idle time. m_PlacedCount ties it
 * together: it is the next slot, the next object and the next prompt.
 */
#include "game/activities/order/A4aScene.h"

#include <iterator>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/core/RandomExhaustiveList.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/SequencerItem.h"
#include "game/activities/order/A4aObject.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/CharacterBob.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"

namespace game {

namespace {

using mw::HashConst;

// Smaller is nearer.
const mw::FixedPoint kQuonDepth(5);
const mw::FixedPoint kVinKelDepth(6);
// Nearer than both resting depths, so the object in hand passes over the others.
const mw::FixedPoint kDraggedDepth(7);
const mw::FixedPoint kDroppedDepth(8);
// Holds until an object's first move; MoveObject then leaves it at the dragged or dropped depth.
const mw::FixedPoint kObjectDepth(9);
const mw::FixedPoint kSlotDepth(10);
const mw::FixedPoint kBackgroundDepth(100);

const std::uint32_t kVoicePriority = 100;
// How long the slot stays lit after the narrator's line in an answer reveal.
const int kRevealPauseMs = 1000;

// Indexed by A4aID, as is the voice table below, so both must keep the enum's order. The names are
// also sequence names in the objects' art, with "_Highlight" added for the lit version.
const char* const kObjectNames[eA4aCount] = {"Pirra", "MrTrumbal", "Pretzel", "Postcards"};
const char* const kObjectVos[eA4aCount] = {"PKQN0122", "PKQN0123", "PKQN0124", "PKQN0125"};
// Indexed by the number of objects already placed, so entry 0 asks for the first slot.
const char* const kPrompts[A4aQuestionData::kMaxObjects] = {"PKQN0115", "PKQN0116", "PKQN0117", "PKQN0118"};
const char* const kRemarks[] = {"PKQN0109", "PKQN0110", "PKQN0111"};
const char* const kPraise[] = {"PKVK0035", "PKVK0070", "PKVK0043", "PKVK0044b"};
const char* const kIntroVo = "PKQN0113";
const char* const kRevealObjectVo = "PKNA0122";
const char* const kRevealSlotVo = "PKNA0116";
const char* const kVinKelFinishVo = "PKVK0071";

std::uint32_t Hash(const std::string& name) { return mw::HashString(name.c_str()); }

// Builds the numbered names of points and sequences: prefix "CA" with 2 gives "CA2".
std::string Numbered(const char* prefix, std::uint32_t n) { return prefix + std::to_string(n); }

} // namespace

// Each point lookup reads the sequence the background holds at that moment, so the Hold calls
// between the lookups decide which view a position comes from and must keep their order.
A4aScene::A4aScene(bool firstVisit)
    : GameActivityScene(firstVisit), m_bSlotFilled(), m_Dialogue(), m_QuestionManager(this), m_pQuestionData(nullptr),
      m_bIntroFinished(false), m_bIsPanning(false), m_pQuonAnim(nullptr), m_pQuonTalker(nullptr), m_pQuonBob(nullptr),
      m_pVinKelAnim(nullptr), m_pVinKelTalker(nullptr), m_pBackground(nullptr), m_pSlots(),
      m_IdleTimer(kFirstIdleMs), m_IdleLimit(kIdleLimitMs), m_LevelRefY(), m_PanRefY(), m_PlacedCount(0),
      m_HintCount(0), m_pObjects() {
    SetActivityInput(ActivityInput::Order());
    m_pQuestionData = new A4aQuestionData();
    m_QuestionManager.m_LogId = m_pQuestionData->m_LogId;
    const std::uint32_t count = m_pQuestionData->m_NumObjects;

    // The background, first in Quon's swim-on view, then in the level's view, where the
    // layout's points are read.
    const mw::Vector2 screen = GetScreenSize();
    // Integer halves keep the centre on whole pixels: a width of 321 gives 160.
    m_pBackground = NewAnimation("A4a_Background", mw::Vector3(mw::FixedPoint(screen.x.ToInt() / 2),
                                                               mw::FixedPoint(screen.y.ToInt() / 2), kBackgroundDepth));
    m_pBackground->SetLoop(false);
    m_pBackground->Hold(HashConst("QuonSwimOn"));
    m_PanRefY = QuonPointY();
    m_pBackground->Hold(LevelSequence());
    m_LevelRefY = QuonPointY();
    // How far the swim-on view is displaced from the level's view. If Quon's point is at y 500 in
    // the first and 200 in the second, the offset is 300; an object whose home is y 120 starts at
    // 420, and the pan brings it back by 300.
    const mw::FixedPoint panOffset = m_PanRefY - m_LevelRefY;

    // The level's view is still held here, so this is his place beside the slots during play.
    m_pVinKelAnim = NewAnimation("VinKel", m_pBackground->GetPoint(HashConst("VinKel"), -1, mw::CURRENT_SEQUENCE_HASH));
    m_pVinKelAnim->SetDepth(kVinKelDepth);
    m_pVinKelAnim->Hold(HashConst("SwimOn"));
    m_pVinKelAnim->SetLoop(false);
    m_pVinKelTalker = TalkerCast::NewTalker(TalkerCast::eVinKel, m_pVinKelAnim, GetContextPool(),
                                            m_QuestionManager.GetSequencer());
    m_pVinKelTalker->GetVoAnim()->Hold(HashConst("LF_12Idle"), 0, false, false);
    // Building the talker restarted his sequence.
    m_pVinKelAnim->Hold(HashConst("SwimOn"));

    m_pQuonAnim = NewAnimation("Quon", m_pBackground->GetPoint(HashConst("Quon"), -1, mw::CURRENT_SEQUENCE_HASH));
    m_pQuonAnim->SetDepth(kQuonDepth);
    m_pQuonAnim->Play(HashConst("IdleL"), 0);
    m_pQuonAnim->SetLoop(true);
    m_pQuonBob = new CharacterBob(m_pQuonAnim, mw::FixedPoint());
    // Bobbing stays off while the background carries Quon, because Update then sets his position
    // itself; the intro turns it on for his talk.
    m_pQuonBob->SetEnabled(false);
    m_pQuonBob->SetPosition(m_pQuonAnim->GetPosition());
    // Given the question manager's sequencer, so that his lines take their place among the other
    // queued steps.
    m_pQuonTalker = TalkerCast::NewTalker(TalkerCast::eQuon, m_pQuonAnim, GetContextPool(),
                                          m_QuestionManager.GetSequencer());
    m_pQuonTalker->GetVoAnim()->Hold(HashConst("LF_4Idle"), 0, false, false);

    // The slots and objects start where the swim-on view puts them: they ride with the
    // background's pan into the level's view.
    for (std::uint32_t k = 0; k < count; ++k) {
        const mw::Vector3 at = m_pBackground->GetPoint(Hash(Numbered("CA", k)), -1, mw::CURRENT_SEQUENCE_HASH);
        m_pSlots[k] = NewAnimation("A4a_Choices", mw::Vector3(at.x, at.y + panOffset, kSlotDepth));
        m_pSlots[k]->Hold(Hash(Numbered("Idle", k)));
        m_pSlots[k]->SetLoop(true);
    }
    // Only the homes are shuffled; object k still belongs in slot k. A layout of 2, 0, 1 puts
    // object 0 at Choice2, object 1 at Choice0 and object 2 at Choice1.
    mw::RandomExhaustiveList<std::uint32_t> layout;
    for (std::uint32_t k = 0; k < count; ++k) layout.Add(k);
    layout.Shuffle();
    for (std::uint32_t k = 0; k < count; ++k) {
        m_bSlotFilled[k] = false;
        const mw::Vector3 home =
            m_pBackground->GetPoint(Hash(Numbered("Choice", layout.GetItems()[k])), -1, mw::CURRENT_SEQUENCE_HASH);
        mw::TileAnimation* anim = NewAnimation("A4a_Questions", mw::Vector3(home.x, home.y + panOffset, kObjectDepth));
        m_pObjects[k] = new A4aObject(anim);
        m_pObjects[k]->m_Name = GetObjectName(static_cast<A4aID>(m_pQuestionData->m_Answers[k]));
        anim->Hold(Hash(m_pObjects[k]->m_Name));
        anim->SetLoop(true);
        // Stored without the pan offset: this is the home in the level's view, where the object
        // stands once the pan is over and where a failed drop returns it.
        m_pObjects[k]->m_Origin = mw::Vector2(home.x, home.y);
    }

    // Back to the opening view now that the layout has been read. The reference is taken again
    // after the Hold; left at another view's value, it would make the first Update treat the
    // difference as pan movement and shift everything.
    m_pBackground->Hold(HashConst("QuonSwimOn"));
    m_PanRefY = QuonPointY();

    LockInput();
    m_bIsPanning = true;
    A4aQuestionManager& q = m_QuestionManager;
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pQuonAnim, true));
    q.SeqAnim(m_pQuonAnim, HashConst("WalkL"), true);
    q.SeqAnim(m_pBackground, HashConst("QuonSwimOn"), false);
    q.SeqAnim(m_pBackground, HashConst("QuonTalk"), false);
    // While Quon talks the background no longer places him and bobbing takes over; both switches
    // are turned back before the pan up.
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A4aScene::SetIsPanning>(this, false));
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&CharacterBob::SetEnabled>(m_pQuonBob, true));
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pQuonAnim, false));
    q.SeqAnim(m_pQuonAnim, HashConst("WalkToIdleL"), false);
    q.SeqAnim(m_pQuonAnim, HashConst("IdleL"), true);
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pQuonAnim, true));
    m_pQuonTalker->PlayVo(kIntroVo, false, false, true);
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A4aScene::SetIsPanning>(this, true));
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&CharacterBob::SetEnabled>(m_pQuonBob, false));
    q.SeqAnim(m_pBackground, HashConst("PanUp"), false);
    q.SeqAnim(m_pBackground, LevelSequence(), false);
    q.SeqStreamingSound(kPrompts[0], false, SoundCategory::eVoice);
    // Queued last, so input, hints and the idle count start only when the sequencer has worked
    // through the whole intro.
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&A4aScene::IntroFinished>(this));
}

// The question manager is a member and is destroyed after this body has run, so its sequencer
// still exists while the animations below are deleted. That is why it is emptied first.
A4aScene::~A4aScene() {
    // No queued step may outlive what it points to.
    m_QuestionManager.SeqEmpty();
    for (A4aObject*& object : m_pObjects) {
        // Entries beyond the question's object count were left null by the constructor; the slots
        // below are tested for the same reason.
        if (!object) continue;
        DeleteAnimation(object->m_pAnim);
        delete object;
        object = nullptr;
    }
    // The talkers go before the animations they were built on.
    delete m_pQuonTalker;
    delete m_pVinKelTalker;
    DeleteAnimation(m_pQuonAnim);
    DeleteAnimation(m_pVinKelAnim);
    DeleteAnimation(m_pBackground);
    for (mw::TileAnimation*& slot : m_pSlots)
        if (slot) DeleteAnimation(slot);
    delete m_pQuonBob;
    delete m_pQuestionData;
}

// Three objects give "Level2", two give "Level1".
std::uint32_t A4aScene::LevelSequence() const { return Hash(Numbered("Level", m_pQuestionData->m_NumObjects - 1)); }

// Quon's point serves as the ruler for the pan: the change in its y is the distance the
// background's view has moved.
mw::FixedPoint A4aScene::QuonPointY() const {
    return m_pBackground->GetPoint(HashConst("Quon"), -1, mw::CURRENT_SEQUENCE_HASH).y;
}

const char* A4aScene::PromptVo(std::uint32_t placed) {
    // A count past the table repeats the last prompt instead of reading beyond it.
    return placed < A4aQuestionData::kMaxObjects ? kPrompts[placed] : kPrompts[A4aQuestionData::kMaxObjects - 1];
}

std::string A4aScene::GetObjectName(A4aID id) { return id < eA4aCount ? kObjectNames[id] : std::string(); }

std::string A4aScene::GetObjectVo(A4aID id) { return id < eA4aCount ? kObjectVos[id] : std::string(); }

// Bounded by the array's size, not by the question's count, so an index between the two returns
// null and callers must test for it.
A4aObject* A4aScene::GetA4aObject(unsigned long index) { return index < kMaxObjects ? m_pObjects[index] : nullptr; }

mw::TileAnimation* A4aScene::GetAnswerLocation(unsigned long) { return nullptr; }

// --- Frames --------------------------------------------------------------------------------

void A4aScene::Update(std::uint32_t ms) {
    // Pausing stops the sequencer and the idle count together, so no prompt comes due during a
    // pause.
    if (IsPaused()) return;
    m_QuestionManager.Update(ms);
    GameActivityScene::Update(ms);
    m_pQuonBob->Update(ms);
    m_pQuonTalker->Update(ms);
    if (m_bIntroFinished) {
        // Compared before adding, so that a long frame cannot carry the count past what
        // 16.16 holds.
        if (ms >= static_cast<std::uint32_t>(kIdleLimitMs) || m_IdleLimit - m_IdleTimer <= mw::FixedPoint(ms)) {
            // With the timer at 29990 and a 16 ms frame, 10 ms are left, so the prompt is queued
            // and the count restarts from zero; the 6 ms over are dropped. As the timer starts at
            // 20000, the first repeat comes after 10 idle seconds, later ones after 30.
            m_IdleTimer = mw::FixedPoint();
            QueuePrompt();
        } else {
            m_IdleTimer += mw::FixedPoint(ms);
        }
        // During play nothing below applies: the pan is over and the objects belong to the stylus.
        return;
    }
    // In the outro the count is no longer zero, so the slots and objects stay where they are while
    // the background moves on.
    if (m_PlacedCount == 0) {
        const mw::FixedPoint y = QuonPointY();
        // Movement since the last frame, not since the start: from y 500 to 490 gives -10, and
        // each slot and object shifts by the same 10. Added up over the pan, these steps cancel
        // the offset the constructor applied.
        const mw::FixedPoint dy = y - m_PanRefY;
        m_PanRefY = y;
        if (dy != mw::FixedPoint()) {
            for (std::uint32_t k = 0; k < m_pQuestionData->m_NumObjects; ++k) {
                const mw::Vector3& slot = m_pSlots[k]->GetPosition();
                m_pSlots[k]->SetPosition(mw::Vector2(slot.x, slot.y + dy));
                const mw::Vector2 object = m_pObjects[k]->GetPosition();
                m_pObjects[k]->SetPosition(mw::Vector2(object.x, object.y + dy));
            }
        }
    }
    if (m_bIsPanning) {
        m_pQuonAnim->SetPosition(m_pBackground->GetPoint(HashConst("Quon"), -1, mw::CURRENT_SEQUENCE_HASH));
        // The background's point brings a z of its own, so Quon's depth is set again after each
        // placement.
        m_pQuonAnim->SetDepth(kQuonDepth);
        // Keeps the bobbing's base in step, so that it starts from where the pan left him when it
        // is enabled.
        m_pQuonBob->SetPosition(m_pQuonAnim->GetPosition());
    }
}

void A4aScene::Resume() {
    // With nothing in hand the question manager ignores this release.
    StylusUp(OffScreenPoint());
    GameActivityScene::Resume();
}

void A4aScene::ResetIdleTimer() { m_IdleTimer = mw::FixedPoint(); }

// --- Input ---------------------------------------------------------------------------------

void A4aScene::StylusDown(const mw::Vector2& point) {
    if (IsInputLocked()) return;
    GameActivityScene::StylusDown(point);
    m_QuestionManager.StylusDown(point);
}

// Unlike a press, holds and releases are not stopped by the input lock, so a drag begun before the
// lock can still be carried to its end.
void A4aScene::StylusHeld(const mw::Vector2& point) { m_QuestionManager.StylusHeld(point); }

void A4aScene::StylusUp(const mw::Vector2& point) {
    GameActivityScene::StylusUp(point);
    m_QuestionManager.StylusUp(point);
}

void A4aScene::PressedHint() {
    m_IdleTimer = mw::FixedPoint();
    // The flag is also cleared when the outro begins, so hints do nothing before and after the
    // play.
    if (!m_bIntroFinished) return;
    // Named with its class to run the base version of the hint handling directly.
    m_QuestionManager.GameQuestionManager::PlayHint();
    ++m_HintCount;
    m_QuestionManager.GetSequencer().TerminateItemID(mwfw::kSeqIdInterruptible, true);
    // The first press brings the count to 1 and repeats the prompt; the second brings it to 2 and
    // shows the answer. A right drop sets it back to zero.
    if (m_HintCount > 1) {
        QueueAnswerReveal();
    } else if (m_PlacedCount == 1) {
        // This one prompt is queued untagged: the next pick-up does not cut it.
        QueuePrompt();
    } else {
        // Tagged as interruptible, so picking up an object or pressing the hint again cuts it
        // short.
        m_QuestionManager.SeqSequenceItem(new mwfw::PlayStreamingSoundSeqItem(
            PromptVo(m_PlacedCount), SoundCategory::eVoice, mwfw::kSeqIdInterruptible, false, kVoicePriority));
    }
}

// --- Steps and feedback --------------------------------------------------------------------

void A4aScene::IntroFinished() {
    // Starts the idle count, opens the hints and ends the pan handling in Update.
    m_bIntroFinished = true;
    UnlockInput();
}

void A4aScene::SetIsPanning(bool panning) { m_bIsPanning = panning; }

// Runs as a queued step after the outro's background sequences, so it reads his point in the view
// held by then and not in the level's view.
void A4aScene::SetVinKelPosition() {
    const mw::Vector3 at = m_pBackground->GetPoint(HashConst("VinKel"), -1, mw::CURRENT_SEQUENCE_HASH);
    m_pVinKelAnim->SetPosition(mw::Vector2(at.x, at.y));
}

// The line is chosen when this is called, not when it plays, so m_PlacedCount has to be raised
// beforehand.
void A4aScene::QueuePrompt() { m_QuestionManager.SeqStreamingSound(PromptVo(m_PlacedCount), false, SoundCategory::eVoice); }

// Lights the next object, then its slot, each with a spoken line. With one object placed, it shows
// object 1 and then plays "Highlight1" on slot 1.
void A4aScene::QueueAnswerReveal() {
    const std::uint32_t n = m_PlacedCount;
    // Nothing is left to show once each object is placed, and n would no longer be a used index.
    if (n >= m_pQuestionData->m_NumObjects) return;
    A4aObject* object = m_pObjects[n];
    mw::TileAnimation* slot = m_pSlots[n];
    A4aQuestionManager& q = m_QuestionManager;
    const std::uint32_t cut = mwfw::kSeqIdInterruptible;
    q.SeqSequenceItem(new mwfw::PlayAnimSequenceSeqItem(object->m_pAnim, Hash(object->m_Name + "_Highlight"), 0, true, cut));
    q.SeqSequenceItem(
        new mwfw::PlayStreamingSoundSeqItem(kRevealObjectVo, SoundCategory::eVoice, cut, false, kVoicePriority));
    // The holds are untagged: a cut reveal still leaves the plain frames.
    q.SeqHold(object->m_pAnim, Hash(object->m_Name), 0);
    q.SeqSequenceItem(new mwfw::PlayAnimSequenceSeqItem(slot, Hash(Numbered("Highlight", n)), 0, true, cut));
    q.SeqSequenceItem(new mwfw::PlayStreamingSoundSeqItem(kRevealSlotVo, SoundCategory::eVoice, cut, false, kVoicePriority));
    // The pause carries the same tag as the lines, so cutting the reveal does not leave a silent
    // wait behind.
    q.SeqWait(kRevealPauseMs, cut);
    q.SeqHold(slot, Hash(Numbered("Idle", n)), 0);
}

void A4aScene::PlayWrongVO() {
    // Drawn independently each time, so the same remark can come twice in a row.
    const std::uint32_t pick = mw::GameHost::GetRandomU32(std::size(kRemarks));
    m_QuestionManager.SeqStreamingSound(kRemarks[pick], false, SoundCategory::eVoice);
}

void A4aScene::PlayCorrectVO() {
    const std::uint32_t pick = mw::GameHost::GetRandomU32(std::size(kPraise));
    // Locks at once, while the matching unlock is the last queued step: no object can be picked up
    // until VinKel has swum off and been hidden.
    LockInput();
    m_pVinKelAnim->SetVisible(true);
    A4aQuestionManager& q = m_QuestionManager;
    q.SeqAnim(m_pVinKelAnim, HashConst("SwimOn"), false);
    q.SeqAnim(m_pVinKelAnim, HashConst("LF_12Idle"), true);
    // Looping is on for the idle that runs under his speech and off again before the one-time swim
    // off.
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pVinKelAnim, true));
    m_pVinKelTalker->PlayVo(kPraise[pick], false, false, true);
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pVinKelAnim, false));
    q.SeqAnim(m_pVinKelAnim, HashConst("SwimOff"), false);
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(m_pVinKelAnim, false));
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&mwfw::ActivityScene::UnlockInput>(this));
}

// The intro's pattern again with Quon walking the other way: bobbing off and panning on while the
// background moves, then the reverse before he speaks.
void A4aScene::Finished() {
    m_pQuonTalker->GetVoAnim()->Hold(HashConst("RF_4Idle"), 0, false, false);
    // Stops the idle prompts and the hints, and sends Update back to the part that makes Quon
    // follow the background.
    m_bIntroFinished = false;
    A4aQuestionManager& q = m_QuestionManager;
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A4aScene::SetIsPanning>(this, true));
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&CharacterBob::SetEnabled>(m_pQuonBob, false));
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pQuonAnim, true));
    q.SeqAnim(m_pQuonAnim, HashConst("WalkR"), true);
    q.SeqAnim(m_pBackground, HashConst("QuonEndSwimOn"), false);
    q.SeqAnim(m_pBackground, HashConst("Outro"), false);
    // The change from walking to idling must play once, so looping is off for it and returns with
    // the idle.
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pQuonAnim, false));
    q.SeqAnim(m_pQuonAnim, HashConst("WalkToIdleR"), false);
    q.SeqAnim(m_pQuonAnim, HashConst("IdleR"), true);
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pQuonAnim, true));
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&CharacterBob::SetEnabled>(m_pQuonBob, true));
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A4aScene::SetIsPanning>(this, false));
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&A4aScene::SetVinKelPosition>(this));
    m_pQuonTalker->PlayVo(m_Dialogue.m_FinishVo.c_str(), true, false, true);
    LockInput();
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(m_pVinKelAnim, true));
    q.SeqAnim(m_pVinKelAnim, HashConst("SwimOn"), false);
    q.SeqAnim(m_pVinKelAnim, HashConst("LF_12Idle"), true);
    q.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pVinKelAnim, true));
    m_pVinKelTalker->PlayVo(kVinKelFinishVo, false, false, true);
    // Must stay last: it starts the closing of the round, which should wait for both farewells.
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&A4aQuestionManager::GameFinished>(&q));
}

void A4aScene::MoveObject(unsigned long index, mw::Vector2 position, bool dragging) {
    // An index outside the question's objects is ignored, which also covers the markers the
    // question manager uses for no selection.
    if (index >= m_pQuestionData->m_NumObjects || !m_pObjects[index]) return;
    m_pObjects[index]->SetPosition(position);
    // A released object rests one step behind a dragged one but in front of objects not yet moved.
    m_pObjects[index]->m_pAnim->SetDepth(dragging ? kDraggedDepth : kDroppedDepth);
}

void A4aScene::ResetObjectPositions() {
    for (std::uint32_t k = 0; k < m_pQuestionData->m_NumObjects; ++k) {
        A4aObject* object = m_pObjects[k];
        object->SetPosition(object->m_Origin);
        object->m_bPlaced = false;
        // The flag is found through the object's own slot number, so it must be cleared before
        // that number is reset on the next line. The bound keeps an object without a slot from
        // indexing the array.
        if (object->m_Slot < kMaxObjects) m_bSlotFilled[object->m_Slot] = false;
        object->m_Slot = A4aObject::kNoSlot;
    }
}

} // namespace game
