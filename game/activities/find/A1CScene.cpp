/*
 * Plays the dinosaur dig search as a chain of queued steps. The constructor places the art on
 * points read from the background and draws three targets; Enter and Enter1 then queue the intro
 * and the first question. After that PlaceSearchScene works with the tables and arrays handed to
 * it, while QueueFind and Completed supply the dig's own find and ending. Update moves the queue
 * on, so a queued step happens later than the call that queued it, and objects named in queued
 * steps must outlive them.
 */
#include "game/activities/find/A1CScene.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/WaitOnAnimSeqItem.h"
#include "game/activities/find/SoundMarkers.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"

namespace game {

namespace {

using mw::HashConst;

// The dig's objects: the name is the object's point on the background and the first part
// of its sequences.
const SearchPlace DinoObjects[A1CScene::kObjects] = {
    {"BigRock", "PKQN0073", "PKVK0017"},     {"StripedRock", "PKQN0074", "PKVK0018"},
    {"RoundRock", "PKQN0075", "PKVK0019"},   {"SqueekyBone", "PKQN0076", "PKVK0020"},
    {"PointyRock", "PKQN0077", "PKVK0021"},  {"RedRock", "PKQN0079", "PKVK0023"},
    {"SmallRock", "PKQN0080", "PKVK0024"},   {"SpottedRock", "PKQN0081", "PKVK0025"},
};

// Quon's remarks after a find (the city map's Pirra has her own).
const char* const sFeedBacks[PlaceSearchScene::kQuestions] = {"PKQN0017", "PKQN0014", "PKQN0016"};

// The row count travels with the rows because searches differ in size: eight objects here, nine
// places on the city map.
const PlaceSearchScene::Tables kDigTables = {DinoObjects, A1CScene::kObjects, sFeedBacks, "_HL", true, false};

// Each rock's sparkle sound; the big rock and the bone play their own find instead.
const char* const kSparkleSounds[8] = {nullptr,           "SFX_RockSparkles_02", "SFX_RockSparkles_03",
                                       nullptr,           "SFX_RockSparkles_04", "SFX_RockSparkles_06",
                                       "SFX_RockSparkles_07", "SFX_RockSparkles_08"};

// The effects the objects' markers name by hash, in the order compared; the sounds
// spell the bone "Squeaky" where the object is "Squeeky".
const char* const kSoundEffects[] = {"SFX_RockSparkles_01", "SFX_RockSparkles_02", "SFX_RockSparkles_03",
                                     "SFX_SqueakyBone",     "SFX_RockSparkles_04", "SFX_RockSparkles_05",
                                     "SFX_RockSparkles_06", "SFX_RockSparkles_07"};
// Sparkle 08 is absent from the list above because it is the fallback passed to SoundMarkerName
// beside that list.
const char* const kDefaultSoundEffect = "SFX_RockSparkles_08";
constexpr std::uint32_t kVoicePriority = 100;
constexpr std::uint32_t kSeqIdLine = 123;
// Used twice in Enter1, to space out Quon's lines.
constexpr int kQuonPauseMs = 1500;

// Keeps x and y and replaces the depth. Lower is nearer the viewer: the dig puts the background at
// 6, the objects at 3, the characters at 2 and the sparkle at 0.
mw::Vector3 AtDepth(const mw::Vector3& place, int depth) { return mw::Vector3(place.x, place.y, mw::FixedPoint(depth)); }

// Quon's lines while he holds the rock play without his talker.
mwfw::SequencerItem* RockLine(const char* line) {
    // Plays the line straight from its sound, with no talker involved. The intro needs that
    // because m_pQuonTalker is still null when its first line is queued.
    return new mwfw::PlayStreamingSoundSeqItem(line, SoundCategory::eVoice, kSeqIdLine, true, kVoicePriority);
}

} // namespace

// The base is constructed before m_pObjectAnim and m_ObjectName are initialised, so at that moment
// it gets only their addresses; the entries become meaningful in the loop below.
A1CScene::A1CScene(bool firstVisit)
    : PlaceSearchScene(firstVisit, kDigTables, m_pObjectAnim, m_ObjectName), m_pBackground(nullptr), m_ObjectName{},
      m_pObjectAnim{}, m_pPirraAnim(nullptr), m_bPirraMoving(false), m_pPirraTalker(nullptr), m_pQuonAnim(nullptr),
      m_pQuonTalker(nullptr), m_pRockQuonAnim(nullptr), m_pQuestionData(nullptr), m_pSparkleAnim(nullptr) {
    const mw::Vector2 screen = GetScreenSize();
    m_pBackground = NewAnimation("Rock_Background",
                                 mw::Vector3(mw::FixedPoint(screen.x.ToInt() / 2), mw::FixedPoint(screen.y.ToInt() / 2),
                                             mw::FixedPoint(6)));
    // BackgroundPoint reads points from the current sequence, so the background has to hold one
    // before the first lookup below.
    m_pBackground->Hold(HashConst("Idle"));

    // One name serves three uses: "BigRock" is hashed for its sequences, looked up as a point on
    // the background, and extended to "BigRock_Idle" for the starting look.
    for (std::uint32_t i = 0; i < kObjects; ++i) {
        m_ObjectName[i] = mw::HashString(DinoObjects[i].name);
        m_ObjectPos[i] = BackgroundPoint(DinoObjects[i].name);
        m_pObjectAnim[i] = NewAnimation("Rock_Objects", AtDepth(m_ObjectPos[i], 3));
        m_pObjectAnim[i]->Play(mw::HashAppend(m_ObjectName[i], "_Idle"), 0);
    }
    DrawTargets();

    m_PirraPos = BackgroundPoint("Pirra");
    m_pPirraAnim = NewAnimation("Pirra", AtDepth(m_PirraPos, 2));
    m_pPirraAnim->Play(HashConst("WalkR"), 0);
    m_pPirraAnim->SetLoop(true);
    // From here on Update puts Pirra on the background's "Pirra" point, so she goes wherever the
    // background's sequence takes that point.
    m_bPirraMoving = true;
    m_pPirraTalker =
        TalkerCast::NewTalker(TalkerCast::ePirra, m_pPirraAnim, GetContextPool(), m_Questions.GetSequencer());
    m_pPirraTalker->GetVoAnim()->Hold(HashConst("RF_4Idle"), 0, false, false);

    // The background spells this point with two n's, while the animation is plain "Quon".
    m_QuonPos = BackgroundPoint("Quonn");
    m_pQuonAnim = NewAnimation("Quon", AtDepth(m_QuonPos, 2), false);
    m_pQuonAnim->SetAnchor(HashConst("Feet"));
    m_pQuonAnim->Play(HashConst("IdleL"), 0);
    // Quon's standing figure starts hidden because the rock-pushing one below takes his place
    // until UseRockQuon swaps them.
    m_pQuonAnim->SetVisible(false);
    m_pQuonAnim->SetLoop(true);

    // Same point, depth and anchor as the standing Quon, so a swap between the two keeps his feet
    // in place.
    m_pRockQuonAnim = NewAnimation("Rock_Quon_Intro", AtDepth(m_QuonPos, 2), false);
    m_pRockQuonAnim->SetAnchor(HashConst("Feet"));
    m_pRockQuonAnim->Hold(HashConst("RockPush"));

    m_pVinKelAnim = NewAnimation("VinKel", AtDepth(BackgroundPoint("VinKel"), 2));
    m_pVinKelAnim->Hold(HashConst("SwimOn"));
    m_pVinKelTalker =
        TalkerCast::NewTalker(TalkerCast::eVinKel, m_pVinKelAnim, GetContextPool(), m_Questions.GetSequencer());
    m_pVinKelTalker->GetVoAnim()->Hold(HashConst("LF_12Idle"), 0, false, false);
    // Held again after the talker is set up, so that SwimOn is the last look asked for before the
    // scene starts.
    m_pVinKelAnim->Hold(HashConst("SwimOn"));

    // A single sparkle serves all the rocks. It waits hidden, with no useful position, until
    // QueueFind moves it to the found one.
    m_pSparkleAnim = NewAnimation("Rock_Objects", mw::Vector3());
    m_pSparkleAnim->Hold(HashConst("Sparkle"));
    m_pSparkleAnim->SetVisible(false);

    FillVinKelRemarks();
}

A1CScene::~A1CScene() {
    // Queued items point at the animations and talkers below.
    m_Questions.SeqEmpty();
    DeleteAnimation(m_pBackground);
    for (mw::TileAnimation*& object : m_pObjectAnim) DeleteAnimation(object);
    DeleteAnimation(m_pPirraAnim);
    // VinKel's animation and talker are members of the base, but this class creates them and so
    // frees them here.
    DeleteAnimation(m_pVinKelAnim);
    DeleteAnimation(m_pQuonAnim);
    DeleteAnimation(m_pRockQuonAnim);
    DeleteAnimation(m_pSparkleAnim);
    delete m_pPirraTalker;
    // Still null if the scene ends before the intro reaches MakeQuonTalker; deleting null does
    // nothing.
    delete m_pQuonTalker;
    delete m_pVinKelTalker;
    delete m_pQuestionData;
}

mw::Vector3 A1CScene::BackgroundPoint(const char* name) const {
    // The answer depends on the sequence the background is showing at the time of the call. The
    // depth is flattened to 0, so callers that want another layer pass the result through AtDepth.
    return AtDepth(m_pBackground->GetPoint(mw::HashString(name), -1, mw::CURRENT_SEQUENCE_HASH), 0);
}

// Three different objects: the first three of the eight after a hundred adjacent swaps.
void A1CScene::DrawTargets() {
    // The array starts with each row once and is only ever swapped, so no object can be drawn
    // twice.
    std::uint32_t order[kObjects];
    for (std::uint32_t i = 0; i < kObjects; ++i) order[i] = i;
    for (std::uint32_t i = 0; i < kTargetSwaps; ++i) {
        // k picks the left one of a neighbouring pair, 0 to 6, which keeps k + 1 within the last
        // index, 7. With k = 2 the order 0 1 2 3 becomes 0 1 3 2.
        const std::uint32_t k = mw::GameHost::GetRandomU32(kObjects - 1);
        const std::uint32_t keep = order[k];
        order[k] = order[k + 1];
        order[k + 1] = keep;
    }
    for (std::uint32_t i = 0; i < kQuestions; ++i) m_Target[i] = order[i];
    ShuffleRemarkOrder(m_RemarkOrder);
    m_iCurrentTarget = 0;
}

// Only the part up to Pirra's first line can be queued here. Says takes the talker pointer when it
// is called, and Quon's is null until the queued MakeQuonTalker has run, so his lines wait for
// Enter1, queued right after it.
void A1CScene::Enter() {
    GameActivityScene::Enter();
    mwfw::QuestionManager& q = m_Questions;
    mwfw::Sequencer& s = q.GetSequencer();
    q.SeqAnim(m_pRockQuonAnim, HashConst("RockPushStart"), false);
    s.AppendItem(RockLine("PKQN0061"));
    q.SeqAnim(m_pRockQuonAnim, HashConst("RockPush"), false);
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1CScene::UseRockQuon>(this, false));
    q.SeqAnim(m_pBackground, HashConst("SwimOn"), false);
    // Looping belongs to the animation, not to one sequence. It is switched off before a one-shot
    // such as WalkToIdleR, so that this can end, and on again before the idle.
    QueueLoop(m_pPirraAnim, false);
    q.SeqAnim(m_pPirraAnim, HashConst("WalkToIdleR"), false);
    QueueLoop(m_pPirraAnim, true);
    q.SeqAnim(m_pPirraAnim, HashConst("IdleR"), true);
    Says(m_pPirraTalker, true, "PKPR0031");
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&A1CScene::MakeQuonTalker>(this));
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&A1CScene::Enter1>(this));
}

void A1CScene::Enter1() {
    mwfw::QuestionManager& q = m_Questions;
    mwfw::Sequencer& s = q.GetSequencer();
    Says(m_pQuonTalker, false, "PKQN0062");
    q.SeqWait(kQuonPauseMs);
    Says(m_pPirraTalker, true, "PKPR0037");
    QueueLoop(m_pPirraAnim, false);
    q.SeqAnim(m_pPirraAnim, HashConst("AboutFaceR"), false);
    q.SeqAnim(m_pPirraAnim, HashConst("IdleToWalkL"), false);
    QueueLoop(m_pPirraAnim, true);
    q.SeqAnim(m_pPirraAnim, HashConst("WalkL"), true);
    q.SeqAnim(m_pBackground, HashConst("SwimOff"), true);
    Says(m_pQuonTalker, false, "PKQN0063");
    q.SeqWait(kQuonPauseMs);
    Says(m_pQuonTalker, false, "PKQN0063b");
    // The row is looked up while queueing, so DrawTargets must have run. If m_Target[0] is 3, the
    // squeaky bone, Quon asks PKQN0076.
    Says(m_pQuonTalker, false, DinoObjects[m_Target[0]].question);
    // Both locks open behind the first question in the queue, so taps and hints are let in only
    // after the intro's steps.
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&PlaceSearchScene::SetClickLock>(this, false));
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&PlaceSearchScene::SetHintLock>(this, false));
    QueueInactiveReset();
}

void A1CScene::MakeQuonTalker() {
    // The check keeps a second call from replacing, and so leaking, a talker that queued lines may
    // still use.
    if (!m_pQuonTalker)
        m_pQuonTalker =
            TalkerCast::NewTalker(TalkerCast::eQuon, m_pQuonAnim, GetContextPool(), m_Questions.GetSequencer());
}

// Exactly one of the two Quon figures is visible after this call. The intro ends the rock figure
// with false and the outro brings it back with true.
void A1CScene::UseRockQuon(bool rock) {
    m_pRockQuonAnim->SetVisible(rock);
    m_pQuonAnim->SetVisible(!rock);
}

void A1CScene::SetObjectsVisibility(bool visible) {
    for (mw::TileAnimation* object : m_pObjectAnim) object->SetVisible(visible);
}

void A1CScene::Update(std::uint32_t ms) {
    // A pause stops everything below, the queue included, so the intro and finds resume where they
    // stood.
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    UpdateIdle(ms);
    PumpPlaceSoundMarkers();
    // The point is read anew on each unpaused update, and depth 2 is put back because
    // BackgroundPoint returns 0.
    if (m_bPirraMoving) m_pPirraAnim->SetPosition(AtDepth(BackgroundPoint("Pirra"), 2));
    m_Questions.GetSequencer().Update(ms);
}

void A1CScene::OnSoundFXCallback(std::uint32_t value) {
    // The count comes from the array itself, eight now, so a name added to the list is counted
    // without another edit.
    PlaySoundEffect(SoundMarkerName(value, kSoundEffects, sizeof kSoundEffects / sizeof kSoundEffects[0],
                                    kDefaultSoundEffect));
}

void A1CScene::QueueVisible(mw::TileAnimation* animation, bool visible) {
    // The change takes place at its turn in the queue, which lets QueueFind show the sparkle for
    // just its own sequence.
    m_Questions.GetSequencer().AppendItem(new mwfw::ClassFuncSeqItemWithParam<bool>(
        &mwfw::ClassFuncWithParam<mw::Animation, bool, &mw::Animation::SetVisible>, animation, visible));
}

void A1CScene::QueueFind(std::uint32_t row) {
    mwfw::QuestionManager& q = m_Questions;
    mw::TileAnimation* object = m_pObjectAnim[row];
    // A null sound marks the rows with a find of their own, 0 and 3. Row 3 plays "SqueekyBone_CA",
    // waits on it and skips the sparkle.
    if (!kSparkleSounds[row]) {
        q.SeqAnim(object, mw::HashAppend(m_ObjectName[row], "_CA"), false);
        q.GetSequencer().AppendItem(new mwfw::WaitOnAnimSeqItem(object));
        return;
    }
    // Returns the rock to its idle look before it sparkles. Hold is overloaded, so the cast is
    // needed to select the version that takes only a hash.
    q.GetSequencer().AppendItem(new mwfw::ClassFuncSeqItemWithParam<std::uint32_t>(
        &mwfw::ClassFuncWithParam<mw::TileAnimation, std::uint32_t,
                                  static_cast<void (mw::TileAnimation::*)(std::uint32_t)>(&mw::TileAnimation::Hold)>,
        object, mw::HashAppend(m_ObjectName[row], "_Idle")));
    q.SeqSound(kSparkleSounds[row], true, SoundCategory::eEffect);
    // In front of the objects and the characters.
    m_pSparkleAnim->SetPosition(m_ObjectPos[row]);
    // The position was set directly, while showing, playing and hiding the sparkle wait their turn
    // in the queue.
    QueueVisible(m_pSparkleAnim, true);
    q.SeqAnim(m_pSparkleAnim, HashConst("Sparkle"), false);
    QueueVisible(m_pSparkleAnim, false);
}

void A1CScene::Completed() {
    // The badge is given at once, not as a queued step, so it does not depend on the outro being
    // played to its end.
    GameSceneManager::Get()->AwardBadge(static_cast<GameBadge::eGameBadge>(kBadge));
    DoOutro();
}

void A1CScene::DoOutro() {
    mwfw::QuestionManager& q = m_Questions;
    mwfw::Sequencer& s = q.GetSequencer();
    Says(m_pQuonTalker, false, "PKQN0091");
    // The swap comes after the talker's line because that line belongs to the standing Quon, whom
    // the swap hides.
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1CScene::UseRockQuon>(this, true));
    q.SeqAnim(m_pRockQuonAnim, HashConst("PickUpRockStart"), false);
    s.AppendItem(RockLine("PKQN0092"));
    q.SeqAnim(m_pRockQuonAnim, HashConst("PickUpRock"), false);
    // Must stay last: it ends the scene, and anything queued behind it would come too late.
    s.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

} // namespace game
