#ifndef GAME_A4CQUESTIONMANAGER_H
#define GAME_A4CQUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"
#include "game/scenes/SceneIds.h"

namespace game {

// Match one of three's questions.
class A4cQuestionManager : public StandardQuestionManager {
public:
    A4cQuestionManager() : StandardQuestionManager(SceneId::eMatchOneOfThree, true) {}
};

} // namespace game

#endif
