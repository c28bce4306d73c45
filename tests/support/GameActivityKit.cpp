/*
 * Builds the game's own services over a test scene kit and takes them down again, so that activity
 * scenes can run on generated art. A GameActivityKit creates the sound manager first, then the
 * scene kit with the title's settings, then its recording scene manager, which GameStack hands to
 * the kit before it brings up the title's services. Start registers a scene factory with that
 * manager and launches it. The services are reached through process-wide statics, so one stack has
 * to be gone before the next is made.
 */
#include "tests/support/GameActivityKit.h"

#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>

#include "engine/anim/TileAnimation.h"
#include "engine/files/ByteReader.h"
#include "engine/files/DownloadManager.h"
#include "engine/screen/ScreenManager.h"
#include "engine/text/FontManager.h"
#include "framework/level/StyleManager.h"
#include "framework/log/BadgeManager.h"
#include "framework/log/Logger.h"
#include "framework/question/ActivityScene.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameTitle.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameSceneManager.h"
#include "game/talk/Talker.h"
#include "platform/DeviceProfile.h"
#include "tests/support/TempDir.h"
#include "tools/titlegen/Manifest.h"
#include "tools/titlegen/TitleWriter.h"

namespace testsupport {

// The game's manager, keeping every scene ending asked of it.
class GameActivityKit::RecordingManager : public game::GameSceneManager {
public:
    // The reason is noted before the game's manager acts on it, so it is kept whatever that call
    // returns.
    bool DoneScene(mwfw::ExitReason::eExitReason reason) override {
        reasons.push_back(reason);
        return GameSceneManager::DoneScene(reason);
    }

    std::vector<mwfw::ExitReason::eExitReason> reasons;
};

// GameActivityKit lists this struct as its first base, and bases are built in that order, so the
// manager exists before ActivityKit's constructor runs.
GameSoundFirst::GameSoundFirst() { game::GameSoundManager::Create(); }

namespace {

// Replaces any registerSettings the caller put in the options; the other options pass through
// unchanged.
SceneKitOptions WithTitleSettings(SceneKitOptions options) {
    // The title's own registration: its five settings, the framework's, then its values.
    options.registerSettings = [] {
        game::GameTitle title;
        title.RegisterSettings();
    };
    return options;
}

} // namespace

const titlegen::Manifest* PlaceholderManifest() {
    static titlegen::Manifest manifest;
    static bool read = false;
    static bool ok = false;
    if (!read) {
        // Set before the attempt, so a manifest that cannot be read is tried and reported once;
        // later calls just return null.
        read = true;
        std::string error;
        ok = titlegen::ReadManifestFile(MW_PLACEHOLDER_MANIFEST, manifest, error);
        if (!ok) ADD_FAILURE() << error;
    }
    return ok ? &manifest : nullptr;
}

SceneKitOptions GameStack::Options(SceneKitOptions options) { return WithTitleSettings(options); }

// The order matters: managers and art first, then the scene manager, then the title's services,
// and last the save and badges that those services hold.
GameStack::GameStack(SceneKit& kit, std::unique_ptr<game::GameSceneManager> manager) : m_kit(kit) {
    // The framework title's services that the scene kit does not bring.
    mw::FontManager::Create();
    mw::DownloadManager::Create();
    mwfw::BadgeManager::Create();
    std::vector<std::string> titleArt = {"BubbleTransition"};
    // With no manifest the loop runs over an empty list, and only the bubble art is asked for.
    for (const titlegen::Entry& entry : PlaceholderManifest() ? PlaceholderManifest()->entries : std::vector<titlegen::Entry>())
        if (entry.kind == "font") titleArt.push_back(entry.name);
    // The files have to be on disk before CreateServices sets up the bubble transition.
    WritePlaceholderAssets(titleArt);

    m_kit.UseSceneManager(std::move(manager));
    // The title's start-up from its services on, the first scene left to the test.
    game::GameTitle::CreateServices();
    // s_pSaveGame is used without a check, so this has to stay behind CreateServices.
    game::GameSaveGame::s_pSaveGame->ReadAllData();
    game::GameTitle::LoadBadges();
    // Read before the next line overwrites it; the destructor puts this value back.
    m_defaultFps = mw::TileAnimation::DefaultFPS;
    mw::TileAnimation::SetDefaultFramesPerSecond(mw::FixedPoint(12));
}

GameStack::~GameStack() {
    // The scenes (and the manager) go first: they may still write to the save and the log.
    m_kit.DestroySceneManager();
    game::GameTitle::DestroyServices();
    // The managers made by the constructor go in the reverse of their creation order, after the
    // title's services.
    mwfw::Logger::Destroy();
    mwfw::BadgeManager::Destroy();
    mw::DownloadManager::Destroy();
    mw::FontManager::Destroy();
    // The rate is the process's: later stacks in this binary start from the engine's own.
    mw::TileAnimation::SetDefaultFramesPerSecond(m_defaultFps);
}

bool WritePlaceholderAssets(const std::vector<std::string>& names) {
    const titlegen::Manifest* all = PlaceholderManifest();
    if (!all) return false;
    titlegen::Manifest some;
    // Serves as the set of wanted names during the first loop and is trimmed only afterwards, so
    // that entries sharing one name are all taken. A name given twice counts once.
    std::set<std::string> missing(names.begin(), names.end());
    for (const titlegen::Entry& entry : all->entries) {
        if (!missing.count(entry.name)) continue;
        some.entries.push_back(entry);
    }
    for (const titlegen::Entry& entry : some.entries) missing.erase(entry.name);
    for (const std::string& name : missing) ADD_FAILURE() << "\"" << name << "\" is not in the placeholder manifest";
    std::vector<std::string> written;
    std::string error;
    const platform::DeviceProfile& profile = platform::Profile();
    // Entries that were found are still written when other names are missing; the result is false
    // in that case all the same.
    if (!titlegen::WriteTitle(some, {profile.titlePath, profile.sharedAudioPath, ""}, written, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return missing.empty();
}

// m_pManager is declared before m_stack and so is set first; the stack's unique_ptr then takes
// ownership of the manager and passes it to the scene kit. The raw pointer kept here owns nothing
// and is valid only until the stack destroys the manager.
GameActivityKit::GameActivityKit(const SceneKitOptions& options)
    : ActivityKit(GameStack::Options(options)), m_pManager(new RecordingManager()), m_pExitPopUp(nullptr),
      m_stack(*m_kit, std::unique_ptr<game::GameSceneManager>(m_pManager)) {
    // In place of the game's pop-up that the title gave the manager.
    std::unique_ptr<ExitPromptRecorder> popUp(new ExitPromptRecorder());
    // Taken before the move below, which leaves popUp empty; the manager owns the recorder from
    // then on.
    m_pExitPopUp = popUp.get();
    m_pExitPopUp->SetScreen(mw::ScreenManager::Get());
    m_pManager->SetExitPopUp(std::move(popUp));
    WriteShellArt();
    m_kit->ClearClips();
}

// Members are destroyed before bases, so m_stack takes the services down while the scene kit held
// by ActivityKit still exists.
GameActivityKit::~GameActivityKit() {}

bool GameActivityKit::Start(std::uint32_t sceneId, ActivityFactory factory) {
    // The factory runs when the manager builds the scene, not here, and its result goes through
    // Made. The lambda holds this, so it must not be called once the kit is gone.
    m_pManager->RegisterScene(sceneId, [this, factory](bool firstVisit) -> mw::Scene* { return Made(factory(firstVisit)); });
    return m_kit->Start(sceneId);
}

std::vector<mwfw::ExitReason::eExitReason> GameActivityKit::DoneSceneReasons() const { return m_pManager->reasons; }

game::GameSceneManager& GameActivityKit::Manager() { return *m_pManager; }

game::GameSaveGame& GameActivityKit::Save() { return *game::GameSaveGame::s_pSaveGame; }

// The index is the activity id less 13, so activity 16 is read from index 3.
GameActivityKit::SaveSlot GameActivityKit::Slot(int index) {
    game::GameSaveGame& save = Save();
    return SaveSlot{save.GetData_ActivityLevel(index), save.GetData_ActivitySublevel(index),
                    save.GetData_ActivityRound(index), save.GetData_ActivityCa(index), save.GetData_ActivityWa(index)};
}

// Changes the three counts only; level and sublevel keep their values.
void GameActivityKit::SetCounts(int index, std::uint16_t round, std::uint16_t ca, std::uint16_t wa) {
    game::GameSaveGame& save = Save();
    save.SetData_ActivityRound(index, round);
    save.SetData_ActivityCa(index, ca);
    save.SetData_ActivityWa(index, wa);
}

void GameActivityKit::WriteShellArt() {
    const int b = ShellArt::kButtonSize;
    const std::vector<std::string> looks = {"Active", "Trigger", "Inactive", "Select", "Activate", "Prompt"};
    // Half of the 40-pixel button, so the point is (20, 20).
    const TileAnimPoint centre = {std::int16_t(b / 2), std::int16_t(b / 2)};
    WritePanel("BackButton", PanelSpec(b, b, ShellArt::kBack, looks)
                                 .Colour("Trigger", ShellArt::kBackTriggered)
                                 .Point("Centre", centre));
    // The last pair is the origin inside the picture, which is drawn at its position less that
    // origin. With 40 the hint button ends at its position; the pause button's -50 makes it start
    // 50 to the right.
    WritePanel("HintButton", PanelSpec(b, b, ShellArt::kHint, looks, 1, {std::int16_t(b), 0})
                                 .Colour("Trigger", ShellArt::kHintTriggered)
                                 .Point("Centre", centre));
    WritePanel("PauseButton", PanelSpec(b, b, ShellArt::kPause, looks, 1, {std::int16_t(-ShellArt::kPauseButtonLeft), 0})
                                  .Colour("Trigger", ShellArt::kPauseTriggered)
                                  .Point("Centre", centre));
    WritePanel("PauseOverlay", PanelSpec(480, 272, ShellArt::kPauseOverlay).NoHotspot());
    WritePanel("DPad", PanelSpec(60, 60, ShellArt::kDPad, {"Idle", "IdleHighlight"}, 1, {30, 30})
                           .Colour("IdleHighlight", ShellArt::kDPadHighlight));
    // Colour 0 has zero alpha, so "Blank" shows nothing.
    WritePanel("Stylus", PanelSpec(60, 60, ShellArt::kStylus, {"Show", "Blank"}, 1, {30, 30}).Colour("Blank", 0u));
    WritePanel("Stylus_Tabr", PanelSpec(80, 80, ShellArt::kStylusTabr, {"Show", "Blank"}, 1, {40, 40}).Colour("Blank", 0u));
    WritePanel("TrainingOverlay", PanelSpec(100, 50, ShellArt::kTraining, {"Idle", "Flash"}, 2, {50, 25}));

    for (const char* name : {"h_TROM_PromptSfx_6", "h_TROM_DefaultClickSfx_6", "h_TROM_DeadClickSfx_6"})
        WriteSharedSound(name, 100);
    for (const char* line : {"CANA0062", "CANA0063", "SLNA0003", "SLNA0004", "PKNA0202"}) WriteVoice(line, 1500);
    // The game's scene manager loads the reward pop-up with the first scene; see-through here.
    WritePanel("RewardPopUp", PanelSpec(8, 8, 0u, {"Badge"}).NoHotspot());
    WritePanel("RewardPopUpText", PanelSpec(8, 8, 0u, {"Achieved"}).NoHotspot());
    WritePanel("LevelUpText", PanelSpec(8, 8, 0u, {"Achieved"}).NoHotspot());
}

bool GameActivityKit::WriteFromManifest(const std::vector<std::string>& names) { return WritePlaceholderAssets(names); }

int GameActivityKit::GestureFrames(const std::string& gesture) {
    // "F_12ArmsOut": the number after the set's letter.
    int frames = 0;
    // Without an underscore, find gives npos and adding 1 wraps to 0, so reading starts at the
    // first character. For "F_12ArmsOut" it starts at index 2, frames goes 1, then 12, and the "A"
    // ends the loop.
    for (std::size_t i = gesture.find('_') + 1; i < gesture.size() && std::isdigit(static_cast<unsigned char>(gesture[i])); ++i)
        frames = frames * 10 + (gesture[i] - '0');
    // A name without a number, or with the number 0, still gets one frame.
    return frames > 0 ? frames : 1;
}

void WriteTalkerArtInto(SceneKit& kit, const std::string& gestureLibrary, const std::string& lipFlap,
                        const std::vector<std::string>& codes, std::uint32_t ms) {
    const int w = 32, h = 48;
    const std::int16_t mouthY = 14;
    game::Talker::InitLipSyncData();
    // A set, so a gesture shared by several voice lines is drawn once.
    std::set<std::string> gestures;
    for (const std::string& code : codes) {
        const std::vector<mwfw::hashlip> list = game::Talker::GetSequenceList(code.c_str());
        // A code without a list fails the test but does not stop the work: its clip is still
        // written.
        if (list.empty()) ADD_FAILURE() << code << " has no lip-sync list";
        for (const mwfw::hashlip& segment : list) gestures.insert(segment.name);
        kit.WriteOgg("Audio/Dialogue/" + code, ms);
    }
    TileAnimSpec library;
    for (const std::string& gesture : gestures) {
        for (const char* side : {"L", "R"}) {
            TileAnimSequenceSpec& s = library.Sequence(std::string(side) + gesture);
            // The shades repeat every eight frames. Red and green rise by 8 a frame, from 0x30 and
            // 0x60 to 0x68 and 0x98 at f = 7, so neither carries into the next channel.
            const int frames = GameActivityKit::GestureFrames(gesture);
            // Anchored at the feet; each frame a shade of its own, so a capture shows the step.
            for (int f = 0; f < frames; ++f)
                s.Frame(TileAnimImage(w, h, 0x3060C0FFu + static_cast<std::uint32_t>(f % 8) * 0x08080000u), -w / 2, -h);
            // Measured from the feet at (0, 0): the bounds run from (-16, -48) to (16, 0).
            s.RectOnAllFrames(kBoundsSeries, {std::int16_t(-w / 2), std::int16_t(-h), std::int16_t(w / 2), 0});
            s.PointOnAllFrames("Origin", {0, 0});
            // 14 - 48 puts the mouth 34 above the feet, 4 to the left for "L" and 4 to the right
            // for "R".
            s.PointOnAllFrames("Mouth", {std::int16_t(side[0] == 'L' ? -4 : 4), std::int16_t(mouthY - h)});
        }
    }
    kit.WriteAnim(gestureLibrary, library);
    TileAnimSpec flap;
    TileAnimSequenceSpec& talk = flap.Sequence("Talk");
    // Two colours take turns, so neighbouring frames can be told apart; at GameStack's 12 frames a
    // second the twelve last one second.
    for (int f = 0; f < 12; ++f) talk.Frame(TileAnimImage(8, 6, f % 2 ? 0xC02020FFu : 0x601010FFu), -4, -3);
    talk.RectOnAllFrames(kBoundsSeries, {-4, -3, 4, 3});
    talk.PointOnAllFrames("Origin", {0, 0});
    kit.WriteAnim(lipFlap, flap);
}

void GameActivityKit::WriteTalkerArt(const std::string& gestureLibrary, const std::string& lipFlap,
                                     const std::vector<std::string>& codes, std::uint32_t ms) {
    WriteTalkerArtInto(*m_kit, gestureLibrary, lipFlap, codes, ms);
}

// packageId and kFileName are joined as they stand, with no separator put between them.
std::string GameActivityKit::SaveFilePath() {
    const platform::DeviceProfile& profile = platform::Profile();
    return profile.dataRoot + "/" + std::to_string(profile.playerId) + "/" + profile.packageId +
           game::GameSaveGame::kFileName;
}

bool GameActivityKit::ReadSavedRecord(game::GameSaveGameData& out) const {
    const std::vector<unsigned char> bytes = ReadFileBytes(SaveFilePath());
    // The size has to match exactly, so a short or overlong file is refused before out is touched.
    if (bytes.size() != game::GameSaveGameData::kSize) return false;
    mw::ByteReader in(bytes.data(), bytes.size());
    out.ReadFrom(in);
    // Goes on in the same reader where ReadFrom stopped, so the two calls cannot change places.
    out.ReadTitlePart(in);
    return true;
}

std::uint32_t GameActivityKit::AwardedBadgeCount() const {
    const mwfw::BadgeManager* badges = mwfw::BadgeManager::sm_pInstance;
    // Without a badge manager the count is 0.
    return badges ? badges->GetAwardedCount() : 0;
}

} // namespace testsupport
