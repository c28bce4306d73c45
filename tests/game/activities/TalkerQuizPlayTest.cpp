// One play of a small activity on the game's whole stack, written as the play goes: a
// talker asks, three answers share one animation, a random draw picks the right one, an
// unanswered question is asked again, a wrong then a right tap, a badge, the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "game/activities/GameActivityScene.h"
#include "game/activities/GameQuestionManager.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "game/talk/Talker.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using mwfw::QuestionManager;

// Quon asks "PKQN0001"; the answer drawn at entry is right. Unanswered, the question is
// asked again after an idle pause; a wrong answer asks it again at once; the right one
// gives badge 10 and ends the round.
class TalkerQuiz : public game::GameActivityScene {
public:
    static constexpr std::uint32_t kId = game::SceneId::eFillInTheBlank;
    static constexpr int kIdleMs = 5000;
    static constexpr std::uint32_t kBadge = 10;

    explicit TalkerQuiz(bool firstVisit) : GameActivityScene(firstVisit), m_Questions(kId) {
        m_pQuon = NewAnimation("Quon", mw::Vector3(60, 200, 5));
        m_pQuon->Hold(mw::HashConst("Idle"));
        // Front to back, so that answer n is the kit's instance n.
        for (int i = 0; i < 3; ++i) {
            m_pAnswers[i] = NewAnimation("Answer", mw::Vector3(180 + 100 * i, 120, 2 + i));
            m_pAnswers[i]->Hold(mw::HashConst("Idle"));
        }
        m_pTalker.reset(new game::Talker(m_pQuon, "Quon_GestureLib", "LipFlap", GetContextPool(),
                                         m_Questions.GetSequencer(), nullptr));
    }

    ~TalkerQuiz() override {
        m_Questions.SeqEmpty();
        m_pTalker.reset();
        for (mw::TileAnimation*& answer : m_pAnswers) DeleteAnimation(answer);
        DeleteAnimation(m_pQuon);
    }

    mwfw::QuestionManager* GetQuestionManager() override { return &m_Questions; }

    void Enter() override {
        GameActivityScene::Enter();
        m_Questions.SetQuestionsPerRound(1);
        m_Questions.SetState(QuestionManager::eSetup);
        m_Questions.SetState(QuestionManager::eSetupQuestion);
        m_Right = static_cast<int>(mw::GameHost::GetRandomU32(3));
        Ask();
    }

    void Update(std::uint32_t ms) override {
        GameActivityScene::Update(ms);
        m_Questions.Update(ms);
    }

    void StylusDown(const mw::Vector2& point) override {
        int hit = -1;
        for (int i = 0; i < 3; ++i)
            if (m_pAnswers[i]->HitTest(point)) hit = i;
        if (hit < 0 || m_Questions.GetState() != QuestionManager::eWaitForAnswer) {
            GameActivityScene::StylusDown(point);
            return;
        }
        m_Questions.SeqEmpty();
        m_pTalker->Idle();
        m_Questions.m_AnswerText = std::to_string(hit);
        m_Questions.SetState(QuestionManager::eProcessAnswer);
        if (hit != m_Right) {
            m_Questions.SetState(QuestionManager::eFeedbackWa);
            Ask();
            return;
        }
        m_Questions.SetState(QuestionManager::eFeedbackCa);
        game::GameSceneManager::Get()->AwardBadge(static_cast<game::GameBadge::eGameBadge>(kBadge));
        m_Questions.SeqWait(500);
        m_Questions.SeqState(QuestionManager::eFeedbackComplete);
        m_Questions.SeqState(QuestionManager::eLeaving);
    }

    game::GameQuestionManager m_Questions;

private:
    void Ask() {
        m_Questions.SetState(QuestionManager::eAskQuestion);
        m_pTalker->PlayVo("PKQN0001", true, false, true);
        m_Questions.SeqState(QuestionManager::eWaitForAnswer);
        m_Questions.SeqWait(kIdleMs);
        m_Questions.SeqFunction(mwfw::NewClassFuncSeqItem<&TalkerQuiz::Ask>(this));
    }

    mw::TileAnimation* m_pQuon;
    mw::TileAnimation* m_pAnswers[3];
    std::unique_ptr<game::Talker> m_pTalker;
    int m_Right = -1;
};

long Count(const std::vector<std::string>& names, const std::string& name) {
    return std::count(names.begin(), names.end(), name);
}

TEST(TalkerQuizPlayTest, AnIdleRepeatAWrongThenARightTapAwardTheBadgeAndStoreTheRound) {
    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
    kit.WriteTalkerArt("Quon_GestureLib", "LipFlap", {"PKQN0001"});
    kit.WritePanel("Quon", testsupport::PanelSpec(32, 48, 0x3060C0FFu, {"Idle"}, 1, {16, 48}));
    kit.WritePanel("Answer", testsupport::PanelSpec(60, 40, 0xE0A020FFu, {"Idle"}, 1, {30, 20}));

    random.ClearLog();
    random.Push(2); // the third answer is right
    ASSERT_TRUE(kit.Start(TalkerQuiz::kId, [](bool first) { return new TalkerQuiz(first); }));
    EXPECT_EQ((std::vector<testsupport::Draw>{{3, 2}}), random.Log());
    testsupport::SequencerTrace& steps = kit.TraceSequencer(kit.SceneAs<TalkerQuiz>()->m_Questions.GetSequencer());

    // Asked once, then once more when nobody answers.
    kit.Pump(2);
    EXPECT_EQ(1, Count(kit.StartedClips(), "PKQN0001"));
    kit.Wait(TalkerQuiz::kIdleMs + 4000);
    EXPECT_EQ(2, Count(kit.StartedClips(), "PKQN0001"));
    std::vector<std::string> asked = steps.Started();
    asked.resize(std::min<std::size_t>(asked.size(), 7));
    EXPECT_EQ((std::vector<std::string>{"ClassFunc", "PlayStreamingSound PKQN0001", "PK_SyncAnim", "ClassFunc",
                                        "ChangeState", "Wait 5000", "ClassFunc"}),
              asked);

    // A wrong answer; the question comes again, then the right one.
    const game::GameQuestionManager& questions = kit.SceneAs<TalkerQuiz>()->m_Questions;
    ASSERT_TRUE(kit.TapHotspot("Answer", 0));
    kit.Pump(2);
    EXPECT_EQ(3, Count(kit.StartedClips(), "PKQN0001"));
    ASSERT_TRUE(kit.PumpUntil([&] { return questions.GetState() == QuestionManager::eWaitForAnswer; }));
    ASSERT_TRUE(kit.TapHotspot("Answer", 2));
    kit.Pump(2);
    EXPECT_EQ((std::vector<std::string>{"[Wrong Answer]", "[Correct Answer]"}), kit.AnswerLines());
    EXPECT_EQ(1u, kit.AwardedBadgeCount());

    // The round ends and the scene is left; the save file holds what the play earned.
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 60));
    game::GameSaveGameData saved;
    ASSERT_TRUE(kit.ReadSavedRecord(saved));
    const int slot = TalkerQuiz::kId - game::GameQuestionManager::kBaseActivityId;
    EXPECT_EQ(1u, saved.Badge[TalkerQuiz::kBadge]);
    // One round; only a question's first answer counts, so the wrong one alone.
    EXPECT_EQ(1u, saved.ActivityRound[slot]);
    EXPECT_EQ(0u, saved.ActivityCa[slot]);
    EXPECT_EQ(1u, saved.ActivityWa[slot]);
}

} // namespace
