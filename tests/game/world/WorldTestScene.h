#ifndef TESTS_GAME_WORLD_WORLDTESTSCENE_H
#define TESTS_GAME_WORLD_WORLDTESTSCENE_H

// A small world scene for the world's agents: it carries the world scene's type record, so
// the agents and talkers find it, defines the world's pools, registers the three kinds under
// test, and places a steered player at "PlayerOne" the way the world does (Init, position
// with z 10, the global arena's agent, the camera tracking it), handing it the stylus each
// frame with the hold flag. Talkers for Quon and Pirra are made on request.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "framework/level/ScrollerScene.h"
#include "framework/sequencer/Sequencer.h"
#include "game/talk/PlayerHold.h"
#include "game/world/WorldTalkers.h"
#include "tests/support/GameWorldKit.h"

namespace game {
class FreeMoving;
class Talker;
}

namespace worldtest {

struct WorldOptions {
    std::string level = "TestLevel";
    std::string playerArt = "Hero";  // empty: no player
    bool quonTalker = false;         // on the player's animation
    bool pirraTalker = false;        // on an animation of its own
};

class WorldTestScene : public mwfw::ScrollerScene, public game::PlayerHold, public game::WorldTalkers {
    MW_DECLARE_RTTI
public:
    explicit WorldTestScene(const WorldOptions& options);
    ~WorldTestScene() override;

    void Enter() override;
    void Update(std::uint32_t ms) override;
    bool HandleInput(mwfw::ScrollerView& view) override;
    std::uint32_t GetNumViews() override { return 1; }
    std::string GetLevelFunFile(std::uint32_t) const override { return m_Options.level; }
    std::string GetLevelBackgroundFile(std::uint32_t) const override { return "None"; }
    void RegisterFactories() override;
    void SetupPhysics() override;
    void ClearStop() override;

    game::FreeMoving* Player() const { return m_pPlayer; }
    mwfw::Sequencer& Script() { return m_Sequencer; }

private:
    WorldOptions m_Options;
    mwfw::Sequencer m_Sequencer;
    game::FreeMoving* m_pPlayer;
    mw::TileAnimation* m_pPirraAnim;
};

// The player's art: the ten sequences (idles and walks of 4 frames, the rest of 3), each
// frame with the "Collision" rectangle (-12, -44)-(12, 0), "Body0" (-8, -40)-(8, -8) and
// "Origin" (0, 0); markers, when given, on the frames of "IdleR".
void WritePlayerArt(testsupport::GameWorldKit& kit, const std::string& name,
                    const std::vector<std::uint32_t>& idleMarkers = std::vector<std::uint32_t>());

// A level: the global arena 0..2399 x 0..271 with "PlayerOne" at (playerX, 150), the given
// spawns, and a wall box whose left edge is at wallLeft (none when 0).
testsupport::FunWriter WorldLevel(std::int32_t playerX, const std::vector<testsupport::FunSpawn>& spawns,
                                  std::int32_t wallLeft = 0);

// Starts the scene (id 26) on the kit, pumped two frames.
WorldTestScene* StartWorld(testsupport::GameWorldKit& kit, const WorldOptions& options = WorldOptions());

// The player's place on the screen in device pixels (the kit maps virtual pixels 1:1).
bool PlayerScreenPoint(WorldTestScene& scene, int& x, int& y);

// The name of the player's current sequence ("?" for another).
std::string PlayerSequenceName(const game::FreeMoving& player);

} // namespace worldtest

#endif
