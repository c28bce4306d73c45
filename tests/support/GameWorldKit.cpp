/*
 * Runs a scrolling scene for a test and finds things in it by name. Fixture files go out through
 * the scene kit, Start registers a factory and makes its scene current, and the lookups then read
 * that live scene. A tap follows one path: name to agent, agent to world position, position
 * through camera and screen to device pixels. Without a current ScrollerScene the lookups give
 * null or false.
 */
#include "tests/support/GameWorldKit.h"

#include <map>
#include <memory>

#include "engine/agent/Agent.h"
#include "engine/agent/Entity.h"
#include "engine/core/HashString.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/view/Camera.h"
#include "framework/level/Arena.h"
#include "framework/level/AutomaticArena.h"
#include "framework/level/ScrollerScene.h"
#include "framework/level/ScrollerView.h"
#include "framework/level/StyleManager.h"
#include "game/scenes/GameSceneManager.h"

namespace testsupport {

// m_kit is declared before m_stack, so it is already built when the stack takes it, and it is
// destroyed after the stack. The private base is built before both.
GameWorldKit::GameWorldKit(const SceneKitOptions& options)
    : m_kit(GameStack::Options(options)), m_stack(m_kit, std::unique_ptr<game::GameSceneManager>(new game::GameSceneManager())) {
    m_kit.ClearClips();
}

GameWorldKit::~GameWorldKit() {}

game::GameSceneManager& GameWorldKit::Manager() { return *game::GameSceneManager::Get(); }

void GameWorldKit::WriteLevel(const std::string& name, const FunWriter& level) {
    SaveFun(m_kit.TitlePath() + "/Levels", name, level.Text());
}

void GameWorldKit::WriteTalkerArt(const std::string& gestureLibrary, const std::string& lipFlap,
                                  const std::vector<std::string>& codes, std::uint32_t ms) {
    WriteTalkerArtInto(m_kit, gestureLibrary, lipFlap, codes, ms);
}

void GameWorldKit::WriteEffect(const std::string& name, std::uint32_t ms) { m_kit.WriteOgg("Audio/SFX/" + name, ms); }

void GameWorldKit::LoadStyles(const mw::AgentStyle* styles, std::uint32_t count) {
    mwfw::StyleManager::sm_pInstance->Load(styles, count);
}

bool GameWorldKit::Start(std::uint32_t sceneId, WorldFactory factory) {
    // The lambda keeps its own copy of the factory, so the caller's may go away after Start. It
    // also turns the ScrollerScene pointer into the Scene pointer the manager expects.
    Manager().RegisterScene(sceneId, [factory](bool firstVisit) -> mw::Scene* { return factory(firstVisit); });
    return m_kit.Start(sceneId);
}

// Null both when no scene is current and when the current one is of another kind.
mwfw::ScrollerScene* GameWorldKit::Scene() { return dynamic_cast<mwfw::ScrollerScene*>(m_kit.CurrentScene()); }

mw::Agent* GameWorldKit::FindAgent(const std::string& name) {
    mwfw::ScrollerScene* scene = Scene();
    if (!scene) return nullptr;
    // Agents are compared by hash, not by text, so two names with the same hash cannot be told
    // apart.
    const std::uint32_t id = mw::HashString(name.c_str());
    // The order of filling decides which agent wins when several share a name: global arena,
    // numbered arenas, then automatic cells.
    std::vector<mwfw::Arena*> arenas;
    if (scene->GetGlobalArena()) arenas.push_back(scene->GetGlobalArena());
    for (const auto& numbered : scene->GetArenas()) arenas.push_back(numbered.second);
    if (scene->GetAutomaticArena())
        for (mwfw::Arena* cell : scene->GetAutomaticArena()->GetCells()) arenas.push_back(cell);
    for (mwfw::Arena* arena : arenas) {
        if (!arena) continue;
        for (mw::Agent* agent : arena->GetAgents())
            if (agent && agent->GetName() == id) return agent;
    }
    return nullptr;
}

bool GameWorldKit::AgentScreenPoint(const std::string& name, int& x, int& y) {
    mwfw::ScrollerScene* scene = Scene();
    // Casting a null agent gives null, so a missing agent and one that is no entity end in the
    // same false below, with x and y untouched.
    const mw::Entity* entity = dynamic_cast<const mw::Entity*>(FindAgent(name));
    const mw::Screen* screen = mw::ScreenManager::Get();
    if (!scene || !entity || !screen) return false;
    // Two conversions are needed: the camera gives virtual pixels, the screen turns those into
    // device pixels, which is what Tap is given.
    const mw::Vector3 p = scene->GetScrollerView().GetCamera().WorldToScreen(entity->GetPosition());
    const mw::Vector2 device = screen->GetDevicePixelFromVirtualPixel(p.x, p.y);
    x = device.x.ToInt();
    y = device.y.ToInt();
    return true;
}

bool GameWorldKit::TapAgent(const std::string& name) {
    int x = 0;
    int y = 0;
    if (!AgentScreenPoint(name, x, y)) return false;
    m_kit.Tap(x, y);
    return true;
}

void GameWorldKit::HoldToSteer(int x, int y, int frames) {
    m_kit.Touch(x, y);
    m_kit.Pump(frames);
    m_kit.Lift();
}

} // namespace testsupport
