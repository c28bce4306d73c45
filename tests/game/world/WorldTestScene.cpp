/*
 * Builds a playable scroller world from generated art and level data and lets a test start it,
 * steer in it and read back where the player is and what it shows. WritePlayerArt has to write the
 * art under the name in the options beforehand, because Enter looks it up by that name to make the
 * player. Each frame then runs through the base scene first, for input as for updates, with the
 * player and the line sequencer served after it. One table, game::seqs, both names the sequences
 * written into the art and turns the playing one back into a name, so the two agree.
 */
#include "tests/game/world/WorldTestScene.h"

#include "engine/core/HashString.h"
#include "engine/input/Input.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/view/Camera.h"
#include "framework/level/Arena.h"
#include "framework/level/ScrollerView.h"
#include "framework/level/SpawnPoint.h"
#include "framework/level/SpawnPointFactory.h"
#include "game/scenes/SceneIds.h"
#include "game/talk/Talker.h"
#include "game/world/BubbleBlast.h"
#include "game/world/FreeMoving.h"
#include "game/world/FrothdogPopup.h"
#include "game/world/SwimBy.h"
#include "game/world/WorldCollisionPools.h"
#include "tools/writers/TileAnimWriter.h"

MW_DEFINE_RTTI(worldtest::WorldTestScene, "SideScrollerScene", mwfw::ScrollerScene)

namespace worldtest {

WorldTestScene::WorldTestScene(const WorldOptions& options)
    : mwfw::ScrollerScene(game::SceneId::eWorld), m_Options(options), m_pPlayer(nullptr), m_pPirraAnim(nullptr) {
    // The inherited pointer is aimed at this scene's own sequencer, so lines queued through it are
    // advanced by Update and emptied in the destructor.
    m_pLineSequencer = &m_Sequencer;
    m_AgentFactoryManager.Register(new game::BubbleBlastFactory());
    m_AgentFactoryManager.Register(new game::SwimByFactory());
    m_AgentFactoryManager.Register(new game::FrothdogPopupFactory());
}

WorldTestScene::~WorldTestScene() {
    // Queued lines go before their talkers, the talkers before the animations they borrow.
    m_Sequencer.Empty();
    delete m_pQuonTalker;
    delete m_pPirraTalker;
    // Taken out of the engine before it is deleted, or the engine would be left with a dangling
    // pointer.
    if (m_pPirraAnim) {
        m_WorldAnimationEngine.RemoveAnimation(m_pPirraAnim);
        delete m_pPirraAnim;
    }
}

void WorldTestScene::RegisterFactories() { m_AgentFactoryManager.Register(new mwfw::SpawnPointFactory()); }

void WorldTestScene::SetupPhysics() { game::DefineWorldCollisionPools(m_CollisionPoolMap); }

void WorldTestScene::ClearStop() {
    if (m_pPlayer) m_pPlayer->ClearStop();
}

void WorldTestScene::Enter() {
    mwfw::ScrollerScene::Enter();
    mwfw::Arena* global = GetGlobalArena();
    // Without player art the talkers are not made either, whatever the options ask for.
    if (m_Options.playerArt.empty() || !global) return;
    mw::Vector3 start;
    // The loop does not stop at a match, so the last spawn point of that name wins; with none,
    // start keeps its default value.
    for (mw::Agent* agent : global->GetAgents()) {
        const mwfw::SpawnPoint* spawn = mw::TypeCast<mwfw::SpawnPoint>(agent);
        if (spawn && spawn->GetName() == mw::HashString("PlayerOne")) start = spawn->GetPosition();
    }
    // Set after the loop, since copying a spawn's position would overwrite it.
    start.z = mw::FixedPoint(10);
    mw::TileAnimData* data = m_WorldAnimationContext.m_pAnimDataMap->GetAnimData(m_Options.playerArt);
    m_pPlayer = new game::FreeMoving(m_ContextPool, data);
    m_pPlayer->Init();
    m_pPlayer->SetPosition(start);
    m_pPlayer->StopHaltTime();
    m_pPlayer->StartHaltTime();
    global->AddExternalAgent(m_pPlayer);
    m_View.GetCamera().SnapToPosition(start);
    m_View.TrackCharacter(m_pPlayer);
    if (m_Options.quonTalker) {
        m_pQuonTalker = new game::Talker(m_pPlayer->GetTileAnim(), "Quon_GestureLib", "LipFlap", &m_ContextPool,
                                         m_Sequencer, nullptr);
        // A second pointer to the same talker, which the destructor deletes through m_pQuonTalker
        // alone.
        m_pPlayerTalker = m_pQuonTalker;
    }
    if (m_Options.pirraTalker) {
        // Pirra plays the player's art data through a separate animation that this scene owns.
        m_pPirraAnim = new mw::TileAnimation(data);
        m_WorldAnimationEngine.AddAnimation(m_pPirraAnim);
        m_pPirraTalker =
            new game::Talker(m_pPirraAnim, "Pirra_GestureLib", "LipFlap", &m_ContextPool, m_Sequencer, nullptr);
    }
}

void WorldTestScene::Update(std::uint32_t ms) {
    mwfw::ScrollerScene::Update(ms);
    // Runs after the base update, so a line queued during it is already advanced in the same
    // frame.
    m_Sequencer.Update(ms);
}

bool WorldTestScene::HandleInput(mwfw::ScrollerView& view) {
    // Input the base scene takes never reaches the player. What the player gets is still reported
    // as not taken.
    if (mwfw::ScrollerScene::HandleInput(view)) return true;
    mw::Controller* controller = mw::Input::s_pInput ? mw::Input::s_pInput->GetController(0) : nullptr;
    if (m_pPlayer && controller) m_pPlayer->HandleInput(*controller, m_bReachedEnd);
    return false;
}

void WritePlayerArt(testsupport::GameWorldKit& kit, const std::string& name, const std::vector<std::uint32_t>& idleMarkers) {
    testsupport::TileAnimSpec spec;
    for (const game::PlayerSequence& s : game::seqs) {
        const std::string sequence = s.name;
        const int frames = (sequence == "IdleR" || sequence == "IdleL" || sequence == "WalkR" || sequence == "WalkL") ? 4 : 3;
        testsupport::TileAnimSequenceSpec& seq = spec.Sequence(sequence);
        // The first term of the colour grows per frame, from 0x40A0E0FF to 0x70A0E0FF over four
        // frames, so no two frames of a sequence look alike. At offset (-12, -48) the 24 x 48
        // image puts the player's position at its bottom centre.
        for (int f = 0; f < frames; ++f)
            seq.Frame(testsupport::TileAnimImage(24, 48, 0x40A0E0FFu + static_cast<std::uint32_t>(f) * 0x10000000u), -12, -48);
        seq.RectOnAllFrames(testsupport::kBoundsSeries, {-12, -48, 12, 0});
        seq.RectOnAllFrames("Collision", {-12, -44, 12, 0});
        seq.RectOnAllFrames("Body0", {-8, -40, 8, -8});
        seq.PointOnAllFrames("Origin", {0, 0});
        if (sequence == "IdleR" && !idleMarkers.empty()) seq.Callback("SoundFX", idleMarkers);
    }
    kit.Kit().WriteAnim(name, spec);
}

testsupport::FunWriter WorldLevel(std::int32_t playerX, const std::vector<testsupport::FunSpawn>& spawns,
                                  std::int32_t wallLeft) {
    testsupport::FunArena global = testsupport::FunArena::Bounds(0, 2399, 0, 271);
    global.spawns.push_back(testsupport::FunSpawn::At("SpawnPoint", playerX, 150)
                                .With("id", static_cast<std::int32_t>(mw::HashString("PlayerOne"))));
    for (const testsupport::FunSpawn& spawn : spawns) global.spawns.push_back(spawn);
    testsupport::FunWriter level;
    level.Global(global);
    // The box is 64 wide and spans the arena's height: a wallLeft of 600 fills x 600 to 664. A
    // negative value gives no wall, just as 0 does.
    if (wallLeft > 0) level.Wall(testsupport::FunGeometry::Solid({testsupport::FunShape::Box(wallLeft, 0, wallLeft + 64, 272)}));
    return level;
}

WorldTestScene* StartWorld(testsupport::GameWorldKit& kit, const WorldOptions& options) {
    // The options are captured by value, so the factory stays valid even if it is called after the
    // caller's object is gone.
    if (!kit.Start(game::SceneId::eWorld, [options](bool) { return new WorldTestScene(options); })) return nullptr;
    kit.Pump(2);
    return dynamic_cast<WorldTestScene*>(kit.Scene());
}

bool PlayerScreenPoint(WorldTestScene& scene, int& x, int& y) {
    const mw::Screen* screen = mw::ScreenManager::Get();
    // On failure x and y are left as they were.
    if (!scene.Player() || !screen) return false;
    const mw::Vector3 p = scene.GetScrollerView().GetCamera().WorldToScreen(scene.Player()->GetPosition());
    const mw::Vector2 device = screen->GetDevicePixelFromVirtualPixel(p.x, p.y);
    x = device.x.ToInt();
    y = device.y.ToInt();
    return true;
}

std::string PlayerSequenceName(const game::FreeMoving& player) {
    // The const is cast away only to reach the getter; the animation is just read.
    const mw::TileAnimation* animation = const_cast<game::FreeMoving&>(player).GetTileAnim();
    if (!animation) return "?";
    for (const game::PlayerSequence& s : game::seqs)
        if (s.hash == animation->GetCurrentSequenceHash()) return s.name;
    return "?";
}

} // namespace worldtest
