#ifndef GAME_A4QUESTIONMANAGER_H
#define GAME_A4QUESTIONMANAGER_H

#include "game/activities/GameQuestionManager.h"

namespace game {

// The skeleton activity's manager: the base's flow under the base id.
class A4QuestionManager : public GameQuestionManager {};

} // namespace game

#endif
