#ifndef GAME_A2QUESTIONMANAGER_H
#define GAME_A2QUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"

namespace game {

// Fill in the blank's questions.
class A2QuestionManager : public StandardQuestionManager {
public:
    static constexpr std::uint32_t kActivityId = 16;

    A2QuestionManager() : StandardQuestionManager(kActivityId, true) {}
};

} // namespace game

#endif
