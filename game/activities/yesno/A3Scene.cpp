/*
 * Plays a round of yes-or-no questions: a teacher shows up to three items and asks about them, and
 * the child taps a Yes or No bubble. Story step and level choose the question set, whose record
 * supplies items, lines, right answer and log id. LoadAnims builds a question and queues its
 * presentation on the question manager's sequencer; Answer queues the feedback and, when it was
 * right, NextQuestion or LoadFinaleAnim. m_Answered bars further answers and hints until LoadAnims
 * clears it. Queued steps hold raw pointers to the scene and its animations, so none may be
 * pending when those are deleted.
 */
#include "game/activities/yesno/A3Scene.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/sound/MemorySound.h"
#include "framework/scene/ScreenTransition.h"
#include "framework/sequencer/ClassCheckBoolFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayInCategory.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/SequencerItem.h"
#include "game/activities/yesno/A3QuestionData.h"
#include "game/save/GameFlowStep.h"
#include "game/save/Theme.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/TileAnimScreenTransition.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"

namespace game {

namespace {

using mwfw::QuestionManager;

const char* const kPops = "SFX_BubblePops";
const char* const kCorrectSound = "h_TROM_CorrectAnswerSfx_6";
const char* const kWrongSound = "h_TROM_WrongAnswerSfx_6";
const char* const kHintLine = "PKNA0114";
const std::uint32_t kHintPriority = 150;

// The background at 100 and the finale at 0 are the two ends; characters, items and bubbles are
// layered between them at 5 to 8.
const mw::FixedPoint kBackgroundDepth(100);
const mw::FixedPoint kTeacherDepth(5);
const mw::FixedPoint kVinKelDepth(6);
const mw::FixedPoint kChoiceDepth(7);
const mw::FixedPoint kPopDepth(8);
const mw::FixedPoint kFinaleDepth(0);

const std::uint32_t kOrigin = mw::HashConst("Origin");
const std::uint32_t kIdle = mw::HashConst("Idle");
const std::uint32_t kSwimOn = mw::HashConst("SwimOn");
const std::uint32_t kSwimOff = mw::HashConst("SwimOff");
const std::uint32_t kVinKelGesture = mw::HashConst("LF_12Idle");
const std::uint32_t kStart = mw::HashConst("Start");
const std::uint32_t kEnd = mw::HashConst("End");
const std::uint32_t kSoundFx = mw::HashConst("SoundFX");

// The sets that introduce the activity: one question, the narrator names the bubbles,
// and the question manager counts it at level 1.
bool IsIntroductorySet(std::uint32_t set) { return set == eA3ParkIntro || set == eA3CityIntro || set == eA3DigIntro; }

// Null when there is no scene manager; the three readers below then give no step, the park and
// level 1, which leads GetQuestionSet to set 1.
GameSceneManager::StoryState* Story() {
    GameSceneManager* scenes = GameSceneManager::Get();
    return scenes ? &scenes->Story() : nullptr;
}

std::uint32_t Step() { return Story() ? Story()->m_GameFlowStep : GameFlowStep::eNoStep; }
std::uint32_t CurrentTheme() { return Story() ? Story()->m_Theme : Theme::ePark; }
std::uint32_t Level() { return Story() ? Story()->m_Level : 1; }

// Joins a bubble's stem and a state into one sequence hash: "Yes" and "Press" give the hash of
// "YesPress".
std::uint32_t Seq(const char* base, const char* what) { return mw::HashString((std::string(base) + what).c_str()); }

// Keeps a background point's x and y but replaces its depth, so the constants above decide the
// layering.
mw::Vector3 At(const mw::Vector3& point, mw::FixedPoint depth) { return mw::Vector3(point.x, point.y, depth); }

} // namespace

// The idle timer starts at 20000 of 30000, so the first reminder comes after 10 seconds of
// unlocked input instead of 30. The first question's record is made here, but its items and
// bubbles wait for the queued LoadAnims.
A3Scene::A3Scene(bool firstVisit)
    : GameActivityScene(firstVisit),
      m_QuestionIndex(0),
      m_QuestionSet(0),
      m_HintCount(0),
      m_IdleTimer(20000),
      m_IdleTimeout(30000),
      m_pChoiceAnims{nullptr, nullptr},
      m_pItemAnims{},
      m_pBubbleAnims{},
      m_pBackgroundAnim(nullptr),
      m_pTrumbalAnim(nullptr),
      m_pTrumbalTalker(nullptr),
      m_pVinKelAnim(nullptr),
      m_pVinKelTalker(nullptr),
      m_pFrothdogAnim(nullptr),
      m_pQuestionData(nullptr),
      m_SingleQuestion(false),
      m_AskedNoSet(false),
      m_AskedYesSet(false),
      m_Answered(false) {
    SetActivityInput(ActivityInput::Quiz());
    // GetQuestionSet also sets m_SingleQuestion and the asked flags, so it must run after the
    // initialisers and just once for a question.
    m_QuestionSet = static_cast<std::uint32_t>(GetQuestionSet());
    m_pQuestionData = new A3QuestionData(m_QuestionSet, m_FirstItem, m_LastItem);
    // Both avoided names are still empty for the first question. Its first item is kept for the
    // whole play, while m_LastItem takes the second question's, so the third question avoids both.
    m_FirstItem = m_pQuestionData->m_Items[0];

    const mw::Vector2 screen = GetScreenSize();
    m_pBackgroundAnim = NewAnimation("A3_Background", mw::Vector3(mw::FixedPoint(screen.x.ToInt() / 2),
                                                                  mw::FixedPoint(screen.y.ToInt() / 2), kBackgroundDepth));

    // The characters' points are read from the background's starting sequence, before LoadAnims
    // switches it to an item layout.
    m_pTrumbalAnim = NewAnimation(
        "MrTrumbal", At(m_pBackgroundAnim->GetPoint(mw::HashConst("Character"), -1, mw::CURRENT_SEQUENCE_HASH), kTeacherDepth));
    m_pTrumbalAnim->SetLoop(true);
    m_pTrumbalAnim->Play(kIdle);
    m_pTrumbalTalker = TalkerCast::NewTalker(TalkerCast::eMrTrumbal, m_pTrumbalAnim, GetContextPool(),
                                             m_QuestionManager.GetSequencer());
    m_pTrumbalTalker->GetVoAnim()->Hold(kIdle);

    m_pVinKelAnim = NewAnimation(
        "VinKel", At(m_pBackgroundAnim->GetPoint(mw::HashConst("VinKel"), -1, mw::CURRENT_SEQUENCE_HASH), kVinKelDepth));
    m_pVinKelAnim->Hold(kSwimOn);
    m_pVinKelAnim->SetLoop(false);
    m_pVinKelTalker = TalkerCast::NewTalker(TalkerCast::eVinKel, m_pVinKelAnim, GetContextPool(),
                                            m_QuestionManager.GetSequencer());
    m_pVinKelTalker->GetVoAnim()->Hold(kVinKelGesture);
    // Building the talker restarted the fish's sequence.
    m_pVinKelAnim->Hold(kSwimOn);

    // Unlocked by the step that LoadAnims queues last, after the question has been asked.
    LockInput();
    m_QuestionManager.m_LogId = m_pQuestionData->m_LoggingId;
    if (IsIntroductorySet(m_QuestionSet)) {
        m_QuestionManager.SetLevel(1);
        m_QuestionManager.SetSublevel(1);
    }
    m_QuestionManager.SetupQuestion();
    // Queued here because the constructor is not a sequencer step; NextQuestion, which is one,
    // calls LoadAnims directly.
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A3Scene::LoadAnims>(this));
}

A3Scene::~A3Scene() {
    // No queued step may outlive what it points to.
    m_QuestionManager.SeqEmpty();
    // Covers the current question's items, pops and bubbles; what is deleted below lasts for the
    // whole scene.
    UnloadAnims();
    delete m_pVinKelTalker;
    DeleteAnimation(m_pVinKelAnim);
    DeleteAnimation(m_pBackgroundAnim);
    DeleteAnimation(m_pTrumbalAnim);
    delete m_pTrumbalTalker;
    delete m_pQuestionData;
    DeleteAnimation(m_pFrothdogAnim);
}

// --- Question sets ---------------------------------------------------------------------------

unsigned long A3Scene::GetQuestionSet() {
    // A level outside 1 to 3 ends at set 1, in the park and at the dig alike; the steps with a
    // single question ignore the level.
    const std::uint32_t level = Level();
    const bool known = level >= 1 && level <= 3;
    switch (Step()) {
    case GameFlowStep::eParkYesOrNo1:
        m_SingleQuestion = true;
        return eA3ParkIntro;
    case GameFlowStep::eParkYesOrNo2:
        return level == 2 ? eA3ParkLevel2 : level == 3 ? eA3ParkLevel3 : eA3ParkLevel1;
    case GameFlowStep::eCityYesOrNo:
        m_SingleQuestion = true;
        return eA3CityIntro;
    case GameFlowStep::eDigYesOrNo1:
        m_SingleQuestion = true;
        return eA3DigIntro;
    case GameFlowStep::eDigYesOrNo2: {
        // Drawn before the level is looked at, so level 1 uses up a random number too.
        const std::uint32_t r = mw::GameHost::GetRandomU32(2);
        if (level == 2) {
            // The third question asks whichever of the two sets is still missing.
            bool yesSet = r == 1;
            // After draws of 1 and 1 both questions were eA3Traces; at index 2 m_AskedNoSet is
            // still false, so eA3LeafOrFootprint follows whatever the third draw is. Once both
            // sets have been asked, the draw decides.
            if (m_QuestionIndex == 2 && !m_AskedYesSet) yesSet = true;
            else if (m_QuestionIndex == 2 && !m_AskedNoSet) yesSet = false;
            (yesSet ? m_AskedYesSet : m_AskedNoSet) = true;
            return yesSet ? eA3Traces : eA3LeafOrFootprint;
        }
        if (level == 3) {
            // After two questions about real fossils the third is eA3NotFossil even on a draw of
            // 1, so a full play has at least one question whose answer is no.
            const bool noSet = (m_QuestionIndex == 2 && !m_AskedNoSet) || r != 1;
            if (noSet) m_AskedNoSet = true;
            return noSet ? eA3NotFossil : eA3AnyFossil;
        }
        return known ? eA3FossilKind : eA3ParkLevel1;
    }
    case GameFlowStep::eDigYesOrNo3:
        return level == 1 ? eA3SkullOrLeg : level == 2 ? eA3TailOrRib : level == 3 ? eA3NeckOrLeg : eA3ParkLevel1;
    default:
        return eA3ParkLevel1;
    }
}

const char* A3Scene::GetChoiceBaseAnim(bool yes) { return yes ? "Yes" : "No"; }

// --- Setting up and asking -------------------------------------------------------------------

void A3Scene::LoadAnims() {
    // Clears the pointers without deleting anything, so an earlier question's animations must have
    // gone through UnloadAnims first. Slots past the item count stay null.
    for (mw::TileAnimation*& item : m_pItemAnims) item = nullptr;
    for (mw::TileAnimation*& pop : m_pBubbleAnims) pop = nullptr;
    m_Answered = false;

    const A3QuestionData& data = *m_pQuestionData;
    const std::uint32_t count = std::min(data.m_NumItems, A3QuestionData::kMaxItems);
    // Must come before the GetPoint calls, which read the current sequence: with two items the
    // background holds Item2, and Object0 and Object1 come from that layout.
    m_pBackgroundAnim->Hold(mw::HashString(("Item" + std::to_string(count)).c_str()));
    for (std::uint32_t i = 0; i < count; ++i) {
        const mw::Vector3 place = m_pBackgroundAnim->GetPoint(mw::HashString(("Object" + std::to_string(i)).c_str()), -1,
                                                              mw::CURRENT_SEQUENCE_HASH);
        m_pItemAnims[i] = NewAnimation("A3_Questions", At(place, kChoiceDepth));
        m_pItemAnims[i]->Play(mw::HashString(data.m_Items[i].c_str()));
        // Hidden until the queued steps below reveal the items one after another.
        m_pItemAnims[i]->SetVisible(false);
        m_pBubbleAnims[i] = NewAnimation("BubblePop", At(place, kPopDepth));
        m_pBubbleAnims[i]->Hold(kStart);
        m_pBubbleAnims[i]->SetVisible(false);
    }
    // Slot 0 is No and slot 1 is Yes, the order StylusDown, Answer and PressedHint index by.
    for (int yes = 0; yes < 2; ++yes) {
        const mw::Vector3 place = m_pBackgroundAnim->GetPoint(mw::HashConst(yes ? "Answer1" : "Answer0"), -1,
                                                              mw::CURRENT_SEQUENCE_HASH);
        m_pChoiceAnims[yes] = NewAnimation("A3_Choices", At(place, kChoiceDepth));
        m_pChoiceAnims[yes]->Play(Seq(GetChoiceBaseAnim(yes != 0), "Idle"));
    }

    // Holds the queue until the scene change has uncovered the screen, so the items do not appear
    // unseen.
    m_QuestionManager.SeqRetBoolFunction(mwfw::NewClassCheckBoolFuncSeqItem<&A3Scene::IsScreenChanging>(this, false));
    m_QuestionManager.SeqWait(1000);
    // An item turns visible between its bubble's Start and End, so it seems to come out of the
    // pop.
    for (std::uint32_t i = 0; i < count; ++i) {
        m_QuestionManager.SeqSound(kPops, true, SoundCategory::eEffect);
        SeqVisible(m_pBubbleAnims[i], true);
        m_QuestionManager.SeqAnim(m_pBubbleAnims[i], kStart, false);
        SeqVisible(m_pItemAnims[i], true);
        m_QuestionManager.SeqAnim(m_pBubbleAnims[i], kEnd, false);
        m_QuestionManager.SeqWait(100);
    }
    // An extra line spoken once in the play, ahead of the first question only.
    if (Step() == GameFlowStep::eDigYesOrNo3 && m_QuestionIndex == 0) TeacherSays("PKMT0206", false);
    TeacherSays(data.m_QuestionVo.c_str(), false);
    if (IsIntroductorySet(m_QuestionSet)) {
        m_QuestionManager.SeqAnim(m_pChoiceAnims[1], mw::HashConst("YesHighlight"), true);
        m_QuestionManager.SeqStreamingSound("PKNA0204", false, SoundCategory::eVoice);
        m_QuestionManager.SeqAnim(m_pChoiceAnims[0], mw::HashConst("NoHighlight"), true);
        m_QuestionManager.SeqStreamingSound("PKNA0205", false, SoundCategory::eVoice);
    }
    SeqUnlockInput();
}

// Two kinds of transition can cover the screen and either may be absent; a missing one counts as
// not changing.
bool A3Scene::IsScreenChanging() const {
    const mwfw::ScreenTransition* fader = mwfw::ScreenTransition::sm_pInstance;
    if (fader && fader->IsFadedOrTransitioning()) return true;
    // The game's scene changes run the bubbles: they cover the screen until the next
    // scene is made, then uncover it, and are hidden once done.
    const TileAnimScreenTransition* bubbles = TileAnimScreenTransition::sm_pInstance;
    const mw::TileAnimation* animation = bubbles ? bubbles->GetAnimation() : nullptr;
    return animation && animation->GetVisible();
}

void A3Scene::UnloadAnims() {
    for (mw::TileAnimation*& item : m_pItemAnims) DeleteAnimation(item);
    for (mw::TileAnimation*& pop : m_pBubbleAnims) DeleteAnimation(pop);
    for (mw::TileAnimation*& choice : m_pChoiceAnims) DeleteAnimation(choice);
}

void A3Scene::NextQuestion() {
    // Counted up first, because GetQuestionSet compares the index with 2 to settle the third
    // question.
    ++m_QuestionIndex;
    delete m_pQuestionData;
    m_pQuestionData = nullptr;
    // The dig picks a set anew for each question. A park level's three sets have consecutive
    // numbers instead: level 2 starts at 4 and goes on with 5 and 6.
    if (CurrentTheme() == Theme::eDig) m_QuestionSet = static_cast<std::uint32_t>(GetQuestionSet());
    else ++m_QuestionSet;
    m_pQuestionData = new A3QuestionData(m_QuestionSet, m_FirstItem, m_LastItem);
    m_LastItem = m_pQuestionData->m_Items[0];
    m_QuestionManager.m_LogId = m_pQuestionData->m_LoggingId;
    m_QuestionManager.SetupQuestion();
    // Starting below zero gives a new question 35 seconds of unlocked input before the reminder,
    // against 30 after a press.
    m_IdleTimer = mw::FixedPoint(-5000);
    // Answer's queue unlocked input just before this step; it is locked again until the new
    // question has been asked.
    LockInput();
    UnloadAnims();
    LoadAnims();
}

// --- Answers ---------------------------------------------------------------------------------

void A3Scene::StylusDown(const mw::Vector2& point) {
    // Even a press that hits nothing puts the reminder off by the full 30 seconds.
    m_IdleTimer = mw::FixedPoint();
    if (!m_Answered) {
        // One tap answers with one bubble at most, No first.
        for (bool yes : {false, true}) {
            mw::TileAnimation* bubble = m_pChoiceAnims[yes ? 1 : 0];
            if (bubble && bubble->GetVisible() && bubble->HitTest(point)) {
                Answer(yes);
                return;
            }
        }
    }
    // The teacher repeats the question only while nothing is queued, so repeated taps do not pile
    // up lines or talk over the feedback.
    if (m_QuestionManager.GetSequencer().IsEmpty() && m_pTrumbalAnim && m_pTrumbalAnim->HitTest(point))
        TeacherSays(m_pQuestionData->m_QuestionVo.c_str(), true);
    GameActivityScene::StylusDown(point);
}

void A3Scene::Answer(bool yes) {
    // Locks at once against a second tap. The queued lock below repeats it after the press, in
    // case a step queued earlier unlocks input in between.
    LockInput();
    mw::TileAnimation* bubble = m_pChoiceAnims[yes ? 1 : 0];
    const char* base = GetChoiceBaseAnim(yes);
    // Played directly so that the bubble reacts at once, even with older steps still waiting; the
    // queued Press keeps the feedback in order behind it.
    bubble->Play(Seq(base, "Press"));
    m_QuestionManager.SeqAnim(bubble, Seq(base, "Press"), false);
    SeqLockInput();

    // A wrong answer leaves m_Answered and m_HintCount alone: the same question stays open, and
    // the next hint goes on from the stage already reached.
    if (yes != m_pQuestionData->m_AnswerYes) {
        m_QuestionManager.SeqStreamingSound(kWrongSound, false, SoundCategory::eVoice);
        m_QuestionManager.SeqAnim(bubble, Seq(base, "Idle"), false);
        m_QuestionManager.SetState(QuestionManager::eFeedbackWa);
        PlayWrongVO();
        SeqUnlockInput();
        return;
    }

    // Makes the next question's first hint a plain repeat of the question again.
    m_HintCount = 0;
    // Needed besides the input lock, because input is unlocked for a moment before NextQuestion
    // runs.
    m_Answered = true;
    m_QuestionManager.SeqStreamingSound(kCorrectSound, false, SoundCategory::eVoice);
    // The previous praise ended by hiding VinKel, so he has to be shown before he swims on again.
    m_pVinKelAnim->SetVisible(true);
    m_QuestionManager.SeqAnim(m_pVinKelAnim, kSwimOn, false);
    m_QuestionManager.SeqAnim(m_pVinKelAnim, kVinKelGesture, true);
    m_pVinKelTalker->PlayVo(yes ? "PKVK0032" : "PKVK0033", false, false, true);
    // The gesture was started as a loop to go with the spoken line; looping is turned off before
    // he swims away.
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pVinKelAnim, false));
    m_QuestionManager.SeqAnim(m_pVinKelAnim, kSwimOff, false);
    SeqVisible(m_pVinKelAnim, false);
    PlayCorrectVO();
    m_QuestionManager.SetState(QuestionManager::eFeedbackCa);

    // Indices 0 to 2 make a play of three questions; steps that set m_SingleQuestion end after the
    // first.
    if (m_QuestionIndex == 2 || m_SingleQuestion) {
        // The play's last question: input stays locked to the end of the scene.
        switch (Step()) {
        case GameFlowStep::eParkYesOrNo2: TeacherSays("PKMT0070", false); break;
        case GameFlowStep::eDigYesOrNo2: TeacherSays("PKMT0071", false); break;
        case GameFlowStep::eDigYesOrNo3: TeacherSays("PKMT0072", false); break;
        default: break;
        }
        // Queued behind the praise and any closing line, so the finale does not start over them.
        m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A3Scene::LoadFinaleAnim>(this));
        return;
    }
    SeqUnlockInput();
    // Must stay the last step queued, because it deletes the bubbles and items that the steps
    // before it may use.
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A3Scene::NextQuestion>(this));
}

void A3Scene::PlayCorrectVO() {
    // At the dig the record names the line; a set without one (a level outside 1 to 3
    // asks set 1) gets the set's own line below rather than an empty one.
    if (CurrentTheme() == Theme::eDig && !m_pQuestionData->m_AnswerVo.empty()) {
        TeacherSays(m_pQuestionData->m_AnswerVo.c_str(), false);
        return;
    }
    const std::uint32_t level = Level();
    // A park level's second sets share their line, and so do its third.
    switch (m_QuestionSet) {
    // The level picks the wording inside the two introductory sets; the park's other set numbers
    // already imply their level.
    case eA3ParkIntro:
        if (level == 3) {
            TeacherSays("PKMT0038", false);
        } else {
            TeacherSays("PKMT0034", false);
            TeacherSays("PKMT0035", false);
        }
        break;
    case eA3ParkLevel1: TeacherSays("PKMT0039", false); break;
    case eA3ParkLevel1 + 1: TeacherSays("PKMT0040", false); break;
    case eA3ParkLevel1 + 2: TeacherSays("PKMT0041", false); break;
    case eA3ParkLevel2: TeacherSays("PKMT0042", false); break;
    case eA3ParkLevel2 + 1:
    case eA3ParkLevel3 + 1: TeacherSays("PKMT0043", false); break;
    case eA3ParkLevel2 + 2:
    case eA3ParkLevel3 + 2: TeacherSays("PKMT0044", false); break;
    case eA3ParkLevel3: TeacherSays("PKMT0045", false); break;
    case eA3CityIntro: TeacherSays(level == 3 ? "PKMT0050" : level == 2 ? "PKMT0049" : "PKMT0048", false); break;
    default: break;
    }
}

void A3Scene::PlayWrongVO() {
    // One line to choose from; the draw is kept so that a seed replays the same play.
    static const char* const kLines[] = {"PKMT0069"};
    TeacherSays(kLines[mw::GameHost::GetRandomU32(std::size(kLines))], false);
}

void A3Scene::StylusUp(const mw::Vector2& point) {
    // A release anywhere on the screen puts the hint button back to active.
    if (m_pHintButton) m_pHintButton->SetState(mwfw::Button::kActive);
    GameActivityScene::StylusUp(point);
}

void A3Scene::PressedHint() {
    // Answered right, the next question is about to be set up: the queued step that sets
    // it up must not be cut (the play would stop there), and there is nothing to hint.
    if (m_Answered) return;
    m_IdleTimer = mw::FixedPoint();
    m_QuestionManager.PlayHint();
    ++m_HintCount;
    // Cuts untagged steps, such as the line of an earlier hint. It has to come before the new line
    // is queued, which would otherwise be cut as well.
    m_QuestionManager.GetSequencer().TerminateItemID(mwfw::kSeqIdUntagged, true);
    // The first hint repeats the question. From the second on, a narrator's line plays and both
    // bubbles move, so the right answer is not given away.
    if (m_HintCount == 1) {
        TeacherSays(m_pQuestionData->m_QuestionVo.c_str(), true);
        return;
    }
    // Built directly rather than through SeqStreamingSound, to pass the hint's own priority and
    // the untagged id that lets the next hint cut it.
    m_QuestionManager.SeqSequenceItem(
        new mwfw::PlayStreamingSoundSeqItem(kHintLine, SoundCategory::eVoice, mwfw::kSeqIdUntagged, false, kHintPriority));
    // Both presses start together outside the queue; the return to Idle is queued behind the hint
    // line.
    for (int yes = 0; yes < 2; ++yes) m_pChoiceAnims[yes]->Play(Seq(GetChoiceBaseAnim(yes != 0), "Press"));
    for (int yes = 0; yes < 2; ++yes)
        m_QuestionManager.SeqSequenceItem(new mwfw::PlayAnimSequenceSeqItem(
            m_pChoiceAnims[yes], Seq(GetChoiceBaseAnim(yes != 0), "Idle"), 0, true, mwfw::kSeqIdInterruptible));
}

// --- Frames and the end ----------------------------------------------------------------------

void A3Scene::Update(std::uint32_t ms) {
    // While paused, the idle time and the question manager stand still too.
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    // Time counts only while input is unlocked, so long lines and feedback do not bring on the
    // reminder.
    if (!IsInputLocked()) m_IdleTimer += mw::FixedPoint(static_cast<int>(ms));
    if (m_IdleTimer >= m_IdleTimeout) {
        m_IdleTimer = mw::FixedPoint();
        // Clears interruptible steps, such as the bubbles' return to Idle after a hint, before the
        // question is asked again.
        m_QuestionManager.GetSequencer().TerminateItemID(mwfw::kSeqIdInterruptible, true);
        TeacherSays(m_pQuestionData->m_QuestionVo.c_str(), true);
    }
    if (m_pFrothdogAnim && m_pFrothdogAnim->GetCallback(kSoundFx)) {
        // Cleared so that one callback from the finale animation starts one pop sound instead of
        // one in each frame.
        m_pFrothdogAnim->ClearPendingCallback(kSoundFx);
        mw::MemorySound pops(kPops, true);
        mwfw::PlayInCategory(pops, SoundCategory::eEffect, true, "A3Scene");
    }
    m_QuestionManager.Update(ms);
}

void A3Scene::LoadFinaleAnim() {
    // A single-question play skips the Frothdog finale and goes straight to GameFinished.
    // Otherwise the bubbles are hidden first, then the animation plays once.
    if (!m_SingleQuestion) {
        m_pFrothdogAnim = NewAnimation("A3_Frothdog", At(m_pBackgroundAnim->GetPosition(), kFinaleDepth));
        m_pFrothdogAnim->SetLoop(false);
        SeqVisible(m_pChoiceAnims[0], false);
        SeqVisible(m_pChoiceAnims[1], false);
        m_QuestionManager.SeqAnim(m_pFrothdogAnim, kIdle, false);
    }
    // Queued last so that the activity is reported finished only after the finale's steps.
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A3QuestionManager::GameFinished>(&m_QuestionManager));
}

// --- Helpers ---------------------------------------------------------------------------------

void A3Scene::TeacherSays(const char* code, bool untagged) { m_pTrumbalTalker->PlayVo(code, false, untagged, true); }

// Changes visibility in step with the sounds and animations queued around it. The pointer is held
// until the step runs, so the animation must live that long.
void A3Scene::SeqVisible(mw::TileAnimation* animation, bool visible) {
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(animation, visible));
}

} // namespace game
