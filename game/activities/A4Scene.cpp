#include "game/activities/A4Scene.h"

namespace game {

A4Scene::A4Scene(bool firstVisit) : GameActivityScene(firstVisit), m_IntroVo("RPAN0097a"), m_Sfx("SFX_CavernSwing") {}

// The members go in reverse order; the manager empties its own sequencer.
A4Scene::~A4Scene() {}

} // namespace game
