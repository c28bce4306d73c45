#ifndef TESTS_GAME_ACTIVITIES_TESTACTIVITY_H
#define TESTS_GAME_ACTIVITIES_TESTACTIVITY_H

#include <cstdint>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "game/activities/GameActivityScene.h"
#include "game/activities/GameQuestionManager.h"
#include "tests/support/GameActivityKit.h"

namespace activitytest {

// A two-question activity built the way the game's activities are: a "Right" and a
// "Wrong" answer panel; a touch on one judges the answer, a short pause, then the next
// question or, after the second, the end of the round and leaving. Hint asks the
// question manager for its hint.
class TestActivity : public game::GameActivityScene {
public:
    static constexpr std::uint32_t kRightColour = 0x10A0F0FFu;
    static constexpr std::uint32_t kWrongColour = 0xA0F010FFu;

    // Art for the answer panels: 60 x 40, "Origin" at the centre.
    static void WriteArt(testsupport::ActivityKit& kit) {
        kit.WritePanel("Right", testsupport::PanelSpec(60, 40, kRightColour, {"Idle"}, 1, {30, 20}));
        kit.WritePanel("Wrong", testsupport::PanelSpec(60, 40, kWrongColour, {"Idle"}, 1, {30, 20}));
    }

    TestActivity(bool firstVisit, std::uint32_t activityId)
        : GameActivityScene(firstVisit), m_QuestionManager(activityId) {
        m_pRight = NewAnimation("Right", mw::Vector3(120, 150, 2));
        m_pWrong = NewAnimation("Wrong", mw::Vector3(200, 150, 2));
        m_pRight->Hold(mw::HashConst("Idle"));
        m_pWrong->Hold(mw::HashConst("Idle"));
    }

    ~TestActivity() override {
        // No queued step may outlive what it points to.
        m_QuestionManager.SeqEmpty();
        DeleteAnimation(m_pRight);
        DeleteAnimation(m_pWrong);
    }

    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    void Enter() override {
        GameActivityScene::Enter();
        m_QuestionManager.SetState(mwfw::QuestionManager::eSetup);
        m_QuestionManager.SetState(mwfw::QuestionManager::eSetupQuestion);
        AskQuestion();
    }

    void Update(std::uint32_t ms) override {
        GameActivityScene::Update(ms);
        m_QuestionManager.Update(ms);
    }

    void StylusDown(const mw::Vector2& point) override {
        const bool right = m_pRight->HitTest(point);
        const bool wrong = m_pWrong->HitTest(point);
        if (!right && !wrong) {
            GameActivityScene::StylusDown(point); // the shell's buttons
            return;
        }
        m_QuestionManager.SeqEmpty();
        m_QuestionManager.m_AnswerText = right ? "right" : "wrong";
        m_QuestionManager.SetState(mwfw::QuestionManager::eProcessAnswer);
        m_QuestionManager.SetState(right ? mwfw::QuestionManager::eFeedbackCa : mwfw::QuestionManager::eFeedbackWa);
        if (!right) return;
        m_QuestionManager.SeqWait(200);
        m_QuestionManager.SeqState(mwfw::QuestionManager::eFeedbackComplete);
        m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&TestActivity::NextStep>(this));
    }

    void PressedHint() override { m_QuestionManager.SetState(mwfw::QuestionManager::ePlayHint); }

    // The shell's parts, for the tests.
    mwfw::Button* BackButton() const { return m_pBackButton; }
    mwfw::Button* HintButton() const { return m_pHintButton; }
    mwfw::Button* PauseButton() const { return m_pPauseButton; }
    mw::TileAnimation* PauseOverlay() const { return m_pPauseOverlay; }
    mw::TileAnimation* DPadHint() const { return m_pDPadHintAnim; }
    mw::TileAnimation* StylusHint() const { return m_pStylusHintAnim; }
    mw::TileAnimation* TrainingOverlay() const { return m_pTrainingOverlay; }

    game::GameQuestionManager m_QuestionManager;

private:
    void AskQuestion() {
        m_QuestionManager.m_LogId = 100 + m_QuestionManager.GetQuestionCount();
        m_QuestionManager.m_QuestionText = "question " + std::to_string(m_QuestionManager.GetQuestionCount());
        m_QuestionManager.SetState(mwfw::QuestionManager::eAskQuestion);
        m_QuestionManager.SetState(mwfw::QuestionManager::eWaitForAnswer);
    }

    // After FeedbackComplete: a new question was set up, or the round is complete.
    void NextStep() {
        if (m_QuestionManager.GetState() == mwfw::QuestionManager::eRoundComplete) {
            m_QuestionManager.SeqState(mwfw::QuestionManager::eLeaving);
            return;
        }
        AskQuestion();
    }

    mw::TileAnimation* m_pRight;
    mw::TileAnimation* m_pWrong;
};

} // namespace activitytest

#endif
