#ifndef GAME_GAMESCENES_H
#define GAME_GAMESCENES_H

#include <cstdint>
#include <vector>

namespace game {

class GameSceneManager;

// Every scene and menu class of the game, registered with the scene manager from one
// table (GameScenes.cpp): whoever builds a scene (9 to 28) or a menu (29 to 35) adds its
// row there, and the exit pop-up comes in here through SetExitPopUp. The title calls it
// once, right after the manager is made.
void RegisterGameScenes(GameSceneManager& scenes);

// The ids of the game's scene table that RegisterGameScenes gives no class, in id order:
// a change to one of them brings the main menu instead. Rigs that stand in for the
// title's classes ask this rather than name the ids.
std::vector<std::uint32_t> ScenesWithoutClass();

} // namespace game

#endif
