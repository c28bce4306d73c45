#ifndef GAME_A5CSCENE_H
#define GAME_A5CSCENE_H

#include <cstdint>

#include "engine/core/RandomExhaustiveList.h"
#include "engine/core/Timer.h"
#include "game/activities/minigames/MiniGameScene.h"
#include "game/activities/minigames/fossils/A5cAnswerChoice.h"
#include "game/activities/minigames/fossils/A5cQuestionData.h"
#include "game/activities/minigames/fossils/A5cQuestionManager.h"

namespace mw {
class TileAnimation;
}

namespace game {

// The fossil pairs game (scene 23): 8 dig spots on levels 1 and 2, 16 on level 3, with
// every fossil under two of them. The child digs one spot and then a second: a pair is
// dug out for good, two different fossils are covered again. Finding every pair, or the
// 240-second time limit, brings the pet out to dig and ends the scene (eCompleted after a
// pair, else eNoCorrectAnswer). A win counts a won game (badge 18 from the tenth on) and, within the
// first minute, gives badge 19. Everything the game does over time runs on the question
// manager's sequencer, which Update advances once a frame.
class A5cScene : public MiniGameScene {
public:
    static constexpr std::uint32_t kMaxChoices = 16;
    // Levels 1 and 2 dig on the small board, which has its own art.
    static constexpr std::uint32_t kSmallBoardChoices = 8;
    static constexpr int kTimeLimitSeconds = 240;
    // Badge 19 needs the win with this much of the limit left.
    static constexpr int kQuickWinSecondsLeft = 180;
    static constexpr std::uint32_t kWinsBadge = 18;
    static constexpr std::uint32_t kQuickBadge = 19;
    static constexpr std::uint32_t kWinsForBadge = 10;
    static constexpr int kIdleStartMs = 20000;

    explicit A5cScene(bool firstVisit);
    ~A5cScene() override;

    void Update(std::uint32_t ms) override;
    void StylusDown(const mw::Vector2& point) override;
    void PressedHint() override;
    // Once the time is up nothing opens the input again, not even an unlock a try queued
    // before the time ran out.
    void UnlockInput() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    void LoadAnims();
    void UnloadAnims();
    // The reveal sequence of a fossil; "Valid" for no fossil.
    static const char* GetChoiceBaseAnim(A5cAnswerChoice::AnswerChoiceID id);
    // Steps of a try, run when the sequencer reaches them.
    void ResetChoices();
    void ResetAnims(std::uint32_t choice);
    void SeqFinishAnims(std::uint32_t choice);
    void SeqStartDustCloud(std::uint32_t choice);
    void SeqEndDustCloud(std::uint32_t choice);
    // The time limit ran out: the input locks and the outro follows.
    void AutoFinish(std::uint32_t timerId);
    void PlayOutro();
    void PlayCorrectVO();
    void PlayKeepGoingVO();
    void PlayWrongVO();

    // --- What the scene shows, for whoever watches it ---------------------------------------
    const A5cQuestionData* GetQuestionData() const { return m_pQuestionData; }
    std::uint32_t GetNumChoices() const { return m_NumChoices; }
    mw::TileAnimation* GetChoice(std::uint32_t i) const { return i < kMaxChoices ? m_pChoice[i] : nullptr; }
    A5cAnswerChoice::AnswerChoiceID GetChoiceId(std::uint32_t i) const {
        return i < kMaxChoices ? m_ChoiceIds[i] : A5cAnswerChoice::eNone;
    }
    bool IsChoiceValid(std::uint32_t i) const { return i < kMaxChoices && m_bChoiceValid[i]; }
    std::uint32_t GetPosition(std::uint32_t i) const;
    mw::TileAnimation* GetBackground() const { return m_pBackground; }
    mw::TileAnimation* GetFrothdog() const { return m_pFrothdog; }
    mw::TileAnimation* GetStylusHint() const { return m_pStylusHintAnim; }
    std::uint32_t GetMatchCount() const { return m_MatchCount; }
    std::uint32_t GetMismatchCount() const { return m_MismatchCount; }
    std::uint32_t GetNumTurned() const { return m_NumTurned; }
    const mw::Timer& GetTimeLimit() const { return m_AutoFinishTimer; }
    A5cQuestionManager& GetA5cQuestionManager() { return m_QuestionManager; }

private:
    static void AutoFinishCallback(void* scene, std::uint32_t timerId);
    template <void (A5cScene::*F)(std::uint32_t)>
    void QueueStep(std::uint32_t choice);
    void QueueDig(std::uint32_t choice);
    void MoveTo(mw::TileAnimation* animation, const mw::TileAnimation* choice);
    bool HitsChoice(std::uint32_t i, const mw::Vector2& point) const;
    void Dig(std::uint32_t i);
    void Match(std::uint32_t i);
    void Mismatch(std::uint32_t i);
    void Won();
    // The other choice with the same fossil; -1 without one.
    int Partner(std::uint32_t i) const;

    std::uint32_t m_MatchCount;
    std::uint32_t m_MismatchCount;
    mw::Timer m_AutoFinishTimer;
    std::uint32_t m_NumChoices;
    std::int32_t m_FirstChoice;
    A5cAnswerChoice::AnswerChoiceID m_ChoiceIds[kMaxChoices];
    bool m_bChoiceValid[kMaxChoices];
    mw::TileAnimation* m_pChoice[kMaxChoices];
    mw::TileAnimation* m_pDustCloudA;
    mw::TileAnimation* m_pDustCloudB;
    mw::TileAnimation* m_pSparkleA;
    mw::TileAnimation* m_pSparkleB;
    mw::TileAnimation* m_pFrothdog;
    mw::TileAnimation* m_pBackground;
    A5cQuestionData* m_pQuestionData;
    std::uint8_t m_NumTurned;
    // Set when the time ran out: the input stays locked to the end.
    bool m_bTimeUp;
    mw::RandomExhaustiveList<unsigned int> m_Positions;
    A5cQuestionManager m_QuestionManager;
};

} // namespace game

#endif
