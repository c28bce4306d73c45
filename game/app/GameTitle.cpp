/*
 * Brings the game up over the framework's title, runs it frame by frame and takes it down again.
 * Enter makes the services, reads the save file, derives the badge flags and the grade check from
 * it, and starts the first scene. Home and back presses go from HandleInput to HandleHomeAndBack,
 * which opens the exit prompt or queues the steps for leaving the title; Update then runs those
 * steps. Leave stores the play data before the services go and logs the end after them. The
 * services are reached through shared static pointers, so the order of creation, use and
 * destruction matters.
 */
#include "game/app/GameTitle.h"

#include "engine/anim/TileAnimation.h"
#include "engine/core/GameHost.h"
#include "engine/core/Settings.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/level/StyleManager.h"
#include "framework/log/EnterData.h"
#include "framework/log/LeaveData.h"
#include "framework/log/Logger.h"
#include "framework/scene/ExitReason.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "game/app/GameScenes.h"
#include "game/app/GameSoundManager.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "game/scenes/TileAnimScreenTransition.h"
#include "game/sound/SoundCategory.h"
#include "game/world/FreeMoving.h"

namespace game {

namespace {

const char* const kGlobal = "1.Global";
const std::uint32_t kNoGrade = 255;
const std::uint32_t kSoundPriority = 100;

// Row 4 becomes {4, 5, 0}: the second value runs one ahead of the first.
mwfw::BadgeManager::Badge MakeBadge(std::uint32_t row) { return mwfw::BadgeManager::Badge{row, row + 1, 0}; }

} // namespace

// The index is the badge number, and LoadBadges reads and writes the rows by it, so a new badge
// needs its own row at its own number. The awarded flags are overwritten at start-up.
mwfw::BadgeManager::Badge GameTitle::s_Badges[GameBadge::eNumBadges] = {
    MakeBadge(0),  MakeBadge(1),  MakeBadge(2),  MakeBadge(3),  MakeBadge(4),  MakeBadge(5),  MakeBadge(6),
    MakeBadge(7),  MakeBadge(8),  MakeBadge(9),  MakeBadge(10), MakeBadge(11), MakeBadge(12), MakeBadge(13),
    MakeBadge(14), MakeBadge(15), MakeBadge(16), MakeBadge(17), MakeBadge(18), MakeBadge(19), MakeBadge(20),
    MakeBadge(21), MakeBadge(22), MakeBadge(23), MakeBadge(24)};

GameTitle::GameTitle() : m_bQuitting(0) {}

GameTitle::~GameTitle() {
    // Queued steps go with the title, whether or not it was left.
    m_Sequencer.Empty();
}

// --- Start-up --------------------------------------------------------------------------------

void GameTitle::Enter() {
    // The framework comes up before the game's services, which rely on its window manager being
    // there.
    mwfw::Title::Enter();
    CreateServices();
    // The save has to be read before LoadBadges and CheckGrade, since both work from the record it
    // fills.
    if (GameSaveGame* save = GameSaveGame::s_pSaveGame) save->ReadAllData();
    LoadBadges();
    mw::TileAnimation::SetDefaultFramesPerSecond(mw::FixedPoint(12));
    // Needs the logger that CreateServices made.
    LogTitleStart();

    GameSceneManager* scenes = GameSceneManager::Get();
    // The title starts with the logo.
    scenes->SetSceneData(scenes->GetSceneDataFromTable(SceneId::eTamoLogo));
    // Builds the scene chosen by SetSceneData, so the two calls cannot change places.
    scenes->CreateCurrScene();
    CheckGrade();
}

void GameTitle::CreateServices() {
    GameSoundManager::Create();
    GameSceneManager::Create();
    // A scene manager someone else made would not be the game's.
    if (GameSceneManager* scenes = GameSceneManager::Get()) RegisterGameScenes(*scenes);
    GameSaveGame::Create();
    // The arenas look every placed agent's style up here.
    mwfw::StyleManager::Create();
    mwfw::Logger::Create();
    TileAnimScreenTransition::Create();
    // The window opened here is the one DestroyServices closes again; the two must stay paired.
    mw::WindowManager::sm_pInstance->OpenWindow(TileAnimScreenTransition::sm_pInstance, true);
}

// Leaves the logger alone, because Leave still writes the title's end through it and destroys it
// afterwards.
void GameTitle::DestroyServices() {
    GameSceneManager::Destroy();
    mwfw::StyleManager::Destroy();
    GameSaveGame::Destroy();
    if (TileAnimScreenTransition* bubbles = TileAnimScreenTransition::sm_pInstance) {
        mw::WindowManager* windows = mw::WindowManager::sm_pInstance;
        // The transition is closed while its object still exists; a window already closed is not
        // closed twice, and without a window manager there is nothing to close it from.
        if (windows && bubbles->GetWindowState() != mw::Window::eClosed) windows->CloseWindow(bubbles);
    }
    TileAnimScreenTransition::Destroy();
}

void GameTitle::LoadBadges() {
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    mwfw::BadgeManager* badges = mwfw::BadgeManager::sm_pInstance;
    for (std::uint32_t badge = 0; badge < GameBadge::eNumBadges; ++badge) {
        // Without a save game every flag becomes 0, whatever the table held before.
        s_Badges[badge].m_bAwarded = save && save->GetData_Badge(static_cast<int>(badge)) ? 1 : 0;
        // A badge the save holds goes to the profile again: one a play gave while the
        // profile could not be written (no room, no right) reaches it now. The profile is
        // written only when it lacks the badge.
        if (s_Badges[badge].m_bAwarded) badges->AwardBadge(badge, s_Badges[badge].m_PlatformId);
    }
    // The manager gets the table once all flags are filled, so it never sees flags left from an
    // earlier start.
    badges->SetBadges(s_Badges, GameBadge::eNumBadges);
}

void GameTitle::LogTitleStart() {
    // Kept in a local so that the strings behind the two c_str pointers live until the record has
    // been logged.
    const PackageRecord package = ReadPackageRecord();
    const mwfw::EnterData record =
        mwfw::EnterData::ForTitle(package.productId, 1, package.partNumber.c_str(), package.packageVersion.c_str());
    mwfw::Logger::sm_pInstance->LogEnter("Title", record);
}

// With a saved grade of 2, a player in grade 3 gives true and one in grade 1 or 2 gives false. The
// second test is for a saved 255, which no grade exceeds: a player in grade 1 still gives true
// there, while 255 on both sides gives false.
bool GameTitle::IsGradeReset(std::uint32_t playerGrade, std::uint32_t savedGrade) {
    return playerGrade > savedGrade || (savedGrade == kNoGrade && playerGrade != kNoGrade);
}

void GameTitle::CheckGrade() {
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    if (save && IsGradeReset(GetPlayerGrade(), save->GetData_Grade())) save->ResetLevelData();
}

// --- Frames ------------------------------------------------------------------------------------

void GameTitle::HandleInput() {
    // The framework sees the input even while a scene change is covered; the game's own rules are
    // what the transition holds back.
    mwfw::Title::HandleInput();
    // No home or back while the bubbles cover a scene change.
    const TileAnimScreenTransition* transition = TileAnimScreenTransition::sm_pInstance;
    if (transition && transition->IsTransitioning()) return;
    mw::Controller* controller = mw::Input::s_pInput ? mw::Input::s_pInput->GetController(0) : nullptr;
    if (!controller) return;
    const bool home = controller->GetTriggeredButtons(mw::BUTTON_HOME) != 0;
    const bool back = controller->GetTriggeredButtons(mw::BUTTON_B) != 0;
    if (!home && !back) return;
    // Passing only the home flag gives home precedence when both keys are triggered in the same
    // frame.
    HandleHomeAndBack(home);
}

void GameTitle::HandleHomeAndBack(bool home) {
    GameSceneManager* scenes = GameSceneManager::Get();
    if (!scenes) return;
    // The rules below compare scene ids by range, so the order of the ids in SceneId matters when
    // a scene is added.
    const std::uint32_t id = scenes->GetSceneId();
    // The mini games handle back themselves.
    if (!home && SceneId::IsMiniGame(id)) return;

    // From the first activity to the world, home or back opens the exit prompt.
    if (id >= SceneId::eParkSearch && id <= SceneId::eWorld) {
        // While the scene's input is locked, or no scene exists, the press is dropped without a
        // sound. The return below applies either way, so these scenes never reach the main menu's
        // rule.
        mw::Scene* scene = scenes->GetScene();
        if (scene && !scene->IsInputLocked()) {
            PlayHomeSound();
            scenes->ExitPrompt();
        }
        return;
    }
    // Back does nothing here, and once m_bQuitting is set a further home press cannot queue the
    // leaving steps again.
    if (id == SceneId::eMainMenu && home && !m_bQuitting) {
        // Until the main menu has a class its place is an empty screen with no menu to
        // lock input: home still leaves, so the child is never stuck there.
        SceneMenu* menu = scenes->GetCurrentMenu();
        if (!menu || !menu->IsInputLocked()) LeaveTitleFromMainMenu();
    }
}

// Only queues the departure; the steps run from Update over the following frames. The sound stands
// before the pop step so that it is heard before the device ends the title.
void GameTitle::LeaveTitleFromMainMenu() {
    // Also read by Leave, which then logs the exit as confirmed by the player.
    m_bQuitting = 1;
    m_Sequencer.Empty();
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(kHomeSound, SoundCategory::eSystem, mwfw::kSeqIdUntagged,
                                                               false, kSoundPriority));
    m_Sequencer.AppendItem(NewPopAppItem());
}

void GameTitle::PlayHomeSound() {
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    // Without a sound manager the prompt still opens, just silently.
    if (!sounds) return;
    // The category plays its own copy, so this one can go at once.
    mw::StreamingSound sound(kHomeSound, false);
    sounds->Play(&sound, SoundCategory::eSystem, true);
}

std::uint32_t GameTitle::Update() {
    const std::uint32_t ms = mwfw::Title::Update();
    // Runs after the framework's update because it is driven by the milliseconds that update
    // returns.
    m_Sequencer.Update(ms);
    return ms;
}

void GameTitle::Draw() { mwfw::Title::Draw(); }

// --- Shut-down ---------------------------------------------------------------------------------

void GameTitle::Leave() {
    GameSceneManager* scenes = GameSceneManager::Get();
    // Copied now because the scene manager is destroyed further down, while the log record needs
    // the reason after that.
    const std::uint32_t exitReason =
        scenes ? scenes->m_TitleExitReason : static_cast<std::uint32_t>(mwfw::ExitReason::eLeaveTitle);
    if (scenes) scenes->DoneScene(static_cast<mwfw::ExitReason::eExitReason>(exitReason));

    if (GameSaveGame* save = GameSaveGame::s_pSaveGame) {
        save->SetData_FirstActivation(false);
        const mw::GameHost* host = mw::GameHost::s_pGameHost;
        // Whole seconds, the remainder dropped: 95500 milliseconds are stored as 95. Without a
        // host the time is 0.
        save->SetData_PlayTime(host ? host->GetCurrentMilliseconds() / 1000u : 0u);
        // Has to happen before DestroyServices, which destroys the save game.
        save->WriteAllData();
    }

    // The title's own steps point at services that are about to go.
    m_Sequencer.Empty();
    DestroyServices();

    if (mwfw::Logger* logger = mwfw::Logger::sm_pInstance) {
        mwfw::LeaveData record;
        // Leaving through the main menu's home key overrides the scene manager's reason.
        record.m_Reason = m_bQuitting ? static_cast<std::uint32_t>(mwfw::ExitReason::eExitConfirmed) : exitReason;
        logger->LogLeave("Title", record);
    }
    mwfw::Logger::Destroy();
    // The framework goes last, mirroring Enter, where it came first.
    mwfw::Title::Leave();
}

// --- Settings ----------------------------------------------------------------------------------

void GameTitle::RegisterSettings() {
    mw::Settings* settings = mw::Settings::s_pSettings;
    settings->RegisterBool("Unlock All Games", false, kGlobal);
    settings->RegisterBool("Unlock All Unlockables", false, kGlobal);
    // Starts at -1, below the flow steps, and is bounded above by eDigTally; a step added after
    // that one needs the bound moved.
    settings->RegisterS32("Skip to Game Flow", -1, -1, GameFlowStep::eDigTally, 1, kGlobal);
    settings->RegisterReal(FreeMoving::kSpeedSetting, mw::FixedPoint(1), mw::FixedPoint(1), mw::FixedPoint(3),
                           mw::FixedPoint::FromRaw(0x1999), kGlobal);
    settings->RegisterU32("Activity Game Level", 1, 1, 3, 1, kGlobal);
    mwfw::Title::RegisterSettings();

    // These values are set after the framework has registered its settings, so the game's choices
    // are the last ones written.
    settings->SetBoolValue("Throttle Framerate", true);
    if (mw::GameHost* host = mw::GameHost::s_pGameHost) {
        host->m_TargetFrameRate = 30;
        host->m_FrameTicks = 2;
    }
    settings->SetU32Value("Background Music Level", 70);
    settings->SetU32Value("Sound Duck Amount", 10);
    settings->SetU32Value("Sound Duck Step", 4);
}

} // namespace game
