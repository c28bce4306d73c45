#ifndef GAME_A4CQUESTIONMANAGER_H
#define GAME_A4CQUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"

namespace game {

// Match one of three's questions.
class A4cQuestionManager : public StandardQuestionManager {
public:
    static constexpr std::uint32_t kActivityId = 20;

    A4cQuestionManager() : StandardQuestionManager(kActivityId, true) {}
};

} // namespace game

#endif
