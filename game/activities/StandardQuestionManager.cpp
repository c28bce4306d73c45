/*
 * Moves the answer flow on from inside its own steps: feedback changes state directly with
 * SetState, while the steps that end a round use SeqState and so wait behind whatever the queue
 * still holds.
 */
#include "game/activities/StandardQuestionManager.h"

namespace game {

StandardQuestionManager::StandardQuestionManager(std::uint32_t activityId, bool logAnswers)
    : GameQuestionManager(activityId) {
    if (logAnswers) return;
    SetCaLoggingActive(false);
    SetWaLoggingActive(false);
}

void StandardQuestionManager::FeedbackCa() {
    GameQuestionManager::FeedbackCa();
    SetState(eFeedbackComplete);
}

void StandardQuestionManager::FeedbackWa() {
    GameQuestionManager::FeedbackWa();
    SetState(eFeedbackComplete);
}

void StandardQuestionManager::PlayHint() { GameQuestionManager::PlayHint(); }

void StandardQuestionManager::FeedbackComplete() {}

void StandardQuestionManager::RoundComplete() {
    GameQuestionManager::RoundComplete();
    SeqState(eLeaving);
}

void StandardQuestionManager::GameFinished() {
    // Undoes the constructor's switch-off for correct answers; logging of wrong ones stays as it
    // was.
    SetCaLoggingActive(true);
    SeqState(eRoundComplete);
}

} // namespace game
