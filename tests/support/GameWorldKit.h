#ifndef TESTS_SUPPORT_GAMEWORLDKIT_H
#define TESTS_SUPPORT_GAMEWORLDKIT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/GameActivityKit.h"
#include "tests/support/SceneKit.h"
#include "tools/writers/FunWriter.h"

namespace mw {
class Agent;
struct AgentStyle;
} // namespace mw

namespace mwfw {
class ScrollerScene;
}

namespace testsupport {

// A scrolling scene on the game's stack (GameStack: the title's own set-up), for tests
// of the world: levels written by the ".fun" writer, the title's style table loaded into
// the style manager, agents found by name and touched through the scroller's camera,
// the stylus held to steer.
//
//   testsupport::GameWorldKit kit;
//   kit.WriteLevel("Level26", level);                    // a FunWriter
//   kit.LoadStyles(kStyles, 38);
//   kit.Start(26, [](bool first) { return new MyWorld(first); });
//   kit.Pump(2);
//   kit.TapAgent("Souvenir1");
//   kit.HoldToSteer(400, 200, 30);                        // 30 frames held right of centre
class GameWorldKit : private GameSoundFirst {
public:
    typedef std::function<mwfw::ScrollerScene*(bool firstVisit)> WorldFactory;

    explicit GameWorldKit(const SceneKitOptions& options = SceneKitOptions());
    ~GameWorldKit();
    GameWorldKit(const GameWorldKit&) = delete;
    GameWorldKit& operator=(const GameWorldKit&) = delete;

    SceneKit& Kit() { return m_kit; }
    game::GameSceneManager& Manager();

    // "Levels/<name>.fun".
    void WriteLevel(const std::string& name, const FunWriter& level);
    // A talker's art and its lines' clips (WriteTalkerArtInto).
    void WriteTalkerArt(const std::string& gestureLibrary, const std::string& lipFlap,
                        const std::vector<std::string>& codes, std::uint32_t ms = 1500);
    // A streamed effect clip, "Audio/SFX/<name>.ogg", of that length.
    void WriteEffect(const std::string& name, std::uint32_t ms);
    // The style table, as the world's scene loads it (the table must outlive the kit's use).
    void LoadStyles(const mw::AgentStyle* styles, std::uint32_t count);

    // Registers the scene class under its id with the game's manager and makes it current.
    bool Start(std::uint32_t sceneId, WorldFactory factory);
    mwfw::ScrollerScene* Scene();
    void Pump(int frames = 1) { m_kit.Pump(frames); }
    void Wait(std::uint32_t ms) { m_kit.Wait(ms); }

    // The first agent named so (its "id" attribute's hash) in the global arena, the
    // numbered arenas or the automatic arena's cells; null when none.
    mw::Agent* FindAgent(const std::string& name);
    // Where an agent (an entity) is on the screen through the scroller's camera, in
    // device pixels; false when there is none.
    bool AgentScreenPoint(const std::string& name, int& x, int& y);
    // A tap there (the caller pumps).
    bool TapAgent(const std::string& name);
    // The stylus down at (x, y) for that many frames (pumped here), then up at the next.
    void HoldToSteer(int x, int y, int frames);

private:
    SceneKit m_kit;
    GameStack m_stack;
};

} // namespace testsupport

#endif
