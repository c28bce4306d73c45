#ifndef GAME_A1CQUESTIONMANAGER_H
#define GAME_A1CQUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"
#include "game/scenes/SceneIds.h"

namespace game {

// The dig search's questions: results kept under the searches' shared id, no answer records.
class A1CQuestionManager : public StandardQuestionManager {
public:
    A1CQuestionManager() : StandardQuestionManager(SceneId::eParkSearch, false) {}
};

} // namespace game

#endif
