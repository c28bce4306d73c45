#include "tests/support/GameActivityKit.h"

#include <memory>

#include "engine/screen/ScreenManager.h"
#include "framework/log/Logger.h"
#include "framework/question/ActivityScene.h"
#include "game/app/GameSoundManager.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameSceneManager.h"

namespace testsupport {

// The game's manager, keeping every scene ending asked of it.
class GameActivityKit::RecordingManager : public game::GameSceneManager {
public:
    bool DoneScene(mwfw::ExitReason::eExitReason reason) override {
        reasons.push_back(reason);
        return GameSceneManager::DoneScene(reason);
    }

    std::vector<mwfw::ExitReason::eExitReason> reasons;
};

GameSoundFirst::GameSoundFirst() { game::GameSoundManager::Create(); }

GameActivityKit::GameActivityKit(const SceneKitOptions& options)
    : ActivityKit(options), m_pManager(nullptr), m_pExitPopUp(nullptr) {
    mwfw::Logger::Create();
    game::GameSaveGame::Create();
    game::GameSaveGame::s_pSaveGame->ReadAllData();

    std::unique_ptr<RecordingManager> manager(new RecordingManager());
    m_pManager = manager.get();
    std::unique_ptr<ExitPromptRecorder> popUp(new ExitPromptRecorder());
    m_pExitPopUp = popUp.get();
    m_pExitPopUp->SetScreen(mw::ScreenManager::Get());
    m_pManager->SetExitPopUp(std::move(popUp));
    m_kit->UseSceneManager(std::move(manager));
    WriteShellArt();
    m_kit->ClearClips();
}

GameActivityKit::~GameActivityKit() {
    // The scenes (and the manager) go first: they may still write to the save and the log.
    m_kit.reset();
    game::GameSaveGame::Destroy();
    mwfw::Logger::Destroy();
}

bool GameActivityKit::Start(std::uint32_t sceneId, ActivityFactory factory) {
    m_pManager->RegisterScene(sceneId, [this, factory](bool firstVisit) -> mw::Scene* { return Made(factory(firstVisit)); });
    return m_kit->Start(sceneId);
}

std::vector<mwfw::ExitReason::eExitReason> GameActivityKit::DoneSceneReasons() const { return m_pManager->reasons; }

game::GameSceneManager& GameActivityKit::Manager() { return *m_pManager; }

game::GameSaveGame& GameActivityKit::Save() { return *game::GameSaveGame::s_pSaveGame; }

GameActivityKit::SaveSlot GameActivityKit::Slot(int index) {
    game::GameSaveGame& save = Save();
    return SaveSlot{save.GetData_ActivityLevel(index), save.GetData_ActivitySublevel(index),
                    save.GetData_ActivityRound(index), save.GetData_ActivityCa(index), save.GetData_ActivityWa(index)};
}

void GameActivityKit::SetCounts(int index, std::uint16_t round, std::uint16_t ca, std::uint16_t wa) {
    game::GameSaveGame& save = Save();
    save.SetData_ActivityRound(index, round);
    save.SetData_ActivityCa(index, ca);
    save.SetData_ActivityWa(index, wa);
}

void GameActivityKit::WriteShellArt() {
    const int b = ShellArt::kButtonSize;
    const std::vector<std::string> looks = {"Active", "Trigger", "Inactive", "Select", "Activate", "Prompt"};
    const TileAnimPoint centre = {std::int16_t(b / 2), std::int16_t(b / 2)};
    WritePanel("BackButton", PanelSpec(b, b, ShellArt::kBack, looks)
                                 .Colour("Trigger", ShellArt::kBackTriggered)
                                 .Point("Centre", centre));
    WritePanel("HintButton", PanelSpec(b, b, ShellArt::kHint, looks, 1, {std::int16_t(b), 0})
                                 .Colour("Trigger", ShellArt::kHintTriggered)
                                 .Point("Centre", centre));
    WritePanel("PauseButton", PanelSpec(b, b, ShellArt::kPause, looks, 1, {std::int16_t(-ShellArt::kPauseButtonLeft), 0})
                                  .Colour("Trigger", ShellArt::kPauseTriggered)
                                  .Point("Centre", centre));
    WritePanel("PauseOverlay", PanelSpec(480, 272, ShellArt::kPauseOverlay).NoHotspot());
    WritePanel("DPad", PanelSpec(60, 60, ShellArt::kDPad, {"Idle", "IdleHighlight"}, 1, {30, 30})
                           .Colour("IdleHighlight", ShellArt::kDPadHighlight));
    WritePanel("Stylus", PanelSpec(60, 60, ShellArt::kStylus, {"Show", "Blank"}, 1, {30, 30}).Colour("Blank", 0u));
    WritePanel("Stylus_Tabr", PanelSpec(80, 80, ShellArt::kStylusTabr, {"Show", "Blank"}, 1, {40, 40}).Colour("Blank", 0u));
    WritePanel("TrainingOverlay", PanelSpec(100, 50, ShellArt::kTraining, {"Idle", "Flash"}, 2, {50, 25}));

    for (const char* name : {"h_TROM_PromptSfx_6", "h_TROM_DefaultClickSfx_6", "h_TROM_DeadClickSfx_6"})
        WriteSharedSound(name, 100);
    for (const char* line : {"CANA0062", "CANA0063", "SLNA0003", "SLNA0004"}) WriteVoice(line, 1500);
    // The game's scene manager loads the reward pop-up with the first scene; see-through here.
    WritePanel("RewardPopUp", PanelSpec(8, 8, 0u, {"Badge"}).NoHotspot());
    WritePanel("RewardPopUpText", PanelSpec(8, 8, 0u, {"Achieved"}).NoHotspot());
    WritePanel("LevelUpText", PanelSpec(8, 8, 0u, {"Achieved"}).NoHotspot());
}

} // namespace testsupport
