/*
 * Passes the host's calls on to the embedded title, and stops and restarts input and sound around
 * a suspension. Suspend and Resume share one sound routine that differs only in its flag, so both
 * go over the same music and categories and obey the same pop-up test.
 */
#include "game/app/GameApp.h"

#include "engine/input/Input.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"

namespace game {

GameApp::GameApp() {}

GameApp::~GameApp() {}

void GameApp::Enter() {
    EnableTitleAllocator();
    m_Title.Enter();
}

void GameApp::Update() {
    // Called directly, in this order, whatever a subclass of the title overrides.
    m_Title.GameTitle::HandleInput();
    m_Title.GameTitle::Update();
    m_Title.GameTitle::Draw();
    m_Title.mwfw::Title::Throttle();
}

void GameApp::Exit() { m_Title.Leave(); }

void GameApp::Suspend() {
    // The input object is reached through a global pointer, so a null one is skipped and the
    // sounds are still handled.
    if (mw::Input* input = mw::Input::s_pInput) input->Suspend();
    PauseSounds(true);
}

void GameApp::Resume() {
    if (mw::Input* input = mw::Input::s_pInput) input->Resume();
    PauseSounds(false);
}

void GameApp::PauseSounds(bool pause) {
    const GameSceneManager* scenes = GameSceneManager::Get();
    // The pop-up's own voice and clicks carry on; what it paused stays paused.
    if (scenes && scenes->IsExitPopUpOpen()) return;
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    if (!sounds) return;
    mw::StreamingSound* music = sounds->GetBackgroundMusic();
    if (music && music->IsPlaying()) {
        if (pause) music->Pause();
        else music->Resume();
    }
    // Both ends are included, which gives ids 1 to 11; eSkip (0) and eStylus (12) lie outside and
    // are left alone.
    for (std::uint32_t category = SoundCategory::eVoice; category <= SoundCategory::eSystem; ++category) {
        if (pause) sounds->Pause(category);
        else sounds->Resume(category);
    }
}

} // namespace game
