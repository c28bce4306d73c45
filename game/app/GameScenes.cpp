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
#include "game/scenes/SceneIds.h"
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
#include "game/trip/A6Scene.h"
#include "game/trip/A7Scene.h"
#include "game/trip/A8Scene.h"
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
    scenes.RegisterScene(SceneId::eTamoLogo, Make<TamoLogoNis>());
    scenes.RegisterScene(SceneId::eLegal, Make<LegalNis>());
    scenes.RegisterScene(SceneId::eTitleCard, Make<GameTitleCardNis>());
    scenes.RegisterScene(SceneId::eIntroVideo, Make<GameVideoNis>());
    // The story's swimming world, one section of a trip at a time; what the world keeps for
    // the run lives as long as this registration.
    scenes.RegisterScene(SceneId::eWorld, SideScrollerScene::MakeFactory());

    // The activities and mini games, each built with its first-visit flag.
    scenes.RegisterScene(SceneId::eParkSearch, [](bool first) -> mw::Scene* { return new A1Scene(first); });
    scenes.RegisterScene(SceneId::eCityMapSearch, [](bool first) -> mw::Scene* { return new A1BScene(first); });
    scenes.RegisterScene(SceneId::eDigSearch, [](bool first) -> mw::Scene* { return new A1CScene(first); });
    scenes.RegisterScene(SceneId::eFillInTheBlank, [](bool first) -> mw::Scene* { return new A2Scene(first); });
    scenes.RegisterScene(SceneId::eYesOrNo, [](bool first) -> mw::Scene* { return new A3Scene(first); });
    scenes.RegisterScene(SceneId::ePutInOrder, [](bool first) -> mw::Scene* { return new A4aScene(first); });
    scenes.RegisterScene(SceneId::eSortIntoBins, [](bool first) -> mw::Scene* { return new A4bScene(first); });
    scenes.RegisterScene(SceneId::eMatchOneOfThree, [](bool first) -> mw::Scene* { return new A4cScene(first); });
    scenes.RegisterScene(SceneId::eShellGame, [](bool first) -> mw::Scene* { return new A5aScene(first); });
    scenes.RegisterScene(SceneId::eFireworks, [](bool first) -> mw::Scene* { return new A5bScene(first); });
    scenes.RegisterScene(SceneId::eFossilPairs, [](bool first) -> mw::Scene* { return new A5cScene(first); });
    scenes.RegisterScene(SceneId::eTripStart, [](bool first) -> mw::Scene* { return new A6Scene(first); });
    scenes.RegisterScene(SceneId::eTripEnd, [](bool first) -> mw::Scene* { return new A7Scene(first); });
    scenes.RegisterScene(SceneId::eTally, [](bool first) -> mw::Scene* { return new A8Scene(first); });

    scenes.RegisterMenu(SceneId::eMainMenu, &MainMenu::CreateSceneMenu);
    scenes.RegisterMenu(SceneId::eActivityPicker, &ActivityPicker::CreateSceneMenu);
    scenes.RegisterMenu(SceneId::eBadgeBook, &BadgeMenu::CreateSceneMenu);
    scenes.RegisterMenu(SceneId::ePlayAgain, &PlayAgain::CreateSceneMenu);
    scenes.RegisterMenu(SceneId::eExtras, &MicroModMenu::CreateSceneMenu);
    // Story mode's theme and level choice.
    scenes.RegisterMenu(SceneId::eLevelSelect, &LevelSelect::CreateSceneMenu);
    scenes.RegisterMenu(SceneId::eThemeSelect, &ThemeSelect::CreateSceneMenu);
    // One pop-up for the whole run, opened by home and back.
    scenes.SetExitPopUp(std::unique_ptr<ExitPopUp>(new GameExitPopUp()));
}

} // namespace game
