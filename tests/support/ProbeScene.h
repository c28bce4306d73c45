#ifndef TESTS_SUPPORT_PROBESCENE_H
#define TESTS_SUPPORT_PROBESCENE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/screen/Window.h"

namespace testsupport {

// What probe scenes did, one line per call: "<frame> <scene> <call>", the frame taken
// from the clock function when one is set (SceneKit: [&] { return kit.Frame(); }).
struct SceneLog {
    std::function<int()> frame;
    std::vector<std::string> lines;

    void Add(const std::string& what) { lines.push_back((frame ? std::to_string(frame()) + " " : "") + what); }
    // The lines that hold text.
    std::vector<std::string> With(const std::string& text) const;
};

// A scene for tests of the scene manager and transitions: its one view fills the screen
// with a colour, and every call the manager makes (Enter, Play, Leave, LockInput,
// UnlockInput, Pause, Resume, deletion) is written to the log; updates and the input the
// view is offered are counted. The view consumes input unless told not to.
class ProbeScene : public mw::Scene {
public:
    ProbeScene(SceneLog* log, const std::string& name, std::uint32_t rgba = 0xFFFFFFFFu);
    ~ProbeScene() override;

    void Update(std::uint32_t ms) override;
    void Enter() override;
    void Leave() override;
    void Play() override;
    void Pause() override;
    void Resume() override;
    void LockInput() override;
    void UnlockInput() override;
    std::uint32_t GetNumViews() override { return 1; }
    mw::Window* GetView(std::uint32_t) override { return &m_view; }

    // Ends the scene the way a scene does: by telling its listeners (the manager).
    void Finish();

    int updates = 0;
    std::uint32_t lastMs = 0;
    int inputs = 0;           // offered while input was not locked
    int inputsWhileLocked = 0;
    bool consumeInput = true;
    std::function<void()> onPlay;

private:
    class View : public mw::Window {
    public:
        explicit View(ProbeScene& scene) : m_scene(scene) {}
        void Draw() override;
        bool HandleInput() override;

    private:
        ProbeScene& m_scene;
    };

    void Note(const std::string& call);

    SceneLog* m_log;
    std::string m_name;
    std::uint32_t m_rgba;
    View m_view;
};

} // namespace testsupport

#endif
