#ifndef GAME_A5ASCENE_H
#define GAME_A5ASCENE_H

#include <cstdint>

#include "game/activities/minigames/MiniGameScene.h"
#include "game/activities/minigames/shells/A5aQuestionData.h"
#include "game/activities/minigames/shells/A5aQuestionManager.h"

namespace mw {
class TileAnimation;
}

namespace game {

// The shell game (scene 21): a ball is shown under one of four alike shells, the
// background's swap sequences shuffle them, and the child taps the shell that now hides
// the ball. A play is two questions; the second starts where the first ball was found
// and its find counts a won play (badge 20 from the fifth on) and ends the scene with
// eCompleted. Wrong taps are unlimited. Everything the game does over time runs on the
// question manager's sequencer, which Update advances once a frame.
class A5aScene : public MiniGameScene {
public:
    static constexpr std::uint32_t kShells = A5aSequences::kPositions;
    static constexpr std::uint32_t kWinsForBadge = 5;
    static constexpr std::uint32_t kBadge = 20;
    // After the first find the next idle prompt waits this much longer.
    static constexpr int kSecondQuestionIdleMs = -5000;

    explicit A5aScene(bool firstVisit);
    ~A5aScene() override;

    void Update(std::uint32_t ms) override;
    void StylusDown(const mw::Vector2& point) override;
    void PressedHint() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    // The presentation of the current question: new shells now, the rest queued.
    void LoadAnims();
    void UnloadAnims();
    // The play's second question, from where the first ball was found.
    void NextQuestion();
    // Queues the pet playing the sequence once, then back to its idle loop.
    void PlayPuppyAnimation(std::uint32_t sequenceHash);
    void ResetPuppyIdle();
    void PlayCorrectVO();
    void SetIsShufflingShells(bool shuffling) { m_bIsShufflingShells = shuffling; }

    // --- What the scene shows, for whoever watches it ---------------------------------------
    const A5aQuestionData* GetQuestionData() const { return m_pQuestionData; }
    mw::TileAnimation* GetShell(std::uint32_t position) const { return position < kShells ? m_pShell[position] : nullptr; }
    mw::TileAnimation* GetFrothdog() const { return m_pFrothdog; }
    mw::TileAnimation* GetBackground() const { return m_pBackground; }
    mw::TileAnimation* GetStylusHint() const { return m_pStylusHintAnim; }
    mwfw::Button* GetPauseButton() const { return m_pPauseButton; }
    mw::TileAnimation* GetPauseOverlay() const { return m_pPauseOverlay; }
    std::uint32_t GetQuestionIndex() const { return m_QuestionIndex; }
    std::uint32_t GetWrongCount() const { return m_WrongCount; }
    bool IsShufflingShells() const { return m_bIsShufflingShells; }
    A5aQuestionManager& GetA5aQuestionManager() { return m_QuestionManager; }

protected:
    // Once the won play's end is queued, the back button and B do nothing.
    bool IsExitOpen() const override { return !m_bGameFinished; }

private:
    void PlaceShellsOnBackground();
    void AnswerShell(std::uint32_t position);
    mw::TileAnimation* NewSceneAnimation(const char* name, const mw::Vector3& position);

    std::uint32_t m_QuestionIndex;
    std::uint32_t m_WrongCount;
    mw::TileAnimation* m_pShell[kShells];
    mw::TileAnimation* m_pFrothdog;
    mw::TileAnimation* m_pBackground;
    A5aQuestionData* m_pQuestionData;
    bool m_bIsShufflingShells;
    bool m_bGameFinished;
    A5aQuestionManager m_QuestionManager;
};

} // namespace game

#endif
