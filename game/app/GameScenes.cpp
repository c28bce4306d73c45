#include "game/app/GameScenes.h"

#include <memory>

#include "game/activities/find/A1BScene.h"
#include "game/activities/find/A1CScene.h"
#include "game/activities/find/A1Scene.h"
#include "game/activities/fillin/A2Scene.h"
#include "game/activities/yesno/A3Scene.h"
#include "game/activities/order/A4aScene.h"
#include "game/activities/sort/A4bScene.h"
#include "game/activities/match/A4cScene.h"
#include "game/activities/minigames/shells/A5aScene.h"
#include "game/activities/minigames/fireworks/A5bScene.h"
#include "game/activities/minigames/fossils/A5cScene.h"
#include "game/world/A6Scene.h"
#include "game/world/A7Scene.h"
#include "game/world/A8Scene.h"
#include "game/menus/ActivityPicker.h"
#include "game/menus/BadgeMenu.h"
#include "game/menus/GameExitPopUp.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MicroModMenu.h"
#include "game/menus/PlayAgain.h"
#include "game/menus/ThemeSelect.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/GameTitleCardNis.h"
#include "game/scenes/GameVideoNis.h"
#include "game/scenes/LegalNis.h"
#include "game/scenes/TamoLogoNis.h"
#include "game/world/SideScrollerScene.h"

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
    // The story's swimming world, one section of a trip at a time; what the world keeps for
    // the run lives as long as this registration.
    scenes.RegisterScene(26, SideScrollerScene::MakeFactory());

    // The activities and mini games, each built with its first-visit flag.
    scenes.RegisterScene(13, [](bool first) -> mw::Scene* { return new A1Scene(first); });
    scenes.RegisterScene(14, [](bool first) -> mw::Scene* { return new A1BScene(first); });
    scenes.RegisterScene(15, [](bool first) -> mw::Scene* { return new A1CScene(first); });
    scenes.RegisterScene(16, [](bool first) -> mw::Scene* { return new A2Scene(first); });
    scenes.RegisterScene(17, [](bool first) -> mw::Scene* { return new A3Scene(first); });
    scenes.RegisterScene(18, [](bool first) -> mw::Scene* { return new A4aScene(first); });
    scenes.RegisterScene(19, [](bool first) -> mw::Scene* { return new A4bScene(first); });
    scenes.RegisterScene(20, [](bool first) -> mw::Scene* { return new A4cScene(first); });
    scenes.RegisterScene(21, [](bool first) -> mw::Scene* { return new A5aScene(first); });
    scenes.RegisterScene(22, [](bool first) -> mw::Scene* { return new A5bScene(first); });
    scenes.RegisterScene(23, [](bool first) -> mw::Scene* { return new A5cScene(first); });
    scenes.RegisterScene(25, [](bool first) -> mw::Scene* { return new A6Scene(first); });
    scenes.RegisterScene(27, [](bool first) -> mw::Scene* { return new A7Scene(first); });
    scenes.RegisterScene(28, [](bool first) -> mw::Scene* { return new A8Scene(first); });

    scenes.RegisterMenu(GameSceneManager::kMainMenu, &MainMenu::CreateSceneMenu);
    scenes.RegisterMenu(GameSceneManager::kActivityPicker, &ActivityPicker::CreateSceneMenu);
    scenes.RegisterMenu(31, &BadgeMenu::CreateSceneMenu);
    scenes.RegisterMenu(GameSceneManager::kPlayAgain, &PlayAgain::CreateSceneMenu);
    scenes.RegisterMenu(33, &MicroModMenu::CreateSceneMenu);
    // Story mode's theme and level choice.
    scenes.RegisterMenu(GameSceneManager::kLevelSelect, &LevelSelect::CreateSceneMenu);
    scenes.RegisterMenu(GameSceneManager::kThemeSelect, &ThemeSelect::CreateSceneMenu);
    // One pop-up for the whole run, opened by home and back.
    scenes.SetExitPopUp(std::unique_ptr<ExitPopUp>(new GameExitPopUp()));
}

} // namespace game
