#ifndef TESTS_GAME_WORLD_COLLECTIBLEWORLD_H
#define TESTS_GAME_WORLD_COLLECTIBLEWORLD_H

// The world scene on the game's stack with props of a written level in its automatic
// arena: the player's art, the props' art (frames 40 x 40 on "Origin", with the
// "Collision" rectangle), the flourish and cover art, the effects and the companions'
// lines as clips, and the downloaded-content packs asked for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/SceneIds.h"
#include "game/world/AgentStyles.h"
#include "game/world/FreeMoving.h"
#include "game/world/SideScrollerScene.h"
#include "tests/game/world/WorldTestScene.h"
#include "tests/support/PackFolder.h"
#include "tests/support/TempDir.h"

namespace propstest {

inline std::int32_t Hash(const char* name) { return static_cast<std::int32_t>(mw::HashString(name)); }

// A prop of that kind and style, named, at x.
inline testsupport::FunSpawn Prop(const char* kind, const char* name, const char* style, std::int32_t x) {
    testsupport::FunSpawn spawn = testsupport::FunSpawn::At(kind, x, 200).With("id", Hash(name));
    if (style) spawn.Style(game::FindAgentStyleId(style));
    return spawn;
}

struct ArtSequence {
    std::string name;
    int frames;
    std::vector<std::uint32_t> markers;
    bool hotspot = false; // "Hotspot0" over the picture, which the world's view tests use
};

inline void WriteArt(testsupport::GameWorldKit& kit, const std::string& name, const std::vector<ArtSequence>& sequences) {
    testsupport::TileAnimSpec spec;
    for (const ArtSequence& sequence : sequences) {
        testsupport::TileAnimSequenceSpec& seq = spec.Sequence(sequence.name);
        for (int f = 0; f < sequence.frames; ++f) seq.Frame(testsupport::TileAnimImage(40, 40, 0x40C0E0FFu), -20, -40);
        seq.RectOnAllFrames(testsupport::kBoundsSeries, {-20, -40, 20, 0});
        seq.RectOnAllFrames("Collision", {-16, -36, 16, 0});
        seq.PointOnAllFrames("Origin", {0, 0});
        if (sequence.hotspot) seq.RectOnAllFrames("Hotspot0", {-20, -40, 20, 0});
        if (!sequence.markers.empty()) seq.Callback("SoundFX", sequence.markers);
    }
    kit.Kit().WriteAnim(name, spec);
}

inline testsupport::SceneKitOptions WithPacks(testsupport::TempDir& dir, const std::vector<std::string>& keys) {
    testsupport::SceneKitOptions options;
    for (const std::string& key : keys)
        options.contentPacks.push_back(testsupport::PackFolder::WithKey(dir.Path(), "pack" + key, key).FilesFolder().Path());
    return options;
}

// Every companion line the props can say.
inline std::vector<std::string> CompanionLines(bool pirra) {
    if (pirra)
        return {"PKPR0004", "PKPR0005", "PKPR0006", "PKPR0007", "PKPR0009", "PKPR0010", "PKPR0011",
                "PKPR0012", "PKPR0013", "PKPR0017", "PKPR0018", "PKPR0015", "PKPR0016"};
    return {"PKQN0007", "PKQN0008", "PKQN0009", "PKQN0010", "PKQN0011", "PKQN0012", "PKQN0013",
            "PKQN0014", "PKQN0015", "PKQN0016", "PKQN0017", "PKQN0018", "PKQN0019", "PKQN0025",
            "PKQN0026", "PKQN0021", "PKQN0022"};
}

struct PropsWorld {
    testsupport::GameWorldKit kit;
    game::SideScrollerScene* scene = nullptr;
    // What the world keeps for the run: every world scene this one makes shares it, and a
    // later visit of the same run is given this one's.
    std::shared_ptr<game::WorldRunMemory> run = std::make_shared<game::WorldRunMemory>();

    // theme, level and story step as the scene manager holds them; the level file is the
    // one the step's section names. A section after the first keeps its opening short.
    PropsWorld(std::uint32_t theme, std::uint32_t level, std::uint32_t step, const std::vector<testsupport::FunSpawn>& props,
               const testsupport::SceneKitOptions& options = testsupport::SceneKitOptions())
        : kit(options) {
        worldtest::WritePlayerArt(kit, theme == 1 ? "Pirra" : "Quon");
        testsupport::FunWriter fun =
            worldtest::WorldLevel(300, {testsupport::FunSpawn::At("SpawnPoint", 2200, 150).With("id", Hash("EndPos"))});
        testsupport::FunArena automatic = testsupport::FunArena::Bounds(0, 2399, 0, 271);
        automatic.spawns = props;
        fun.AutomaticArena(automatic);
        kit.WriteLevel(game::SideScrollerScene::LevelFileName(theme, game::SideScrollerScene::SectionOfStep(step)), fun);
        const std::vector<ArtSequence> items = {{"Bottle", 1, {}},      {"AppleCore", 1, {}}, {"TrainTicket", 1, {}},
                                                {"BusToken", 1, {}},    {"Souvenir0", 1, {}}, {"Souvenir1", 1, {}},
                                                {"FoamNibs", 1, {}},    {"Widget", 1, {}}};
        for (const char* art : {"Park_Items", "City_Items", "Souvenirs", "FoamNibs", "Park_HiddenCollectable"})
            WriteArt(kit, art, items);
        std::vector<ArtSequence> cover = {{"Idle0", 2, {}}, {"Uncover0", 4, {}}, {"Idle1", 2, {}}, {"Uncover1", 4, {}}};
        WriteArt(kit, "HiddenCollectable", cover);
        WriteArt(kit, "Dino_HiddenCollectable", cover);
        cover.push_back({"EmptyPotIdle", 1, {}});
        for (const ArtSequence& item : items) cover.push_back(item);
        WriteArt(kit, "City_HiddenCollectable", cover);
        WriteArt(kit, "BubbleFlourish", {{"Idle", 5, {}}});
        WriteArt(kit, "SparklesCollectable", {{"Idle0", 3, {}}});
        for (const char* effect : {"SFX_FoamNibSparkle", "SFX_SubtleSparkle", "SFX_SprinklerRainbow", "SFX_PaleoCrabs_03",
                                   "PKVK0002", "SFX_BallRoll"})
            kit.WriteEffect(effect, 100);
        kit.WriteTalkerArt("Quon_GestureLib", "LipFlap", CompanionLines(false), 200);
        kit.WriteTalkerArt("Pirra_GestureLib", "LipFlap", CompanionLines(true), 200);
        kit.Manager().Story().m_Theme = theme;
        kit.Manager().Story().m_Level = level;
        kit.Manager().Story().m_GameFlowStep = step;
    }

    game::GameSaveGameData& Record() { return game::GameSaveGame::s_pSaveGame->GetData(); }

    // The world's scenes, made as the title's factory makes them, on this run.
    testsupport::GameWorldKit::WorldFactory Factory() const {
        std::shared_ptr<game::WorldRunMemory> memory = run;
        return [memory](bool first) { return new game::SideScrollerScene(first, memory); };
    }

    bool Start() {
        if (!kit.Start(game::SceneId::eWorld, Factory())) return false;
        kit.Pump(2);
        scene = dynamic_cast<game::SideScrollerScene*>(kit.Scene());
        // The section's greeting is said before the props are touched; these tests wait
        // without touching the screen, which is not the idle the world's hints time.
        if (!scene || !Settle()) return false;
        if (scene->GetPlayer()) scene->GetPlayer()->StopHaltTime();
        kit.Kit().ClearClips();
        return true;
    }

    template <typename T>
    T* Find(const char* name) {
        return mw::TypeCast<T>(kit.FindAgent(name));
    }

    // Until the world's own script has run dry (its lines said, its steps done).
    bool Settle(int frames = 600) {
        return kit.Kit().PumpUntil([&] { return scene->GetSequencer().IsEmpty(); }, frames);
    }

    // The clips started, voice lines only ("PK..."), or effects only.
    std::vector<std::string> Lines() const { return Filter(true); }
    std::vector<std::string> Effects() const { return Filter(false); }

private:
    std::vector<std::string> Filter(bool lines) const {
        std::vector<std::string> out;
        for (const std::string& clip : const_cast<testsupport::GameWorldKit&>(kit).Kit().StartedClips())
            if ((clip.compare(0, 2, "PK") == 0 && clip.compare(0, 4, "PKVK") != 0) == lines) out.push_back(clip);
        return out;
    }
};

} // namespace propstest

#endif
