#ifndef GAME_STANDARDQUESTIONMANAGER_H
#define GAME_STANDARDQUESTIONMANAGER_H

#include <cstdint>

#include "game/activities/GameQuestionManager.h"

namespace game {

// The answer flow that most activities share. An answer's feedback leaves the manager
// resting in state 10 (feedback complete does nothing), so the scene queues the next
// question or the end of the round itself; GameFinished, queued at the end of the round,
// runs the round's completion (state 11) and then, when the sequencer reaches it, state
// 12, whose leaving ends the scene (2 after a correct answer, else 3).
class StandardQuestionManager : public GameQuestionManager {
public:
    // Without logAnswers no answer goes to the activity log (the searches write none).
    StandardQuestionManager(std::uint32_t activityId, bool logAnswers);

    // The base's bookkeeping and "[Correct Answer]", then state 10 at once.
    void FeedbackCa() override;
    void FeedbackWa() override;
    void PlayHint() override;
    void FeedbackComplete() override;
    // The base's round completion and save, then state 12 queued.
    void RoundComplete() override;

    // Correct answers are logged again, then state 11 is queued.
    void GameFinished();
};

} // namespace game

#endif
