/*
 * Runs the application from start-up to shutdown around singletons reached through static
 * pointers. Enter creates them and Leave destroys them, and the frame methods in between use
 * several of them, such as the host and the window manager, without a null check, so they depend
 * on Enter having run. Each frame, HandleInput refreshes the statistics, the host clock and the
 * input, Update hands one time step to sound, scenes and windows, Draw presents the result, and
 * Throttle sleeps off what is left of the frame period. Debug settings are looked up by name at
 * the moment of use, so a change takes effect without a restart.
 */
#include "framework/app/Title.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/core/Cheats_pf.h"
#include "engine/core/GameHost.h"
#include "engine/core/RandomExhaustiveBase.h"
#include "engine/core/Settings.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/files/DownloadManager.h"
#include "engine/files/PathRegistry.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/math/Rectangle.h"
#include "engine/model/ModelManager.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/text/FontManager.h"
#include "framework/log/BadgeManager.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneData.h"
#include "framework/scene/SceneManager.h"
#include "framework/scene/ScreenTransition.h"

namespace mwfw {

std::uint32_t Title::sSylusTriggerMS = 0;
std::uint32_t Title::sSylusHeldMS = 0;

namespace {

// Both shoulders held, then hint: a gesture no child makes by chance.
const std::uint32_t kShoulders = mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER;

// Shared by the registration and the first manual call in RegisterSettings, so the two cannot
// drift apart.
const char* const kDisableShuffling = "Disable Random Exhaustive Shuffling";

// The debug setting is the one switch of every shuffle bag.
void ApplyShufflingSetting(void*, const char* name) {
    // The setting says "disable", hence the negation: false leaves shuffling on. Without a
    // settings object the bags keep the state they had.
    if (const mw::Settings* settings = mw::Settings::s_pSettings) {
        mw::RandomExhaustiveBase::SetAllShufflingEnabled(!settings->GetBoolValue(name));
    }
}

// The object only has to be set for the registry to notify.
mw::SettingChangedNotifier s_shufflingNotifier = {&s_shufflingNotifier, &ApplyShufflingSetting, 0};

} // namespace

Title::Title() : m_LastThrottleTime(0), m_AudioRoot("Audio/"), m_Statistics("Title"), m_FramesPerSecond(0) {}

Title::~Title() {}

void Title::Enter() {
    mw::GameHost::Create();
    mw::PathRegistry::Create();
    mw::ScreenManager::Create();
    mw::Settings::Create();
    mw::WindowManager::Create();
    mw::Input::Create(1);
    mw::FontManager::Create();
    mw::DebugOverlay::Create();
    mw::DownloadManager::Create();
    mw::SoundPlayer::Create(16, false);
    BadgeManager::Create();
    mw::ModelManager::Create();

    // Without the model the transition fades only.
    std::string modelPath;
    // The registry was created above, so the pointer is used unchecked. A missing model is
    // reported but does not stop start-up.
    mw::PathRegistry* paths = mw::PathRegistry::sm_pInstance;
    if (!paths->FindFile(paths->m_ModelPaths, "ScreenTransition.mmd", modelPath))
        mw::RefuseAsset("Title::Enter", "ScreenTransition.mmd", "not found, the transition fades only");
    ScreenTransition::Create(modelPath);
    // Needs both the window manager and the transition, so it can only come after their creation.
    mw::WindowManager::sm_pInstance->OpenWindow(ScreenTransition::sm_pInstance, true);

    mw::SoundPlayer::m_pSoundPlayer->Initialize(m_AudioRoot);
    // Needs the settings object created above. The call is virtual, so a derived title's own
    // registration runs here.
    RegisterSettings();
    mw::Input::s_pInput->Update(0);
}

void Title::HandleInput() {
    UpdateStatistics();
    mw::GameHost::s_pGameHost->Update();
    mw::Input::s_pInput->Update(0);

    // Nothing reaches the windows while the screen fades or stays dark.
    const ScreenTransition* transition = ScreenTransition::sm_pInstance;
    // Returning here skips the debug gestures as well as the windows. The input was still updated
    // above, so its state stays current during a fade.
    if (transition && transition->IsFadedOrTransitioning()) return;
    mw::WindowManager::sm_pInstance->HandleInput();
    if (mw::Cheats_pf::AreEnabled()) HandleDebugGestures();
}

void Title::UpdateStatistics() {
    mw::GameHost* host = mw::GameHost::s_pGameHost;
    mw::Profiler& stats = m_Statistics;
    const std::uint32_t now = host->GetCurrentMilliseconds();
    // Measured from the clock reading stored at the end of the previous call. Unsigned subtraction
    // stays right when the millisecond counter wraps.
    stats.m_LastFrameDelta = now - stats.m_LastFrameTime;
    stats.m_CurrentTime = now;
    stats.m_SumOfDeltas += stats.m_LastFrameDelta;
    if (stats.m_FrameCount == kStatisticsFrames) {
        // The rate comes from the whole period, not from one frame: 20 deltas adding up to 400 ms
        // give 20 * 1000 / 400 = 50 frames per second and an average of 20 ms. A sum of 0 gives
        // rate 0 instead of a division by zero.
        const std::uint32_t rate = stats.m_SumOfDeltas ? kStatisticsFrames * 1000u / stats.m_SumOfDeltas : 0u;
        stats.m_FramesPerSecond = mw::FixedPoint(rate);
        stats.m_AverageFrameTime = stats.m_SumOfDeltas / kStatisticsFrames;
        stats.m_SumOfDeltas = 0;
        stats.m_FrameCount = 0;
    }
    // Copied every frame, though the value behind it changes only when a period closes, which
    // keeps the displayed number steady.
    m_FramesPerSecond = static_cast<std::uint32_t>(stats.m_FramesPerSecond.ToInt());
    stats.m_LastFrameTime = host->GetCurrentMilliseconds();
    ++stats.m_FrameCount;
}

void Title::HandleDebugGestures() {
    const std::uint32_t now = mw::GameHost::s_pGameHost->GetCurrentMilliseconds();
    const mw::Screen* screen = mw::ScreenManager::Get();
    const mw::Screen::MultiTouchState* touch = mw::FirstTouch(screen);
    // The press stores the start time and the release turns it into a duration, usually many
    // frames later, which is why both values outlive the call. A new press resets the duration, so
    // an earlier long hold cannot count for a later tap.
    if (touch) {
        if (touch->m_bPressed) {
            sSylusHeldMS = 0;
            sSylusTriggerMS = now;
        }
        if (touch->m_bReleased) sSylusHeldMS = now - sSylusTriggerMS;
    }

    mw::Controller* controller = mw::Input::s_pInput->GetController(0);
    // Both shoulder bits must be held, so the mask is compared as a whole; testing for non-zero
    // would accept one shoulder. Hint must be newly triggered, so keeping it down does not ask
    // again each frame.
    if (controller && controller->GetHeldButtons(kShoulders) == kShoulders &&
        controller->GetTriggeredButtons(mw::BUTTON_HINT)) {
        ShowSettingsScene();
        return;
    }
    // Judged only in the frame of the release, and strictly: 3000 ms is too short, 3001 ms is
    // enough. The place of the lift counts, not that of the press; with a right edge at 256, x
    // must be above 241.
    if (touch && touch->m_bReleased && sSylusHeldMS > kCornerHoldMs) {
        mw::Rectangle mapping;
        screen->GetVirtualPixelMapping(mapping);
        const mw::Vector2& at = touch->m_UpPosition;
        if (at.x > mapping.right - mw::FixedPoint(kCornerSize) && at.y > mapping.bottom - mw::FixedPoint(kCornerSize))
            ShowSettingsScene();
    }
}

void Title::ShowSettingsScene() {
    SceneManager* manager = SceneManager::sm_pInstance;
    if (!manager || manager->GetSceneId() == SceneManager::kSettingsSceneId) return;
    // Works on a copy of the current row. The changed exit has to be stored before DoneScene is
    // called, because that call leaves through this same exit.
    SceneData row = manager->GetSceneData();
    row.next[ExitReason::eSettings] = SceneManager::kSettingsSceneId;
    manager->SetSceneData(row);
    manager->DoneScene(ExitReason::eSettings);
}

std::uint32_t Title::Update() {
    const mw::GameHost* host = mw::GameHost::s_pGameHost;
    std::uint32_t ms = host->m_DeltaTime;
    // Replaces a stall, such as a long load, with the nominal time of the frame's ticks: 1 tick
    // gives 16 ms, 2 ticks give 33 ms. A delta of exactly 1000 ms still passes unchanged.
    if (ms > kMaxFrameMs) ms = host->m_FrameTicks * 1000u / 60u;

    if (mw::SoundPlayer* player = mw::SoundPlayer::m_pSoundPlayer) player->Update(ms);
    if (SceneManager* scenes = SceneManager::sm_pInstance) scenes->Update(ms);
    mw::WindowManager::sm_pInstance->Update(ms);
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->Update(ms);
    if (mw::Cheats_pf::AreEnabled() && mw::DebugOverlay::sm_pInstance) mw::DebugOverlay::sm_pInstance->Update(ms);
    return ms;
}

void Title::Draw() {
    mw::WindowManager* windows = mw::WindowManager::sm_pInstance;
    windows->Clear();
    windows->Draw();
    if (mw::Cheats_pf::AreEnabled()) {
        // Queues its text in the overlay, so it has to run before the overlay is drawn below.
        PrintStatistics();
        if (mw::DebugOverlay* overlay = mw::DebugOverlay::sm_pInstance) overlay->Draw();
    }
    mw::ScreenManager::GetPtr()->SwapBuffers(0);
}

mw::Vector3 Title::StatisticsColour(std::uint32_t framesPerSecond) {
    const mw::FixedPoint one(1);
    // Tested from the highest limit down, so each test needs only its lower bound: 25 fails the
    // first and passes the second, giving yellow.
    if (framesPerSecond >= 30) return mw::Vector3(mw::FixedPoint(), one, mw::FixedPoint());
    if (framesPerSecond >= 20) return mw::Vector3(one, one, mw::FixedPoint());
    return mw::Vector3(one, one, one);
}

void Title::PrintStatistics() {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    mw::DebugOverlay* overlay = mw::DebugOverlay::sm_pInstance;
    if (!settings || !overlay || !settings->GetBoolValue("Print FPS")) return;
    overlay->AddString(false, StatisticsColour(m_FramesPerSecond), "FPS: %u", static_cast<unsigned>(m_FramesPerSecond));
}

void Title::Throttle() {
    const mw::Settings* settings = mw::Settings::s_pSettings;
    if (!settings || !settings->GetBoolValue("Throttle Framerate")) return;
    const mw::GameHost* host = mw::GameHost::s_pGameHost;
    const std::uint32_t now = host->GetCurrentMilliseconds();
    // Zero means no frame has been timed yet: the first throttled call only records the time and
    // does not sleep.
    if (m_LastThrottleTime == 0) {
        m_LastThrottleTime = now;
        return;
    }
    // No target rate gives no period: nothing to wait for.
    const std::uint32_t period = host->GetFramePeriodMs();
    const std::uint32_t spent = now - m_LastThrottleTime;
    // With a period of 33 ms and 20 ms spent, this sleeps 13 ms. The clock is read again
    // afterwards, so the next frame is measured from the real wake-up time even if the sleep ran
    // long.
    if (spent < period) {
        host->Sleep(period - spent);
        m_LastThrottleTime = host->GetCurrentMilliseconds();
    } else {
        // A late frame starts a fresh period from now; the lost time is not made up by shortening
        // later frames.
        m_LastThrottleTime = now;
    }
}

void Title::Leave() {
    // The player is shut down, and the transition window closed, while their managers still exist;
    // the destruction below relies on both being done. A window that is already closed is not
    // closed again.
    if (mw::SoundPlayer* player = mw::SoundPlayer::m_pSoundPlayer) player->Shutdown();
    ScreenTransition* transition = ScreenTransition::sm_pInstance;
    mw::WindowManager* windows = mw::WindowManager::sm_pInstance;
    if (transition && windows && transition->GetWindowState() != mw::Window::eClosed) windows->CloseWindow(transition);

    BadgeManager::Destroy();
    mw::SoundManager::Destroy();
    mw::SoundPlayer::Destroy();
    mw::DownloadManager::Destroy();
    mw::DebugOverlay::Destroy();
    mw::FontManager::Destroy();
    mw::GameHost::Destroy();
    ScreenTransition::Destroy();
    mw::ModelManager::Destroy();
    mw::WindowManager::Destroy();
    mw::Settings::Destroy();
    mw::ScreenManager::Destroy();
    mw::Input::Destroy();
    mw::PathRegistry::Destroy();
}

void Title::RegisterSettings() {
    mw::Settings* settings = mw::Settings::s_pSettings;
    settings->RegisterU32("Sound Duck Amount", 10, 0, 100, 5, "1.Global");
    settings->RegisterU32("Sound Duck Step", 4, 1, 10, 1, "1.Global");
    settings->RegisterU32("Background Music Level", 60, 0, 100, 5, "1.Global");
    settings->RegisterBool("Throttle Framerate", false, "2.Debug");
    settings->RegisterBool("Erase Save Game", false, "2.Debug");
    settings->RegisterBool("Award All Badges", false, "1.Global");
    settings->RegisterBool(kDisableShuffling, false, "1.Global", &s_shufflingNotifier);
    // Applies the setting's current value once by hand, so the shuffle bags agree with it from the
    // start and not only after the first change.
    ApplyShufflingSetting(nullptr, kDisableShuffling);
    settings->RegisterBool("Print FPS", false, "2.Debug");
}

} // namespace mwfw
