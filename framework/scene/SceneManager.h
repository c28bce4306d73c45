#ifndef MWFW_SCENEMANAGER_H
#define MWFW_SCENEMANAGER_H

#include <cstdint>
#include <map>

#include "engine/core/EventSource.h"
#include "engine/sound/StreamingSound.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneData.h"
#include "framework/sequencer/Sequencer.h"

namespace mw {
class Scene;
}

namespace mwfw {

// Owns the one current scene, the table of scene rows and the sequencer through which
// every change of scene runs: lock input, fade out, leave, destroy, create (retried every
// frame until it succeeds), fade in, play. A scene ends by asking, with an exit reason;
// the current row says where each reason leads. The game derives its manager from this
// class: every step below calls the others through the virtual table.
//
// A change is in progress from DoneScene until the new scene's play step has run. A
// request from the scene that is current is never lost: one made before that scene's
// play step has run (during the fade in, or from its own Play) is carried out right after
// the play step. Only a request while the scene being left still stands, or while there
// is no scene at all, is refused with a debug line (the queued steps are bound to the
// scene the change deletes). Leaving the title (eLeaveTitle, or the title's exit reason eExitConfirmed)
// is never refused.
class SceneManager : public mw::EventListener<mw::Scene> {
public:
    typedef std::map<std::uint32_t, const SceneData*> SceneTable;

    // The one instance; set by whoever creates the manager (the game's Create).
    static SceneManager* sm_pInstance;
    // The scene-change steps carry this tag on the manager's sequencer.
    static const std::uint32_t kSceneChangeId;
    // The new scene's play step, queued behind the change's own steps.
    static const std::uint32_t kPlayStepId;
    static constexpr std::uint16_t kFadeMs = 500;
    // The framework's own scenes. Main and panic have rows but are never made: main is
    // where leaving the title leads. Settings is the debug settings scene.
    static constexpr std::uint32_t kMainSceneId = 1;
    static constexpr std::uint32_t kPanicSceneId = 2;
    static constexpr std::uint32_t kSettingsSceneId = 3;

    SceneManager();

    // A scene that notifies the manager has ended with eCompleted.
    void OnEventOccurred(mw::Scene* scene, const mw::EventData* data) override;
    virtual ~SceneManager();
    // The sequencer, then the current scene.
    virtual void Update(std::uint32_t ms);
    virtual mw::Scene* GetScene();
    virtual SceneData GetSceneData();
    virtual std::uint32_t GetSceneId();
    virtual void SetSceneData(const SceneData& row);
    // A copy of the table row; a zero row and a debug line for an id without one.
    virtual SceneData GetSceneDataFromTable(std::uint32_t id);
    virtual bool CreateCurrScene();
    // The framework's own scene is 3, the debug settings scene: made current and entered.
    // Any other id fails (with a debug line); the game's manager creates its scenes here.
    virtual bool CreateScene(std::uint32_t id);
    virtual void PauseScene();
    virtual void ResumeScene();
    // True when the request was taken: carried out now, or after the current scene's play
    // step; false when it was refused, so the caller may ask again.
    virtual bool DoneScene(ExitReason::eExitReason reason);
    // Opens view 0, calls Enter and queues the play step.
    virtual void EnterScene();
    virtual void PlayScene();
    virtual void LeaveScene(ExitReason::eExitReason reason);
    virtual void QueueFadeOutEffect(ExitReason::eExitReason reason);
    virtual void QueueFadeInEffect();
    // Closes view 0 when open and deletes the scene; the pending row becomes current.
    virtual void DestroyScene();
    virtual SceneData GetNextScene(ExitReason::eExitReason reason);

    // True from DoneScene until the play step of the next scene has run.
    bool IsChangePending() const;
    // What DoneScene would do with a request now.
    enum eRequest { eCarryOut, eDefer, eRefuse };
    eRequest TakeRequest(ExitReason::eExitReason reason) const;
    bool HasSceneRow(std::uint32_t id) const { return m_SceneTable.count(id) != 0; }
    // Enters a static row under its id (the row itself is not copied).
    void AddSceneRow(const SceneData* row);
    const SceneData& GetPendingSceneData() const { return m_PendingSceneData; }
    Sequencer& GetSequencer() { return m_Sequencer; }
    mw::StreamingSound& GetBackgroundMusic() { return m_BackgroundMusic; }

    std::uint32_t m_TitleExitReason;

protected:
    mw::StreamingSound m_BackgroundMusic;
    Sequencer m_Sequencer;
    mw::Scene* m_pScene;
    SceneTable m_SceneTable;
    SceneData m_CurrentSceneData;
    SceneData m_PendingSceneData;

private:
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The play step: the scene's play, then a request it deferred.
    void RunPlayStep();

    std::uint32_t m_LastMissingScene;
    // Set when a scene is entered, cleared once its play step has run.
    bool m_bPlayPending;
    // A request of the current scene made before its play step.
    bool m_bDeferred;
    ExitReason::eExitReason m_DeferredReason;
};

} // namespace mwfw

#endif
