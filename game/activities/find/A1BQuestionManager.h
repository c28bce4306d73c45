#ifndef GAME_A1BQUESTIONMANAGER_H
#define GAME_A1BQUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"
#include "game/scenes/SceneIds.h"

namespace game {

// The city-map search's questions: results kept under the searches' shared id, no answer records.
class A1BQuestionManager : public StandardQuestionManager {
public:
    A1BQuestionManager() : StandardQuestionManager(SceneId::eParkSearch, false) {}
};

} // namespace game

#endif
