/*
 * Takes the program from one scene to the next through steps on a single sequencer. DoneScene
 * decides whether a request is carried out, deferred or refused, stores the next row as pending
 * and lets LeaveScene queue the steps. DestroyScene makes the pending row current, so the creation
 * step behind it reads the new id. EnterScene then adds the play step at the end of the same
 * queue, which puts it after the fade in.
 */
#include "framework/scene/SceneManager.h"

#include <cstring>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/scene/Scene.h"
#include "engine/screen/Window.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "framework/scene/DebugSettingsScene.h"
#include "framework/scene/FaderSeqItem.h"
#include "framework/sequencer/ClassCheckBoolFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItem.h"

namespace mwfw {

SceneManager* SceneManager::sm_pInstance = nullptr;
const std::uint32_t SceneManager::kSceneChangeId = mw::HashConst("SceneChange");
const std::uint32_t SceneManager::kPlayStepId = mw::HashConst("ScenePlay");

namespace {

SceneData ZeroRow() {
    SceneData row;
    std::memset(&row, 0, sizeof(row));
    return row;
}

} // namespace

SceneManager::SceneManager()
    : m_TitleExitReason(ExitReason::eLeaveTitle), m_pScene(nullptr), m_CurrentSceneData(ZeroRow()),
      m_PendingSceneData(ZeroRow()), m_LastMissingScene(0), m_bPlayPending(false), m_bDeferred(false),
      m_DeferredReason(ExitReason::eCompleted) {
    mw::AutomationPrintf("SceneManager::SceneManager()\n");
    m_BackgroundMusic.SetVolume(100);
    m_BackgroundMusic.SetPan(0);
    m_BackgroundMusic.SetLoop(true);
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->SetBackgroundMusic(&m_BackgroundMusic);
    for (const SceneData& row : FrameworkSceneData::Table) AddSceneRow(&row);
}

SceneManager::~SceneManager() {
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) {
        // Withdrawn only while it is still the registered music, so a sound set by someone else
        // stays.
        if (sounds->GetBackgroundMusic() == &m_BackgroundMusic) sounds->SetBackgroundMusic(nullptr);
    }
    // The derived part of a manager is already gone here, so only this class's own version can
    // run; the qualified name makes that plain.
    SceneManager::DestroyScene();
    m_Sequencer.Empty();
    if (sm_pInstance == this) sm_pInstance = nullptr;
}

void SceneManager::OnEventOccurred(mw::Scene*, const mw::EventData*) { DoneScene(ExitReason::eCompleted); }

void SceneManager::Update(std::uint32_t ms) {
    // The steps may delete or replace the scene, so m_pScene is read after them. A scene created
    // in this call also gets its first Update in it.
    m_Sequencer.Update(ms);
    if (m_pScene) m_pScene->Update(ms);
}

mw::Scene* SceneManager::GetScene() { return m_pScene; }

SceneData SceneManager::GetSceneData() { return m_CurrentSceneData; }

std::uint32_t SceneManager::GetSceneId() { return m_CurrentSceneData.id; }

void SceneManager::SetSceneData(const SceneData& row) { m_CurrentSceneData = row; }

SceneData SceneManager::GetSceneDataFromTable(std::uint32_t id) {
    SceneTable::const_iterator it = m_SceneTable.find(id);
    if (it == m_SceneTable.end() || !it->second) {
        mw::AutomationPrintf("SceneManager::GetSceneDataFromTable: no row for scene %u\n", id);
        return ZeroRow();
    }
    return *it->second;
}

void SceneManager::AddSceneRow(const SceneData* row) {
    // An id already in the table gets the new row, so a row added after construction can replace
    // one of the framework's. The row must live as long as the table points to it.
    if (row) m_SceneTable[row->id] = row;
}

bool SceneManager::CreateCurrScene() { return CreateScene(GetSceneId()); }

bool SceneManager::CreateScene(std::uint32_t id) {
    if (id == kSettingsSceneId) {
        m_pScene = new DebugSettingsScene();
        // Forgets the last missing id, so that it is reported again if a later change fails on it.
        m_LastMissingScene = 0;
        EnterScene();
        return true;
    }
    // Said once per id, not on every retry of the change's creation step.
    if (id != m_LastMissingScene) mw::AutomationPrintf("SceneManager::CreateScene: no scene for id %u\n", id);
    m_LastMissingScene = id;
    return false;
}

void SceneManager::PauseScene() {
    if (m_pScene) m_pScene->Pause();
}

void SceneManager::ResumeScene() {
    if (m_pScene) m_pScene->Resume();
}

bool SceneManager::IsChangePending() const { return m_bPlayPending || m_Sequencer.HasSeqID(kSceneChangeId) != 0; }

// The play-pending test must come before IsChangePending, which is also true during the fade in
// and would turn a deferral into a refusal. A request 100 ms into the 500 ms fade in is deferred;
// a second one before the play step is refused, so the first reason stands.
SceneManager::eRequest SceneManager::TakeRequest(ExitReason::eExitReason reason) const {
    if (reason == ExitReason::eLeaveTitle || m_TitleExitReason == ExitReason::eExitConfirmed) return eCarryOut;
    // The scene in front has not played yet: its request waits for the play step.
    if (m_pScene && m_bPlayPending) return m_bDeferred ? eRefuse : eDefer;
    // The scene being left still stands, or there is no scene between two.
    if (IsChangePending()) return eRefuse;
    return eCarryOut;
}

bool SceneManager::DoneScene(ExitReason::eExitReason reason) {
    switch (TakeRequest(reason)) {
    case eRefuse:
        mw::AutomationPrintf("SceneManager::DoneScene: a scene change is under way, reason %u ignored\n",
                             static_cast<unsigned>(reason));
        return false;
    case eDefer:
        mw::AutomationPrintf("SceneManager::DoneScene: reason %u waits for the scene's play step\n",
                             static_cast<unsigned>(reason));
        m_bDeferred = true;
        m_DeferredReason = reason;
        return true;
    case eCarryOut:
        break;
    }
    m_PendingSceneData = GetNextScene(reason);
    // Remembers the scene being left, so that a 0 entry in the new row can lead back to it.
    m_PendingSceneData.returnId = GetSceneId();
    LeaveScene(reason);
    return true;
}

void SceneManager::EnterScene() {
    if (!m_pScene) return;
    m_pScene->AddListener(this);
    mw::Window* view = m_pScene->GetView(0);
    if (view && mw::WindowManager::sm_pInstance) mw::WindowManager::sm_pInstance->OpenWindow(view, false);
    // Both flags are set before Enter, so a DoneScene call made inside it is deferred. With the
    // play flag still down it would be refused during a change, as the fade in is still queued.
    m_bPlayPending = true;
    m_bDeferred = false;
    m_pScene->Enter();
    // Lets scripted runs find where each scene starts.
    const mw::GameHost* host = mw::GameHost::s_pGameHost;
    mw::AutomationPrintf("scene %u entered at frame %u\n", static_cast<unsigned>(GetSceneId()),
                         host ? static_cast<unsigned>(host->m_FrameCount) : 0u);
    // The separate tag keeps this step from counting as part of a change while it runs; otherwise
    // the deferred request made from it could be refused.
    m_Sequencer.AppendItem(NewClassFuncSeqItem<&SceneManager::RunPlayStep>(this, kPlayStepId));
}

void SceneManager::RunPlayStep() {
    // The flag stays up during the scene's play, so a request made there is deferred as well. It
    // must be down before DoneScene is called below, which would otherwise defer the request
    // again.
    PlayScene();
    m_bPlayPending = false;
    if (!m_bDeferred) return;
    m_bDeferred = false;
    DoneScene(m_DeferredReason);
}

void SceneManager::PlayScene() {
    if (m_pScene) m_pScene->Play();
}

void SceneManager::LeaveScene(ExitReason::eExitReason reason) {
    // The scene stays in front during the fade out, so its input is locked before anything is
    // queued.
    if (m_pScene) m_pScene->LockInput();
    if (reason == ExitReason::eLeaveTitle || m_TitleExitReason == ExitReason::eExitConfirmed) {
        // Leaving the title queues nothing: the scene is neither destroyed nor replaced here, and
        // the pending row stays pending.
        if (m_pScene) m_pScene->Leave();
        return;
    }
    QueueFadeOutEffect(reason);
    // Bound to the present scene, which the next step deletes, so the two must stay in this order.
    if (m_pScene) m_Sequencer.AppendItem(NewClassFuncSeqItem<&mw::Scene::Leave>(m_pScene, kSceneChangeId));
    m_Sequencer.AppendItem(NewClassFuncSeqItem<&SceneManager::DestroyScene>(this, kSceneChangeId));
    // The step waits for the result true, which holds back the fade in until there is a scene to
    // show. The call is virtual, so a derived manager's creation runs here.
    m_Sequencer.AppendItem(NewClassCheckBoolFuncSeqItem<&SceneManager::CreateCurrScene>(this, true, kSceneChangeId));
    QueueFadeInEffect();
}

void SceneManager::QueueFadeOutEffect(ExitReason::eExitReason) {
    m_Sequencer.AppendItem(new FaderSeqItem(kFadeMs, false, kSceneChangeId));
}

void SceneManager::QueueFadeInEffect() { m_Sequencer.AppendItem(new FaderSeqItem(kFadeMs, true, kSceneChangeId)); }

void SceneManager::DestroyScene() {
    if (m_pScene) {
        mw::Scene* scene = m_pScene;
        // Cleared first, so that code asking for the current scene while this one is closed and
        // deleted gets null.
        m_pScene = nullptr;
        mw::Window* view = scene->GetView(0);
        // The view comes from the scene, so the window manager has to close it before the scene is
        // deleted.
        if (view && view->GetWindowState() != mw::Window::eClosed && mw::WindowManager::sm_pInstance)
            mw::WindowManager::sm_pInstance->CloseWindow(view);
        delete scene;
    }
    // A request waiting for a play step goes with its scene.
    m_bPlayPending = false;
    m_bDeferred = false;
    // Done even when there was no scene, as on the first change. Until this point GetSceneId still
    // names the scene being left.
    m_CurrentSceneData = m_PendingSceneData;
}

SceneData SceneManager::GetNextScene(ExitReason::eExitReason reason) {
    std::uint32_t id = 0;
    // eLeaveTitle is 7, one past the last index of next, so it is handled before the table lookup.
    if (reason == ExitReason::eLeaveTitle) {
        id = kMainSceneId;
    } else if (static_cast<unsigned>(reason) < ExitReason::kRowReasons) {
        id = m_CurrentSceneData.next[reason];
        // If scene 7 opened the settings, their row has returnId 3's caller, 7, and a 0 entry
        // leads back to 7. Scene 7 then has returnId 3, so a 0 entry in its own row makes 7 again
        // instead of reopening the settings.
        if (id == 0) {
            id = m_CurrentSceneData.returnId;
            // The first scene, or one reached from the settings scene, is made again.
            if (id == 0 || id == kSettingsSceneId) id = m_CurrentSceneData.id;
        }
    } else {
        mw::AutomationPrintf("SceneManager::GetNextScene: no exit reason %u\n", static_cast<unsigned>(reason));
        id = m_CurrentSceneData.id;
    }
    // An id without a row comes back as a zero row, whose id differs from the one asked for.
    SceneData row = GetSceneDataFromTable(id);
    if (row.id != id) {
        // No row to go to: the scene is made again rather than waiting dark for a scene
        // that can never be created.
        mw::AutomationPrintf("SceneManager::GetNextScene: scene %u has no row, scene %u is made again\n", id,
                             m_CurrentSceneData.id);
        row = m_CurrentSceneData;
    }
    return row;
}

} // namespace mwfw
