/*
 * Runs a play of three fill-in questions. The constructor builds the cast and the first question,
 * and LoadAnims puts the pictures in place hidden and queues their reveal; StylusDown then sends a
 * touched picture to AnswerRight or AnswerWrong, and a right answer queues NextQuestion or, after
 * the third, the closing scene. Calls on an animation act at once, while the Seq helpers append
 * steps that run when Update advances the question manager's sequencer. Pictures, bubbles and
 * m_Choices share one slot index, with the right answer in slot 0.
 */
#include "game/activities/fillin/A2Scene.h"

#include <iterator>
#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/core/RandomExhaustiveList.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/HoldAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "game/save/GameFlowStep.h"
#include "game/save/Theme.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/CharacterBob.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"

namespace game {

namespace {

const char* const kCorrectAnswerSfx = "h_TROM_CorrectAnswerSfx_6";
const char* const kWrongAnswerSfx = "h_TROM_WrongAnswerSfx_6";
const char* const kBubblePops = "SFX_BubblePops";
const char* const kHappyBarks = "SFX_FrDogHappyBarks";
const char* const kHintLine = "PKNA0114";

const std::uint32_t kHintPriority = 150;

const int kIntroWaitMs = 2000;
const int kOutroWaitMs = 2000;
const int kRevealGapMs = 100;
const int kLoadWaitMs = 10;

const mw::FixedPoint kCharacterDepth(5);
const mw::FixedPoint kVinKelDepth(6);
const mw::FixedPoint kChoiceDepth(7);
const mw::FixedPoint kBubbleDepth(8);
const mw::FixedPoint kBackgroundDepth(100);
// In milliseconds, as UpdateIdleTimer adds frame times to the count.
const mw::FixedPoint kIdleTimeout(30000);
// Later questions give the child longer before the first re-prompt.
const mw::FixedPoint kLaterQuestionIdleStart(-5000);

const char* const kCorrectVinKel[] = {"PKVK0035", "PKVK0036", "PKVK0037", "PKVK0037b"};
const char* const kCorrectTrumbal[] = {"PKMT0033", "PKMT0201", "PKMT0202", "PKMT0203", "PKMT0114"};
const char* const kWrongVinKel = "PKVK0038";

// First question of a play by flow step (rows) and level 1 to 3 (columns).
const struct {
    std::uint32_t step;
    // Each number starts a run of three ids, so 24 leads to 24, 25 and 26, the last row of the
    // question table.
    std::uint32_t first[3];
} kQuestionSets[] = {{GameFlowStep::eParkFillIn, {0, 3, 6}},
                     {GameFlowStep::eCityFillIn1, {9, 15, 21}},
                     {GameFlowStep::eCityFillIn2, {12, 18, 24}}};

std::uint32_t H(const char* name) { return mw::HashString(name); }

} // namespace

// The order matters: the question record and the background come first, because the set-up steps
// after them read both, and LoadAnims comes last, because it queues steps for the talkers, the
// pupil and its bob.
A2Scene::A2Scene(bool firstVisit)
    : GameActivityScene(firstVisit),
      m_QuestionIndex(0),
      m_HintCount(0),
      m_bBGAnimPlaying(false),
      m_IdleTimer(0),
      m_IdleTimeout(kIdleTimeout),
      m_pChoiceAnims{},
      m_pBubbleAnims{},
      m_pQuestionBoardAnim(nullptr),
      m_pTrumbalAnim(nullptr),
      m_pFrothdogAnim(nullptr),
      m_pTrumbalTalker(nullptr),
      m_pPupilAnim(nullptr),
      m_pPupilTalker(nullptr),
      m_pPupilBob(nullptr),
      m_pVinKelAnim(nullptr),
      m_pVinKelTalker(nullptr),
      m_pBackgroundAnim(nullptr),
      m_pQuestionData(nullptr) {
    SetActivityInput(ActivityInput::Quiz());
    mwfw::Sequencer& queue = m_QuestionManager.GetSequencer();
    // The record must exist before LoadAnims, which reads its level name, choices and lines.
    m_pQuestionData = new A2QuestionData(GetQuestionSet());

    // The background's points place everything else, so it comes first, on the screen's
    // centre.
    m_pBackgroundAnim = Make("A2_Background", kBackgroundDepth);
    // A sequence has to be in place before the first PlaceAt, which looks points up in the
    // background's current sequence.
    m_pBackgroundAnim->Hold(H("Intro"));
    const mw::Vector2 screen = GetScreenSize();
    // Whole-number halves: a width of 321 would give 160.
    m_pBackgroundAnim->SetPosition(mw::FixedPoint(screen.x.ToInt() / 2), mw::FixedPoint(screen.y.ToInt() / 2));

    m_pTrumbalAnim = Make("MrTrumbal", kCharacterDepth);
    m_pTrumbalAnim->SetLoop(true);
    m_pTrumbalAnim->Play(H("Idle"), 0);
    PlaceAt(m_pTrumbalAnim, "Character0", kCharacterDepth);
    m_pTrumbalTalker = TalkerCast::NewTalker(TalkerCast::eMrTrumbal, m_pTrumbalAnim, GetContextPool(), queue);
    m_pTrumbalTalker->GetVoAnim()->Hold(H("Idle"), 0, false, false);

    m_pFrothdogAnim = Make("Frothdog", kCharacterDepth);
    m_pFrothdogAnim->SetLoop(true);
    // Stays hidden until EndOfPlay queues it visible; the position given here is replaced from
    // Update while the background moves.
    m_pFrothdogAnim->SetVisible(false);
    m_pFrothdogAnim->Hold(H("Swim_Right"));
    PlaceAt(m_pFrothdogAnim, "Character0", kCharacterDepth);

    // Without a scene manager this is false, and the pupil is Pirra.
    const bool park = GameSceneManager::Get() && GameSceneManager::Get()->Story().m_Theme == Theme::ePark;
    // The pupil joins the engine after its talker's animations.
    m_pPupilAnim = GetAnimDataMap().GetAnimData(park ? "Quon" : "Pirra")->CreateCellAnimation();
    m_pPupilAnim->Play(H("IdleR"), 0);
    m_pPupilTalker = TalkerCast::NewTalker(park ? TalkerCast::eQuon : TalkerCast::ePirra, m_pPupilAnim,
                                           GetContextPool(), queue);
    m_pPupilTalker->GetVoAnim()->Hold(H("RF_4Idle"), 0, false, false);
    // Added by hand because this animation is created straight from the data map and not through
    // Make.
    GetAnimationEngine().AddAnimation(m_pPupilAnim);
    m_pPupilAnim->SetAnchor(H("Origin"));
    PlaceAt(m_pPupilAnim, "Character1", kCharacterDepth);
    m_pPupilAnim->SetLoop(true);

    m_pPupilBob = new CharacterBob(m_pPupilAnim, mw::FixedPoint(0));
    // Off while the pupil walks in; LoadAnims queues the switch-on for after the walk.
    m_pPupilBob->SetEnabled(false);
    m_pPupilBob->SetPosition(m_pPupilAnim->GetPosition());

    m_pVinKelAnim = Make("VinKel", kVinKelDepth);
    m_pVinKelAnim->Hold(H("SwimOn"));
    PlaceAt(m_pVinKelAnim, "VinKel", kVinKelDepth);
    m_pVinKelTalker = TalkerCast::NewTalker(TalkerCast::eVinKel, m_pVinKelAnim, GetContextPool(), queue);
    m_pVinKelTalker->GetVoAnim()->Hold(H("LF_12Idle"), 0, false, false);
    m_pVinKelAnim->Hold(H("SwimOn"));

    // Set before SetupQuestion, here and in NextQuestion, so that the step finds the new
    // question's log id already in place.
    m_QuestionManager.m_LogId = m_pQuestionData->m_LoggingId;
    m_QuestionManager.SetupQuestion();
    LoadAnims();
}

// The bob goes before the pupil animation it was given, and the question record after the queue
// has been emptied.
A2Scene::~A2Scene() {
    // No queued step may outlive what it points to.
    m_QuestionManager.SeqEmpty();
    UnloadAnims();
    delete m_pVinKelTalker;
    DeleteAnimation(m_pVinKelAnim);
    DeleteAnimation(m_pBackgroundAnim);
    DeleteAnimation(m_pTrumbalAnim);
    delete m_pTrumbalTalker;
    delete m_pPupilBob;
    DeleteAnimation(m_pPupilAnim);
    delete m_pPupilTalker;
    delete m_pQuestionData;
    DeleteAnimation(m_pFrothdogAnim);
}

// Picks the first id of the play from flow step and level. The second city step at level 2 reads
// first[1], which is 18, so the play asks 18, 19 and 20. An unknown step or level gives 0, the
// first park set; the level test also keeps level - 1 from wrapping at 0.
std::uint32_t A2Scene::GetQuestionSet() const {
    const GameSceneManager* scenes = GameSceneManager::Get();
    if (!scenes) return 0;
    const std::uint32_t step = scenes->Story().m_GameFlowStep;
    const std::uint32_t level = scenes->Story().m_Level;
    if (level < 1 || level > 3) return 0;
    for (const auto& set : kQuestionSets)
        if (set.step == step) return set.first[level - 1];
    return 0;
}

mw::TileAnimation* A2Scene::Make(const char* name, mw::FixedPoint depth, bool anchored) {
    mw::TileAnimation* animation = NewAnimation(name, mw::Vector3(), anchored);
    animation->SetDepth(depth);
    return animation;
}

// The point is read from the background as it stands now, so calling this on successive frames
// makes an animation follow a moving point.
void A2Scene::PlaceAt(mw::TileAnimation* animation, const char* point, mw::FixedPoint depth) {
    animation->SetPosition(m_pBackgroundAnim->GetPoint(H(point), -1, mw::CURRENT_SEQUENCE_HASH));
    animation->SetDepth(depth);
}

// Takes effect when the queue reaches it, unlike a direct SetVisible, so it keeps its place among
// the lines and sounds around it.
void A2Scene::SeqShow(mw::TileAnimation* animation, bool visible) {
    m_QuestionManager.GetSequencer().AppendItem(
        mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(animation, visible));
}

void A2Scene::SeqLoop(mw::TileAnimation* animation, bool loop) {
    m_QuestionManager.GetSequencer().AppendItem(
        mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(animation, loop));
}

// With noWait the next step starts without waiting for the sequence to finish. Idle sequences are
// queued this way because they loop and would hold up the queue; entrances, exits and the outro
// are waited for.
void A2Scene::SeqPlay(mw::TileAnimation* animation, const char* sequence, bool noWait) {
    m_QuestionManager.SeqAnim(animation, H(sequence), noWait);
}

void A2Scene::Say(Talker* talker, const char* code, bool facingRight, bool untagged) {
    // A line without a code has nothing to say or act out; the steps around it go on.
    if (!code || !*code) {
        mw::AutomationPrintf("A2Scene::Say: no voice code, nothing said\n");
        return;
    }
    talker->PlayVo(code, facingRight, untagged, true);
}

// Works in two parts: the animations are created and placed at once but hidden, then the reveal is
// queued. Any former set must have gone through UnloadAnims first, since the pointers are
// overwritten here.
void A2Scene::LoadAnims() {
    m_pQuestionBoardAnim = Make("A2_Questions", kChoiceDepth, false);
    m_pQuestionBoardAnim->Play(H(m_pQuestionData->m_LevelName.c_str()), 0);
    m_pQuestionBoardAnim->SetVisible(false);

    // The answers go to shuffled points: the right one stands at "Object" + p0.
    mw::RandomExhaustiveList<unsigned int> points;
    for (unsigned int p = 0; p < A2QuestionData::kChoiceCount; ++p) points.Add(p);
    points.Start();
    const std::vector<unsigned int>& p = points.GetItems();
    for (int j = 0; j < A2QuestionData::kChoiceCount; ++j) {
        // With a shuffle of 2, 0, 1, slot 0 (the right answer) stands at Object2, slot 1 at
        // Object0 and slot 2 at Object1.
        const std::string point = "Object" + std::to_string(p[j]);
        m_pChoiceAnims[j] = Make("A2_Choices", kChoiceDepth);
        PlaceAt(m_pChoiceAnims[j], point.c_str(), kChoiceDepth);
        m_pChoiceAnims[j]->Play(H(GetChoiceBaseAnim(m_pQuestionData->m_Choices[j])), 0);
        // Hidden pictures are skipped by StylusDown, so an answer cannot be touched before its
        // bubble has opened.
        m_pChoiceAnims[j]->SetVisible(false);
        m_pBubbleAnims[j] = Make("BubblePop", kBubbleDepth);
        m_pBubbleAnims[j]->Hold(H("Start"));
        PlaceAt(m_pBubbleAnims[j], point.c_str(), kBubbleDepth);
        m_pBubbleAnims[j]->SetVisible(false);
    }

    m_QuestionManager.SeqWait(kLoadWaitMs);
    if (m_QuestionIndex == 0) {
        // The pupil walks in with the background's intro, then settles and bobs.
        m_bBGAnimPlaying = true;
        // Later questions need no lock here: they are reached through AnswerRight, which queues no
        // unlock after the lock StylusDown has set.
        LockInput();
        m_pPupilAnim->Play(H("WalkR"), 0);
        SeqLoop(m_pPupilAnim, true);
        SeqPlay(m_pBackgroundAnim, "Intro", false);
        m_QuestionManager.SeqHold(m_pBackgroundAnim, H("Idle"), 0);
        // Looping is off for the step into standing still so that the sequence can end and let the
        // queue go on; it is switched back on for the idle.
        SeqLoop(m_pPupilAnim, false);
        SeqPlay(m_pPupilAnim, "WalkToIdleR", false);
        SeqLoop(m_pPupilAnim, true);
        SeqPlay(m_pPupilAnim, "IdleR", true);
        m_QuestionManager.GetSequencer().AppendItem(
            mwfw::NewClassFuncSeqItemWithParam<&CharacterBob::SetEnabled>(m_pPupilBob, true));
        // Stops Update from placing the pupil and the pet on the background's points once the
        // intro is over.
        m_QuestionManager.GetSequencer().AppendItem(
            mwfw::NewClassFuncSeqItemWithParam<&A2Scene::SetBGAnimPlaying>(this, false));
        // The category is spoken with the play's first question only; later ones go straight to
        // the question line.
        Say(m_pTrumbalTalker, m_pQuestionData->m_CategoryVo.c_str());
        m_QuestionManager.SeqWait(kIntroWaitMs);
    }
    Say(m_pTrumbalTalker, m_pQuestionData->m_QuestionVo.c_str());

    // The bubbles open one after another, in the order of the shuffled points.
    for (int k = 0; k < A2QuestionData::kChoiceCount; ++k) {
        // The same numbers now serve as slots: with 2, 0, 1 the bubble of slot 2 opens first, then
        // slot 0, then slot 1, which on the screen means Object1, Object2, Object0.
        const unsigned int j = p[k];
        m_QuestionManager.SeqSound(kBubblePops, true, SoundCategory::eEffect);
        SeqShow(m_pBubbleAnims[j], true);
        SeqPlay(m_pBubbleAnims[j], "Start", false);
        // The picture appears between the bubble's two sequences, so it is there when the bubble
        // goes into its end.
        SeqShow(m_pChoiceAnims[j], true);
        SeqPlay(m_pBubbleAnims[j], "End", false);
        m_QuestionManager.SeqWait(kRevealGapMs);
    }
    // Queued last, so touches count from the moment the third picture is out.
    SeqUnlockInput();
}

void A2Scene::UnloadAnims() {
    DeleteAnimation(m_pQuestionBoardAnim);
    for (mw::TileAnimation*& choice : m_pChoiceAnims) DeleteAnimation(choice);
    for (mw::TileAnimation*& bubble : m_pBubbleAnims) DeleteAnimation(bubble);
}

// A pause stops the idle count, the bob and the queue together.
void A2Scene::Update(std::uint32_t ms) {
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    // Time spent on feedback or the intro does not count as idling, because the input is locked
    // then.
    if (!IsInputLocked()) UpdateIdleTimer(ms);
    m_pPupilBob->Update(ms);
    if (m_bBGAnimPlaying) {
        // The pupil and the pet follow the background's moving points.
        PlaceAt(m_pPupilAnim, "Character1", kCharacterDepth);
        // The bob is given the new place each time; otherwise it would keep working from the spot
        // where the walk began.
        m_pPupilBob->SetPosition(m_pPupilAnim->GetPosition());
        PlaceAt(m_pFrothdogAnim, "Frothdog", kCharacterDepth);
    }
    const std::uint32_t soundFx = H("SoundFX");
    const std::uint32_t callback = m_pFrothdogAnim->GetCallback(soundFx);
    if (callback != 0) {
        // Cleared before it is acted on, so one callback gives one bark and not a bark on each
        // frame.
        m_pFrothdogAnim->ClearPendingCallback(soundFx);
        if (callback == H(kHappyBarks) && mw::SoundManager::sm_pInstance)
            mw::SoundManager::sm_pInstance->Play(kHappyBarks, SoundCategory::eEffect, 100);
    }
    // Comes last because a step run here may be NextQuestion, which deletes and rebuilds the
    // pictures; nothing after it in this frame uses them.
    m_QuestionManager.GetSequencer().Update(ms);
}

void A2Scene::UpdateIdleTimer(std::uint32_t ms) {
    // The title hands out at most 1000 ms a frame, so the 16.16 count stays well inside
    // its range: it is zeroed on reaching 30000.
    m_IdleTimer += mw::FixedPoint(ms);
    // The largest sum is just under 31000 (a count below 30000 plus a frame of 1000), below the
    // 32767 a 16.16 number can hold.
    if (m_IdleTimer < m_IdleTimeout) return;
    m_IdleTimer = 0;
    // Also drops the bubble steps a hint has queued under this id, ahead of the repeated question.
    m_QuestionManager.GetSequencer().TerminateItemID(mwfw::kSeqIdInterruptible, true);
    Say(m_pTrumbalTalker, m_pQuestionData->m_QuestionVo.c_str(), false, true);
}

// Slots are tested in order and the first visible picture hit takes the touch; the scene's general
// handling is then skipped. Any touch that gets here restarts the idle time.
void A2Scene::StylusDown(const mw::Vector2& point) {
    m_IdleTimer = 0;
    for (int i = 0; i < A2QuestionData::kChoiceCount; ++i) {
        if (!m_pChoiceAnims[i] || !m_pChoiceAnims[i]->GetVisible() || !m_pChoiceAnims[i]->HitTest(point)) continue;
        // Held until a queued unlock step runs, either after a wrong answer or at the end of the
        // next question's reveal.
        LockInput();
        m_QuestionManager.SeqHold(m_pBubbleAnims[i], H("Highlight"), 0);
        if (i == 0) AnswerRight();
        else AnswerWrong(i);
        return;
    }
    GameActivityScene::StylusDown(point);
    // Requires an empty queue so that the repeated question does not pile up behind, or interrupt,
    // a line still in progress.
    if (m_pTrumbalAnim->HitTest(point) && m_QuestionManager.GetSequencer().IsEmpty()) {
        Say(m_pTrumbalTalker, m_pQuestionData->m_QuestionVo.c_str(), false, true);
        m_IdleTimer = 0;
    }
}

// Queues the pupil's naming of the picture, the sound and the comment, then takes the picture away
// for the rest of this question. With two wrong pictures, a question can thus be missed at most
// twice.
void A2Scene::AnswerWrong(int slot) {
    Say(m_pPupilTalker, GetChoiceVo(m_pQuestionData->m_Choices[slot]), true);
    m_QuestionManager.SeqStreamingSound(kWrongAnswerSfx, false, SoundCategory::eVoice);
    // Runs the feedback step now, while the lines and sounds around it are still waiting in the
    // queue.
    m_QuestionManager.SetState(mwfw::QuestionManager::eFeedbackWa);
    m_QuestionManager.SeqHold(m_pBubbleAnims[slot], H("End"), 1);
    PlayWrongVO();
    SeqShow(m_pChoiceAnims[slot], false);
    SeqShow(m_pBubbleAnims[slot], false);
    // Queued before the repeated question, so the child may answer while it is being spoken.
    SeqUnlockInput();
    Say(m_pTrumbalTalker, m_pQuestionData->m_QuestionVo.c_str(), false, true);
}

void A2Scene::AnswerRight() {
    // Hints are counted per question and survive wrong answers; only a right one starts the count
    // afresh.
    m_HintCount = 0;
    Say(m_pPupilTalker, GetChoiceVo(m_pQuestionData->m_Choices[0]), true);
    m_QuestionManager.SeqStreamingSound(kCorrectAnswerSfx, false, SoundCategory::eVoice);
    for (int slot = 1; slot < A2QuestionData::kChoiceCount; ++slot) {
        // A picture already removed by a wrong answer is passed over, so no pop is heard for it:
        // after one miss there is one pop, without a miss there are two.
        if (!m_pChoiceAnims[slot]->GetVisible()) continue;
        SeqShow(m_pChoiceAnims[slot], false);
        SeqShow(m_pBubbleAnims[slot], false);
        m_QuestionManager.SeqSound(kBubblePops, false, SoundCategory::eEffect);
    }
    PlayCorrectVO();
    PlayCorrectTrumbalVO();
    Say(m_pTrumbalTalker, m_pQuestionData->m_AnswerVo.c_str());
    m_QuestionManager.SetState(mwfw::QuestionManager::eFeedbackCa);
    // Index 2 is the third question. NextQuestion is queued and not called, because it deletes the
    // pictures and bubbles that the steps ahead of it still use.
    if (m_QuestionIndex == 2) EndOfPlay();
    else m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A2Scene::NextQuestion>(this));
}

// Chooses the closing line by theme and flow step, with the park as the choice when there is no
// scene manager. The park alone gets the extra exchange between teacher and pupil.
void A2Scene::EndOfPlay() {
    const GameSceneManager* scenes = GameSceneManager::Get();
    const std::uint32_t theme = scenes ? scenes->Story().m_Theme : Theme::ePark;
    const std::uint32_t step = scenes ? scenes->Story().m_GameFlowStep : GameFlowStep::eNoStep;
    const char* closing = "";
    if (theme == Theme::ePark) {
        m_QuestionManager.SeqWait(kOutroWaitMs);
        Say(m_pTrumbalTalker, "PKMT0204");
        Say(m_pPupilTalker, "PKQN0200", true);
        closing = "PKVK0039";
    } else if (step == GameFlowStep::eCityFillIn1) {
        closing = "PKVK0040";
    } else if (step == GameFlowStep::eCityFillIn2) {
        closing = "PKVK0041";
    }

    SeqShow(m_pFrothdogAnim, true);
    SeqPlay(m_pFrothdogAnim, "Swim_Right", true);
    // While the outro plays, Update moves the pet along the background's Frothdog point; the flag
    // is cleared once the outro has finished, so the barking happens on the spot reached.
    m_QuestionManager.GetSequencer().AppendItem(
        mwfw::NewClassFuncSeqItemWithParam<&A2Scene::SetBGAnimPlaying>(this, true));
    SeqPlay(m_pBackgroundAnim, "Outro", false);
    m_QuestionManager.GetSequencer().AppendItem(
        mwfw::NewClassFuncSeqItemWithParam<&A2Scene::SetBGAnimPlaying>(this, false));
    SeqLoop(m_pFrothdogAnim, false);
    SeqPlay(m_pFrothdogAnim, "Barks_Right", false);
    SeqLoop(m_pFrothdogAnim, true);
    SeqPlay(m_pFrothdogAnim, "Idle_Right", true);
    // Shown through the queue, because PlayCorrectVO has already queued a step that hides him; a
    // direct call here would be undone when that step runs.
    SeqShow(m_pVinKelAnim, true);
    SeqPlay(m_pVinKelAnim, "SwimOn", false);
    SeqPlay(m_pVinKelAnim, "LF_12Idle", true);
    SeqLoop(m_pVinKelAnim, true);
    Say(m_pVinKelTalker, closing);
    // Last in the queue, so the round is completed after the closing line.
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A2QuestionManager::GameFinished>(&m_QuestionManager));
}

void A2Scene::NextQuestion() {
    ++m_QuestionIndex;
    // Read before the record is deleted. A play that began with 15 goes on to 16 and 17;
    // AnswerRight stops after the third, so the id stays inside the table.
    const std::uint32_t id = m_pQuestionData->m_QuestionId;
    delete m_pQuestionData;
    m_pQuestionData = new A2QuestionData(id + 1);
    m_QuestionManager.m_LogId = m_pQuestionData->m_LoggingId;
    m_QuestionManager.SetupQuestion();
    // Counting from -5000 to 30000 gives 35 seconds before the first repeat; later repeats start
    // from 0 and come after 30.
    m_IdleTimer = kLaterQuestionIdleStart;
    // Frees the old pictures before LoadAnims stores new pointers in the same members.
    UnloadAnims();
    LoadAnims();
}

void A2Scene::PlayCorrectVO() {
    // The bound is taken from the array, so a line added there joins the draw without a change
    // here.
    const char* line = kCorrectVinKel[mw::GameHost::GetRandomU32(std::size(kCorrectVinKel))];
    m_pVinKelAnim->SetVisible(true);
    SeqPlay(m_pVinKelAnim, "SwimOn", false);
    SeqPlay(m_pVinKelAnim, "LF_12Idle", true);
    SeqLoop(m_pVinKelAnim, true);
    Say(m_pVinKelTalker, line);
    // Looping is switched off so that the swim off can end; the hiding step behind it would
    // otherwise not be reached.
    SeqLoop(m_pVinKelAnim, false);
    SeqPlay(m_pVinKelAnim, "SwimOff", false);
    SeqShow(m_pVinKelAnim, false);
}

void A2Scene::PlayWrongVO() {
    m_pVinKelAnim->SetVisible(true);
    SeqPlay(m_pVinKelAnim, "SwimOn", false);
    SeqPlay(m_pVinKelAnim, "LF_12Idle", true);
    SeqLoop(m_pVinKelAnim, true);
    Say(m_pVinKelTalker, kWrongVinKel);
    SeqLoop(m_pVinKelAnim, false);
    SeqPlay(m_pVinKelAnim, "SwimOff", false);
    SeqShow(m_pVinKelAnim, false);
}

void A2Scene::PlayCorrectTrumbalVO() {
    Say(m_pTrumbalTalker, kCorrectTrumbal[mw::GameHost::GetRandomU32(std::size(kCorrectTrumbal))]);
}

// The first press repeats the question, and later presses on the same question highlight the
// bubbles and play a general hint line instead.
void A2Scene::PressedHint() {
    m_IdleTimer = 0;
    m_QuestionManager.PlayHint();
    ++m_HintCount;
    mwfw::Sequencer& queue = m_QuestionManager.GetSequencer();
    // The hint line below carries this same id, so a new press removes one still waiting from an
    // earlier press.
    queue.TerminateItemID(mwfw::kSeqIdUntagged, true);
    if (m_HintCount == 1) {
        Say(m_pTrumbalTalker, m_pQuestionData->m_QuestionVo.c_str(), false, true);
        return;
    }
    // Every bubble still up is marked, the wrong ones too.
    for (mw::TileAnimation* bubble : m_pBubbleAnims)
        if (bubble && bubble->GetVisible()) m_QuestionManager.SeqHold(bubble, H("Highlight"), 1);
    // Silences a voice already playing, so that the hint line does not sound over it.
    if (mw::SoundManager::sm_pInstance) mw::SoundManager::sm_pInstance->Stop(SoundCategory::eVoice);
    queue.AppendItem(
        new mwfw::PlayStreamingSoundSeqItem(kHintLine, SoundCategory::eVoice, mwfw::kSeqIdUntagged, false, kHintPriority));
    for (mw::TileAnimation* bubble : m_pBubbleAnims)
        if (bubble && bubble->GetVisible())
            queue.AppendItem(new mwfw::HoldAnimSequenceSeqItem(bubble, H("End"), 1, mwfw::kSeqIdInterruptible));
}

// Returns the hint button to its active state when the stylus lifts, wherever that happens.
void A2Scene::StylusUp(const mw::Vector2&) {
    if (m_pHintButton) m_pHintButton->SetState(mwfw::Button::kActive);
}

const char* A2Scene::GetChoiceBaseAnim(A2AnswerChoice::AnswerChoiceID choice) {
    return A2AnswerChoice::GetPicture(choice);
}

const char* A2Scene::GetChoiceVo(A2AnswerChoice::AnswerChoiceID choice) { return A2AnswerChoice::GetVo(choice); }

} // namespace game
