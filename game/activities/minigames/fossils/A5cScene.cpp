/*
 * Runs a game of finding pairs under dig spots. A tap goes from StylusDown to Dig, which turns the
 * first spot or hands the second to Match or Mismatch. These change the counts at once but queue
 * the visible part on the question manager's sequencer, whose steps run later from Update.
 * m_FirstChoice links the two digs and must stay set until the queued ResetChoices, since the
 * steps before it read it. Input is locked from a dig until its queued unlock. The last match and
 * the time limit both lead to PlayOutro, which queues the scene's end.
 */
#include "game/activities/minigames/fossils/A5cScene.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/Animation.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const char* const kBackground = "A5c_Background";
const char* const kChoices = "A5c_Choices";
const char* const kDig = "A5c_Dig";
const char* const kFrothdog = "A5c_Frothdog";
// Smaller depths lie nearer the viewer: the dust at 5 covers the spots at 6, and both are in front
// of the background at 100.
const mw::FixedPoint kBackgroundDepth = mw::FixedPoint(100);
const mw::FixedPoint kChoiceDepth = mw::FixedPoint(6);
const mw::FixedPoint kDigDepth = mw::FixedPoint(5);

constexpr std::uint32_t kHotspot = mw::HashConst("Hotspot0");

const char* const kPetSounds[] = {"SFX_FrDogDigs", "SFX_FrDogBites"};

const char* const kOpening = "PKQN0148";
const char* const kDigPrompt = "PKQN0149";
const char* const kFirstDigLine = "PKQN0150";
const char* const kDugAlready = "PKQN0151";
const char* const kMissPrompt = "PKQN0152";
const char* const kPraise[] = {"PKQN0155", "PKQN0016", "PKQN0157", "PKQN0014", "PKQN0159"};
const char* const kKeepGoing[] = {"PKQN0160", "PKQN0161", "PKQN0162"};
const char* const kWrong[] = {"PKQN0163", "PKQN0164", "PKQN0139", "PKQN0166", "PKQN0167"};
const char* const kOutroLine = "PKQN0168";
const char* const kHighlightLine = "PKQN0170";

const char* const kDigging = "SFX_Digging";
const char* const kCorrectSound = "h_TROM_CorrectAnswerSfx_6";
const char* const kWrongSound = "h_TROM_WrongAnswerSfx_6";
const char* const kYesMatch = "SFX_FillingYesMatch";
const char* const kNoMatch = "SFX_FillingNoMatch";

// How long the dust gets to rise over both spots before their sequences are switched beneath it.
const int kPairSettleMs = 500;

} // namespace

A5cScene::A5cScene(bool firstVisit)
    : MiniGameScene(firstVisit, kDigPrompt, kMissPrompt, kIdleStartMs), m_MatchCount(0), m_MismatchCount(0),
      m_AutoFinishTimer(mw::FixedPoint(kTimeLimitSeconds), false, &A5cScene::AutoFinishCallback, this, 0, true),
      m_NumChoices(kSmallBoardChoices), m_FirstChoice(-1), m_ChoiceIds{}, m_bChoiceValid{}, m_pChoice{},
      m_pDustCloudA(nullptr), m_pDustCloudB(nullptr), m_pSparkleA(nullptr), m_pSparkleB(nullptr), m_pFrothdog(nullptr),
      m_pBackground(nullptr), m_pQuestionData(nullptr), m_NumTurned(0), m_bTimeUp(false) {
    // Pause then hint back to "Active" on a release, the stylus prompt without locking
    // the input, a silent A: no preset of the shell answers exactly this.
    SetActivityInput(ActivityInput{ActivityInput::ePauseThenHint, true, false, true});
    m_Positions.SetShuffleEnabled(true);
    m_pQuestionData = new A5cQuestionData();

    const mw::Vector2 screen = GetScreenSize();
    m_pBackground = NewAnimation(
        kBackground, mw::Vector3(mw::FixedPoint(screen.x.ToInt() / 2), mw::FixedPoint(screen.y.ToInt() / 2), kBackgroundDepth));
    // Without a scene manager the level counts as 1, which gives the small board.
    const GameSceneManager* scenes = GameSceneManager::Get();
    const std::uint32_t level = scenes ? scenes->Story().m_Level : 1;
    m_NumChoices = level <= 2 ? kSmallBoardChoices : kMaxChoices;
    // The held sequence must match the board size before LoadAnims runs, because the \"Item\"
    // points are looked up in the background's current sequence.
    m_pBackground->Hold(mw::HashString(m_NumChoices == kSmallBoardChoices ? "Idle3" : "Idle4"));

    // Dust clouds sit at the even places and sparkles at the odd ones; the parity test in the loop
    // relies on this order to choose \"In\" or \"CA\".
    mw::TileAnimation** effects[] = {&m_pDustCloudA, &m_pSparkleA, &m_pDustCloudB, &m_pSparkleB};
    for (std::size_t e = 0; e < std::size(effects); ++e) {
        *effects[e] = NewAnimation(kDig, mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kDigDepth));
        (*effects[e])->Hold(mw::HashConst(e % 2 == 0 ? "In" : "CA"));
    }

    m_QuestionManager.m_LogId = m_pQuestionData->m_LogQuestionId;
    // The qualified name runs GameQuestionManager's own SetupQuestion, even if a class derived
    // from it overrides the method.
    m_QuestionManager.GameQuestionManager::SetupQuestion();
    // Comes last because it needs the drawn fossils, the number of spots and the background in its
    // final sequence.
    LoadAnims();
}

A5cScene::~A5cScene() {
    // No queued step may run into the animations deleted below.
    m_QuestionManager.SeqEmpty();
    UnloadAnims();
    DeleteAnimation(m_pFrothdog);
    DeleteAnimation(m_pDustCloudA);
    DeleteAnimation(m_pSparkleA);
    DeleteAnimation(m_pDustCloudB);
    DeleteAnimation(m_pSparkleB);
    DeleteAnimation(m_pBackground);
    delete m_pQuestionData;
    m_pQuestionData = nullptr;
}

void A5cScene::AutoFinishCallback(void* scene, std::uint32_t timerId) { static_cast<A5cScene*>(scene)->AutoFinish(timerId); }

// Gives the background place of choice i, or 0 when i is past the shuffled list.
std::uint32_t A5cScene::GetPosition(std::uint32_t i) const {
    const std::vector<unsigned int>& positions = m_Positions.GetItems();
    return i < positions.size() ? positions[i] : 0;
}

// The fallback keeps a null name from reaching QueueAnim when an id has no fossil.
const char* A5cScene::GetChoiceBaseAnim(A5cAnswerChoice::AnswerChoiceID id) {
    const char* name = A5cAnswerChoice::BaseAnim(id);
    return name ? name : "Valid";
}

// --- The dig site ---------------------------------------------------------------------------

void A5cScene::LoadAnims() {
    // Only the places are shuffled, while pairs stay neighbours by index. If the shuffle starts 5,
    // 2, then choices 0 and 1 share a fossil and lie at \"Item5\" and \"Item2\".
    for (unsigned int p = 0; p < m_NumChoices; ++p) m_Positions.Add(p);
    m_Positions.Shuffle();
    for (std::uint32_t i = 0; i < m_NumChoices; ++i) {
        mw::Vector3 at = m_pBackground->GetPoint(mw::HashString(("Item" + std::to_string(GetPosition(i))).c_str()), -1,
                                                 mw::CURRENT_SEQUENCE_HASH);
        at.z = kChoiceDepth;
        m_pChoice[i] = NewAnimation(kChoices, at);
        m_pChoice[i]->Play(mw::HashConst("Valid"), 0);
        // Halving the index gives two spots per fossil: choices 4 and 5 both get m_Choices[2]. The
        // small board uses entries 0 to 3, the large one all eight.
        m_ChoiceIds[i] = m_pQuestionData->m_Choices[i / 2];
        m_bChoiceValid[i] = true;
    }
    m_QuestionManager.SeqWait(10);
    QueueLine(kOpening);
    QueueLine(kDigPrompt);
    // The child may dig while the opening is said.
    UnlockInput();
}

void A5cScene::UnloadAnims() {
    // Goes over all 16 slots. On the small board the last eight are still null, so this relies on
    // DeleteAnimation accepting null.
    for (mw::TileAnimation*& choice : m_pChoice) DeleteAnimation(choice);
}

// --- Queued steps ---------------------------------------------------------------------------

template <void (A5cScene::*F)(std::uint32_t)>
void A5cScene::QueueStep(std::uint32_t choice) {
    // The choice index is fixed when the step is queued, but m_FirstChoice is read only when the
    // step runs.
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<F>(this, choice));
}

// The dust rises over the spot, the fossil shows, the dust clears.
void A5cScene::QueueDig(std::uint32_t i) {
    // The cloud moves right away, while its animation waits for its turn in the queue.
    MoveTo(m_pDustCloudA, m_pChoice[i]);
    m_pDustCloudA->SetVisible(true);
    m_QuestionManager.SeqSound(kDigging, true, SoundCategory::eEffect);
    QueueAnim(m_pDustCloudA, "In", false);
    QueueAnim(m_pChoice[i], GetChoiceBaseAnim(m_ChoiceIds[i]), false);
    QueueAnim(m_pDustCloudA, "Out", false);
}

// Takes over only x and y, so the effect keeps its own depth and stays in front of the spot. Does
// nothing if either animation is null.
void A5cScene::MoveTo(mw::TileAnimation* animation, const mw::TileAnimation* choice) {
    if (!animation || !choice) return;
    const mw::Vector3& at = choice->GetPosition();
    animation->SetPosition(mw::Vector3(at.x, at.y, animation->GetDepth()));
}

// Must be queued after the other steps of a pair. Clearing m_FirstChoice sooner would make them
// skip the first spot, so a mismatched fossil there would stay uncovered.
void A5cScene::ResetChoices() {
    m_NumTurned = 0;
    m_FirstChoice = -1;
}

// Covers both spots again after a mismatch. Their valid flags stay true, so they can be dug again.
void A5cScene::ResetAnims(std::uint32_t choice) {
    if (choice < m_NumChoices) m_pChoice[choice]->Play(mw::HashConst("Valid"), 0);
    if (m_FirstChoice >= 0) m_pChoice[m_FirstChoice]->Play(mw::HashConst("Valid"), 0);
}

// Takes a matched pair out of play. With the flags cleared, a later tap on either spot only gets
// the spoken reply, and the hint's search passes over them.
void A5cScene::SeqFinishAnims(std::uint32_t choice) {
    if (choice < m_NumChoices) {
        m_pChoice[choice]->Play(mw::HashConst("Invalid"), 0);
        m_bChoiceValid[choice] = false;
    }
    if (m_FirstChoice >= 0) {
        m_pChoice[m_FirstChoice]->Play(mw::HashConst("Invalid"), 0);
        m_bChoiceValid[m_FirstChoice] = false;
    }
}

void A5cScene::SeqStartDustCloud(std::uint32_t choice) {
    // Cloud A was last moved to the second spot by QueueDig, so it goes back to the first here and
    // B takes the second. With digs at 2 and then 5, A moves from 5 to 2 and B goes to 5.
    if (m_FirstChoice >= 0) MoveTo(m_pDustCloudA, m_pChoice[m_FirstChoice]);
    if (choice < m_NumChoices) MoveTo(m_pDustCloudB, m_pChoice[choice]);
    m_pDustCloudA->Play(mw::HashConst("In"), 0);
    m_pDustCloudB->Play(mw::HashConst("In"), 0);
}

void A5cScene::SeqEndDustCloud(std::uint32_t choice) {
    if (m_FirstChoice >= 0) MoveTo(m_pDustCloudA, m_pChoice[m_FirstChoice]);
    if (choice < m_NumChoices) MoveTo(m_pDustCloudB, m_pChoice[choice]);
    m_pDustCloudA->Play(mw::HashConst("Out"), 0);
    m_pDustCloudB->Play(mw::HashConst("Out"), 0);
}

void A5cScene::PlayCorrectVO() { QueueLine(DrawLine(kPraise)); }
void A5cScene::PlayKeepGoingVO() { QueueLine(DrawLine(kKeepGoing)); }
void A5cScene::PlayWrongVO() { QueueLine(DrawLine(kWrong), SoundCategory::eVoice, 0, true); }

// --- The end --------------------------------------------------------------------------------

void A5cScene::AutoFinish(std::uint32_t) {
    // Set before the lock, so that an unlock still waiting in the queue has no effect when its
    // turn comes.
    m_bTimeUp = true;
    LockInput();
    // The outro joins the end of the queue, so a dig already under way plays out first.
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5cScene::PlayOutro>(this));
}

void A5cScene::PlayOutro() {
    // One pet and one end, whatever asked for it.
    if (m_pFrothdog) return;
    const char* item = m_NumChoices == kSmallBoardChoices ? "Item6" : "Item9";
    // The place comes from the background's current sequence, so the item name has to fit the
    // board chosen in the constructor.
    const mw::Vector3 at = m_pBackground->GetPoint(mw::HashString(item), -1, mw::CURRENT_SEQUENCE_HASH);
    m_pFrothdog = NewAnimation(kFrothdog, at);
    m_pFrothdog->Hold(mw::HashConst("Start"));
    m_pFrothdog->SetVisible(false);
    // Replaces the z that came with the background point, which puts the pet in front of the dust
    // and the spots.
    m_pFrothdog->SetDepth(mw::FixedPoint());
    m_pDustCloudA->SetPosition(mw::Vector3(at.x, at.y, m_pDustCloudA->GetDepth()));
    m_pDustCloudA->SetVisible(false);

    // The queued SetVisible belongs to mw::Animation, so the steps take pointers to that base
    // class.
    mw::Animation* pet = m_pFrothdog;
    mw::Animation* dust = m_pDustCloudA;
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(pet, true));
    QueueAnim(m_pFrothdog, "Start", false);
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(dust, true));
    QueueAnim(m_pFrothdog, "Dig", true);
    QueueAnim(m_pDustCloudA, "In", false);
    QueueAnim(m_pDustCloudA, "Out", false);
    QueueLine(kOutroLine);
    QueueAnim(m_pFrothdog, "End", false);
    // Queued last, so the scene is left only after the pet's \"End\" step has had its turn.
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5cQuestionManager::GameFinished>(&m_QuestionManager));
}

void A5cScene::UnlockInput() {
    if (m_bTimeUp) return;
    GameActivityScene::UnlockInput();
}

// --- Every frame ----------------------------------------------------------------------------

void A5cScene::Update(std::uint32_t ms) {
    // A pause holds the time limit, the idle time and the queue together, so a paused game loses
    // none of its 240 seconds.
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    m_AutoFinishTimer.Update(ms);

    // The idle time runs only while nothing is queued.
    if (m_QuestionManager.GetSequencer().IsEmpty()) AddIdleTime(ms);
    PlayPetSound(m_pFrothdog, kPetSounds);
    // Advanced after the idle check, so the frame in which the last queued step finishes does not
    // yet count as idle.
    m_QuestionManager.GetSequencer().Update(ms);
}

// --- Input ----------------------------------------------------------------------------------

bool A5cScene::HitsChoice(std::uint32_t i, const mw::Vector2& point) const {
    const mw::TileAnimation* choice = m_pChoice[i];
    // A spot can be hit only while its current sequence has a hotspot, so what is tappable follows
    // from the animation being shown.
    if (!choice || !choice->GetVisible() || !choice->HasRectSeries(kHotspot, mw::CURRENT_SEQUENCE_HASH)) return false;
    const mw::Rectangle r = choice->GetRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH);
    // The edges count as inside. A point on an edge shared by two spots hits both, and StylusDown
    // takes the lower index.
    return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
}

void A5cScene::StylusDown(const mw::Vector2& point) {
    m_IdleTimer = mw::FixedPoint();
    for (std::uint32_t i = 0; i < m_NumChoices; ++i) {
        if (!HitsChoice(i, point)) continue;
        // One tap is one dig, even where two spots' hotspots meet.
        Dig(i);
        return;
    }
    TappedNothing(point);
}

void A5cScene::Dig(std::uint32_t i) {
    // A spot that is already dug out costs no turn and leaves the input open. Items queued under
    // kCutItemId are ended first, so repeated taps do not pile up replies.
    if (!m_bChoiceValid[i]) {
        m_QuestionManager.GetSequencer().TerminateItemID(kCutItemId, true);
        m_IdleTimer = mw::FixedPoint();
        QueueLine(kDugAlready, SoundCategory::eEffect, kCutItemId);
        return;
    }
    LockInput();
    // m_NumTurned is 0 or 1 and does not reach 2: it stays 1 through the whole second dig until
    // ResetChoices runs.
    if (m_NumTurned == 0) {
        m_NumTurned = 1;
        m_FirstChoice = static_cast<std::int32_t>(i);
        QueueDig(i);
        SeqUnlockInput();
        if (m_bFirstVisit) {
            m_bFirstVisit = 0;
            // Queued behind the unlock, so the second dig need not wait for this line.
            QueueLine(kFirstDigLine);
        }
        return;
    }
    // The first spot is still marked valid, so the check above lets it through. Without this test,
    // digging spot 3 twice would compare its fossil with itself and count as a match.
    if (static_cast<std::int32_t>(i) == m_FirstChoice) {
        QueueLine(kDugAlready);
        SeqUnlockInput();
        return;
    }
    if (m_ChoiceIds[i] == m_ChoiceIds[m_FirstChoice]) Match(i);
    else Mismatch(i);
}

void A5cScene::Match(std::uint32_t i) {
    m_HintCount = 0;
    mw::TileAnimation* first = m_pChoice[m_FirstChoice];
    MoveTo(m_pSparkleA, m_pChoice[i]);
    MoveTo(m_pSparkleB, first);
    for (mw::TileAnimation* sparkle : {m_pSparkleA, m_pSparkleB}) {
        sparkle->SetVisible(true);
        sparkle->Play(mw::HashConst("CA"), 0);
    }
    QueueDig(i);
    QueueLine(kCorrectSound);
    // The test uses the count before the increment, so praise comes with matches 1, 4 and 7.
    if (m_MatchCount++ % 3 == 0) PlayCorrectVO();
    m_QuestionManager.SeqSound(kYesMatch, true, SoundCategory::eEffect);
    QueueStep<&A5cScene::SeqStartDustCloud>(i);
    // SeqStartDustCloud only starts the clouds and returns, so the wait is what gives them time to
    // rise before SeqFinishAnims changes the spots.
    m_QuestionManager.SeqWait(kPairSettleMs);
    QueueStep<&A5cScene::SeqFinishAnims>(i);
    QueueStep<&A5cScene::SeqEndDustCloud>(i);
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5cScene::ResetChoices>(this));
    m_QuestionManager.SetState(mwfw::QuestionManager::eFeedbackCa);
    // The count already includes this match: the game is won at 4 on the small board and at 8 on
    // the large one. No unlock is queued then, so the input stays locked into the outro.
    if (m_MatchCount == m_NumChoices / 2) {
        Won();
        return;
    }
    SeqUnlockInput();
    // The count has gone up since the praise test, so one is taken off to pick the same matches,
    // 1, 4 and 7, unless that match won the game.
    if ((m_MatchCount - 1) % 3 == 0) PlayKeepGoingVO();
}

void A5cScene::Won() {
    // The limit counts down from 240, so 180 or more left means at most 60 seconds were played.
    const bool quick = m_AutoFinishTimer.m_Remaining >= mw::FixedPoint(kQuickWinSecondsLeft);
    // The game is over: the limit must not run out under the outro and queue a second.
    m_AutoFinishTimer.m_bActive = false;
    if (GameSaveGame* save = GameSaveGame::s_pSaveGame) {
        std::uint32_t& games = save->GetData().FossilPairsGames;
        ++games;
        // The count includes this win, so the tenth win is the first to ask for the badge, and
        // later wins ask again.
        if (games >= kWinsForBadge) {
            if (GameSceneManager* scenes = GameSceneManager::Get())
                scenes->AwardBadge(static_cast<GameBadge::eGameBadge>(kWinsBadge));
        }
    } else {
        mw::AutomationPrintf("A5cScene: no save game; the won game is not counted\n");
    }
    // Does not depend on the save game: a quick win asks for this badge even when the win could
    // not be counted.
    if (quick) {
        if (GameSceneManager* scenes = GameSceneManager::Get())
            scenes->AwardBadge(static_cast<GameBadge::eGameBadge>(kQuickBadge));
    }
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5cScene::PlayOutro>(this));
}

void A5cScene::Mismatch(std::uint32_t i) {
    QueueDig(i);
    QueueLine(kWrongSound);
    m_QuestionManager.SetState(mwfw::QuestionManager::eFeedbackWa);
    m_QuestionManager.SeqSound(kNoMatch, true, SoundCategory::eEffect);
    QueueStep<&A5cScene::SeqStartDustCloud>(i);
    m_QuestionManager.SeqWait(kPairSettleMs);
    QueueStep<&A5cScene::ResetAnims>(i);
    QueueStep<&A5cScene::SeqEndDustCloud>(i);
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5cScene::ResetChoices>(this));
    SeqUnlockInput();
    // The line comes with mismatches 1, 4, 7 and so on, queued after the unlock so that digging
    // can go on.
    if (m_MismatchCount++ % 3 == 0) PlayWrongVO();
}

// Looks through the board for the same fossil at another index. Each id lies under exactly two
// spots, so the first one found is the only one.
int A5cScene::Partner(std::uint32_t i) const {
    for (std::uint32_t j = 0; j < m_NumChoices; ++j)
        if (j != i && m_ChoiceIds[j] == m_ChoiceIds[i]) return static_cast<int>(j);
    return -1;
}

void A5cScene::PressedHint() {
    if (!BeginHint()) return;
    // With one fossil showing, only its partner is highlighted, and the input is not locked for
    // it.
    if (m_NumTurned == 1 && m_FirstChoice >= 0) {
        const int p = Partner(static_cast<std::uint32_t>(m_FirstChoice));
        if (p < 0) return;
        QueueAnim(m_pChoice[p], "Highlight", true, kCutItemId);
        QueueLine(kHighlightLine, SoundCategory::eEffect, kCutItemId);
        QueueAnim(m_pChoice[p], "Valid", true, kCutItemId);
        return;
    }
    // Otherwise the first pair still buried is shown. Both spots of a pair lose their flag
    // together, so the partner of a valid spot is valid too: with 0 and 1 dug out, k stops at 2
    // and the partner is 3.
    std::uint32_t k = 0;
    while (k < m_NumChoices && !m_bChoiceValid[k]) ++k;
    if (k == m_NumChoices) return;
    const int p = Partner(k);
    if (p < 0) return;
    // The lock is queued with the highlights, so no spot can be dug between this step and the
    // unlock that ends the hint.
    SeqLockInput();
    QueueAnim(m_pChoice[k], "Highlight", true, kCutItemId);
    QueueAnim(m_pChoice[p], "Highlight", true, kCutItemId);
    QueueLine(kHighlightLine, SoundCategory::eEffect, kCutItemId);
    QueueAnim(m_pChoice[k], "Valid", true, kCutItemId);
    QueueAnim(m_pChoice[p], "Valid", true, kCutItemId);
    SeqUnlockInput();
}

} // namespace game
