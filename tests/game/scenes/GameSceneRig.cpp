/*
 * Builds a working game scene manager on generated art, sound and settings, with recording scenes
 * and menus registered in it, so that tests can drive scene changes and check the outcome. The
 * constructor writes the assets, fills the save and badge data, registers a factory per scene id
 * and hands the manager to the kit, which pumps the frames. Tests then move on with Change or
 * Settle, and read results from the shared log, the per-id records, Menu and Probe, or the
 * activity log on disk. The factories and what they create write into the rig's own members, so
 * the rig must outlive the manager.
 */
#include "tests/game/scenes/GameSceneRig.h"

#include <GLES/gl.h>

#include "engine/core/Settings.h"
#include "engine/files/DownloadManager.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "framework/log/Logger.h"
#include "framework/scene/ScreenTransition.h"
#include "game/app/GameScenes.h"
#include "game/app/GameSoundManager.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"
#include "game/scenes/TileAnimScreenTransition.h"
#include "platform/DeviceProfile.h"
#include "tests/support/PackFolder.h"
#include "tests/support/TileAnimWriter.h"

namespace scenetest {

using game::GameSceneManager;
using game::SceneId;
using testsupport::ProbeScene;
using testsupport::TileAnimImage;
using testsupport::TileAnimSpec;

// Packs the colour as RGBA with red in the top byte. Id 10 gives 90, 160, 70 and full alpha, which
// is 0x5AA046FF. Each term fits its byte up to id 36; at 37 blue would reach 259 and run into the
// bits of green.
std::uint32_t SceneColour(std::uint32_t id) {
    return (std::uint32_t(40 + 5 * id) << 24) | (std::uint32_t(200 - 4 * id) << 16) | (std::uint32_t(7 * id) << 8) | 0xFFu;
}

// Drops the low byte and reports full alpha, so colours that differ only in alpha compare as
// equal.
testsupport::Rgba ToRgba(std::uint32_t c) {
    return testsupport::Rgba{std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 255};
}

RecordingMenu::RecordingMenu(testsupport::SceneLog* log, const std::string& name, std::uint32_t rgba)
    : m_log(log), m_name(name), m_rgba(rgba) {}

// The log is optional, but when given it must outlive the menu, because deletion is logged too.
RecordingMenu::~RecordingMenu() {
    if (m_log) m_log->Add(m_name + " deleted");
}

void RecordingMenu::Draw() {
    const GLshort w = static_cast<GLshort>(m_Size.x.ToInt());
    const GLshort h = static_cast<GLshort>(m_Size.y.ToInt());
    // Corners in strip order: top row or bottom row first, then the other, so four points make two
    // triangles that cover the menu's whole size. The local array is enough because glDrawArrays
    // reads it before returning.
    const GLshort quad[] = {0, 0, w, 0, 0, h, w, h};
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, quad);
    glColor4ub(GLubyte(m_rgba >> 24), GLubyte(m_rgba >> 16), GLubyte(m_rgba >> 8), GLubyte(m_rgba));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void RecordingMenu::Pause() {
    paused = true;
    if (m_log) m_log->Add(m_name + " Pause");
}

void RecordingMenu::Resume() {
    paused = false;
    if (m_log) m_log->Add(m_name + " Resume");
}

// Adds one entry to each list per call, so the same index in both describes the same prompt.
// Without a manager the second entry is false.
void RecordingExitPopUp::ExitPrompt(std::uint32_t nextScene) {
    targets.push_back(nextScene);
    const GameSceneManager* manager = GameSceneManager::Get();
    whileEnding.push_back(manager && manager->IsSceneEnding());
}

bool CountingSaveGame::WriteAllData() {
    // Counted before the base class writes, so an attempt that fails still counts.
    ++writes;
    return GameSaveGame::WriteAllData();
}

// Jumps straight to a scene without going through DoneScene. The pending data, with its return id,
// has to be in place before CreateScene runs, and the old scene is destroyed before the new one is
// made.
void TestGameSceneManager::Place(std::uint32_t id, std::uint32_t from) {
    m_Sequencer.Empty();
    m_PendingSceneData = GetSceneDataFromTable(id);
    m_PendingSceneData.returnId = from;
    DestroyScene();
    CreateScene(id);
}

GameSceneRig::GameSceneRig(const RigOptions& options) : m_manager(nullptr), m_save(nullptr), m_exitPopUp(nullptr) {
    game::GameSoundManager::Create();
    m_kit.reset(new testsupport::SceneKit());
    // The kit's own pointer: the last scene is deleted while the kit goes.
    testsupport::SceneKit* kit = m_kit.get();
    // Capturing m_kit through the rig would not do: unique_ptr's reset clears the pointer before
    // it deletes the object, so a call made during that deletion would go through null.
    log.frame = [kit] { return kit->Frame(); };
    WriteArt();
    RegisterSettings();

    // Folder names count from 0 and keys from 1: the first pack is pack0 with key 000001. The
    // paths are in the profile before the download manager is created.
    for (int i = 0; i < options.contentPacks; ++i) {
        testsupport::PackFolder pack =
            testsupport::PackFolder::WithKey(m_packs.Path(), "pack" + std::to_string(i), "00000" + std::to_string(i + 1));
        platform::Profile().contentPacks.push_back(pack.Path());
    }
    if (options.contentPacks > 0) mw::DownloadManager::Create();

    mwfw::Logger::Create();
    m_save = new CountingSaveGame();
    game::GameSaveGame::s_pSaveGame = m_save;
    m_save->ReadAllData();
    // Set after ReadAllData so that the options have the last word over loaded data.
    m_save->SetData_ModCount(options.modCount);
    for (std::uint32_t i = 0; i < 25; ++i) m_badges[i] = mwfw::BadgeManager::Badge{i, i + 1, 0};
    // Each value is used directly as an index, so it must be below 25. The badge is marked in both
    // the table and the save to keep the two in agreement.
    for (std::uint32_t badge : options.badges) {
        m_badges[badge].m_bAwarded = 1;
        m_save->SetData_Badge(static_cast<int>(badge), true);
    }
    mwfw::BadgeManager::Create();
    mwfw::BadgeManager::sm_pInstance->SetBadges(m_badges, 25);

    game::TileAnimScreenTransition::Create();
    mw::WindowManager::sm_pInstance->OpenWindow(game::TileAnimScreenTransition::sm_pInstance, true);

    std::unique_ptr<TestGameSceneManager> manager(new TestGameSceneManager());
    // The raw pointers are taken before the moves, since ownership of the pop-up passes to the
    // manager and that of the manager to the kit. Both pointers are good only until the kit is
    // reset.
    m_manager = manager.get();
    std::unique_ptr<RecordingExitPopUp> popUp(new RecordingExitPopUp());
    m_exitPopUp = popUp.get();
    m_exitPopUp->SetScreen(mw::ScreenManager::Get());
    m_manager->SetExitPopUp(std::move(popUp));
    RegisterClasses(options);
    m_kit->UseSceneManager(std::move(manager));
    m_kit->ClearClips();
}

GameSceneRig::~GameSceneRig() {
    // The bubble goes while the display still stands; the manager goes with the kit.
    if (game::TileAnimScreenTransition::sm_pInstance)
        mw::WindowManager::sm_pInstance->CloseWindow(game::TileAnimScreenTransition::sm_pInstance);
    game::TileAnimScreenTransition::Destroy();
    // Reset here instead of being left to member destruction, so that scenes deleted with the
    // manager still find the log, the save, the badges and the logger.
    m_kit.reset();
    game::GameSaveGame::Destroy();
    mwfw::BadgeManager::Destroy();
    mwfw::Logger::Destroy();
    mw::DownloadManager::Destroy();
}

void GameSceneRig::WriteArt() {
    TileAnimSpec bubble;
    const char* const sequences[] = {"FadeOut", "FadeIn"};
    for (const char* name : sequences) {
        testsupport::TileAnimSequenceSpec& sequence = bubble.Sequence(name);
        sequence.Frame(TileAnimImage::Solid(200, 120, kBubbleColour)).Frame(TileAnimImage::Solid(200, 120, kBubbleColour));
        // The origin is the centre of the 200 by 120 image, and the bounds cover all of it.
        sequence.PointOnAllFrames("Origin", {100, 60}).RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 200, 120});
    }
    m_kit->WriteAnim("BubbleTransition", bubble);

    // The reward pop-up: a small panel in the bottom-right corner, a name per badge.
    TileAnimSpec popUp;
    testsupport::TileAnimSequenceSpec& badge = popUp.Sequence("Badge");
    for (int f = 0; f < 3; ++f) badge.Frame(TileAnimImage::Solid(40, 20, 0x406080FFu));
    // An origin at the panel's bottom-right corner keeps the whole panel on screen when it is
    // placed at that corner of the display.
    badge.PointOnAllFrames("Origin", {40, 20}).PointOnAllFrames("BadgeText", {4, 4});
    m_kit->WriteAnim("RewardPopUp", popUp);
    TileAnimSpec names;
    testsupport::TileAnimSequenceSpec& achieved = names.Sequence("Achieved");
    // One frame per badge, told apart by red alone: 0x10 for badge 0 up to 0x28 for badge 24.
    for (int n = 0; n < 25; ++n) achieved.Frame(TileAnimImage::Solid(8, 8, 0x10101FFFu + (std::uint32_t(n) << 24)));
    achieved.PointOnAllFrames("Origin", {0, 0});
    m_kit->WriteAnim("RewardPopUpText", names);
    m_kit->WriteAnim("LevelUpText", names);

    m_kit->WriteOgg("Audio/SFX/" + std::string(GameSceneManager::kBubbleSound), 300);
    for (const char* music : {"MUS_Pokol_Curriculum", "MUS_Pokol_Bonus", "MUS_Pokol_Menu"})
        m_kit->WriteOgg(std::string("Audio/Music/") + music, 3000);
}

void GameSceneRig::RegisterSettings() {
    mw::Settings* settings = mw::Settings::s_pSettings;
    settings->RegisterBool("Erase Save Game", false, "2.Debug");
    settings->RegisterBool("Award All Badges", false, "1.Global");
    settings->RegisterS32("Skip to Game Flow", -1, -1, game::GameFlowStep::eDigTally, 1, "1.Global");
    settings->RegisterU32("Activity Game Level", 1, 1, 3, 1, "1.Global");
    settings->SetU32Value("Background Music Level", 70);
}

void GameSceneRig::RegisterClasses(const RigOptions& options) {
    // What the title registers gets a stand-in; what it leaves without a class stays so.
    std::set<std::uint32_t> ids = {mwfw::SceneManager::kSettingsSceneId};
    for (std::uint32_t id = SceneId::kFirstGameScene; id <= SceneId::eThemeSelect; ++id) ids.insert(id);
    // Erased after both the settings scene and the range are in, so this list can take out either
    // kind.
    for (std::uint32_t id : game::ScenesWithoutClass()) ids.erase(id);
    for (std::uint32_t id : ids) {
        if (options.unregistered.count(id)) continue;
        const std::string name = "S" + std::to_string(id);
        if (id >= SceneId::eMainMenu) {
            // Id and name are captured by value because they change with each pass of the loop,
            // while the counters and records are reached through the rig. With failCreates[id] at
            // 2, the first two calls return null and record nothing, and the third makes the menu.
            m_manager->RegisterMenu(id, [this, id, name](const GameSceneManager::MenuFlags& flags) -> game::SceneMenu* {
                if (failCreates[id] > 0) {
                    --failCreates[id];
                    return nullptr;
                }
                menuFlags[id].push_back(flags);
                return game::MakeSceneMenu(new RecordingMenu(&log, name, SceneColour(id)));
            });
        } else {
            m_manager->RegisterScene(id, [this, id, name](bool firstVisit) -> mw::Scene* {
                if (failCreates[id] > 0) {
                    --failCreates[id];
                    return nullptr;
                }
                firstVisits[id].push_back(firstVisit);
                return new ProbeScene(&log, name, SceneColour(id));
            });
        }
    }
}

// The cast is unchecked. It holds as long as every menu comes from the factories in
// RegisterClasses, so a test that registers another menu type must not call this.
RecordingMenu* GameSceneRig::Menu() {
    game::SceneMenu* menu = m_manager->GetCurrentMenu();
    return menu ? static_cast<game::SceneMenuOf<RecordingMenu>*>(menu)->GetMenu() : nullptr;
}

ProbeScene* GameSceneRig::Probe() {
    if (m_manager->GetCurrentMenu()) return nullptr;
    mw::Scene* scene = m_manager->GetScene();
    const std::uint32_t id = m_manager->GetSceneId();
    // Stands in for a type check before the unchecked cast below: only ids in these ranges that
    // also have a class are taken to hold a ProbeScene.
    const bool probe = id == mwfw::SceneManager::kSettingsSceneId || (id >= SceneId::kFirstGameScene && id <= SceneId::eTally);
    if (!scene || !probe || !m_manager->HasSceneClass(id)) return nullptr;
    return static_cast<ProbeScene*>(scene);
}

// Returns true at once, without pumping a frame, when no change is pending. Otherwise it pumps
// until the change is over or maxFrames runs out.
bool GameSceneRig::Settle(int maxFrames) {
    if (!m_manager->IsChangePending()) return true;
    return m_kit->PumpUntil([this] { return !m_manager->IsChangePending(); }, maxFrames);
}

bool GameSceneRig::Change(mwfw::ExitReason::eExitReason reason) {
    m_manager->DoneScene(reason);
    return Settle();
}

bool GameSceneRig::BubbleVisible() const {
    const game::TileAnimScreenTransition* bubble = game::TileAnimScreenTransition::sm_pInstance;
    return bubble && bubble->GetAnimation() && bubble->GetAnimation()->GetVisible();
}

// Either transition counts as cover. The ScreenTransition instance must exist, whereas a missing
// bubble just reads as not visible.
bool GameSceneRig::Covered() const {
    return mwfw::ScreenTransition::sm_pInstance->IsFadedOrTransitioning() || BubbleVisible();
}

// Only text ended by a newline becomes a line, so an unfinished tail is left out: "a\nb" yields
// just "a".
std::vector<std::string> GameSceneRig::LogLines() const {
    const platform::DeviceProfile& profile = platform::Profile();
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(
        profile.dataRoot + "/" + std::to_string(profile.playerId) + "/" + profile.packageId + "/ActivityLog.txt");
    std::vector<std::string> lines;
    std::string line;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    return lines;
}

// Keeps file order and repeats. A line of AchievementEarned, a tab and 12 yields 12; stoul stops
// at the first character after the digits and throws if there is no number.
std::vector<std::uint32_t> GameSceneRig::Achievements() const {
    const std::string kind = "AchievementEarned\t";
    std::vector<std::uint32_t> codes;
    for (const std::string& line : LogLines())
        if (line.compare(0, kind.size(), kind) == 0) codes.push_back(std::stoul(line.substr(kind.size())));
    return codes;
}

} // namespace scenetest
