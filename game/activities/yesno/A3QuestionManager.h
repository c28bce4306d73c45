/*
 * Binds the shared question manager to the yes-or-no scene's id; all its behaviour comes from
 * StandardQuestionManager.
 */
#ifndef GAME_A3QUESTIONMANAGER_H
#define GAME_A3QUESTIONMANAGER_H

#include "game/activities/StandardQuestionManager.h"
#include "game/scenes/SceneIds.h"

namespace game {

// Yes or no's questions.
class A3QuestionManager : public StandardQuestionManager {
public:
    A3QuestionManager() : StandardQuestionManager(SceneId::eYesOrNo, true) {}
};

} // namespace game

#endif
