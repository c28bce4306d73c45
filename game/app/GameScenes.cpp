#include "game/app/GameScenes.h"

#include <algorithm>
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
#include "game/scenes/GameSceneData.h"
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

typedef GameSceneManager::SceneFactory SceneFactory;

// A scene built with its first-visit flag.
template <class S>
SceneFactory Visit() {
    return [](bool first) -> mw::Scene* { return new S(first); };
}

// A start-up scene, the same on every visit.
template <class S>
SceneFactory Plain() {
    return [](bool) -> mw::Scene* { return new S(); };
}

// The world's factory carries what the world keeps for the run: it lives as long as the
// registration.
SceneFactory World() { return SideScrollerScene::MakeFactory(); }

// One row per id that has a class: the maker of a scene's factory, or a menu's factory.
struct SceneClass {
    std::uint32_t id;
    SceneFactory (*scene)();
    SceneMenu* (*menu)(const GameSceneManager::MenuFlags& flags);
};

const SceneClass kSceneClasses[] = {
    // The start-up scenes: logo, studio logo (no row leads to it), title card, video.
    {SceneId::eTamoLogo, &Plain<TamoLogoNis>, nullptr},
    {SceneId::eLegal, &Plain<LegalNis>, nullptr},
    {SceneId::eTitleCard, &Plain<GameTitleCardNis>, nullptr},
    {SceneId::eIntroVideo, &Plain<GameVideoNis>, nullptr},
    // The activities and mini games.
    {SceneId::eParkSearch, &Visit<A1Scene>, nullptr},
    {SceneId::eCityMapSearch, &Visit<A1BScene>, nullptr},
    {SceneId::eDigSearch, &Visit<A1CScene>, nullptr},
    {SceneId::eFillInTheBlank, &Visit<A2Scene>, nullptr},
    {SceneId::eYesOrNo, &Visit<A3Scene>, nullptr},
    {SceneId::ePutInOrder, &Visit<A4aScene>, nullptr},
    {SceneId::eSortIntoBins, &Visit<A4bScene>, nullptr},
    {SceneId::eMatchOneOfThree, &Visit<A4cScene>, nullptr},
    {SceneId::eShellGame, &Visit<A5aScene>, nullptr},
    {SceneId::eFireworks, &Visit<A5bScene>, nullptr},
    {SceneId::eFossilPairs, &Visit<A5cScene>, nullptr},
    // The trip: its story scenes and the swimming world, one section at a time.
    {SceneId::eTripStart, &Visit<A6Scene>, nullptr},
    {SceneId::eWorld, &World, nullptr},
    {SceneId::eTripEnd, &Visit<A7Scene>, nullptr},
    {SceneId::eTally, &Visit<A8Scene>, nullptr},
    // The menus; story mode's theme and level choice last.
    {SceneId::eMainMenu, nullptr, &MainMenu::CreateSceneMenu},
    {SceneId::eActivityPicker, nullptr, &ActivityPicker::CreateSceneMenu},
    {SceneId::eBadgeBook, nullptr, &BadgeMenu::CreateSceneMenu},
    {SceneId::ePlayAgain, nullptr, &PlayAgain::CreateSceneMenu},
    {SceneId::eExtras, nullptr, &MicroModMenu::CreateSceneMenu},
    {SceneId::eLevelSelect, nullptr, &LevelSelect::CreateSceneMenu},
    {SceneId::eThemeSelect, nullptr, &ThemeSelect::CreateSceneMenu},
};

bool HasClass(std::uint32_t id) {
    for (const SceneClass& row : kSceneClasses)
        if (row.id == id) return true;
    return false;
}

} // namespace

void RegisterGameScenes(GameSceneManager& scenes) {
    for (const SceneClass& row : kSceneClasses) {
        if (row.menu) scenes.RegisterMenu(row.id, row.menu);
        else scenes.RegisterScene(row.id, row.scene());
    }
    // One pop-up for the whole run, opened by home and back.
    scenes.SetExitPopUp(std::unique_ptr<ExitPopUp>(new GameExitPopUp()));
}

std::vector<std::uint32_t> ScenesWithoutClass() {
    std::vector<std::uint32_t> ids;
    // Every id of the game's table has a story row (the activity rows repeat some of them).
    for (const mwfw::SceneData& row : GameSceneData::StoryMode)
        if (!HasClass(row.id)) ids.push_back(row.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace game
