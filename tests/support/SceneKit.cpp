/*
 * Runs the engine headless for tests, with a temporary title folder, a clock the test controls and
 * scripted input. The constructor fills the device profile, creates the engine's singletons in
 * order and installs a scene manager that the test's factories can feed; the destructor takes them
 * down in reverse. Tests add scenes, call Start and then advance time through Pump, PumpUntil or
 * Wait, which share Frame as their single step. Frame also notes each frame's time, from which the
 * sound log is later turned into records with clip names and frame numbers.
 */
#include "tests/support/SceneKit.h"

#include <algorithm>

#include "engine/core/GameHost.h"
#include "engine/core/Settings.h"
#include "engine/files/PathRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundPlayer.h"
#include "framework/scene/ScreenTransition.h"
#include "platform/DeviceProfile.h"
#include "platform/audio/Audio.h"
#include "tools/writers/OggWriter.h"
#include "tools/writers/WavWriter.h"

namespace testsupport {

// The framework's manager, with the test's scenes made by their factories.
class SceneKit::KitSceneManager : public mwfw::SceneManager {
public:
    bool CreateScene(std::uint32_t id) override {
        // Counted before the outcome is known, so failed attempts are included.
        ++m_counts[id];
        std::map<std::uint32_t, SceneFactory>::const_iterator it = m_factories.find(id);
        // An id without a factory, or with an empty one, is left to the framework.
        if (it == m_factories.end() || !it->second) return SceneManager::CreateScene(id);
        mw::Scene* scene = it->second();
        // A factory that returns null makes the creation fail and leaves m_pScene untouched.
        if (!scene) return false;
        m_pScene = scene;
        EnterScene();
        return true;
    }

    bool DoneScene(mwfw::ExitReason::eExitReason reason) override {
        // Noted before the base class acts, so the reason is already there for whatever runs
        // during that call.
        m_reasons.push_back(reason);
        return SceneManager::DoneScene(reason);
    }

    std::map<std::uint32_t, SceneFactory> m_factories;
    std::map<std::uint32_t, int> m_counts;
    std::vector<mwfw::ExitReason::eExitReason> m_reasons;
};

namespace {

// Folders made below "Title"; parents stand before their children.
const char* const kTitleFolders[] = {"AnimData",  "Audio",    "Audio/Music", "Audio/SFX", "Audio/Dialogue",
                                     "Audio/Memory", "Fonts", "Textures",    "Data",      "Levels",
                                     "Scripts",   "Video",    "Models",      "Worlds"};

// "Audio/SFX/ding.wav" gives "ding". The folders are cut off first, so a dot in a folder's name
// does no harm, and just the last extension goes: "a.b.ogg" gives "a.b".
std::string BaseName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

} // namespace

SceneKit::SceneKit(const SceneKitOptions& options)
    : m_options(options), m_clock(options.startMs), m_pKitManager(nullptr), m_releaseAfterFrame(0), m_frame(0),
      m_createdSoundManager(false) {
    m_titlePath = m_dir.MakeDir("Title");
    for (const char* folder : kTitleFolders) m_dir.MakeDir(std::string("Title/") + folder);
    // Filled before the first Create below, so start-up code that reads the profile finds the
    // test's values.
    platform::DeviceProfile& profile = *m_profile;
    profile.backend = platform::Backend::Headless;
    profile.screenWidth = options.width;
    profile.screenHeight = options.height;
    profile.titlePath = m_titlePath;
    profile.dataRoot = m_dir.MakeDir("Players");
    profile.sharedAudioPath = m_dir.MakeDir("Shared");
    profile.packageId = "LP-TITLE-0001";
    profile.playerId = 2;
    profile.cheatsEnabled = options.cheatsEnabled;
    profile.contentPacks = options.contentPacks;

    // The title's start-up order.
    mw::GameHost::Create();
    mw::GameHost::s_pGameHost->m_TargetFrameRate = 30;
    // Two ticks of 1/60 second make one frame at 30 per second; Frame uses this for its nominal
    // step.
    mw::GameHost::s_pGameHost->m_FrameTicks = 2;
    mw::PathRegistry::Create();
    mw::ScreenManager::Create();
    mw::Settings::Create();
    mw::WindowManager::Create();
    mw::Input::Create(1);
    mw::SoundPlayer::Create(16, false);
    mwfw::ScreenTransition::Create("");
    // Needs both the window manager and the transition, so it follows their creation.
    mw::WindowManager::sm_pInstance->OpenWindow(mwfw::ScreenTransition::sm_pInstance, true);
    mw::SoundPlayer::m_pSoundPlayer->Initialize("Audio/");
    // A test's own function replaces these defaults altogether; it has to register any of them it
    // still needs.
    if (options.registerSettings) {
        options.registerSettings();
    } else {
        mw::Settings* settings = mw::Settings::s_pSettings;
        settings->RegisterU32("Sound Duck Amount", 10, 0, 100, 5, "1.Global");
        settings->RegisterU32("Sound Duck Step", 4, 1, 10, 1, "1.Global");
        settings->RegisterU32("Background Music Level", 60, 0, 100, 5, "1.Global");
    }
    mw::Input::s_pInput->Update(0);

    // One that exists by now, made by registerSettings for instance, is kept. Otherwise the slots
    // are numbered by position: three slots get the ids 0, 1 and 2.
    if (!mw::SoundManager::sm_pInstance) {
        std::vector<std::uint32_t> ids;
        for (std::uint32_t i = 0; i < options.soundSlots.size(); ++i) ids.push_back(i);
        mw::SoundManager::Create(static_cast<std::uint32_t>(ids.size()), ids.data(), options.soundSlots.data());
        m_createdSoundManager = true;
    }
    // m_manager owns the object. m_pKitManager is a second pointer to it that reaches the
    // factories, counts and reasons, and it is null once another manager takes over.
    m_pKitManager = new KitSceneManager;
    m_manager.reset(m_pKitManager);
    mwfw::SceneManager::sm_pInstance = m_manager.get();
    // Clip events from start-up are dropped, so a test's log begins empty.
    platform::audio::ClearClipLog();
}

SceneKit::~SceneKit() {
    // The scene manager goes first, while the windows, input and sound that its scenes may use
    // still exist.
    DestroySceneManager();
    mwfw::SceneManager::sm_pInstance = nullptr;
    // Whoever made it, the sound manager goes with the stack it played in.
    mw::SoundManager::Destroy();
    if (mw::SoundPlayer::m_pSoundPlayer) mw::SoundPlayer::m_pSoundPlayer->Shutdown();
    mwfw::ScreenTransition::Destroy();
    mw::SoundPlayer::Destroy();
    mw::Input::Destroy();
    mw::WindowManager::Destroy();
    mw::Settings::Destroy();
    mw::ScreenManager::Destroy();
    mw::PathRegistry::Destroy();
    mw::GameHost::Destroy();
}

std::string SceneKit::Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    return m_dir.Write("Title/" + name, bytes);
}

void SceneKit::WriteAnim(const std::string& name, const TileAnimSpec& spec) {
    SaveTileAnim(m_titlePath + "/AnimData", name, spec);
}

void SceneKit::WriteWav(const std::string& path, std::uint32_t ms) {
    // 16 samples per millisecond at 16000 Hz: 250 ms makes 4000 samples, or 8000 bytes.
    const std::vector<std::int16_t> samples = SineWave(static_cast<std::size_t>(ms) * 16, 1, 16000, 440.0);
    Write(path + ".wav", MakePcmWav(samples, 1, 16000));
    // NameOf falls back on this size, so clips that must be told apart by it need different
    // lengths.
    m_wavSizes.insert(std::make_pair(static_cast<std::uint32_t>(samples.size() * 2), BaseName(path)));
}

void SceneKit::WriteOgg(const std::string& path, std::uint32_t ms) {
    // Multiplied before dividing to keep the fraction of 22.05 samples per millisecond: 100 ms
    // gives 2205, not 2200.
    Write(path + ".ogg", MakeOggVorbis(SineWave(static_cast<std::size_t>(ms) * 22050 / 1000, 1, 22050, 440.0), 1, 22050));
}

void SceneKit::AddScene(const mwfw::SceneData& row, SceneFactory factory) {
    m_rows.push_back(row);
    // The manager gets the address of the kept copy, so the caller's row may be a temporary. The
    // kept rows also let UseSceneManager fill a later manager.
    m_manager->AddSceneRow(&m_rows.back());
    if (m_pKitManager && factory) m_pKitManager->m_factories[row.id] = factory;
}

// Sets a factory without adding a row. Passing an empty one gives the id back to the framework's
// own creation.
void SceneKit::OnCreate(std::uint32_t id, SceneFactory factory) {
    if (m_pKitManager) m_pKitManager->m_factories[id] = factory;
}

void SceneKit::UseSceneManager(std::unique_ptr<mwfw::SceneManager> manager) {
    if (!manager) return;
    // Redirected before the assignment below deletes the old manager, so the static pointer is not
    // left on a dead object.
    mwfw::SceneManager::sm_pInstance = manager.get();
    m_manager = std::move(manager);
    // Factories, counts and reasons go with the old manager: from here CreateCount gives 0 and
    // DoneSceneReasons is empty.
    m_pKitManager = nullptr;
    for (const mwfw::SceneData& row : m_rows) m_manager->AddSceneRow(&row);
}

bool SceneKit::Start(std::uint32_t sceneId) {
    // CreateCurrScene works from the row chosen here, so the scene must have been added first.
    m_manager->SetSceneData(m_manager->GetSceneDataFromTable(sceneId));
    return m_manager->CreateCurrScene();
}

int SceneKit::CreateCount(std::uint32_t id) const {
    if (!m_pKitManager) return 0;
    std::map<std::uint32_t, int>::const_iterator it = m_pKitManager->m_counts.find(id);
    return it == m_pKitManager->m_counts.end() ? 0 : it->second;
}

const std::vector<mwfw::ExitReason::eExitReason>& SceneKit::DoneSceneReasons() const {
    // Gives the returned reference something lasting to refer to when the kit's manager is gone.
    static const std::vector<mwfw::ExitReason::eExitReason> none;
    return m_pKitManager ? m_pKitManager->m_reasons : none;
}

// Can be called more than once, as the destructor does after a test has called it. Frame then runs
// without a manager, but Start and AddScene need one.
void SceneKit::DestroySceneManager() {
    m_manager.reset();
    m_pKitManager = nullptr;
    mwfw::SceneManager::sm_pInstance = nullptr;
}

void SceneKit::Pump(int frames) {
    for (int i = 0; i < frames; ++i) Frame(true);
}

void SceneKit::Wait(std::uint32_t ms) {
    // A step of 0 would keep the loop from ending. Time is rounded up to whole frames: 100 ms at
    // 33 ms a frame takes 4 frames.
    const std::uint32_t step = m_options.frameMs ? m_options.frameMs : 1;
    for (std::uint32_t waited = 0; waited < ms; waited += step) Frame(false);
}

void SceneKit::Frame(bool draw) {
    {
        ++m_frame;
        // The clock moves before anything else, so the host, the sound log and the scenes work
        // with this frame's time.
        m_clock.Advance(m_options.frameMs);
        platform::audio::Sync();
        m_frameTimes.push_back(m_clock.Now());

        // Input: no window sees it while the screen is faded or fading.
        mw::GameHost* host = mw::GameHost::s_pGameHost;
        host->Update();
        mw::Input::s_pInput->Update(0);
        const mwfw::ScreenTransition* transition = mwfw::ScreenTransition::sm_pInstance;
        if (!transition || !transition->IsFadedOrTransitioning()) mw::WindowManager::sm_pInstance->HandleInput();
        // Released after this frame's input was read, so a tap is seen as held for one frame.
        if (m_releaseAfterFrame) {
            m_input.Release(m_releaseAfterFrame);
            m_releaseAfterFrame = 0;
        }
        if (afterInput) afterInput();

        // Update: a stall reaches the scenes as one nominal frame.
        std::uint32_t ms = host->m_DeltaTime;
        // With 2 ticks that is 2 x 1000 / 60 = 33 ms. A delta of exactly 1000 still passes
        // unchanged.
        if (ms > 1000) ms = host->m_FrameTicks * 1000u / 60u;
        mw::SoundPlayer::m_pSoundPlayer->Update(ms);
        if (m_manager) m_manager->Update(ms);
        mw::WindowManager::sm_pInstance->Update(ms);
        if (mw::SoundManager::sm_pInstance) mw::SoundManager::sm_pInstance->Update(ms);
        if (afterUpdate) afterUpdate();

        // Wait stops here: the updates have run, but nothing is drawn and afterDraw is not called.
        if (!draw) return;
        mw::WindowManager::sm_pInstance->Clear();
        mw::WindowManager::sm_pInstance->Draw();
        // Comes before the swap, while the finished picture is still in the buffer just drawn.
        if (afterDraw) afterDraw();
        mw::ScreenManager::GetPtr()->SwapBuffers(0);
    }
}

bool SceneKit::PumpUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // A frame runs before the first question, so a condition that already holds still costs
        // one frame.
        Pump();
        if (done()) return true;
    }
    return false;
}

void SceneKit::PressButtons(std::uint32_t bits) { m_input.Press(bits); }

void SceneKit::ReleaseButtons(std::uint32_t bits) { m_input.Release(bits); }

void SceneKit::TapButtons(std::uint32_t bits) {
    m_input.Press(bits);
    // Collected with |=, so several taps made before the next frame are released together.
    m_releaseAfterFrame |= bits;
}

void SceneKit::Touch(int x, int y) { m_input.Down(x, y); }

void SceneKit::Lift() { m_input.Up(); }

void SceneKit::Tap(int x, int y) {
    // The input takes one change of the stylus per frame: down now, up the frame after.
    m_input.Down(x, y);
    m_input.Up(x, y);
}

Image SceneKit::Screen() const { return ReadScreen(); }

// Reads the whole screen for one pixel; a test of many pixels does better to keep one Screen()
// result.
Rgba SceneKit::Pixel(int x, int y) const { return Screen().At(x, y); }

void SceneKit::NameMemoryClip(const std::string& name, const mw::MemorySound* sound) {
    // By its samples, which stay while any sound of that name holds them.
    if (sound && sound->GetBuffer() && sound->GetBuffer()->GetData()) m_namedData[sound->GetBuffer()->GetData()] = name;
}

// Tries the surest match first: the sample address given by NameMemoryClip, then the buffers of
// the sound groups alive now, then a WAV size that fits one entry. "?" means that none matched.
std::string SceneKit::NameOf(const void* data, std::uint32_t bytes) const {
    std::map<const void*, std::string>::const_iterator named = m_namedData.find(data);
    if (named != m_namedData.end()) return named->second;
    for (const auto& group : mw::SoundGroup::sm_groups) {
        if (!group.second) continue;
        for (const auto& entry : group.second->GetSounds()) {
            const mw::SoundBuffer* buffer = entry.second ? entry.second->GetBuffer() : nullptr;
            if (buffer && buffer->GetData() == data) return entry.first;
        }
    }
    if (m_wavSizes.count(bytes) == 1) return m_wavSizes.find(bytes)->second;
    return "?";
}

// The last frame that began no later than timeMs, counted from 1. With frames at 33, 66 and 99, a
// time of 70 gives 2 and a time of 20 gives 0. The signed difference keeps the order right when
// the millisecond counter wraps.
int SceneKit::FrameAt(std::uint32_t timeMs) const {
    int frame = 0;
    for (std::size_t i = 0; i < m_frameTimes.size(); ++i)
        if (static_cast<std::int32_t>(timeMs - m_frameTimes[i]) >= 0) frame = static_cast<int>(i) + 1;
    return frame;
}

std::vector<ClipRecord> SceneKit::Clips() const {
    std::vector<ClipRecord> records;
    std::map<std::uint32_t, std::string> names;
    for (const platform::audio::ClipEvent& e : platform::audio::ClipLog()) {
        ClipRecord r;
        r.id = e.id;
        r.timeMs = e.timeMs;
        r.frame = FrameAt(e.timeMs);
        switch (e.kind) {
        case platform::audio::ClipEvent::kStarted:
            r.kind = ClipRecord::kStarted;
            r.name = e.data ? NameOf(e.data, e.bytes) : BaseName(e.path);
            // Stop and end events are named through their id, so the name is kept from the start
            // event.
            names[e.id] = r.name;
            break;
        case platform::audio::ClipEvent::kStopped:
            r.kind = ClipRecord::kStopped;
            // Id 0 stands for a stop of everything, which IsClipPlaying relies on too.
            r.name = e.id == 0 ? "*" : (names.count(e.id) ? names[e.id] : "?");
            break;
        default:
            r.kind = ClipRecord::kEnded;
            r.name = names.count(e.id) ? names[e.id] : "?";
            break;
        }
        records.push_back(r);
    }
    return records;
}

std::vector<std::string> SceneKit::StartedClips() const {
    std::vector<std::string> names;
    for (const ClipRecord& r : Clips())
        if (r.kind == ClipRecord::kStarted) names.push_back(r.name);
    return names;
}

std::vector<std::string> SceneKit::StoppedClips() const {
    std::vector<std::string> names;
    for (const ClipRecord& r : Clips())
        if (r.kind == ClipRecord::kStopped) names.push_back(r.name);
    return names;
}

// Replays the log by id, so of two overlapping plays of one clip the second still counts after the
// first has ended.
bool SceneKit::IsClipPlaying(const std::string& name) const {
    std::map<std::uint32_t, bool> playing;
    for (const ClipRecord& r : Clips()) {
        if (r.kind == ClipRecord::kStarted && r.name == name) playing[r.id] = true;
        else if (r.kind == ClipRecord::kStopped && r.id == 0) playing.clear();
        else if (r.kind != ClipRecord::kStarted) playing.erase(r.id);
    }
    return !playing.empty();
}

// A clip that is still sounding loses its start event here: IsClipPlaying then says false, and its
// later stop is named "?".
void SceneKit::ClearClips() { platform::audio::ClearClipLog(); }

} // namespace testsupport
