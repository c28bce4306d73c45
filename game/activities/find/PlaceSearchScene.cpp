/*
 * Judges taps in a three-question search and queues the resulting animations, sounds and flag
 * changes on the question manager's sequencer. StylusUp sorts a lift into the forced answer, a
 * miss, the asked place or a wrong place; a right tap, a third wrong tap and a forced answer all
 * end in Find, which moves on to the next question. Counters and m_iCurrentTarget change at once
 * while the queued show plays later, so m_bClickLock bars taps until a queued setter clears it.
 * The derived scene supplies the asker, the find's show and the ending through virtual functions.
 */
#include "game/activities/find/PlaceSearchScene.h"

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "framework/question/QuestionManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "game/activities/find/SoundMarkers.h"
#include "game/activities/find/SwapShuffle.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/Talker.h"

namespace game {

namespace {

using mw::HashConst;

const char* const kVinKelRemarks[] = {"PKVK0027", "PKVK0028", "PKVK0029", "PKVK0030"};
const char* const kAnswerLine = "PKVK0026";
const char* const kSelectSound = "h_TROM_MenuSelectSfx_6";
const char* const kCorrectSound = "h_TROM_CorrectAnswerSfx_6";
const char* const kWrongSound = "h_TROM_WrongAnswerSfx_6";
const char* const kDeadClickSound = "h_TROM_DeadClickSfx_6";
const char* const kHintSound = "h_TROM_HintButtonSfx_6";
constexpr std::uint32_t kSwaps = 20;
constexpr std::uint32_t kWrongTapsShowingTheAnswer = 3;

// The lift that the forced answer makes.
bool IsForcedTap(const mw::Vector2& p) { return p.x == mw::FixedPoint(-1) && p.y == mw::FixedPoint(-1); }

} // namespace

// Only the addresses of placeAnims and placeNames are kept and nothing is read through them here,
// so a scene may pass members it fills later in its own constructor. Both locks start closed: taps
// and hints do nothing until they are opened.
PlaceSearchScene::PlaceSearchScene(bool firstVisit, const Tables& tables, mw::TileAnimation* const* placeAnims,
                                   const std::uint32_t* placeNames)
    : GameActivityScene(firstVisit), m_Target{0, 1, 2}, m_RemarkOrder{0, 1, 2}, m_iCurrentTarget(0),
      m_pVinKelAnim(nullptr), m_pVinKelTalker(nullptr), m_iHintCount(0), m_iWrongCount(0),
      m_bHintLock(true), m_bSkipDeadClick(false), m_bClickLock(true), m_Tables(tables), m_ppPlaceAnims(placeAnims),
      m_pPlaceNames(placeNames) {
    SetActivityInput(ActivityInput::SearchAndFind());
    m_IdlePrompt.Stop();
}

PlaceSearchScene::~PlaceSearchScene() {}

void PlaceSearchScene::FillVinKelRemarks() {
    for (const char* remark : kVinKelRemarks) m_VinKelRemarks.Add(remark);
    m_VinKelRemarks.Start();
}

void PlaceSearchScene::ShuffleRemarkOrder(std::uint32_t (&order)[kQuestions]) {
    for (std::uint32_t i = 0; i < kQuestions; ++i) order[i] = i;
    ShuffleByAdjacentSwaps(order, kSwaps);
}

// Extends the place's stored name hash by the suffix, so m_pPlaceNames must hold hashes of the
// bare names.
std::uint32_t PlaceSearchScene::PlaceSequence(std::uint32_t row, const char* suffix) const {
    return mw::HashAppend(m_pPlaceNames[row], suffix);
}

void PlaceSearchScene::Says(Talker* talker, bool facingRight, const char* line) {
    if (talker) talker->PlayVo(line, facingRight, false, true);
}

// AskerTalker is pure virtual in this class, so this must not be reached from its constructor or
// destructor.
void PlaceSearchScene::AskerSays(const char* line) { Says(AskerTalker(), m_Tables.askerFacesRight, line); }

void PlaceSearchScene::QueueLoop(mw::TileAnimation* animation, bool loop) {
    Questions().GetSequencer().AppendItem(new mwfw::ClassFuncSeqItemWithParam<bool>(
        &mwfw::ClassFuncWithParam<mw::TileAnimation, bool, &mw::TileAnimation::SetLoop>, animation, loop));
}

// The flag changes when the sequencer reaches the item, not at the call. The thunk receives this
// as a void pointer, so instantiate it on PlaceSearchScene, the type this has here.
void PlaceSearchScene::QueueFlag(void (*thunk)(void*, bool), bool value) {
    Questions().GetSequencer().AppendItem(new mwfw::ClassFuncSeqItemWithParam<bool>(thunk, this, value));
}

void PlaceSearchScene::QueueInactiveReset() {
    Questions().SeqFunction(mwfw::NewClassFuncSeqItem<&PlaceSearchScene::InactiveReset>(this));
}

void PlaceSearchScene::UpdateIdle(std::uint32_t ms) {
    if (m_IdlePrompt.Update(ms)) RepeatQuestion();
}

void PlaceSearchScene::PumpPlaceSoundMarkers() {
    std::uint32_t values[kMaxPlaces];
    // values has room for kMaxPlaces entries and TakeSoundMarkers may write one per animation, so
    // a longer table is cut to nine.
    const std::size_t places = m_Tables.placeCount < kMaxPlaces ? m_Tables.placeCount : kMaxPlaces;
    const std::size_t taken = TakeSoundMarkers(m_ppPlaceAnims, places, values);
    for (std::size_t i = 0; i < taken; ++i) OnSoundFXCallback(values[i]);
}

void PlaceSearchScene::InactiveReset() { m_IdlePrompt.Reset(); }

// AskedRow has no range check of its own; the test keeps index 3 off the three entries of
// m_Target.
void PlaceSearchScene::RepeatQuestion() {
    // Once all three are found there is no question left.
    if (m_iCurrentTarget < kQuestions) AskerSays(m_Tables.places[AskedRow()].question);
}

// Starts from two wrong taps, so the forced one makes 2 + 1 = 3 and WrongFollowUp takes its answer
// branch.
void PlaceSearchScene::ForceCA() {
    m_iWrongCount = kWrongTapsShowingTheAnswer - 1;
    StylusUp(mw::Vector2(mw::FixedPoint(-1), mw::FixedPoint(-1)));
}

void PlaceSearchScene::StylusUp(const mw::Vector2& point) {
    if (m_bClickLock) return;
    // Taken before anything is queued. Each path below ends by queueing the release, and a new
    // path must do the same or later taps stay ignored.
    m_bClickLock = true;
    GameActivityScene::StylusUp(point);
    m_IdlePrompt.Stop();
    mwfw::QuestionManager& q = Questions();

    if (IsForcedTap(point)) {
        // A place that is not asked shows its rest, as a wrong tap would.
        const std::uint32_t asked = AskedRow();
        // Picks a row other than the asked one: asked 0 gives 1, asked 1 gives 0, asked 2 or more
        // gives 0.
        const std::uint32_t other = asked <= 1 ? 1 - asked : 0;
        q.SeqAnim(m_ppPlaceAnims[other], PlaceSequence(other, "_Idle"), false);
        ++m_iWrongCount;
        WrongFollowUp();
        return;
    }

    // Where places overlap the lowest row wins, since the loop stops at the first hit.
    int tapped = -1;
    for (std::uint32_t row = 0; row < m_Tables.placeCount && tapped < 0; ++row)
        if (m_ppPlaceAnims[row]->HitTest(point)) tapped = static_cast<int>(row);
    if (tapped < 0) {
        mw::TileAnimation* asker = AskerAnim();
        if (asker && asker->HitTest(point)) {
            RepeatQuestion();
        } else if (m_bSkipDeadClick) {
            // The lift of the stylus that pressed the on-screen hint button.
            m_bSkipDeadClick = false;
        } else {
            q.SeqStreamingSound(kDeadClickSound, false, SoundCategory::eVoice);
        }
        QueueFlag(&mwfw::ClassFuncWithParam<PlaceSearchScene, bool, &PlaceSearchScene::SetClickLock>, false);
        return;
    }

    const std::uint32_t row = static_cast<std::uint32_t>(tapped);
    TappedPlace(row);
    if (m_iCurrentTarget < kQuestions && row == AskedRow()) {
        QueueLoop(m_pVinKelAnim, false);
        q.SeqAnim(m_pVinKelAnim, HashConst("SwimOff"), false);
        q.SeqStreamingSound(kCorrectSound, false, SoundCategory::eVoice);
        Find(row, false);
        return;
    }
    q.SeqAnim(m_ppPlaceAnims[row], PlaceSequence(row, "_Idle"), false);
    ++m_iWrongCount;
    q.SeqStreamingSound(kWrongSound, false, SoundCategory::eVoice);
    q.SetState(mwfw::QuestionManager::eFeedbackWa);
    WrongFollowUp();
}

void PlaceSearchScene::TappedPlace(std::uint32_t row) {
    mwfw::QuestionManager& q = Questions();
    q.SeqAnim(m_ppPlaceAnims[row], PlaceSequence(row, m_Tables.highlight), false);
    q.SeqStreamingSound(kSelectSound, false, SoundCategory::eVoice);
    q.SeqAnim(m_pVinKelAnim, HashConst("SwimOn"), false);
    q.SeqAnim(m_pVinKelAnim, HashConst("LF_12Idle"), true);
    QueueLoop(m_pVinKelAnim, true);
    Says(m_pVinKelTalker, false, m_Tables.places[row].naming);
}

// Expects the caller to have counted the wrong tap already. Counts 1 and 2 bring a remark and the
// question again; at 3 Find closes the question and queues the unlock itself, hence the early
// return.
void PlaceSearchScene::WrongFollowUp() {
    mwfw::QuestionManager& q = Questions();
    const std::uint32_t asked = AskedRow();
    if (m_iWrongCount < kWrongTapsShowingTheAnswer) {
        Says(m_pVinKelTalker, false, m_VinKelRemarks.GetNext().c_str());
        RepeatQuestion();
    } else {
        Says(m_pVinKelTalker, false, kAnswerLine);
        if (m_Tables.highlightAnswerTwice) q.SeqAnim(m_ppPlaceAnims[asked], PlaceSequence(asked, m_Tables.highlight), false);
    }
    QueueLoop(m_pVinKelAnim, false);
    q.SeqAnim(m_pVinKelAnim, HashConst("SwimOff"), false);
    if (m_iWrongCount == kWrongTapsShowingTheAnswer) {
        m_iWrongCount = 0;
        q.SeqAnim(m_ppPlaceAnims[asked], PlaceSequence(asked, m_Tables.highlight), false);
        Find(asked, true);
        return;
    }
    QueueInactiveReset();
    QueueFlag(&mwfw::ClassFuncWithParam<PlaceSearchScene, bool, &PlaceSearchScene::SetClickLock>, false);
}

void PlaceSearchScene::Find(std::uint32_t row, bool forced) {
    Questions().SetState(mwfw::QuestionManager::eFeedbackCa);
    QueueFind(row);
    // The remark is picked before m_iCurrentTarget moves on, the next question after it: with
    // remark order {2, 0, 1} the first find uses feedBacks[2], then asks for m_Target[1].
    if (!forced) AskerSays(m_Tables.feedBacks[m_RemarkOrder[m_iCurrentTarget]]);
    m_iHintCount = 0;
    m_iWrongCount = 0;
    ++m_iCurrentTarget;
    if (m_iCurrentTarget < kQuestions) {
        AskerSays(m_Tables.places[AskedRow()].question);
    } else {
        m_bHintLock = true;
        Completed();
    }
    QueueInactiveReset();
    QueueFlag(&mwfw::ClassFuncWithParam<PlaceSearchScene, bool, &PlaceSearchScene::SetClickLock>, false);
}

void PlaceSearchScene::PressedHint() {
    mwfw::QuestionManager& q = Questions();
    // ForceCA goes through StylusUp, which drops the call while m_bClickLock is held, so a hint
    // waits until earlier items, the unlock among them, have left the queue.
    if (!q.GetSequencer().IsEmpty() || m_bHintLock) return;
    m_bHintLock = true;
    // The lift of the stylus that pressed the on-screen button hits no place.
    m_bSkipDeadClick = true;
    q.SeqStreamingSound(kHintSound, false, SoundCategory::eVoice);
    ++m_iHintCount;
    if (m_iHintCount == 1) {
        InactiveReset();
        RepeatQuestion();
    } else {
        ForceCA();
        m_iHintCount = 0;
    }
    QueueFlag(&mwfw::ClassFuncWithParam<PlaceSearchScene, bool, &PlaceSearchScene::SetHintLock>, false);
}

} // namespace game
