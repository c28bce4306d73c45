#ifndef GAME_A1QUESTIONMANAGER_H
#define GAME_A1QUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"
#include "game/scenes/SceneIds.h"

namespace game {

// The park search's questions: results kept under the searches' shared id, no answer records.
class A1QuestionManager : public StandardQuestionManager {
public:
    A1QuestionManager() : StandardQuestionManager(SceneId::eParkSearch, false) {}
};

} // namespace game

#endif
