/*
 * Runs the game's scenes: builds them from registered factories, decides which one follows, keeps
 * the story's place in the save record, and gives badges and achievements. The base class carries
 * out a scene change; the overrides here add logging, music, saving and the game's own choice of
 * scene. GetNextScene starts from the base's table row and lets the selected menu button or the
 * current story step overrule it. Mode, theme, level and step are shared through m_Story. A menu
 * is wrapped in a SimpleScene and also kept in m_pCurrentMenu, which is how pausing and button
 * choices reach it. Scenes and menus have to be registered before CreateScene needs them, or the
 * main menu is shown instead.
 */
#include "game/scenes/GameSceneManager.h"

#include <cstring>
#include <string>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/Settings.h"
#include "engine/files/DownloadManager.h"
#include "engine/scene/Scene.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/log/BadgeManager.h"
#include "framework/log/Logger.h"
#include "framework/scene/ScreenTransition.h"
#include "framework/scene/SimpleScene.h"
#include "framework/sequencer/PlaySoundSeqItem.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/HideTileAnimTransitionSeqItem.h"
#include "game/scenes/PlayTileAnimTransitionSeqItem.h"
#include "game/sound/SoundCategory.h"

namespace game {

using mwfw::ExitReason;

namespace {

// Kept beside the base's sm_pInstance so that Get can hand out this type without a cast and can
// tell whether the base's pointer still means this object.
GameSceneManager* s_pGameInstance = nullptr;

static_assert(SceneId::kCount == GameSaveGameData::kScenes, "the save keeps a slot per scene id");

// These are the keys under which the settings are looked up, so they must match the registered
// names letter for letter.
const char* const kEraseSaveGame = "Erase Save Game";
const char* const kAwardAllBadges = "Award All Badges";
const char* const kSkipToGameFlow = "Skip to Game Flow";
const char* const kActivityGameLevel = "Activity Game Level";
// Must equal the text used in the GameData rows; PlayScene compares the characters, not the
// pointers.
const char* const kNoMusic = "NONE";

// Levels run from 1 to 3. The save record's arrays start at 0, hence the "level - 1" wherever a
// level becomes an index.
const std::uint32_t kLevels = 3;

bool SettingOn(const char* name) {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    return settings && settings->GetBoolValue(name);
}

// A setting nobody registered reads 0, which would be a step or a level: only a
// registered one counts.
bool ReadS32(const char* name, std::int32_t& value) {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    // On failure the output is left as it was, so a caller's starting value (-1 for the skip)
    // stays in force.
    if (!settings || !settings->Find(name)) return false;
    value = settings->GetS32Value(name);
    return true;
}

bool ReadU32(const char* name, std::uint32_t& value) {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    if (!settings || !settings->Find(name)) return false;
    value = settings->GetU32Value(name);
    return true;
}

// Null while no save record exists. Callers test it and carry on without saving.
GameSaveGame* Save() { return GameSaveGame::s_pSaveGame; }

// Counts 0 without a badge manager, so the main menu then sees no new badge.
std::uint32_t AwardedBadges() {
    const mwfw::BadgeManager* badges = mwfw::BadgeManager::sm_pInstance;
    return badges ? badges->GetAwardedCount() : 0;
}

std::uint32_t ContentPacks() {
    const mw::DownloadManager* downloads = mw::DownloadManager::Get();
    return downloads ? downloads->GetDownloadCount() : 0;
}

bool IsReason(ExitReason::eExitReason reason, ExitReason::eExitReason a, ExitReason::eExitReason b,
              ExitReason::eExitReason c) {
    return reason == a || reason == b || reason == c;
}

} // namespace

// Does nothing when the base's pointer is already taken, even by another kind of scene manager;
// Get then returns null.
void GameSceneManager::Create() {
    if (!sm_pInstance) sm_pInstance = new GameSceneManager();
}

// The pointer is cleared after the delete, so the destructor still runs with sm_pInstance set.
// Create can make a new manager afterwards.
void GameSceneManager::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

// Null before Create, after Destroy, and when the base's instance is not the one made here.
GameSceneManager* GameSceneManager::Get() {
    return s_pGameInstance && sm_pInstance == s_pGameInstance ? s_pGameInstance : nullptr;
}

GameSceneManager::GameSceneManager()
    : m_pCurrentMenu(nullptr), m_LastFailedScene(0) {
    // Fills the table with the story rows. SetGameMode swaps rows only when the mode changes, so
    // the table has to be complete before the first swap. Scenes without an activity row, such as
    // eWorld and the menus, get their rows here and keep them in both modes.
    for (const mwfw::SceneData& row : GameSceneData::StoryMode) AddSceneRow(&row);
    for (const SceneData& row : GameSceneData::GameData) m_GameData[row.id] = &row;
    s_pGameInstance = this;
}

// Takes things down in the order of their dependence: the windows are closed while their objects
// still exist, the scene goes before the exit pop-up, and the queue is emptied last. A virtual
// call made here reaches this class's own DestroyScene.
GameSceneManager::~GameSceneManager() {
    mw::WindowManager* windows = mw::WindowManager::sm_pInstance;
    // The reward pop-up is a member and is destroyed right after this body. Left open, it would
    // remain with the window manager as a dangling pointer.
    if (windows && m_RewardPopUp.GetWindowState() != mw::Window::eClosed) windows->CloseWindow(&m_RewardPopUp);
    DestroyScene();
    CloseExitPopUp();
    m_pExitPopUp.reset();
    // Nothing queued may outlive the objects its steps point to.
    m_Sequencer.Empty();
    if (s_pGameInstance == this) s_pGameInstance = nullptr;
}

// --- Registration --------------------------------------------------------------------------

void GameSceneManager::RegisterScene(std::uint32_t id, SceneFactory factory) {
    // An id belongs to one of the two maps at a time. BuildScene looks among the menus first, so a
    // menu factory left behind would hide the scene registered now.
    m_MenuFactories.erase(id);
    // A null factory takes the registration back, after which HasSceneClass says false for the id.
    if (factory) m_SceneFactories[id] = factory;
    else m_SceneFactories.erase(id);
}

void GameSceneManager::RegisterMenu(std::uint32_t id, MenuFactory factory) {
    m_SceneFactories.erase(id);
    if (factory) m_MenuFactories[id] = factory;
    else m_MenuFactories.erase(id);
}

bool GameSceneManager::HasSceneClass(std::uint32_t id) const {
    return m_SceneFactories.count(id) != 0 || m_MenuFactories.count(id) != 0;
}

// The old pop-up must be closed before the assignment, which deletes it; the order cannot be
// swapped.
void GameSceneManager::SetExitPopUp(std::unique_ptr<ExitPopUp> popUp) {
    CloseExitPopUp();
    m_pExitPopUp = std::move(popUp);
}

// Also false when there is no pop-up or it has no window, so CloseExitPopUp can use the window
// after this one test.
bool GameSceneManager::IsExitPopUpOpen() const {
    mw::Window* window = m_pExitPopUp ? m_pExitPopUp->GetWindow() : nullptr;
    return window && window->GetWindowState() != mw::Window::eClosed;
}

void GameSceneManager::CloseExitPopUp() {
    mw::WindowManager* windows = mw::WindowManager::sm_pInstance;
    if (windows && IsExitPopUpOpen()) windows->CloseWindow(m_pExitPopUp->GetWindow());
}

// Uses find rather than the index operator, which would add a null entry for each unknown id.
const SceneData* GameSceneManager::GetGameData(std::uint32_t id) const {
    std::map<std::uint32_t, const SceneData*>::const_iterator it = m_GameData.find(id);
    return it == m_GameData.end() ? nullptr : it->second;
}

// --- The scene factory -----------------------------------------------------------------------

void GameSceneManager::Update(std::uint32_t ms) {
    SceneManager::Update(ms);
    // The path clock runs on every update, in menus as well. ThemeSelectChoice sets it to 0 when a
    // path starts from its beginning.
    m_Story.m_PathTimeMs += ms;
}

// Makes the scene for an id and enters it. False means that nothing was built and the creation
// step may try again, so the one-time marks are set after BuildScene has succeeded. An id without
// a class is not a failure: it ends in the main menu or an empty screen.
bool GameSceneManager::CreateScene(std::uint32_t id) {
    m_Story.m_SceneEnding = 0;
    // The low ids are offered to the base first. If it makes no scene, the id goes on through the
    // game's own factories.
    if (id < SceneId::kFirstGameScene && SceneManager::CreateScene(id)) return true;
    // This stays true until the first LeaveScene, so the block can run again on a retry; the
    // window state check keeps the pop-up from being opened twice. Taking the badge count here
    // keeps badges from earlier sessions from showing as new on the first main menu.
    if (m_Story.m_FirstScene) {
        // The reward pop-up draws over every scene from the first one on.
        m_Story.m_MenuBadgeCount = AwardedBadges();
        mw::WindowManager* windows = mw::WindowManager::sm_pInstance;
        if (windows && m_RewardPopUp.GetWindowState() == mw::Window::eClosed) windows->OpenWindow(&m_RewardPopUp, true);
    }
    if (!HasSceneClass(id)) return BuildMainMenuInstead(id);

    // The range test comes first because m_SceneVisited has a slot only for ids below kCount. A
    // larger id is never reported as a first visit.
    MenuFlags flags = {id < SceneId::kCount && !m_Story.m_SceneVisited[id], false, false};
    const std::uint32_t badges = AwardedBadges();
    const std::uint32_t packs = ContentPacks();
    if (id == SceneId::eMainMenu) {
        SetGameMode(GameMode::eStory);
        // With 3 badges remembered from the last main menu and 5 held now, 3 < 5 sets the flag.
        // Once the menu stands, 5 is remembered and the next visit shows nothing new.
        flags.newBadge = m_Story.m_MenuBadgeCount < badges;
        flags.newContent = Save() && Save()->GetData_ModCount() < packs;
    } else if (id == SceneId::eActivityPicker) {
        SetGameMode(GameMode::eActivity);
    }
    // A plain scene sets no menu, so an old pointer here would make PauseScene and SelectedId talk
    // to the wrong object. BuildScene fills it again for a menu.
    m_pCurrentMenu = nullptr;
    if (!BuildScene(id, flags)) return false;
    // Taken only once the scene stands: a creation tried again finds the flags unchanged.
    if (id < SceneId::kCount) m_Story.m_SceneVisited[id] = 1;
    if (id == SceneId::eMainMenu) {
        m_Story.m_MenuBadgeCount = badges;
        if (Save()) Save()->SetData_ModCount(packs);
    }
    // Forgets the last failure, so that a later one for the same id is reported again.
    m_LastFailedScene = 0;
    EnterScene();
    return true;
}

// Sets m_pScene, and m_pCurrentMenu for a menu, only when the factory delivered; on failure both
// stay as they were and the result is false. The caller must have checked HasSceneClass.
bool GameSceneManager::BuildScene(std::uint32_t id, const MenuFlags& flags) {
    std::map<std::uint32_t, MenuFactory>::const_iterator menuFactory = m_MenuFactories.find(id);
    if (menuFactory != m_MenuFactories.end()) {
        SceneMenu* menu = menuFactory->second(flags);
        mw::Window* window = menu ? menu->GetWindow() : nullptr;
        if (!window) {
            // Covers both cases: a null menu, where delete does nothing, and a menu without a
            // window, which would otherwise leak.
            delete menu;
            NoteFailure(id);
            return false;
        }
        mwfw::SimpleScene* scene = new mwfw::SimpleScene();
        scene->SetView(window);
        window->SetScreen(mw::ScreenManager::Get());
        // The simple scene knows only the window. The menu object is kept apart because the
        // selected button and its own pause state are read from it, and DestroyScene has to delete
        // it.
        m_pCurrentMenu = menu;
        m_pScene = scene;
        return true;
    }
    // The index operator would insert a null factory for an unknown id and then call it.
    // CreateScene's HasSceneClass test rules that out.
    mw::Scene* scene = m_SceneFactories[id](flags.firstVisit);
    if (!scene) {
        NoteFailure(id);
        return false;
    }
    m_pScene = scene;
    return true;
}

void GameSceneManager::NoteFailure(std::uint32_t id) {
    // Once per id, not on every retry of the change's creation step.
    if (id != m_LastFailedScene)
        mw::AutomationPrintf("GameSceneManager::CreateScene: scene %u could not be made; tried again\n", id);
    m_LastFailedScene = id;
}

// Makes the main menu the current scene in place of one that has no class. The call back into
// CreateScene cannot loop: it is made only when the main menu has a class, so the nested call does
// not come here again.
bool GameSceneManager::BuildMainMenuInstead(std::uint32_t id) {
    mw::AutomationPrintf("GameSceneManager::CreateScene: scene %u has no class; the main menu instead\n", id);
    mwfw::SceneData row = TableRow(SceneId::eMainMenu);
    // The row from the table is a copy with its own return id, so the id of the scene that led
    // here is carried over by hand.
    row.returnId = m_CurrentSceneData.returnId;
    SetSceneData(row);
    if (HasSceneClass(SceneId::eMainMenu)) return CreateScene(SceneId::eMainMenu);

    // Not even a main menu: an empty screen that fades in, never one left dark.
    mw::AutomationPrintf("GameSceneManager::CreateScene: no main menu either; an empty screen\n");
    SetGameMode(GameMode::eStory);
    mwfw::SimpleScene* scene = new mwfw::SimpleScene();
    // The blank view is a member of the manager, not made for this scene, so it is still there
    // however often this happens.
    scene->SetView(&m_BlankView);
    m_BlankView.SetScreen(mw::ScreenManager::Get());
    m_pCurrentMenu = nullptr;
    m_pScene = scene;
    EnterScene();
    return true;
}

// Logs the start of an activity before the base enters the scene, then closes an exit pop-up still
// open from the scene before.
void GameSceneManager::EnterScene() {
    const std::uint32_t id = GetSceneId();
    mwfw::Logger* logger = mwfw::Logger::sm_pInstance;
    if (IsActivity(id) && logger) {
        const SceneData* data = GetGameData(id);
        // Writes level and theme as "level.theme", with the theme counted from 1: level 2 in the
        // first theme (0) becomes "2.1".
        const std::string level = std::to_string(m_Story.m_Level) + "." + std::to_string(m_Story.m_Theme + 1);
        const char* mode = m_Story.m_GameMode == GameMode::eActivity ? "AM" : "";
        logger->LogEnter("Activity", mwfw::EnterData::ForActivity(data ? data->logCode : "", mode, level.c_str()));
    }
    SceneManager::EnterScene();
    CloseExitPopUp();
}

// Sets the music once the scene plays. A scene without a GameData row stops it, a "NONE" row keeps
// whatever is playing unless restart is set, and a named piece is asked for without a restart when
// its flag is 0.
void GameSceneManager::PlayScene() {
    SceneManager::PlayScene();
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    if (!sounds) return;
    const SceneData* data = GetGameData(GetSceneId());
    if (!data) {
        sounds->StopBackgroundMusic();
    } else if (std::strcmp(data->music, kNoMusic) == 0) {
        if (data->restart) sounds->StopBackgroundMusic();
    } else {
        // The same music plays on from scene to scene.
        sounds->PlayBackgroundMusic(data->music, data->restart != 0);
    }
}

bool GameSceneManager::DoneScene(ExitReason::eExitReason reason) {
    // A request refused, or one that waits for the scene's play step, changes nothing of
    // the game's yet: a deferred one comes back through here when it is carried out.
    if (TakeRequest(reason) != eCarryOut) return SceneManager::DoneScene(reason);
    // Marks the scene as ending until CreateScene clears the mark for the next one.
    m_Story.m_SceneEnding = 1;
    const std::uint32_t id = GetSceneId();
    // Only the story marks activities as completed and unlocked; the same activity finished in
    // activity mode leaves these flags alone. Ending without a correct answer counts as finished
    // too.
    if (m_Story.m_GameMode == GameMode::eStory && IsActivity(id) &&
        (reason == ExitReason::eCompleted || reason == ExitReason::eNoCorrectAnswer) && Save()) {
        Save()->SetData_SceneCompleted(static_cast<int>(id), true);
        Save()->SetData_SceneUnlocked(static_cast<int>(id), true);
    }
    return SceneManager::DoneScene(reason);
}

// The save record is brought up to date and written before the base leaves the scene, and the
// activity's end is logged after it. The id is read at the top so that both halves speak of the
// same scene.
void GameSceneManager::LeaveScene(ExitReason::eExitReason reason) {
    const std::uint32_t id = GetSceneId();
    if (GameSaveGame* save = Save()) {
        if ((reason == ExitReason::eCompleted || reason == ExitReason::eNoCorrectAnswer) && id < SceneId::kCount) {
            const std::uint32_t count = save->GetData_SceneCount(static_cast<int>(id));
            // The counter is 16 bits wide and stops at 65535. Without the test the next finish
            // would wrap it to 0.
            if (count < 0xFFFFu) save->SetData_SceneCount(static_cast<int>(id), static_cast<std::uint16_t>(count + 1));
        }
        // Stands after the count and before the write: the erase also clears the count just added,
        // and the empty record is what gets written.
        if (SettingOn(kEraseSaveGame)) EraseSaveGame();
        save->WriteAllData();
    }
    SceneManager::LeaveScene(reason);
    if (IsActivity(id)) {
        if (mwfw::Logger* logger = mwfw::Logger::sm_pInstance) {
            mwfw::LeaveData data;
            data.m_Reason = static_cast<std::uint32_t>(reason);
            data.m_Value = m_Story.m_ActivityExitValue;
            logger->LogLeave("Activity", data);
        }
        // Cleared so that the next activity does not report this one's value if it sets none.
        m_Story.m_ActivityExitValue = 0;
    }
    m_Story.m_FirstScene = 0;
}

// Needs both the settings and the save record to exist; LeaveScene calls it only after testing
// both.
void GameSceneManager::EraseSaveGame() {
    // Switched off first, so that one setting erases one time and not at the end of every scene.
    mw::Settings::s_pSettings->SetBoolValue(kEraseSaveGame, false);
    mw::AutomationPrintf("GameSceneManager::LeaveScene: Erase Save Game: a new record\n");
    Save()->ResetData();
    // The badge table follows the record: no badge held. The manager counts only up, so
    // it is made again over the cleared table.
    if (mwfw::BadgeManager* badges = mwfw::BadgeManager::sm_pInstance) {
        // The table pointer and count are read before Destroy, as they are needed again for the
        // new manager.
        mwfw::BadgeManager::Badge* rows = badges->GetBadges();
        const std::uint32_t count = badges->GetBadgeCount();
        for (std::uint32_t i = 0; rows && i < count; ++i) rows[i].m_bAwarded = 0;
        mwfw::BadgeManager::Destroy();
        mwfw::BadgeManager::Create();
        if (rows) mwfw::BadgeManager::sm_pInstance->SetBadges(rows, count);
    }
    // The remembered count has to fall with the badges. If 7 were kept after the erase, the first
    // new badge would give 7 < 1 and the main menu would not announce it; with 0 it gives 0 < 1.
    m_Story.m_MenuBadgeCount = AwardedBadges();
}

// The title card and the intro video leave with the base's plain fade. Other scenes queue the
// bubble sound and then the "FadeOut" animation, both under kSceneChangeId.
void GameSceneManager::QueueFadeOutEffect(ExitReason::eExitReason reason) {
    const std::uint32_t id = GetSceneId();
    if (id == SceneId::eTitleCard || id == SceneId::eIntroVideo) {
        SceneManager::QueueFadeOutEffect(reason);
        return;
    }
    m_Sequencer.AppendItem(new mwfw::PlaySoundSeqItem(kBubbleSound, SoundCategory::eEffect, kSceneChangeId, true, 100));
    m_Sequencer.AppendItem(new PlayTileAnimTransitionSeqItem("FadeOut", kSceneChangeId));
}

void GameSceneManager::QueueFadeInEffect() {
    // Queued with the fade out: the current scene is still the one being left.
    const std::uint32_t id = GetSceneId();
    // The same test as in QueueFadeOutEffect, so that both halves of a change use the same kind of
    // transition. Changing one list without the other would mix them.
    if (id == SceneId::eTitleCard || id == SceneId::eIntroVideo) {
        SceneManager::QueueFadeInEffect();
        return;
    }
    m_Sequencer.AppendItem(new PlayTileAnimTransitionSeqItem("FadeIn", kSceneChangeId));
    m_Sequencer.AppendItem(new HideTileAnimTransitionSeqItem(kSceneChangeId));
}

void GameSceneManager::DestroyScene() {
    SceneManager::DestroyScene();
    // The simple scene closed the menu's window with its view.
    delete m_pCurrentMenu;
    // From here on SelectedId answers -1 and pausing goes to the base until another menu is built.
    m_pCurrentMenu = nullptr;
}

// Pauses the music and the sound categories from eVoice to eEffect, then the menu or the scene.
// The eSystem category is left running, so the exit prompt can still be heard.
void GameSceneManager::PauseScene() {
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) {
        mw::StreamingSound* music = sounds->GetBackgroundMusic();
        if (music && music->IsPlaying()) music->Pause();
        for (std::uint32_t category = SoundCategory::eVoice; category <= SoundCategory::eEffect; ++category)
            sounds->Pause(category);
    }
    // A menu has its own pause; the base would act on the simple scene around it.
    if (m_pCurrentMenu) m_pCurrentMenu->Pause();
    else SceneManager::PauseScene();
}

void GameSceneManager::ResumeScene() {
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) {
        mw::StreamingSound* music = sounds->GetBackgroundMusic();
        // Both tests are needed: a paused stream still counts as playing, while one that was
        // stopped must not be started again.
        if (music && music->IsPlaying() && music->IsPaused()) music->Resume();
        // The prompt's category too: it is resumed, never paused.
        for (std::uint32_t category = SoundCategory::eVoice; category <= SoundCategory::eSystem; ++category)
            sounds->Resume(category);
    }
    if (m_pCurrentMenu) m_pCurrentMenu->Resume();
    else SceneManager::ResumeScene();
}

// Without a menu or a scene the answer is true, as there is nothing that runs.
bool GameSceneManager::IsScenePaused() {
    if (m_pCurrentMenu) return m_pCurrentMenu->IsPaused();
    if (m_pScene) return m_pScene->IsPaused();
    return true;
}

// --- Modes and the story flow ------------------------------------------------------------------

void GameSceneManager::SetGameMode(GameMode::eGameMode mode) {
    if (mode == m_Story.m_GameMode) return;
    if (mode == GameMode::eActivity) {
        for (const mwfw::SceneData& row : GameSceneData::StoryMode) {
            const int index = FindSceneDataIndex(GameSceneData::ActivityMode, GameSceneData::kActivityModeCount, row.id);
            if (index >= 0) AddSceneRow(&GameSceneData::ActivityMode[index]);
        }
    } else {
        for (const mwfw::SceneData& row : GameSceneData::ActivityMode) {
            const int index = FindSceneDataIndex(GameSceneData::StoryMode, GameSceneData::kStoryModeCount, row.id);
            if (index >= 0) AddSceneRow(&GameSceneData::StoryMode[index]);
        }
    }
    m_Story.m_GameMode = mode;
}

// Returns a copy, so a caller can change it, as BuildMainMenuInstead does with the return id.
mwfw::SceneData GameSceneManager::TableRow(std::uint32_t id) { return GetSceneDataFromTable(id); }

mwfw::SceneData GameSceneManager::FallbackRow() {
    const std::uint32_t id = Save() ? Save()->GetData().FallbackSceneId : 0;
    // Both tests are needed: 0 stands for no scene, and a saved id may have no row in the table.
    if (id != 0 && HasSceneRow(id)) return TableRow(id);
    // A reset record names no scene: the main menu rather than a row of nothing.
    mw::AutomationPrintf("GameSceneManager::GetNextScene: no scene to go to (fallback %u); the main menu\n", id);
    return TableRow(SceneId::eMainMenu);
}

// Gives -1 when the current scene is no menu, so the choosers can ask without a test of their own.
std::int32_t GameSceneManager::SelectedId() const { return m_pCurrentMenu ? m_pCurrentMenu->GetSelectedId() : -1; }

// Finds the theme from the step's range (0 to 19 park, 20 to 35 city, the rest dig), notes that
// the path has started, and returns the step's scene. Step 25, for example, sets the city theme
// and gives eFillInTheBlank. The achievement and the theme are set even if the step turns out to
// have no scene.
mwfw::SceneData GameSceneManager::PlayCorrectScene(std::uint32_t step) {
    if (step <= GameFlowStep::eSpareAfterPark) {
        AwardAchievement(GameBadge::eParkPathStarted);
        m_Story.m_Theme = Theme::ePark;
    } else if (step <= GameFlowStep::eCityTally) {
        AwardAchievement(GameBadge::eCityPathStarted);
        m_Story.m_Theme = Theme::eCity;
    } else {
        AwardAchievement(GameBadge::eDigPathStarted);
        m_Story.m_Theme = Theme::eDig;
    }
    const std::uint32_t scene = GameSceneData::StepScene(step);
    // A spare step, or one past the table from the skip setting, ends here; the current step is
    // left unchanged.
    if (scene == 0) return TableRow(SceneId::eMainMenu);
    m_Story.m_GameFlowStep = step;
    return TableRow(scene);
}

// Decides the scene after the current one. The tests run from the general to the particular: no
// row, settings and start-up, the settings' own overrides, the play-again menu, and last the
// choice that belongs to the current scene. It changes m_Story and the settings on the way, so it
// must not be called just to look; ExitPrompt asks the base's version for that reason.
mwfw::SceneData GameSceneManager::GetNextScene(ExitReason::eExitReason reason) {
    const mwfw::SceneData row = SceneManager::GetNextScene(reason);
    const std::uint32_t current = GetSceneId();
    if (row.id == 0) return FallbackRow();
    if (row.id == kSettingsSceneId || SceneId::IsStartUp(current)) return row;
    if (current == kSettingsSceneId) {
        std::uint32_t level = 0;
        // A level outside 1 to 3 is ignored and the current one kept.
        if (ReadU32(kActivityGameLevel, level) && level >= 1 && level <= kLevels) m_Story.m_Level = level;
        std::int32_t skip = -1;
        if (ReadS32(kSkipToGameFlow, skip) && skip >= 0) {
            SetGameMode(GameMode::eStory);
            // Put back to -1 so that the jump happens once; otherwise each return from the
            // settings would jump again.
            mw::Settings::s_pSettings->SetS32Value(kSkipToGameFlow, -1);
            return PlayCorrectScene(static_cast<std::uint32_t>(skip));
        }
    }
    // Stands before the switch, so a mini game that leads to the play-again menu does not advance
    // the story yet. The scene is remembered for the menu's bonus exit, which plays it again.
    if (row.id == SceneId::ePlayAgain) {
        m_Story.m_PlayAgainReturnScene = current;
        return row;
    }
    switch (current) {
    case SceneId::eMainMenu:
        return MainMenuChoice(reason, row);
    case SceneId::eThemeSelect:
        return ThemeSelectChoice(reason, row);
    case SceneId::eLevelSelect:
        return LevelSelectChoice(reason, row);
    case SceneId::eActivityPicker:
        return ActivityPickerChoice(reason, row);
    case SceneId::ePlayAgain:
        if (reason == ExitReason::eBonus) return TableRow(m_Story.m_PlayAgainReturnScene);
        // In the story the step moves on here: from eParkShellGame (15) to eParkWorld5AfterBonus
        // (16), which returns the child to the world.
        return m_Story.m_GameMode == GameMode::eActivity ? row : NextStoryStep(row);
    default:
        return StoryScene(reason, row);
    }
}

// Turns the pressed button into a scene and switches the mode to suit it. Leaving by an exit keeps
// the table's row whatever button is selected.
mwfw::SceneData GameSceneManager::MainMenuChoice(ExitReason::eExitReason reason, const mwfw::SceneData& row) {
    if (reason == ExitReason::eExitConfirmed || reason == ExitReason::eLeaveTitle) return row;
    switch (SelectedId()) {
    case MainMenuButton::eActivities:
        SetGameMode(GameMode::eActivity);
        return TableRow(SceneId::eActivityPicker);
    case MainMenuButton::eStory:
        SetGameMode(GameMode::eStory);
        return TableRow(SceneId::eThemeSelect);
    case MainMenuButton::eExtras:
        return TableRow(SceneId::eExtras);
    case MainMenuButton::eBadgeBook:
        return TableRow(SceneId::eBadgeBook);
    default:
        return row;
    }
}

mwfw::SceneData GameSceneManager::ThemeSelectChoice(ExitReason::eExitReason reason, const mwfw::SceneData& row) {
    const std::int32_t choice = SelectedId();
    // Leaving the title starts no path (nor logs one as started).
    if (reason == ExitReason::eLeaveTitle || choice < ThemeSelectButton::ePark || choice > ThemeSelectButton::eDig)
        return row;
    // Relies on the button ids following one another in the order of the themes: ePark gives theme
    // 0.
    const std::uint32_t theme = static_cast<std::uint32_t>(choice - ThemeSelectButton::ePark);
    SetGameMode(GameMode::eStory);
    m_Story.m_Theme = theme;
    // Corrected before use, because level - 1 is an index into the save record just below; level 0
    // would wrap round to a huge one.
    if (m_Story.m_Level < 1 || m_Story.m_Level > kLevels) {
        mw::AutomationPrintf("GameSceneManager::GetNextScene: level %u out of range; level 1\n", m_Story.m_Level);
        m_Story.m_Level = 1;
    }
    std::uint32_t step = Save() ? Save()->GetData().ThemeLevelStep[theme][m_Story.m_Level - 1] : 0;
    // No saved step means a new path: it starts at the theme's first step with the clock at 0 and
    // counts as timed. A path taken up again is not timed, as the clock would lack the earlier
    // part.
    if (step == GameFlowStep::eNoStep) {
        step = GameFlowStep::kThemeFirstStep[theme];
        m_Story.m_PathTimeMs = 0;
        m_Story.m_PathTimed = 1;
    } else {
        m_Story.m_PathTimed = 0;
    }
    m_Story.m_GameFlowStep = step;
    return PlayCorrectScene(step);
}

// Takes the chosen level and goes on with the step already set in m_Story; it does not look up the
// step saved for the new level.
mwfw::SceneData GameSceneManager::LevelSelectChoice(ExitReason::eExitReason reason, const mwfw::SceneData& row) {
    if (IsReason(reason, ExitReason::eExitConfirmed, ExitReason::eBack, ExitReason::eLeaveTitle)) return row;
    const std::int32_t choice = SelectedId();
    if (choice == LevelSelectButton::eBack) return row;
    // A level button's id is its level.
    if (choice >= LevelSelectButton::eLevel1 && choice <= LevelSelectButton::eLevel3)
        m_Story.m_Level = static_cast<std::uint32_t>(choice);
    return PlayCorrectScene(m_Story.m_GameFlowStep);
}

mwfw::SceneData GameSceneManager::ActivityPickerChoice(ExitReason::eExitReason reason, const mwfw::SceneData& row) {
    if (IsReason(reason, ExitReason::eExitConfirmed, ExitReason::eBack, ExitReason::eLeaveTitle)) return row;
    switch (SelectedId()) {
    case ActivityPickerButton::eShellGame:
        // Only the shell game draws a level here; the other two mini games keep the current one.
        m_Story.m_Level = mw::GameHost::GetRandomU32(2) + 2;
        return TableRow(SceneId::eShellGame);
    case ActivityPickerButton::eFireworks:
        return TableRow(SceneId::eFireworks);
    case ActivityPickerButton::eFossilPairs:
        return TableRow(SceneId::eFossilPairs);
    case ActivityPickerButton::eBack:
        return TableRow(SceneId::eMainMenu);
    default:
        return row;
    }
}

// Handles scenes that are no menu. In activity mode the table's row decides alone. In the story, a
// completed scene or a mini game moves to the next step, and the bonus exit goes to the theme's
// mini game. Other reasons follow the table and leave the step as it is, so the path can be taken
// up there again.
mwfw::SceneData GameSceneManager::StoryScene(ExitReason::eExitReason reason, const mwfw::SceneData& row) {
    if (m_Story.m_GameMode == GameMode::eActivity) return row;
    const std::uint32_t current = GetSceneId();
    if (reason == ExitReason::eCompleted || SceneId::IsMiniGame(current)) return NextStoryStep(row);
    if (reason != ExitReason::eBonus) return row;
    // The world's bonus exit: the theme's mini game, without saving the step.
    const std::uint32_t step = m_Story.m_GameFlowStep;
    // Both steps of section 5 accept the bonus exit, so the mini game can be entered again after
    // it has been played.
    if (step == GameFlowStep::eParkWorld5 || step == GameFlowStep::eParkWorld5AfterBonus) {
        m_Story.m_GameFlowStep = GameFlowStep::eParkShellGame;
        return TableRow(SceneId::eShellGame);
    }
    if (step == GameFlowStep::eDigWorld5 || step == GameFlowStep::eDigWorld5AfterBonus) {
        m_Story.m_GameFlowStep = GameFlowStep::eDigFossilPairs;
        return TableRow(SceneId::eFossilPairs);
    }
    // The city has no case here: its fireworks are an ordinary step (33) reached from eCityWorld5
    // (32).
    return row;
}

// Moves the story one step on, saves the new step and returns its scene. Usually this is step + 1,
// but eParkWorld5 (14) goes to eParkTripEnd (17) and eDigWorld5 (49) to eDigTripEnd (52), past the
// mini game and the world after it.
mwfw::SceneData GameSceneManager::NextStoryStep(const mwfw::SceneData& row) {
    const std::uint32_t step = m_Story.m_GameFlowStep;
    // With no step to go on from, the table's row stands and nothing is saved.
    if (step == GameFlowStep::eNoStep || step >= GameFlowStep::kCount) return row;
    std::uint32_t next = step + 1;
    // The bonus steps are only entered through the world's bonus exit.
    if (step == GameFlowStep::eParkWorld5) next = GameFlowStep::eParkTripEnd;
    else if (step == GameFlowStep::eDigWorld5) next = GameFlowStep::eDigTripEnd;
    mwfw::SceneData result;
    if (step == GameFlowStep::eParkTally || step == GameFlowStep::eCityTally || step == GameFlowStep::eDigTally) {
        // A path's tally: the theme starts from its beginning next time.
        next = GameFlowStep::eNoStep;
        result = TableRow(SceneId::eThemeSelect);
    } else {
        const std::uint32_t scene = GameSceneData::StepScene(next);
        result = TableRow(scene != 0 ? scene : static_cast<std::uint32_t>(SceneId::eMainMenu));
    }
    m_Story.m_GameFlowStep = next;
    // Saving eNoStep after a tally is what makes ThemeSelectChoice start the path afresh.
    SaveStep(next);
    return result;
}

// Changes the record in memory; LeaveScene writes it out. Theme and level are checked because both
// are used as indexes.
void GameSceneManager::SaveStep(std::uint32_t step) {
    GameSaveGame* save = Save();
    if (!save) return;
    if (m_Story.m_Theme >= GameSceneData::kThemes || m_Story.m_Level < 1 || m_Story.m_Level > kLevels) {
        mw::AutomationPrintf("GameSceneManager: step %u not saved for theme %u, level %u\n", step, m_Story.m_Theme, m_Story.m_Level);
        return;
    }
    // One step is kept per theme and level: theme 1 at level 3 goes to [1][2], so three levels of
    // a path can stand at different places.
    save->GetData().ThemeLevelStep[m_Story.m_Theme][m_Story.m_Level - 1] = step;
}

// --- Badges, achievements, exit prompt -------------------------------------------------------

// Every badge the service gives has its byte in the save record.
static_assert(GameBadge::eNumBadges == GameSaveGameData::kBadges, "one saved flag per badge");

// Gives a badge if it is not held yet and returns whether this call gave any. An index must be
// inside both the enum and the loaded badge table.
bool GameSceneManager::AwardBadge(GameBadge::eGameBadge badge) {
    mwfw::BadgeManager* badges = mwfw::BadgeManager::sm_pInstance;
    const std::uint32_t index = static_cast<std::uint32_t>(badge);
    if (!badges || index >= GameBadge::eNumBadges || index >= badges->GetBadgeCount()) {
        mw::AutomationPrintf("GameSceneManager::AwardBadge: no badge %u in the badge table\n", index);
        return false;
    }
    bool awarded = false;
    // With "Award All Badges" on, the requested badge is not given here, and the call goes on to
    // the check for the last one.
    if (!SettingOn(kAwardAllBadges) && !badges->IsAwarded(index)) {
        GiveBadge(index);
        awarded = true;
    }
    // The last badge comes by itself with the 24 others, once.
    if (badges->GetAwardedCount() == GameBadge::eAllBadges && !badges->IsAwarded(GameBadge::eAllBadges) &&
        GameBadge::eAllBadges < badges->GetBadgeCount()) {
        // The index of the last badge equals the number of badges before it: when the 24th is
        // given, the count is 24 and badge 24 follows at once. The count is then 25, so the test
        // does not hold again.
        GiveBadge(GameBadge::eAllBadges);
        awarded = true;
    }
    return awarded;
}

// Keeps three places in step: the notice on the screen, the badge manager and the save record. The
// manager must exist and the index be in range, as AwardBadge has checked.
void GameSceneManager::GiveBadge(std::uint32_t badge) {
    m_RewardPopUp.ShowBadge(static_cast<unsigned char>(badge));
    mwfw::BadgeManager::sm_pInstance->AwardBadge(badge);
    if (Save()) Save()->SetData_Badge(static_cast<int>(badge), true);
}

bool GameSceneManager::AwardAchievement(GameBadge::eGameAchievement achievement) {
    const std::uint32_t index = static_cast<std::uint32_t>(achievement);
    if (index >= GameBadge::eNumAchievements) {
        mw::AutomationPrintf("GameSceneManager::AwardAchievement: no achievement %u\n", index);
        return false;
    }
    // Without a save record this is null, and the achievement is then logged each time, as nothing
    // can remember it.
    std::uint8_t* earned = Save() ? &Save()->GetData().AchievementEarned[index] : nullptr;
    if (earned && *earned) return false;
    mwfw::Logger* logger = mwfw::Logger::sm_pInstance;
    if (!logger) {
        mw::AutomationPrintf("GameSceneManager::AwardAchievement: no activity log for achievement %u\n", index);
        // Returns before the earned mark is set, so the achievement can still be logged once a
        // logger exists.
        return false;
    }
    logger->LogBadge(GameBadge::kAchievementCode[index]);
    // Marks only the once-only kind. Others are logged on each call, which matters because
    // PlayCorrectScene reports a path's start whenever it runs.
    if (earned && GameBadge::IsOnceOnly(achievement)) *earned = 1;
    return true;
}

// Opens the exit pop-up and pauses the scene beneath it. The pause comes last, after all the early
// returns, so a refused prompt leaves the scene running.
void GameSceneManager::ExitPrompt() {
    if (!m_pExitPopUp || !m_pExitPopUp->GetWindow()) {
        mw::AutomationPrintf("GameSceneManager::ExitPrompt: no exit pop-up\n");
        return;
    }
    const mwfw::ScreenTransition* transition = mwfw::ScreenTransition::sm_pInstance;
    if (transition && transition->IsFadedOrTransitioning()) return;
    // Also not while the scene is changing under a bubble transition: the next scene
    // would start with its sound categories paused.
    if (IsChangePending() || IsExitPopUpOpen()) return;
    mw::WindowManager* windows = mw::WindowManager::sm_pInstance;
    if (!windows) return;
    windows->OpenWindow(m_pExitPopUp->GetWindow(), false);
    // Where eExitConfirmed leads by the table alone; the story flow is not asked.
    m_pExitPopUp->ExitPrompt(SceneManager::GetNextScene(ExitReason::eExitConfirmed).id);
    PauseScene();
}

} // namespace game
