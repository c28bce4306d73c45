/*
 * Runs one play of the shell game as steps queued on the question manager's sequencer. The
 * constructor builds the pictures and LoadAnims queues the presentation, whose last step unlocks
 * input. A tap goes from StylusDown to AnswerShell, which locks input and queues the feedback; the
 * first find leads to NextQuestion, the second to GameFinished. Update drives the idle prompt, the
 * pet's sounds, the shells' places during a shuffle and the queue. The shell array is not
 * reordered by a shuffle, so a shell's index is its position and compares directly with
 * m_FinalPosition.
 */
#include "game/activities/minigames/shells/A5aScene.h"

#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const char* const kBackground = "A5a_Background";
const char* const kShell = "A5a_Shell";
const char* const kFrothdog = "A5a_Frothdog";
const mw::FixedPoint kBackgroundDepth = mw::FixedPoint(100);
const mw::FixedPoint kShellDepth = mw::FixedPoint(6);
const mw::FixedPoint kFrothdogDepth = mw::FixedPoint(5);

constexpr std::uint32_t kSoundFx = mw::HashConst("SoundFX");
static_assert(kSoundFx == 0x0451252Cu, "the pet's sound-marker series");
constexpr std::uint32_t kIdle = mw::HashConst("Idle");

// The pet's sound markers that stand for a sound; any other value is dropped.
const char* const kPetSounds[] = {"SFX_FrDogBarks", "SFX_FrDogWhimper", "SFX_BubblePops"};

const char* const kFirstIntro = "PKQN0127";
const char* const kBallShown = "PKQN0128";
// Lines held in an array are alternatives; DrawLine picks one each time, so the same one can come
// twice running.
const char* const kSecondIntro[] = {"PKQN0136", "PKQN0137", "PKQN0138"};
const char* const kAfterShuffle[] = {"PKQN0129", "PKQN0130", "PKQN0131"};
const char* const kMissPrompt = "PKQN0132";
const char* const kPraise[] = {"PKQN0086", "PKQN0134", "PKQN0135"};
const char* const kPlayWon = "PKQN0145";
const char* const kEncouragement[] = {"PKQN0142", "PKQN0143", "PKQN0144", "PKQN0139", "PKQN0140", "PKQN0141"};
const char* const kIdlePrompt = "PKQN0146";
const char* const kHighlightLine = "PKQN0147";

const char* const kShellTap = "h_TROM_MenuSelectSfx_6";
const char* const kCorrectSound = "h_TROM_CorrectAnswerSfx_6";
const char* const kWrongSound = "h_TROM_WrongAnswerSfx_6";
const char* const kDeadClick = "h_TROM_DeadClickSfx_6";
const char* const kScramble = "SFX_ShellScramble";

template <std::size_t N>
const char* DrawLine(const char* const (&lines)[N]) {
    return lines[mw::GameHost::GetRandomU32(static_cast<std::uint32_t>(N))];
}

// Takes a single digit, 0 to 9: "Shell" with 2 hashes "Shell2", while 10 would append a colon.
std::uint32_t WithDigit(const char* name, std::uint32_t digit) {
    return mw::HashString((std::string(name) + static_cast<char>('0' + digit)).c_str());
}

} // namespace

A5aScene::A5aScene(bool firstVisit)
    : GameActivityScene(firstVisit), m_QuestionIndex(0), m_WrongCount(0), m_HintCount(0), m_IdleTimer(),
      m_IdleTimeout(kIdleTimeoutMs), m_pShell{}, m_pFrothdog(nullptr), m_pBackground(nullptr),
      m_pQuestionData(nullptr), m_bIsShufflingShells(false), m_bMissPromptGiven(false), m_bGameFinished(false) {
    SetActivityInput(ActivityInput::Order());
    // LoadAnims reads the start position and the swaps from this object, so it has to exist first.
    m_pQuestionData = new A5aQuestionData(0, 0);

    const mw::Vector2 screen = GetScreenSize();
    m_pBackground = NewSceneAnimation(
        kBackground, mw::Vector3(mw::FixedPoint(screen.x.ToInt() / 2), mw::FixedPoint(screen.y.ToInt() / 2), kBackgroundDepth));
    mw::Vector3 pet = m_pBackground->GetPoint(mw::HashConst("Frothdog"), -1, mw::CURRENT_SEQUENCE_HASH);
    pet.z = kFrothdogDepth;
    m_pFrothdog = NewSceneAnimation(kFrothdog, pet);
    ResetPuppyIdle();

    m_QuestionManager.m_LogId = m_pQuestionData->m_LogQuestionId;
    m_QuestionManager.GameQuestionManager::SetupQuestion();
    LockInput();
    LoadAnims();
}

A5aScene::~A5aScene() {
    // No queued step may run into the animations deleted below.
    m_QuestionManager.SeqEmpty();
    UnloadAnims();
    DeleteAnimation(m_pBackground);
    DeleteAnimation(m_pFrothdog);
    delete m_pQuestionData;
    m_pQuestionData = nullptr;
}

mw::TileAnimation* A5aScene::NewSceneAnimation(const char* name, const mw::Vector3& position) {
    return NewAnimation(name, position);
}

// --- The presentation -----------------------------------------------------------------------

void A5aScene::LoadAnims() {
    // New pointers overwrite the old ones here, so a caller with shells loaded must call
    // UnloadAnims first, as NextQuestion does.
    for (std::uint32_t n = 0; n < kShells; ++n) {
        mw::Vector3 at = m_pBackground->GetPoint(WithDigit("Shell", n), -1, mw::CURRENT_SEQUENCE_HASH);
        at.z = kShellDepth;
        m_pShell[n] = NewSceneAnimation(kShell, at);
        m_pShell[n]->SetLoop(false);
        m_pShell[n]->Play(kIdle, 0);
    }
    const std::uint32_t s = m_pQuestionData->m_StartPosition;
    if (m_QuestionIndex == 0) {
        m_QuestionManager.SeqWait(10);
        QueueLine(kFirstIntro);
        QueueAnim(m_pShell[s], "Lift_ball", false);
        PlayPuppyAnimation(mw::HashConst("Bark"));
        m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5aScene::ResetPuppyIdle>(this));
        QueueLine(kBallShown);
    } else {
        QueueLine(DrawLine(kSecondIntro));
        QueueAnim(m_pShell[s], "Lift_ballEnd", false);
    }
    QueueAnim(m_pShell[s], "Lower_ball", false);
    // The flag is set by a queued step, so the shells begin to follow the background when the
    // swaps are due and not while the ball is still being shown.
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A5aScene::SetIsShufflingShells>(this, true));
    for (std::size_t j = 0; j < m_pQuestionData->m_Swaps.size(); ++j) {
        m_QuestionManager.SeqSound(kScramble, true, SoundCategory::eEffect);
        // Each swap gets its rate from a step of its own. Set directly, the rates would all be
        // applied while the loop fills the queue, leaving every swap at the last one.
        m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetFramesPerSecond>(
            m_pBackground, mw::FixedPoint(static_cast<int>(m_pQuestionData->m_Speeds[j]))));
        m_QuestionManager.SeqAnim(m_pBackground, m_pQuestionData->m_Swaps[j], false);
    }
    m_QuestionManager.SeqAnim(m_pBackground, kIdle, false);
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A5aScene::SetIsShufflingShells>(this, false));
    QueueLine(DrawLine(kAfterShuffle));
    SeqUnlockInput();
}

void A5aScene::UnloadAnims() {
    for (mw::TileAnimation*& shell : m_pShell) DeleteAnimation(shell);
}

void A5aScene::NextQuestion() {
    ++m_QuestionIndex;
    // Copied out before the delete; the next question starts under this shell.
    const std::uint32_t found = m_pQuestionData->m_FinalPosition;
    delete m_pQuestionData;
    m_pQuestionData = new A5aQuestionData(m_QuestionIndex == 1 ? 1 : 0, found);
    m_QuestionManager.m_LogId = m_pQuestionData->m_LogQuestionId;
    m_QuestionManager.GameQuestionManager::SetupQuestion();
    // Starting below zero lengthens the wait: the timer climbs 5000 ms to reach 0 and then still
    // has the usual timeout to go.
    m_IdleTimer = mw::FixedPoint(kSecondQuestionIdleMs);
    UnloadAnims();
    LoadAnims();
}

// --- The pet and the lines ------------------------------------------------------------------

void A5aScene::PlayPuppyAnimation(std::uint32_t sequenceHash) {
    // Looping is switched off by a step, because the pet goes on with its idle loop until its turn
    // in the queue comes.
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pFrothdog, false));
    m_QuestionManager.SeqAnim(m_pFrothdog, sequenceHash, false);
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5aScene::ResetPuppyIdle>(this));
}

void A5aScene::ResetPuppyIdle() {
    m_pFrothdog->SetLoop(true);
    m_pFrothdog->Play(kIdle, 0);
}

void A5aScene::PlayCorrectVO() { QueueLine(DrawLine(kPraise)); }

void A5aScene::QueueLine(const char* name, std::uint32_t category, std::uint32_t id) {
    m_QuestionManager.SeqStreamingSound(name, false, category, 100, id);
}

void A5aScene::QueueAnim(mw::TileAnimation* animation, const char* sequence, bool noWait, std::uint32_t id) {
    m_QuestionManager.SeqAnim(animation, mw::HashString(sequence), id, noWait);
}

// --- Every frame ----------------------------------------------------------------------------

void A5aScene::Update(std::uint32_t ms) {
    // Leaving before everything else holds the idle timer and the queue still during a pause.
    if (IsPaused()) return;
    GameActivityScene::Update(ms);

    // Added in 64 bits and held at the threshold, so that a long frame cannot wrap it.
    const std::int64_t idle = static_cast<std::int64_t>(m_IdleTimer.Raw()) + (static_cast<std::int64_t>(ms) << 16);
    // Raw values carry 16 fraction bits: a 33 ms frame adds 33 x 65536 = 2162688, and 32 signed
    // bits hold just under 32768 ms.
    m_IdleTimer = mw::FixedPoint::FromRaw(
        static_cast<std::int32_t>(idle < m_IdleTimeout.Raw() ? idle : static_cast<std::int64_t>(m_IdleTimeout.Raw())));
    if (m_IdleTimer >= m_IdleTimeout) {
        m_IdleTimer = mw::FixedPoint();
        // An earlier prompt that is still waiting or playing is ended first, so prompts do not
        // pile up behind a long shuffle.
        m_QuestionManager.GetSequencer().TerminateItemID(kCutItemId, true);
        QueueLine(kIdlePrompt, SoundCategory::eVoice, kCutItemId);
    }

    PlayPetSound();
    // Repeated each frame of the shuffle because the swap sequences move the background's points,
    // not the shells themselves.
    if (m_bIsShufflingShells) PlaceShellsOnBackground();
    // Runs last, so a flag changed by a step is first seen by the test above in the next frame.
    m_QuestionManager.GetSequencer().Update(ms);
}

void A5aScene::PlayPetSound() {
    const std::uint32_t marker = m_pFrothdog->GetCallback(kSoundFx);
    if (marker == 0) return;
    // Cleared before the lookup, so a marker sounds at most once and an unknown one does not come
    // back next frame.
    m_pFrothdog->ClearPendingCallback(kSoundFx);
    for (const char* name : kPetSounds) {
        if (marker != mw::HashString(name)) continue;
        if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->Play(name, SoundCategory::eEffect, 100);
        return;
    }
}

void A5aScene::PlaceShellsOnBackground() {
    for (std::uint32_t n = 0; n < kShells; ++n) {
        if (!m_pShell[n]) continue;
        mw::Vector3 at = m_pBackground->GetPoint(WithDigit("Shell", n), -1, mw::CURRENT_SEQUENCE_HASH);
        at.z = kShellDepth;
        m_pShell[n]->SetPosition(at);
        m_pShell[n]->SetDepth(kShellDepth);
    }
}

// --- Input ----------------------------------------------------------------------------------

void A5aScene::StylusDown(const mw::Vector2& point) {
    m_IdleTimer = mw::FixedPoint();
    for (std::uint32_t n = 0; n < kShells; ++n) {
        if (!m_pShell[n] || !m_pShell[n]->GetVisible() || !m_pShell[n]->HitTest(point)) continue;
        // One tap is one answer, even where two shells' pictures overlap.
        AnswerShell(n);
        return;
    }
    TappedNoShell(point);
}

void A5aScene::AnswerShell(std::uint32_t n) {
    // Input must be unlocked again unless the play is over: a wrong tap queues that below, the
    // first find gets it from LoadAnims by way of NextQuestion, and the winning find queues no
    // unlock.
    LockInput();
    m_QuestionManager.SeqSound(kShellTap, true, SoundCategory::eEffect);
    if (n != m_pQuestionData->m_FinalPosition) {
        QueueAnim(m_pShell[n], "Lift_empty", false);
        QueueLine(kWrongSound);
        PlayPuppyAnimation(mw::HashConst("WA"));
        m_QuestionManager.SetState(mwfw::QuestionManager::eFeedbackWa);
        QueueAnim(m_pShell[n], "Lower_empty", false);
        // The 1st, 4th, 7th ... wrong tap of the play.
        if (m_WrongCount % 3 == 0) QueueLine(DrawLine(kEncouragement));
        // Raised after the test, so the first wrong tap sees 0. NextQuestion leaves the count
        // alone, so it runs across both questions.
        ++m_WrongCount;
        SeqUnlockInput();
        return;
    }
    QueueLine(kCorrectSound);
    m_QuestionManager.SetState(mwfw::QuestionManager::eFeedbackCa);
    if (m_QuestionIndex == 0) {
        m_HintCount = 0;
        QueueAnim(m_pShell[n], "Lift_ball", false);
        // Queued with noWait so that the pet's steps can run beside it. On a shell, CA0 and CA1 go
        // with the first and second question; on the pet, the digit is the shell tapped.
        QueueAnim(m_pShell[n], "CA0", true);
        PlayPuppyAnimation(WithDigit("CA", n));
        PlayPuppyAnimation(mw::HashConst("Bark"));
        m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5aScene::ResetPuppyIdle>(this));
        PlayCorrectVO();
        QueueAnim(m_pShell[n], "Lower_ball", false);
        // Has to come last: it deletes the shells that the steps above animate.
        m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5aScene::NextQuestion>(this));
        return;
    }
    if (GameSaveGame* save = GameSaveGame::s_pSaveGame) {
        std::uint32_t& wins = save->GetData().ShellSpecialWins;
        ++wins;
        // Tested with >=, so the badge call is made again on wins 6, 7 and so on; a fifth win
        // without a scene manager is made up by a later one.
        if (wins >= kWinsForBadge) {
            if (GameSceneManager* scenes = GameSceneManager::Get())
                scenes->AwardBadge(static_cast<GameBadge::eGameBadge>(kBadge));
        }
    } else {
        mw::AutomationPrintf("A5aScene: no save game; the won play is not counted\n");
    }
    QueueAnim(m_pShell[n], "Lift_ballEnd", false);
    PlayCorrectVO();
    QueueLine(kPlayWon);
    QueueAnim(m_pShell[n], "CA1", true);
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pFrothdog, false));
    // The special swap leaves the second ball under shell 0 or 1, so the sequence asked for is
    // End0 or End1.
    m_QuestionManager.SeqAnim(m_pFrothdog, WithDigit("End", n), false);
    // The flag goes up while GameFinished still waits in the queue, which closes the exit at once
    // and keeps that step from being queued twice.
    if (!m_bGameFinished) {
        m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A5aQuestionManager::GameFinished>(&m_QuestionManager));
        m_bGameFinished = true;
    }
}

void A5aScene::TappedNoShell(const mw::Vector2& point) {
    // A back tap after the game is over is swallowed.
    if (TapBackOrHint(point, !m_bGameFinished) != eTapNone) return;
    // Spoken for the first miss of the scene only; NextQuestion does not reset the flag, and later
    // misses just click.
    if (!m_bMissPromptGiven) {
        m_bMissPromptGiven = true;
        QueueLine(kMissPrompt);
        return;
    }
    PlaySoundNow(kDeadClick, SoundCategory::eSystem);
}

void A5aScene::StylusUp(const mw::Vector2&) {
    if (m_pHintButton) m_pHintButton->SetState(mwfw::Button::kActive);
}

void A5aScene::PressedB() {
    if (m_bGameFinished) return;
    if (GameSceneManager* scenes = GameSceneManager::Get()) scenes->ExitPrompt();
}

void A5aScene::PressedHint() {
    m_IdleTimer = mw::FixedPoint();
    m_QuestionManager.PlayHint();
    // The count starts at 0 for each question: the first press repeats the idle prompt, later
    // presses point out the right shell.
    ++m_HintCount;
    m_QuestionManager.GetSequencer().TerminateItemID(kCutItemId, true);
    if (m_HintCount == 1) {
        QueueLine(kIdlePrompt, SoundCategory::eVoice, kCutItemId);
        return;
    }
    mw::TileAnimation* right = m_pShell[m_pQuestionData->m_FinalPosition];
    // The highlight and its line share the cut id, so the next hint or idle prompt ends both.
    QueueAnim(right, "Highlight", true, kCutItemId);
    QueueLine(kHighlightLine, SoundCategory::eEffect, kCutItemId);
    QueueAnim(right, "Idle", false);
}

} // namespace game
