#ifndef GAME_A1CQUESTIONMANAGER_H
#define GAME_A1CQUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"

namespace game {

// The dig search's questions: results kept under the searches' shared id, no answer records.
class A1CQuestionManager : public StandardQuestionManager {
public:
    static constexpr std::uint32_t kActivityId = 13;

    A1CQuestionManager() : StandardQuestionManager(kActivityId, false) {}
};

} // namespace game

#endif
