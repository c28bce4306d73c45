/*
 * Owns the engines, pools, level shapes and arenas of one scrolling level and runs them each
 * frame. Enter prepares physics and factories, then loads the level file, whose chunks come back
 * one at a time through FunFileLoaderCallback and become arenas, paths, collision shapes or
 * strings. The global arena then gives the world bounds that clamp the camera. Update moves agents
 * and animations before physics, while Draw puts the world under the camera and the overlay
 * outside it. The context pool is how agents reach these parts, so it points back into the scene.
 */
#include "framework/level/ScrollerScene.h"

#include <GLES/gl.h>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/Cheats_pf.h"
#include "engine/files/PathRegistry.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/level/LevelLoader.h"
#include "engine/level/LevelLoaderCallback.h"
#include "engine/level/LevelStream.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/Screen.h"
#include "engine/view/Camera.h"
#include "framework/level/Arena.h"
#include "framework/level/AutomaticArena.h"
#include "framework/level/LadderAgent.h"
#include "framework/level/PassThroughAgent.h"
#include "framework/level/WallAgent.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::ScrollerScene, "ScrollerScene", mw::Scene)

namespace {

const ScrollerSceneInitData kDefaults = {100, 100, 400, 0x0101, 5, 0, 0};

// The smallest path: its point count, one point of six values and its trigger count.
const std::uint32_t kMinPathTokens = 8;

// Builds the automatic arena; a deleted arena's number goes with it (nothing walks by
// number here); the global arena is released first at unload.
ArenaSet::Rules ArenaRules(const ScrollerSceneInitData& data) {
    return ArenaSet::Rules{true, data.cellWidth, data.cellHeight, false, false};
}

// Taking the pointer by reference clears the static itself, so the next level's null test makes a
// new tag. Deleting null does nothing, which covers a level without shapes of that kind.
template <typename T>
void DeleteTag(T*& instance) {
    delete instance;
    instance = nullptr;
}

} // namespace

ScrollerScene::ScrollerScene(std::uint32_t sceneId) : ScrollerScene(sceneId, kDefaults) {
    m_Unused = mw::FixedPoint(5);
}

// One number packs both physics settings: the low byte is the steps per frame and the next byte
// the iterations per step, so 0x0204 gives 4 steps of 2 iterations.
ScrollerScene::ScrollerScene(std::uint32_t sceneId, ScrollerSceneInitData data)
    : m_WorldAnimationContext(&m_WorldAnimationEngine, &m_AnimDataMap),
      m_OverlayAnimationContext(&m_OverlayAnimationEngine, &m_AnimDataMap),
      m_PhysicsContext(&m_PhysicsEngine, &m_CollisionPoolMap),
      m_AgentContext(&m_AgentEngine),
      m_PhysicsEngine(mw::FixedPoint(1), 825),
      m_CollisionPoolMap(m_PhysicsEngine),
      m_View(*this),
      m_StepsPerFrame(static_cast<std::uint8_t>(data.stepsAndIterations & 0xFF)),
      m_IterationsPerStep(static_cast<std::uint8_t>((data.stepsAndIterations >> 8) & 0xFF)),
      m_CellHeight(data.cellHeight),
      m_CellWidth(data.cellWidth),
      m_SceneId(sceneId),
      m_Unused(static_cast<int>(data.unused)),
      m_Background(32, 0),
      m_PathCount(0),
      m_WallGeometry(data.wallCapacity, data.wallCapacity),
      m_LadderGeometry(data.ladderCapacity, data.ladderCapacity),
      m_PassThroughGeometry(data.passThroughCapacity, data.passThroughCapacity),
      m_ArenaSet(*this, m_ContextPool, ArenaRules(data)),
      m_bLevelLoaded(0) {
    // The pool keeps raw addresses of members of this scene, so whatever holds the pool must be
    // gone before those members are destroyed.
    m_ContextPool.m_bFilled = 1;
    m_ContextPool.m_pScene = this;
    m_ContextPool.m_pWorldAnimationContext = &m_WorldAnimationContext;
    m_ContextPool.m_pOverlayAnimationContext = &m_OverlayAnimationContext;
    m_ContextPool.m_pPhysicsContext = &m_PhysicsContext;
    m_ContextPool.m_pAgentContext = &m_AgentContext;
    m_Background.SetScrollFactor(mw::FixedPoint(1));
    m_StopWatch.Start();
}

ScrollerScene::~ScrollerScene() {
    // Does nothing if no level was loaded or it was unloaded already.
    UnloadLevel();
    // Agents still in the engine go before the pools, the animation data and the factories
    // they use, which are built after the engine and so would go first.
    m_AgentEngine.DestroyAllAgents();
    // The pools go after the shapes and agents that use them.
    m_CollisionPoolMap.Destroy();
}

void ScrollerScene::Enter() {
    // Both calls must come before LoadLevel. Geometry chunks look up their collision pool while
    // the file is read and are skipped without one, and loading the standing arenas needs the
    // factories in place.
    SetupPhysics();
    RegisterFactories();
    const std::string name = GetLevelFunFile(m_SceneId) + ".fun";
    std::string path;
    // With no registry, or when the file is not found, the path stays empty and the scene is still
    // entered, just without level data.
    if (mw::PathRegistry::sm_pInstance) {
        mw::PathRegistry::sm_pInstance->FindFile(mw::PathRegistry::sm_pInstance->m_LevelPaths, name, path);
    }
    // The loader is handed no path then, so only this knows the name that was missing.
    if (path.empty()) mw::AutomationPrintf("ScrollerScene::Enter: Cannot find [%s]\n", name.c_str());
    LoadLevel(path);
    mw::Camera& camera = m_View.GetCamera();
    // The global arena comes from the level file, so it can be asked for only after LoadLevel.
    const Arena* global = m_ArenaSet.GetGlobal();
    if (!global) {
        mw::AutomationPrintf("ScrollerScene::Enter: level has no Global chunk: no world bounds [%s]\n",
                             path.empty() ? name.c_str() : path.c_str());
        // An empty rectangle would be a useless limit, so clamping is switched off along with it
        // and the camera moves freely.
        m_WorldBounds = mw::Rectangle();
        camera.SetClampBounds(m_WorldBounds, false);
        return;
    }
    m_WorldBounds = mw::Rectangle(mw::FixedPoint(global->GetLeft()), mw::FixedPoint(global->GetTop()),
                                  mw::FixedPoint(global->GetRight()), mw::FixedPoint(global->GetBottom()));
    mw::AutomationPrintf("Setting world boundaries (%d,%d) (%d,%d)\n", static_cast<int>(global->GetLeft()),
                         static_cast<int>(global->GetTop()), static_cast<int>(global->GetRight()),
                         static_cast<int>(global->GetBottom()));
    camera.SetClampBounds(m_WorldBounds, true);
}

void ScrollerScene::Leave() {}

mw::AgentContext* ScrollerScene::GetAgentContext() { return &m_AgentContext; }
// This is the world's animation context; the overlay's is reached through the context pool.
mw::AnimationContext* ScrollerScene::GetAnimationContext() { return &m_WorldAnimationContext; }
mw::PhysicsContext* ScrollerScene::GetPhysicsContext() { return &m_PhysicsContext; }
mw::ContextPool* ScrollerScene::GetContextPool() { return &m_ContextPool; }
mw::AgentFactoryManager* ScrollerScene::GetAgentFactoryManagerPtr() { return &m_AgentFactoryManager; }
mw::Window* ScrollerScene::GetView(std::uint32_t) { return &m_View; }

// The loader calls back for each chunk while Load runs. The standing arenas are loaded only after
// it returns, so their agents find the shapes, paths and strings of the whole file, whatever the
// order of its chunks. A second call does nothing until UnloadLevel has run.
void ScrollerScene::LoadLevel(const std::string& path) {
    if (m_bLevelLoaded) return;
    mw::LevelLoader loader(this, &mw::LevelLoaderCallback<ScrollerScene, &ScrollerScene::FunFileLoaderCallback>);
    // Without a path there is nothing to read, and Enter has named the file it could not
    // find; the loader could only say that it was given none.
    if (!path.empty()) loader.Load(path);
    // The numbered arenas stay unloaded: the subclass decides when their agents exist.
    m_ArenaSet.LoadStandingArenas();
    // Backgrounds have their own file, so they are loaded even when the level file was missing.
    LoadBackgrounds(GetLevelBackgroundFile(m_SceneId));
    m_bLevelLoaded = 1;
}

void ScrollerScene::UnloadLevel() {
    if (!m_bLevelLoaded) return;
    m_pPaths.reset();
    m_PathCount = 0;
    m_WallGeometry.Unload();
    m_LadderGeometry.Unload();
    m_PassThroughGeometry.Unload();
    // The hulls are owned by these tags, so the geometries above must be emptied before the tags
    // are deleted.
    DeleteTag(WallAgent::s_wallInstance);
    DeleteTag(LadderAgent::s_ladderInstance);
    DeleteTag(PassThroughAgent::s_Instance);
    m_ArenaSet.ReleaseAll();
    m_bLevelLoaded = 0;
}

void ScrollerScene::Update(std::uint32_t ms) {
    m_StopWatch.Update(ms);
    // Agents run before physics, so forces they add in their update act in this same frame's
    // steps.
    m_AgentEngine.Update(ms);
    m_WorldAnimationEngine.Update(ms);
    m_OverlayAnimationEngine.Update(ms);
    UpdatePhysics();
}

void ScrollerScene::UpdatePhysics() {
    PrePhysics();
    // The number of steps is fixed and does not depend on the frame's milliseconds, so simulated
    // time follows the frame count. With 2 steps of 4 iterations, the arenas' hooks still run
    // once, around both steps.
    for (std::uint8_t i = 0; i < m_StepsPerFrame; ++i) m_PhysicsEngine.step(m_IterationsPerStep);
    PostPhysics();
}

void ScrollerScene::PrePhysics() { m_ArenaSet.PrePhysics(); }

void ScrollerScene::PostPhysics() { m_ArenaSet.PostPhysics(); }

void ScrollerScene::Draw(ScrollerView& view) {
    // Both matrices are saved here and restored below, so the camera and projection set for the
    // world do not leak into the overlay or the caller.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    mw::ApplyOrthographicProjection(&view, mw::FixedPoint(), mw::FixedPoint(-1000));
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    view.GetCamera().Apply();
    DrawBackgrounds();
    // The bounds are taken anew for each draw, since the camera may have moved since the last one.
    // They must be set before the world is drawn.
    m_WorldAnimationEngine.m_visibleBounds = view.GetCamera().GetViewRect();
    m_WorldAnimationEngine.Draw();
    DrawForegrounds();
    // The matrix mode is set again before each pop, because the drawing above may have left
    // another stack selected.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Drawn after the pops, so the overlay does not scroll with the camera.
    m_OverlayAnimationEngine.Draw();
}

bool ScrollerScene::HandleInput(ScrollerView& view) {
    if (const mw::Screen::MultiTouchState* first = mw::FirstTouch(view.GetScreen())) {
        const mw::Screen::MultiTouchState& touch = *first;
        // One state is handled per call, with a press taking precedence: a touch that is both
        // pressed and down gives StylusDown and not StylusHeld as well.
        if (touch.m_bPressed) {
            StylusDown(touch.m_DownPosition);
        } else if (touch.m_bDown) {
            StylusHeld(touch.m_CurrentPosition);
        } else if (touch.m_bReleased) {
            StylusUp(touch.m_UpPosition);
        }
    }
    mw::Controller* controller = mw::Input::s_pInput ? mw::Input::s_pInput->GetController(0) : nullptr;
    // With cheats enabled, holding the left shoulder and tapping right on the pad ends the level
    // as completed. This is the only case that answers true; touches are passed on but still
    // answer false.
    if (controller && mw::Cheats_pf::AreEnabled() && controller->GetHeldButtons(mw::BUTTON_LEFT_SHOULDER) != 0 &&
        controller->GetTriggeredButtons(mw::BUTTON_DPAD_RIGHT) != 0) {
        if (SceneManager::sm_pInstance) SceneManager::sm_pInstance->DoneScene(ExitReason::eCompleted);
        return true;
    }
    return false;
}

void ScrollerScene::StylusDown(mw::Vector2) {}
void ScrollerScene::StylusHeld(mw::Vector2) {}
void ScrollerScene::StylusUp(mw::Vector2) {}

void ScrollerScene::LoadBackgrounds(const std::string& name) {
    m_Background.Initialize(name.c_str());
    m_Background.SetScrollFactor(mw::FixedPoint(1));
}

void ScrollerScene::UpdateBackgrounds(ScrollerView& view) {
    const mw::Camera& camera = view.GetCamera();
    const mw::Vector3 at = camera.GetAbsolutePosition();
    const mw::FixedPoint factor = m_Background.GetScrollFactor();
    // The camera's position is the centre of the screen, so half the screen is taken off to get
    // the top left corner. At x 400 with a screen 320 wide the corner is 240; a factor of 1
    // scrolls the background to 240, and a half would scroll it to 120.
    const mw::Vector2 corner(at.x - camera.GetScreenWidth() / mw::FixedPoint(2),
                             at.y - camera.GetScreenHeight() / mw::FixedPoint(2));
    m_Background.SetScrollPosition(mw::Vector2(corner.x * factor, corner.y * factor));
    m_Background.Update();
}

void ScrollerScene::DrawBackgrounds() {
    // Without the depth test, what is drawn later covers what came before, so the background must
    // be drawn first. Neither setting is put back here, so both carry over to the drawing that
    // follows.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    m_Background.Draw();
}

void ScrollerScene::DrawForegrounds() {}

bool ScrollerScene::FunFileLoaderCallback(mw::LevelLoader*, std::uint32_t chunkId, std::istringstream& stream) {
    // Arena chunks are recognised by the arena set and go to it whole; the switch sees only the
    // remaining ids.
    if (ArenaSet::IsArenaChunk(chunkId)) return m_ArenaSet.ReadChunk(chunkId, stream);
    switch (chunkId) {
    case mw::LevelLoader::kPath:
        ReadPathChunk(stream, m_pPaths, m_PathCount);
        return true;
    case mw::LevelLoader::kWall:
        // The first chunk of a kind makes its tag and later chunks reuse it, so one owner serves
        // all the walls of the level. Ladders and platforms work the same way.
        if (!WallAgent::s_wallInstance) WallAgent::s_wallInstance = new WallAgent();
        return ReadGeometry(m_WallGeometry, chunkId, WallAgent::s_wallInstance, stream);
    case mw::LevelLoader::kLadder:
        if (!LadderAgent::s_ladderInstance) LadderAgent::s_ladderInstance = new LadderAgent();
        return ReadGeometry(m_LadderGeometry, chunkId, LadderAgent::s_ladderInstance, stream);
    case mw::LevelLoader::kPassThrough:
        if (!PassThroughAgent::s_Instance) PassThroughAgent::s_Instance = new PassThroughAgent();
        return ReadGeometry(m_PassThroughGeometry, chunkId, PassThroughAgent::s_Instance, stream);
    case mw::LevelLoader::kStringTable:
        m_StringTable.Initialize(stream);
        return true;
    default:
        // An unknown chunk is skipped and answered with false, unlike the kinds handled above.
        mw::LevelStream::SkipUnknownChunk(stream, chunkId);
        return false;
    }
}

bool ScrollerScene::ReadGeometry(Geometry& geometry, std::uint32_t chunkId, mw::RTTIBase* tag,
                                 std::istringstream& stream) {
    // The chunk id doubles as the pool's key, so a pool must be registered under the id of the
    // chunk whose shapes it is to hold.
    mw::CollisionPool* pool = m_CollisionPoolMap.GetPool(chunkId);
    if (!pool) {
        mw::AutomationPrintf("ScrollerScene: no \"%s\" collision pool: its shapes are skipped\n",
                             mw::LevelLoader::GetChunkName(chunkId));
        // The body is still read through, so the stream ends up past it as it would after a normal
        // load.
        geometry.ClearStreamEntry(stream);
        return true;
    }
    geometry.Init(m_PhysicsEngine, *pool, stream, tag);
    return true;
}

void ScrollerScene::ReadPathChunk(std::istream& stream, std::unique_ptr<mw::Path[]>& paths, std::uint32_t& count) {
    std::uint32_t id = 0;
    std::uint32_t read = 0;
    // The first word is skipped, and the id is read only to get past it to the count.
    if (!mw::LevelStream::SkipWord(stream) || !mw::LevelStream::ReadU32(stream, id) ||
        !mw::LevelStream::ReadU32(stream, read)) {
        return;
    }
    // An empty chunk leaves the paths of an earlier chunk in place.
    if (read == 0) return;
    // The count is checked before the array is allocated, so a bad number cannot ask for a huge
    // block. At 8 tokens a path, a count of 5 needs at least 40 tokens left.
    if (!mw::LevelStream::CheckCount(stream, read, kMinPathTokens, "more paths than the chunk holds")) return;
    // The paths are built in a separate array and handed over only when each one has been read. A
    // malformed path frees that array and leaves the caller's paths and count as they were.
    std::unique_ptr<mw::Path[]> made(new mw::Path[read]);
    for (std::uint32_t i = 0; i < read; ++i) {
        if (!made[i].Initialise(stream)) {
            mw::LevelStream::Refuse(stream, "malformed path");
            return;
        }
    }
    // A later chunk replaces the earlier paths.
    paths = std::move(made);
    count = read;
}

} // namespace mwfw
