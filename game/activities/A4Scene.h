#ifndef GAME_A4SCENE_H
#define GAME_A4SCENE_H

#include <string>

#include "game/activities/A4QuestionManager.h"
#include "game/activities/GameActivityScene.h"

namespace game {

// The skeleton an activity starts from: the shell, the names of its first voice line
// and sound, and its question manager. No scene id creates it.
class A4Scene : public GameActivityScene {
public:
    explicit A4Scene(bool firstVisit);
    ~A4Scene() override;

    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

private:
    std::string m_IntroVo;
    std::string m_Sfx;
    A4QuestionManager m_QuestionManager;
};

} // namespace game

#endif
