#ifndef GAME_GAMESCENES_H
#define GAME_GAMESCENES_H

namespace game {

class GameSceneManager;

// Every scene and menu class of the game, registered with the scene manager in one
// place: whoever builds a scene (9 to 28) adds its RegisterScene line here, whoever
// builds a menu (29 to 35) its RegisterMenu line, and the exit pop-up comes in here
// through SetExitPopUp. The title calls it once, right after the manager is made.
void RegisterGameScenes(GameSceneManager& scenes);

} // namespace game

#endif
