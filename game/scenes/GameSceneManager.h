#ifndef GAME_GAMESCENEMANAGER_H
#define GAME_GAMESCENEMANAGER_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/screen/Window.h"
#include "framework/scene/SceneManager.h"
#include "game/save/GameFlowStep.h"
#include "game/save/Theme.h"
#include "game/scenes/ExitPopUp.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameRewardPopUp.h"
#include "game/scenes/GameSceneData.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneIds.h"
#include "game/scenes/SceneMenu.h"

namespace mw {
class Scene;
}

namespace game {

// The game's scene manager: the framework's manager with the game's scene tables (story
// and activity mode), the factory of scenes 9 to 35, each scene's music and activity-log
// records, a save on every scene leave, the bubble transition (the plain fader only when
// the title card or the intro video is left), the story flow through its 54 steps, and
// the badge, achievement and exit-prompt services that activities, menus and the world
// call. It is also mwfw::SceneManager::sm_pInstance.
//
// Scene classes come from one registration table, id to constructor: RegisterScene for
// the scenes (9 to 28), RegisterMenu for the menus (29 to 35), which the manager hosts in
// a simple scene. An id with no class is not waited for: a debug line, and the main menu
// (29) is made in its place; without a main menu either, an empty screen that fades in.
class GameSceneManager : public mwfw::SceneManager {
public:
    struct GameMode {
        enum eGameMode { eStory = 0, eActivity = 1 };
    };

    // Builds the scene of an id; firstVisit is true at the id's first creation in the run.
    // A null result is a creation that failed and is tried again the next frame.
    typedef std::function<mw::Scene*(bool firstVisit)> SceneFactory;
    // What a menu is built with (the main menu uses all three, the others firstVisit).
    struct MenuFlags {
        bool firstVisit;
        bool newBadge;   // a badge was won since the last main menu (or the first scene)
        bool newContent; // more downloaded content packs than the save had counted
    };
    typedef std::function<SceneMenu*(const MenuFlags& flags)> MenuFactory;

    // Where the child is in the game: the story's step, theme and level, the trip's timing
    // and results, the scenes visited this run, the activity's exit value. The manager
    // owns it; menus and scenes reach it through Story().
    struct StoryState {
        std::uint32_t m_PathTimeMs = 0;
        std::uint8_t m_PathTimed = 0;
        std::uint8_t m_FirstScene = 1;
        std::uint32_t m_GameFlowStep = GameFlowStep::eNoStep;
        std::uint32_t m_Theme = Theme::eCity;
        std::uint32_t m_PlayAgainReturnScene = 0;
        std::uint32_t m_Level = 1;
        GameMode::eGameMode m_GameMode = GameMode::eStory;
        std::uint32_t m_FinishedLevel = 0;
        std::uint8_t m_PathFinished = 0;
        std::uint32_t m_FinishedTheme = 0;
        std::uint8_t m_SceneVisited[SceneId::kCount] = {};
        std::uint32_t m_MenuBadgeCount = 0;
        std::int32_t m_ActivityExitValue = 0;
        // Set while a scene change is asked and not yet made.
        std::uint8_t m_SceneEnding = 0;
    };
    static constexpr const char* kBubbleSound = "SFX_BubbleTransition";

    // Builds the manager into mwfw::SceneManager::sm_pInstance unless there is one.
    static void Create();
    static void Destroy();
    // The instance when the scene manager is the game's; null otherwise.
    static GameSceneManager* Get();

    GameSceneManager();
    ~GameSceneManager() override;

    // --- The scene factory's classes ----------------------------------------------------
    void RegisterScene(std::uint32_t id, SceneFactory factory);
    void RegisterMenu(std::uint32_t id, MenuFactory factory);
    bool HasSceneClass(std::uint32_t id) const;
    // The exit pop-up, owned for the rest of the run (its window closed before it goes).
    void SetExitPopUp(std::unique_ptr<ExitPopUp> popUp);
    ExitPopUp* GetExitPopUp() const { return m_pExitPopUp.get(); }
    bool IsExitPopUpOpen() const;

    // --- Framework operations -------------------------------------------------------------
    void Update(std::uint32_t ms) override;
    bool CreateScene(std::uint32_t id) override;
    void PauseScene() override;
    void ResumeScene() override;
    bool DoneScene(mwfw::ExitReason::eExitReason reason) override;
    void EnterScene() override;
    void PlayScene() override;
    void LeaveScene(mwfw::ExitReason::eExitReason reason) override;
    void QueueFadeOutEffect(mwfw::ExitReason::eExitReason reason) override;
    void QueueFadeInEffect() override;
    void DestroyScene() override;
    // The story flow: the framework's row for the reason, then the game's rules.
    mwfw::SceneData GetNextScene(mwfw::ExitReason::eExitReason reason) override;

    // --- Modes and the story flow ---------------------------------------------------------
    // Points the rows of the scenes the two tables share at the mode's table.
    void SetGameMode(GameMode::eGameMode mode);
    static bool IsActivity(std::uint32_t id) {
        return id >= SceneId::eFillInTheBlank && id <= SceneId::eMatchOneOfThree;
    }
    // The current menu's pause state, else the scene's; true with neither.
    bool IsScenePaused();
    // The row of the scene that plays a story step; sets the theme (and awards its
    // achievement) and, for a step of a scene, the step. The main menu's row otherwise.
    mwfw::SceneData PlayCorrectScene(std::uint32_t step);

    // --- Services for activities, menus and the world -------------------------------------
    // True when this call awarded a badge (the badge given, or badge 24 after it).
    bool AwardBadge(GameBadge::eGameBadge badge);
    // True when the achievement went to the activity log.
    bool AwardAchievement(GameBadge::eGameAchievement achievement);
    // Opens the exit pop-up over the scene and pauses the scene, unless a scene change
    // or a fade is under way or the pop-up is open already.
    void ExitPrompt();
    void ShowLevelUp() { m_RewardPopUp.ShowLevelUp(); }

    SceneMenu* GetCurrentMenu() const { return m_pCurrentMenu; }
    GameRewardPopUp& GetRewardPopUp() { return m_RewardPopUp; }
    bool IsSceneEnding() const { return m_Story.m_SceneEnding != 0; }
    // The music-and-code row of a scene; null for 9, 10, 11, 32 and ids without one.
    const SceneData* GetGameData(std::uint32_t id) const;

    // The story's state, read and written across the game (menus, activities, the world).
    StoryState& Story() { return m_Story; }
    const StoryState& Story() const { return m_Story; }

private:
    // The screen shown in place of a main menu that has no class yet.
    class BlankView : public mw::Window {
    public:
        void Draw() override {}
    };

    // Main-menu flags: badges won and content packs found since the last main menu.
    MenuFlags MainMenuFlags();
    // Builds the scene of a registered id (a menu inside a simple scene); false when its
    // factory failed.
    bool BuildScene(std::uint32_t id, const MenuFlags& flags);
    void NoteFailure(std::uint32_t id);
    // The main menu in place of a scene that has no class.
    bool BuildMainMenuInstead(std::uint32_t id);

    mwfw::SceneData TableRow(std::uint32_t id);
    mwfw::SceneData FallbackRow();
    mwfw::SceneData MainMenuChoice(mwfw::ExitReason::eExitReason reason, const mwfw::SceneData& row);
    mwfw::SceneData ThemeSelectChoice(mwfw::ExitReason::eExitReason reason, const mwfw::SceneData& row);
    mwfw::SceneData LevelSelectChoice(mwfw::ExitReason::eExitReason reason, const mwfw::SceneData& row);
    mwfw::SceneData ActivityPickerChoice(mwfw::ExitReason::eExitReason reason, const mwfw::SceneData& row);
    mwfw::SceneData StoryScene(mwfw::ExitReason::eExitReason reason, const mwfw::SceneData& row);
    // The story's next step after m_GameFlowStep, saved for the theme and level.
    mwfw::SceneData NextStoryStep(const mwfw::SceneData& row);
    std::int32_t SelectedId() const;
    void SaveStep(std::uint32_t step);
    // Shows, awards and saves one badge.
    void GiveBadge(std::uint32_t badge);
    // "Erase Save Game": a new record, and the badge table read from it.
    void EraseSaveGame();
    void CloseExitPopUp();

    std::map<std::uint32_t, const SceneData*> m_GameData;
    std::map<std::uint32_t, SceneFactory> m_SceneFactories;
    std::map<std::uint32_t, MenuFactory> m_MenuFactories;
    SceneMenu* m_pCurrentMenu;
    StoryState m_Story;
    GameRewardPopUp m_RewardPopUp;
    std::unique_ptr<ExitPopUp> m_pExitPopUp;
    BlankView m_BlankView;
    std::uint32_t m_LastFailedScene;
};

} // namespace game

#endif
