#ifndef GAME_A3QUESTIONMANAGER_H
#define GAME_A3QUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"

namespace game {

// Yes or no's questions.
class A3QuestionManager : public StandardQuestionManager {
public:
    static constexpr std::uint32_t kActivityId = 17;

    A3QuestionManager() : StandardQuestionManager(kActivityId, true) {}
};

} // namespace game

#endif
