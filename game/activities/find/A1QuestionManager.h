#ifndef GAME_A1QUESTIONMANAGER_H
#define GAME_A1QUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"

namespace game {

// The park search's questions: results kept under the searches' shared id, no answer records.
class A1QuestionManager : public StandardQuestionManager {
public:
    static constexpr std::uint32_t kActivityId = 13;

    A1QuestionManager() : StandardQuestionManager(kActivityId, false) {}
};

} // namespace game

#endif
