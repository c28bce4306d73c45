/*
 * Runs a level as a walk through numbered arenas, with scrolling backgrounds, a game lock and
 * layered drawing. LoadLevel feeds the file's chunks to FunFileLoaderCallback, which fills the
 * arena set, paths and strings; InitCurrentArenas then picks the current and next arenas from
 * m_ArenaCounter. TransitionArenas, called with the view, widens the world bounds when the current
 * arena is done and moves the walk one arena on. GotoNextArena and the forced flag leave requests
 * that it picks up on its next call. UnloadLevel undoes the load, and arenas deleted elsewhere are
 * dropped through ForgetArena.
 */
#include "framework/world/WorldScene.h"

#include <GLES/gl.h>

#include "engine/agent/AgentEngine.h"
#include "engine/agent/Character.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/core/Cheats_pf.h"
#include "engine/files/PathRegistry.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/level/LevelLoader.h"
#include "engine/level/LevelLoaderCallback.h"
#include "engine/level/LevelStream.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/scene/AgentContext.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/PhysicsContext.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/view/Camera.h"
#include "framework/level/Arena.h"
#include "framework/level/Geometry.h"
#include "framework/level/LadderAgent.h"
#include "framework/level/PassThroughAgent.h"
#include "framework/level/ScrollerScene.h"
#include "framework/level/WallAgent.h"
#include "framework/world/WorldSceneView.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::WorldScene, "WorldScene", mw::Scene)

namespace {

// Alpha test threshold of the foreground: 655 / 65536, about 0.01.
const std::int32_t kForegroundAlphaRef = 655;

// The automatic arena is not used here; the walk goes by number, so a deleted arena
// leaves its number empty; the numbered arenas go before the global one at unload.
const ArenaSet::Rules kArenaRules{false, 0, 0, true, true};

// Takes the pointer by reference so the shared static itself becomes null; a second call then
// deletes null, which does nothing.
template <typename T>
void DeleteTag(T*& instance) {
    delete instance;
    instance = nullptr;
}

// Without a path registry each file counts as missing.
bool LevelFileExists(const std::string& name) {
    std::string found;
    return mw::PathRegistry::sm_pInstance &&
           mw::PathRegistry::sm_pInstance->FindFile(mw::PathRegistry::sm_pInstance->m_LevelPaths, name, found);
}

} // namespace

WorldScene::WorldScene(std::uint32_t sceneId)
    : m_Background(32, 0),
      m_Foreground(32, 0),
      m_bHasForeground(false),
      m_PathCount(0),
      m_ArenaSet(*this, m_ContextPool, kArenaRules, [this](mw::Agent* arena) { ForgetArena(arena); }),
      m_pCurrentArena(nullptr),
      m_pNextArena(nullptr),
      m_pActiveArena(nullptr),
      m_ArenaCounter(0),
      m_Unused(5),
      m_SceneId(sceneId),
      m_LockHolder(LockHolder::eNobody),
      m_bLevelLoaded(false),
      m_bSceneLockDown(false),
      m_bNextArenaRequested(false),
      m_bForcedTransition(false),
      m_pTrackedCharacter(nullptr) {
    // Each hull is given the address of the particle in its own array element.
    for (Barrier& b : m_Barriers) {
        b.hull.Initialize(&b.particle, mw::FixedPoint(6), mw::FixedPoint(6), mw::FixedPoint(), mw::FixedPoint(1),
                          nullptr, WallAgent::s_wallInstance, mw::FixedPoint(256));
    }
    m_StopWatch.Start();
}

// A virtual call in a destructor doesn't reach a subclass override, so this runs WorldScene's own
// version. If the subclass has already unloaded, m_bLevelLoaded is false and it returns at once.
WorldScene::~WorldScene() { UnloadLevel(); }

void WorldScene::Enter() {
    SetupWorld();
    // Cleared after SetupWorld rather than before, so that the clear also covers input recorded
    // while the world was being set up.
    mw::Controller* controller = mw::Input::s_pInput ? mw::Input::s_pInput->GetController(0) : nullptr;
    if (controller) controller->Clear();
}

void WorldScene::Leave() {}

void WorldScene::Update(std::uint32_t ms) {
    // The stop watch stands still while the player or a cutscene holds the lock.
    if (HasPermissionToUpdate(LockHolder::eScene)) m_StopWatch.Update(ms);
}

mw::ContextPool* WorldScene::GetContextPool() { return &m_ContextPool; }

mw::AgentFactoryManager* WorldScene::GetAgentFactoryManagerPtr() { return &m_AgentFactoryManager; }

// Paints back to front: background, physics, world animations, foreground, overlay. The camera
// applies up to the foreground; the overlay is drawn after both matrices are popped, so it uses
// the caller's matrices and doesn't scroll.
void WorldScene::Draw(WorldSceneView& view) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    mw::ApplyOrthographicProjection(&view, mw::FixedPoint(), mw::FixedPoint(-1000));
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    view.GetCamera().Apply();
    DrawBackgrounds(view);
    const mw::PhysicsContext* physics = m_ContextPool.m_pPhysicsContext;
    if (physics && physics->m_pPhysicsEngine) physics->m_pPhysicsEngine->Draw();
    const mw::AnimationContext* world = m_ContextPool.m_pWorldAnimationContext;
    if (world && world->m_pAnimationEngine) {
        // Must be set before the engine draws, so that it works with this frame's view and not the
        // last one.
        world->m_pAnimationEngine->m_visibleBounds = view.GetCamera().GetViewRect();
        world->m_pAnimationEngine->Draw();
    }
    // Both settings stay in force for the overlay and after the method returns.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    if (m_bHasForeground) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFuncx(GL_GREATER, kForegroundAlphaRef);
        m_Foreground.Draw();
        glDisable(GL_ALPHA_TEST);
    }
    // glPopMatrix acts on the stack of the current mode, so each pop needs its mode selected
    // first. The method ends in modelview mode.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const mw::AnimationContext* overlay = m_ContextPool.m_pOverlayAnimationContext;
    if (overlay && overlay->m_pAnimationEngine) overlay->m_pAnimationEngine->Draw();
}

void WorldScene::FinishLoad() {}
void WorldScene::Unload() {}
void WorldScene::PreLoadAssets() {}
void WorldScene::SetSceneLockDown(bool lockDown) { m_bSceneLockDown = lockDown; }
bool WorldScene::IsSceneLockedDown() { return m_bSceneLockDown; }

const std::string& WorldScene::GetStringById(std::uint32_t index) const { return m_StringTable.GetString(index); }

// Does nothing while a level is loaded; UnloadLevel must come first. Factories are registered
// before the file is read, and standing arenas load after it, since the chunks fill the arena set.
// PreLoadAssets still sees IsLevelLoaded() as false.
void WorldScene::LoadLevel(const std::string& path) {
    if (m_bLevelLoaded) return;
    RegisterFactories();
    mw::LevelLoader loader(this, &mw::LevelLoaderCallback<WorldScene, &WorldScene::FunFileLoaderCallback>);
    loader.Load(path);
    // The numbered arenas are loaded by the walk (InitCurrentArenas).
    m_ArenaSet.LoadStandingArenas();
    PreLoadAssets();
    m_bLevelLoaded = true;
}

void WorldScene::ForgetArena(mw::Agent* arena) {
    // Separate tests rather than a chain, because the current and active pointers usually hold the
    // same arena. Once the current one is null, TransitionArenas returns at once.
    if (arena == m_pCurrentArena) m_pCurrentArena = nullptr;
    if (arena == m_pNextArena) m_pNextArena = nullptr;
    if (arena == m_pActiveArena) m_pActiveArena = nullptr;
}

// m_ArenaCounter is left as it is, so InitCurrentArenas after a reload resumes at the arena
// reached, unless SetArenaCounter changes it.
void WorldScene::UnloadLevel() {
    if (!m_bLevelLoaded) return;
    m_pPaths.reset();
    m_PathCount = 0;
    DeleteTag(WallAgent::s_wallInstance);
    DeleteTag(LadderAgent::s_ladderInstance);
    DeleteTag(PassThroughAgent::s_Instance);
    m_pCurrentArena = nullptr;
    m_pNextArena = nullptr;
    m_pActiveArena = nullptr;
    // Each arena leaves the agent engine as it goes (a loaded one unloads first); the
    // global arena went into the engine with the level, and goes with it.
    m_ArenaSet.ReleaseAll();
    m_bLevelLoaded = false;
}

bool WorldScene::HandleInput(WorldSceneView&) {
    mw::Controller* controller = mw::Input::s_pInput ? mw::Input::s_pInput->GetController(0) : nullptr;
    if (!controller || !mw::Cheats_pf::AreEnabled() || controller->GetHeldButtons(mw::BUTTON_LEFT_SHOULDER) == 0) {
        return false;
    }
    // Tested first, so finishing wins when both directions are triggered in the same frame.
    if (controller->GetTriggeredButtons(mw::BUTTON_DPAD_RIGHT) != 0) {
        FinishWorld();
        return true;
    }
    if (controller->GetTriggeredButtons(mw::BUTTON_DPAD_LEFT) != 0) {
        GotoNextArena();
        return true;
    }
    return false;
}

void WorldScene::GotoNextArena() {
    if (m_pNextArena) {
        // Only a request: the change happens in the next TransitionArenas call, which clears the
        // flag.
        m_bNextArenaRequested = true;
    } else {
        FinishWorld();
    }
}

void WorldScene::UpdateBackgrounds(WorldSceneView& view) {
    mw::Camera& camera = view.GetCamera();
    const mw::Vector3 at = camera.GetAbsolutePosition();
    // The camera position is the middle of the view while the quads scroll by their corner, so
    // half the screen is taken off: with a width of 480, a camera at x 600 gives 360.
    const mw::Vector2 corner(at.x - camera.GetScreenWidth() / mw::FixedPoint(2),
                             at.y - camera.GetScreenHeight() / mw::FixedPoint(2));
    m_Background.SetScrollPosition(corner);
    m_Background.Update();
    if (m_bHasForeground) {
        m_Foreground.SetScrollPosition(corner);
        m_Foreground.Update();
    }
}

void WorldScene::AcquireGameLock(LockHolder::eLockHolder holder) {
    // A failed attempt isn't reported, so a caller has to check GetLockHolder. Holds aren't
    // counted: after two calls by one holder, a single release frees the lock, and a release by
    // another holder is ignored.
    if (m_LockHolder == LockHolder::eNobody) m_LockHolder = holder;
}

void WorldScene::ReleaseGameLock(LockHolder::eLockHolder holder) {
    if (m_LockHolder == holder) m_LockHolder = LockHolder::eNobody;
}

bool WorldScene::HasPermissionToUpdate(LockHolder::eLockHolder holder) const {
    return m_LockHolder == LockHolder::eNobody || m_LockHolder == holder;
}

bool WorldScene::FunFileLoaderCallback(mw::LevelLoader*, std::uint32_t chunkId, std::istringstream& stream) {
    if (ArenaSet::IsArenaChunk(chunkId)) return m_ArenaSet.ReadChunk(chunkId, stream);
    switch (chunkId) {
    case mw::LevelLoader::kPath:
        ScrollerScene::ReadPathChunk(stream, m_pPaths, m_PathCount);
        return true;
    case mw::LevelLoader::kStringTable:
        m_StringTable.Initialize(stream);
        return true;
    case mw::LevelLoader::kWall:
    case mw::LevelLoader::kLadder:
    case mw::LevelLoader::kPassThrough: {
        // These chunks create nothing in a world scene: a temporary Geometry deals with the entry,
        // and false is returned as for an unknown chunk.
        Geometry skipped(0, 0);
        skipped.ClearStreamEntry(stream);
        return false;
    }
    default:
        mw::LevelStream::SkipUnknownChunk(stream, chunkId);
        return false;
    }
}

void WorldScene::SetupArenaBarrier() {}
void WorldScene::RemoveArenaBarrier() {}
void WorldScene::MoveArenaBarrier() {}
void WorldScene::UpdateViewLogic(std::uint32_t) {}
void WorldScene::RegisterFactories() {}

void WorldScene::LoadBackgrounds(const std::string& name) {
    m_Background.Initialize(name.c_str());
    // For "town" the files looked up are "town_FG.til" and "town_FG-tiled.tex"; with just one of
    // them the foreground stays uninitialized.
    const std::string foreground = name + "_FG";
    if (LevelFileExists(foreground + ".til") && LevelFileExists(foreground + "-tiled.tex")) {
        m_Foreground.Initialize(foreground.c_str());
        m_bHasForeground = true;
    }
}

void WorldScene::SetBoundsFrom(const Arena& arena) {
    m_WorldBounds = mw::Rectangle(mw::FixedPoint(arena.GetLeft()), mw::FixedPoint(arena.GetTop()),
                                  mw::FixedPoint(arena.GetRight()), mw::FixedPoint(arena.GetBottom()));
}

void WorldScene::InitCurrentArenas() {
    const std::int32_t count = m_ArenaSet.GetNumberedCount();
    // A level without numbered arenas has nothing to walk through.
    if (count == 0) return;
    // A counter outside the table starts the walk over: with 3 arenas, 3 becomes 0, while 2 stays
    // and has no next arena.
    if (m_ArenaCounter >= count || m_ArenaCounter < 0) m_ArenaCounter = 0;
    m_pCurrentArena = m_ArenaSet.GetNumbered(m_ArenaCounter);
    m_pNextArena = m_ArenaCounter + 1 < count ? m_ArenaSet.GetNumbered(m_ArenaCounter + 1) : nullptr;
    if (!m_pCurrentArena) {
        // Deleted by its own agents: nothing to walk from here.
        m_pNextArena = nullptr;
        m_pActiveArena = nullptr;
        return;
    }
    m_ArenaSet.LoadArena(m_pCurrentArena);
    const Arena& current = *m_pCurrentArena;
    m_WorldBounds.top = mw::FixedPoint(current.GetTop());
    m_WorldBounds.bottom = mw::FixedPoint(current.GetBottom());
    // The left bound is kept from going below 0, and the right one reaches to the end of the next
    // arena. A current arena from -40 to 480 followed by one from 480 to 960 gives 0 to 960.
    m_WorldBounds.left = mw::FixedPoint(current.GetLeft() < 0 ? 0 : current.GetLeft());
    if (m_pNextArena) {
        m_ArenaSet.LoadArena(m_pNextArena);
        m_WorldBounds.right = mw::FixedPoint(m_pNextArena->GetRight());
    } else {
        m_WorldBounds.right = mw::FixedPoint(current.GetRight());
    }
    m_pActiveArena = m_pCurrentArena;
}

// Moves the walk on when the view's left edge reaches the current arena's right edge, or at once
// on a request or forced transition. With an arena ending at 480 and a screen 480 wide, a camera
// at x 719 has its left edge at 479 and stays; at 720 the next arena takes over.
void WorldScene::TransitionArenas(WorldSceneView& view) {
    if (!m_pCurrentArena) return;
    SetBoundsFrom(*m_pCurrentArena);
    // In the last arena a forced transition has nowhere to go, so it is dropped instead of staying
    // pending.
    if (!m_pNextArena) {
        m_pActiveArena = m_pCurrentArena;
        m_bForcedTransition = false;
        return;
    }
    if (m_pCurrentArena->IsDone() || m_bForcedTransition) {
        // Until the arena is done, the bounds end at its own right edge; this opens the way into
        // the next one.
        m_WorldBounds.right = mw::FixedPoint(m_pNextArena->GetRight());
    }
    mw::Camera& camera = view.GetCamera();
    const std::int32_t viewLeft =
        (camera.GetAbsolutePosition().x - camera.GetScreenWidth() / mw::FixedPoint(2)).ToInt();
    if (viewLeft < m_pCurrentArena->GetRight() && !m_bNextArenaRequested && !m_bForcedTransition) return;

    // Raised before the new next arena is looked up: with 3 arenas, 0 becomes 1 and the next is 2;
    // one step later the next is null.
    ++m_ArenaCounter;
    Arena* former = m_pCurrentArena;
    m_pCurrentArena = m_pNextArena;
    m_pActiveArena = m_pNextArena;
    SetBoundsFrom(*m_pCurrentArena);
    const std::int32_t count = m_ArenaSet.GetNumberedCount();
    m_pNextArena = m_ArenaCounter + 1 < count ? m_ArenaSet.GetNumbered(m_ArenaCounter + 1) : nullptr;
    m_ArenaSet.LoadArena(m_pNextArena);
    // The former arena leaves the engine before it unloads. It has to survive the removal, since
    // Unload is called on it right after.
    if (mw::AgentEngine* engine = m_ArenaSet.GetAgentEngine()) engine->RemoveAgent(former);
    former->Unload();
    m_bNextArenaRequested = false;
    // The hook sees the new arenas and bounds. The request flag is already clear, so GotoNextArena
    // called here counts for the next call, but the forced flag is cleared afterwards, so
    // ForceTransition called here is lost.
    ArenaTransitionOccurred();
    m_bForcedTransition = false;
}

void WorldScene::ArenaTransitionOccurred() {}

void WorldScene::DrawBackgrounds(WorldSceneView&) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    m_Background.Draw();
}

void WorldScene::TrackCharacter(mw::Camera* camera, mw::Character* character) {
    m_pTrackedCharacter = character;
    // The camera gets the address of the character's position. A null character clears the stored
    // pointer but leaves the camera's tracking as it was.
    if (camera && character) camera->TrackToPosition(&character->GetPositionReference());
}

std::int32_t WorldScene::FindArenaIndex(Arena* arena) {
    // Tested first because an emptied number holds no arena, and a null argument could otherwise
    // match it.
    if (!arena) return -1;
    std::int32_t place = 0;
    for (const auto& entry : m_ArenaSet.GetNumbered()) {
        if (entry.second == arena) return place;
        // Counts places, not numbers: with arenas numbered 0, 2 and 5, the last gives 2. Emptied
        // numbers still take a place.
        ++place;
    }
    return -1;
}

} // namespace mwfw
