/*
 * Runs the game in process for the tests and builds the command lines for runs of the host
 * program. The rig fills a headless profile, constructs the app on a manual clock and steps it a
 * frame at a time, moving the clock after each update so that timing does not depend on the
 * machine. Enter must come before any frame, and the destructor exits if the test has not. The
 * save helpers work on whichever profile is current, so a test can prepare or inspect a record
 * with no rig alive.
 */
#include "tests/game/app/GameAppRig.h"

#include "engine/files/PathRegistry.h"
#include "game/save/GameSaveGame.h"
#include "platform/DeviceProfile.h"
#include "platform/app/AllocOverideEnable.h"
#include "platform/app/CAppManager.h"
#include "platform/audio/Audio.h"
#include "platform/input/InputService.h"
#include "tests/support/TempDir.h"
#include "tools/titlegen/Manifest.h"
#include "tests/support/PlaceholderTitle.h"

namespace apptest {

const char* const kPackageId = "LP-PKG-FIELDTRIP-000000";

const std::string& PlaceholderFolder() { return testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST); }

std::string PlaceholderTitleWithout(const testsupport::TempDir& dir, const std::vector<std::string>& files) {
    return testsupport::TitleWithout(PlaceholderFolder() + "/Title", dir / "Title", files);
}

std::string SourceFile(const std::string& name) {
    const std::string manifest = MW_PLACEHOLDER_MANIFEST; // <source>/game/data/placeholder.manifest
    // The last "game/data/" is taken, so a checkout path that holds the same words earlier is not
    // cut short: "/src/game/data/placeholder.manifest" gives "/src/" plus name.
    return manifest.substr(0, manifest.rfind("game/data/")) + name;
}

std::vector<std::string> HostWords(const std::string& data, std::uint32_t frames, std::uint32_t seed,
                                   const std::vector<std::string>& more) {
    std::vector<std::string> args = {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", PlaceholderFolder() + "/Title",
                                     "--shared-audio", PlaceholderFolder() + "/Shared", "--data", data, "--headless",
                                     "--frames", std::to_string(frames), "--seed", std::to_string(seed)};
    // Appended last, so the positions of the fixed words do not depend on what a test adds.
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> LinesWith(const testsupport::RunResult& r, const std::string& what) {
    std::vector<std::string> found;
    for (const std::string& line : testsupport::Lines(r.err))
        if (line.find(what) != std::string::npos) found.push_back(line);
    return found;
}

std::vector<std::string> InjectingOnTemporaries(const std::string& folder, const std::string& name,
                                                const std::string& call, const std::string& inject,
                                                const std::vector<std::string>& also) {
    // The explicit vector picks the other overload; passing inject as it is would call this one
    // again without end.
    return InjectingOnTemporaries(folder, name, call, std::vector<std::string>{inject}, also);
}

std::vector<std::string> InjectingOnTemporaries(const std::string& folder, const std::string& name,
                                                const std::string& calls, const std::vector<std::string>& injects,
                                                const std::vector<std::string>& also) {
    // After shift 2 the arguments are strace's own words, and each turn puts one more -P path
    // before them. With folder /d, name SaveGame.bin and shell id 41, the first path is
    // /d/.SaveGame.bin.tmp41-0. $$ holds for the program only because exec and -D keep the process
    // id.
    const char* const script =
        "folder=$1 name=$2; shift 2; i=0\n"
        "while [ $i -lt 2000 ]; do set -- -P \"$folder/.$name.tmp$$-$i\" \"$@\"; i=$((i + 1)); done\n"
        "exec /usr/bin/strace -D -f -o /dev/null \"$@\"\n";
    // The word "sh" after the script becomes $0, which makes folder $1 and name $2.
    std::vector<std::string> words = {"/bin/sh", "-c", script, "sh", folder, name, "-e", "trace=" + calls};
    for (const std::string& inject : injects) {
        words.push_back("-e");
        words.push_back("inject=" + inject);
    }
    for (const std::string& file : also) {
        words.push_back("-P");
        words.push_back(file);
    }
    // Ends strace's options; the caller appends the program and its arguments after it.
    words.push_back("--");
    return words;
}

GameAppRig::GameAppRig(std::int32_t player, std::uint32_t grade, const std::string& titlePath) : clock(5000) {
    platform::DeviceProfile& p = *profile;
    p.backend = platform::Backend::Headless;
    p.screenWidth = 480;
    p.screenHeight = 272;
    p.titlePath = titlePath.empty() ? PlaceholderFolder() + "/Title" : titlePath;
    p.sharedAudioPath = PlaceholderFolder() + "/Shared";
    p.packageId = kPackageId;
    p.dataRoot = data.MakeDir("Players");
    p.downloadsPath = data.MakeDir("Downloads");
    p.playerId = player;
    p.grade = grade;
    // Process-wide state left by an earlier test is cleared before the app is constructed, and the
    // profile is already complete by then.
    CAppManager::Destroy();
    platform::ResetAllocOverideEnableCount();
    app.reset(new game::GameApp());
}

GameAppRig::~GameAppRig() {
    // Exit clears the flag, so a test that has already left is not exited twice.
    if (m_entered) Exit();
    app.reset();
    CAppManager::Destroy();
}

void GameAppRig::Enter() {
    m_startMs = clock.Now();
    app->Enter();
    m_entered = true;
    // Clips started while entering are dropped; StartedClips then reports only what the frames
    // start.
    ClearClips();
}

void GameAppRig::Frame() {
    ++m_frame;
    app->Update();
    // As the host paces a headless run: frame n ends at n x 1000 / 30 ms.
    const std::uint32_t end = m_startMs + m_frame * 1000u / 30u;
    // The end is counted from the start, not from the last frame, so rounding does not add up:
    // from 5000, frames 1, 2 and 3 end at 5033, 5066 and 5100. The signed difference survives a
    // wrap of the clock, and a clock already past the end is never set back.
    if (static_cast<std::int32_t>(end - clock.Now()) > 0) clock.Set(end);
    // Comes after the clock has moved, so clips that ended within this frame are reported before
    // the next update.
    platform::audio::Sync();
}

void GameAppRig::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

bool GameAppRig::RunToScene(std::uint32_t id, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame, so a scene already current costs none; the test after the loop
        // covers the last frame.
        if (SceneId() == id && !Scenes().IsChangePending()) return true;
        Frame();
    }
    return SceneId() == id && !Scenes().IsChangePending();
}

void GameAppRig::Tap(std::uint32_t buttons) {
    input.Press(buttons);
    Frame();
    // The app sees the release only in the next frame.
    input.Release(buttons);
}

void GameAppRig::Exit() {
    m_entered = false;
    app->Exit();
}

void GameAppRig::Place(std::uint32_t id) {
    game::GameSceneManager& scenes = Scenes();
    // Emptied before the scene is destroyed, so no queued step is left to act on the replaced
    // scene.
    scenes.GetSequencer().Empty();
    scenes.DestroyScene();
    scenes.SetSceneData(scenes.GetSceneDataFromTable(id));
    scenes.CreateCurrScene();
    Frame();
}

std::uint32_t GameAppRig::SceneId() const {
    game::GameSceneManager* scenes = game::GameSceneManager::Get();
    return scenes ? scenes->GetSceneId() : 0;
}

std::string GameAppRig::PlayerFolder() const {
    return profile->dataRoot + "/" + std::to_string(profile->playerId) + "/" + kPackageId;
}

std::vector<std::string> GameAppRig::LogLines() const {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(PlayerFolder() + "/ActivityLog.txt");
    std::vector<std::string> lines;
    std::string line;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            // A line counts only once its newline is read; an unfinished last line is left out.
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    return lines;
}

std::vector<std::string> GameAppRig::StartedClips() const {
    std::vector<std::string> names;
    for (const platform::audio::ClipEvent& event : platform::audio::ClipLog()) {
        if (event.kind != platform::audio::ClipEvent::kStarted || event.path.empty()) continue;
        // Without a slash find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
        // name.
        names.push_back(event.path.substr(event.path.find_last_of('/') + 1));
    }
    return names;
}

void GameAppRig::ClearClips() { platform::audio::ClearClipLog(); }

namespace {

// The save game finds the player's folder through the path registry, as in the title.
class PathsForSave {
public:
    // A registry that already exists, such as a running app's, is used and left alone; only one
    // created here is destroyed.
    PathsForSave() : m_own(!mw::PathRegistry::sm_pInstance) {
        if (m_own) mw::PathRegistry::Create();
    }
    ~PathsForSave() {
        if (m_own) mw::PathRegistry::Destroy();
    }

private:
    bool m_own;
};

} // namespace

SavedRecord ReadSave() {
    // Declared before the save object, so the registry outlives it.
    PathsForSave paths;
    SavedRecord record;
    game::GameSaveGame save;
    record.exists = save.ReadAllData();
    record.firstActivation = save.GetData_FirstActivation();
    record.playTime = save.GetData_PlayTime();
    record.grade = save.GetData_Grade();
    for (int badge = 0; badge < 25; ++badge)
        if (save.GetData_Badge(badge)) record.badges.push_back(static_cast<std::uint32_t>(badge));
    return record;
}

void WriteSave(bool firstActivation, const std::vector<int>& badges,
               const std::function<void(game::GameSaveGame&)>& change) {
    PathsForSave paths;
    game::GameSaveGame save;
    // Changes go on top of what is read here: badges are only added, and change runs last, so it
    // can override the other arguments.
    save.ReadAllData();
    save.SetData_FirstActivation(firstActivation);
    for (int badge : badges) save.SetData_Badge(badge, true);
    if (change) change(save);
    save.WriteAllData();
}

} // namespace apptest
