#ifndef GAME_A1BQUESTIONMANAGER_H
#define GAME_A1BQUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"

namespace game {

// The city-map search's questions: results kept under the searches' shared id, no answer records.
class A1BQuestionManager : public StandardQuestionManager {
public:
    static constexpr std::uint32_t kActivityId = 13;

    A1BQuestionManager() : StandardQuestionManager(kActivityId, false) {}
};

} // namespace game

#endif
