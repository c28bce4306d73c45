#include "game/app/GameScenes.h"

#include <memory>

#include "game/menus/GameExitPopUp.h"
#include "game/menus/PlayAgain.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/GameTitleCardNis.h"
#include "game/scenes/GameVideoNis.h"
#include "game/scenes/LegalNis.h"
#include "game/scenes/TamoLogoNis.h"

namespace game {

namespace {

template <class S>
GameSceneManager::SceneFactory Make() {
    return [](bool) -> mw::Scene* { return new S(); };
}

} // namespace

void RegisterGameScenes(GameSceneManager& scenes) {
    // The start-up scenes: logo, studio logo (no row leads to it), title card, video.
    scenes.RegisterScene(9, Make<TamoLogoNis>());
    scenes.RegisterScene(10, Make<LegalNis>());
    scenes.RegisterScene(11, Make<GameTitleCardNis>());
    scenes.RegisterScene(12, Make<GameVideoNis>());
    // After a mini game.
    scenes.RegisterMenu(GameSceneManager::kPlayAgain, &PlayAgain::CreateSceneMenu);
    // One pop-up for the whole run, opened by home and back.
    scenes.SetExitPopUp(std::unique_ptr<ExitPopUp>(new GameExitPopUp()));
}

} // namespace game
