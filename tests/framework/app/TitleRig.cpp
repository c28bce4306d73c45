/*
 * Builds a complete title on a headless device so that tests can run it frame by frame. The
 * constructor fills the device profile and makes the folders, TitleRig::Enter brings the title up
 * and starts scene 10, and Frame drives one pass through input, update, draw and throttle on a
 * clock that the test moves. The log and profile readers then work on the files in the temporary
 * folder.
 */
#include "tests/framework/app/TitleRig.h"

#include <cstring>

#include "engine/core/GameHost.h"
#include "engine/core/Settings.h"
#include "engine/sound/SoundManager.h"
#include "platform/DeviceProfile.h"
#include "platform/audio/Audio.h"

namespace apptest {

namespace {

const char* const kTitleFolders[] = {"AnimData", "Audio",  "Audio/Music", "Audio/SFX", "Audio/Dialogue",
                                     "Audio/Memory", "Fonts", "Textures", "Data", "Levels",
                                     "Scripts", "Video", "Models", "Worlds"};

// Zeroing the whole row sets every exit's next id to 0 and, as the copy stops one byte short,
// leaves the name terminated.
mwfw::SceneData Row(std::uint32_t id, const char* name) {
    mwfw::SceneData row;
    std::memset(&row, 0, sizeof row);
    row.id = id;
    std::strncpy(row.name, name, sizeof row.name - 1);
    return row;
}

const mwfw::SceneData kPlayRow = Row(10, "Play");

} // namespace

bool ProbeSceneManager::CreateScene(std::uint32_t id) {
    // Ids without a row and ids 0 to 2 stay with the base class; only 3 and up get a probe.
    if (!HasSceneRow(id) || id < 3) return SceneManager::CreateScene(id);
    m_pScene = new testsupport::ProbeScene(nullptr, id == 3 ? "Settings" : "Play", id == 3 ? 0x0000FFFFu : 0x808080FFu);
    EnterScene();
    return true;
}

bool ProbeSceneManager::DoneScene(mwfw::ExitReason::eExitReason reason) {
    // Recorded before the base class is asked, so the reason is kept whatever it returns.
    reasons.push_back(reason);
    return SceneManager::DoneScene(reason);
}

void TestTitle::Enter() {
    Title::Enter();
    mw::GameHost::s_pGameHost->m_TargetFrameRate = 30;
    mw::GameHost::s_pGameHost->m_FrameTicks = 2;
    const std::uint32_t ids[] = {0, 1, 2, 3};
    const std::uint32_t slots[] = {4, 4, 4, 4};
    mw::SoundManager::Create(4, ids, slots);
    scenes = new ProbeSceneManager;
    mwfw::SceneManager::sm_pInstance = scenes;
    scenes->AddSceneRow(&kPlayRow);
    if (afterEnter) afterEnter();
}

void TestTitle::Leave() {
    // The hook runs while the scene manager and the engine still exist; after Title::Leave the
    // singletons are gone.
    if (beforeLeave) beforeLeave();
    delete scenes;
    scenes = nullptr;
    Title::Leave();
}

void TestTitle::RegisterSettings() {
    Title::RegisterSettings();
    // A category of its own keeps the counts of the framework's categories unchanged.
    mw::Settings::s_pSettings->RegisterBool("Title Test Setting", true, "3.Test");
}

TitleRig::TitleRig(bool cheats, std::int32_t player) : clock(10000) {
    platform::DeviceProfile& p = *profile;
    p.backend = platform::Backend::Headless;
    p.screenWidth = 480;
    p.screenHeight = 272;
    p.titlePath = dir.MakeDir("Title");
    for (const char* folder : kTitleFolders) dir.MakeDir(std::string("Title/") + folder);
    p.dataRoot = dir.MakeDir("Players");
    p.downloadsPath = dir.MakeDir("Downloads");
    p.sharedAudioPath = dir.MakeDir("Shared");
    p.packageId = "LP-TITLE-0001";
    p.playerId = player;
    p.cheatsEnabled = cheats;
}

TitleRig::~TitleRig() {
    if (entered) Leave();
}

void TitleRig::Enter() {
    title.Enter();
    entered = true;
    title.scenes->SetSceneData(title.scenes->GetSceneDataFromTable(10));
    title.scenes->CreateCurrScene();
    platform::audio::ClearClipLog();
}

void TitleRig::Leave() {
    // Cleared first, so the destructor does not leave a second time.
    entered = false;
    title.Leave();
}

void TitleRig::Frame(std::uint32_t workMs) {
    clock.Advance(workMs);
    title.HandleInput();
    title.Update();
    title.Draw();
    title.Throttle();
}

void TitleRig::Frames(int count, std::uint32_t workMs) {
    for (int i = 0; i < count; ++i) Frame(workMs);
}

std::string TitleRig::PlayerFolder() const {
    return DataRoot() + "/" + std::to_string(profile->playerId) + "/" + profile->packageId;
}

std::vector<std::string> TitleRig::LogLines() const {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(PlayerFolder() + "/ActivityLog.txt");
    std::vector<std::string> lines;
    std::string line;
    for (unsigned char c : bytes) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    // A last line without its newline gets a mark, so comparing it with the expected line fails:
    // "a\nb" gives "a" and "b<no newline>".
    if (!line.empty()) lines.push_back(line + "<no newline>");
    return lines;
}

std::string TitleRig::ProfileText() const {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(PlayerFolder() + "/PlayerProfile.txt");
    return std::string(bytes.begin(), bytes.end());
}

} // namespace apptest
