#ifndef GAME_A2QUESTIONMANAGER_H
#define GAME_A2QUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"
#include "game/scenes/SceneIds.h"

namespace game {

// Fill in the blank's questions.
class A2QuestionManager : public StandardQuestionManager {
public:
    A2QuestionManager() : StandardQuestionManager(SceneId::eFillInTheBlank, true) {}
};

} // namespace game

#endif
