/*
 * Drives one activity scene through a SceneKit and records what it does. Art and sound are written
 * first; Start then registers a factory that watches each scene's question manager before handing
 * the scene over. Touch helpers turn an animation name into a tile, then a point or rectangle on
 * it into device pixels, and feed those to the kit's input. They look at the scene as it stands at
 * the call, so enough frames must have been pumped for the animation to exist. States and
 * sequencer traces build up while frames are pumped, whereas answer lines and log records are
 * filtered afresh at each call.
 */
#include "tests/support/ActivityKit.h"

#include <algorithm>
#include <fstream>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "framework/question/ActivityScene.h"
#include "framework/question/QuestionManager.h"
#include "platform/DeviceProfile.h"
#include "tools/writers/OggWriter.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/TempDir.h"
#include "tools/writers/WavWriter.h"

namespace testsupport {

ActivityKit::ActivityKit(const SceneKitOptions& options) : m_kit(new SceneKit(options)) {}

ActivityKit::~ActivityKit() { m_kit.reset(); }

void ActivityKit::WritePanel(const std::string& name, const PanelSpec& panel) { m_kit->WriteAnim(name, MakePanel(panel)); }

void ActivityKit::WriteVoice(const std::string& name, std::uint32_t ms) { m_kit->WriteOgg("Audio/Dialogue/" + name, ms); }

void ActivityKit::WriteSharedSound(const std::string& name, std::uint32_t ms) {
    // Widening to size_t comes before the multiplication, and dividing last keeps the precision:
    // 100 ms gives 100 * 22050 / 1000 = 2205 mono samples.
    const std::vector<std::int16_t> samples = SineWave(static_cast<std::size_t>(ms) * 22050 / 1000, 1, 22050, 660.0);
    const std::vector<unsigned char> bytes = MakeOggVorbis(samples, 1, 22050);
    std::ofstream out(platform::Profile().sharedAudioPath + "/" + name + ".ogg", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool ActivityKit::Start(std::uint32_t sceneId, ActivityFactory factory) {
    // Every onward entry is the same id, so whichever one the ending picks leads to the probe
    // scene registered below.
    const mwfw::SceneData row = {sceneId, "Activity",
                                 {kNextScene, kNextScene, kNextScene, kNextScene, kNextScene, kNextScene, kNextScene},
                                 0};
    // The callback is kept by the kit and may run again for the same id, so it captures the
    // factory by value and works out the first visit at each creation.
    m_kit->AddScene(row, [this, sceneId, factory]() -> mw::Scene* {
        const bool first = std::find(m_madeIds.begin(), m_madeIds.end(), sceneId) == m_madeIds.end();
        mwfw::ActivityScene* scene = Made(factory(first));
        // Recorded only after the factory gave a scene, so a null result leaves the next attempt a
        // first visit. Repeated ids may pile up here, as only presence is tested.
        if (scene) m_madeIds.push_back(sceneId);
        return scene;
    });
    const mwfw::SceneData next = {kNextScene, "Next", {0, 0, 0, 0, 0, 0, 0}, 0};
    m_kit->AddScene(next, [] { return new ProbeScene(nullptr, "Next", 0x000000FFu); });
    return m_kit->Start(sceneId);
}

mwfw::ActivityScene* ActivityKit::Made(mwfw::ActivityScene* scene) {
    // A null scene, or one without a question manager, passes through unwatched and its states are
    // not recorded.
    if (scene && scene->GetQuestionManager()) Watch(*scene->GetQuestionManager());
    return scene;
}

mwfw::ActivityScene* ActivityKit::Scene() { return dynamic_cast<mwfw::ActivityScene*>(m_kit->CurrentScene()); }

void ActivityKit::Watch(mwfw::QuestionManager& manager) {
    // States are appended to one list shared by all watched managers, so a second manager's states
    // follow or mix with the first's until ClearStates.
    manager.SetStateListener([this](std::uint32_t state) { m_states.push_back(state); });
}

std::vector<std::string> ActivityKit::StateNames() const {
    std::vector<std::string> names;
    for (std::uint32_t state : m_states) names.push_back(mwfw::QuestionManager::GetStateName(state));
    return names;
}

// A hidden match is only remembered while the search goes on through both engines, so a visible
// overlay animation wins over a hidden world one.
mw::TileAnimation* ActivityKit::FindAnimation(const std::string& name) {
    mwfw::ActivityScene* scene = Scene();
    if (!scene) return nullptr;
    mw::TileAnimation* hidden = nullptr;
    for (mw::AnimationEngine* engine : {&scene->GetAnimationEngine(), &scene->GetOverlayAnimationEngine()}) {
        // The list runs from the front-most (smallest depth) to the back.
        for (mw::Animation* animation : engine->GetAnimations()) {
            mw::TileAnimation* tile = dynamic_cast<mw::TileAnimation*>(animation);
            if (!tile || !tile->GetTileAnimData() || tile->GetTileAnimData()->GetName() != name) continue;
            if (tile->GetVisible()) return tile;
            if (!hidden) hidden = tile;
        }
    }
    return hidden;
}

bool ActivityKit::ScreenPoint(const std::string& animation, const std::string& point, int& x, int& y) {
    mw::TileAnimation* tile = FindAnimation(animation);
    const std::uint32_t key = mw::HashString(point.c_str());
    if (!tile || !tile->HasPoint(key, -1, mw::CURRENT_SEQUENCE_HASH)) return false;
    return ScreenPointOf(tile, tile->GetPoint(key, -1, mw::CURRENT_SEQUENCE_HASH), x, y);
}

// Overlay positions are taken as virtual screen pixels already; only a tile held by the world
// engine goes through the camera before the conversion to device pixels.
bool ActivityKit::ScreenPointOf(mw::TileAnimation* tile, const mw::Vector3& where, int& x, int& y) {
    mwfw::ActivityScene* scene = Scene();
    const mw::Screen* screen = mw::ScreenManager::Get();
    if (!scene || !tile || !screen) return false;
    mw::Vector3 p = where;
    // World animations are seen through the view's camera.
    if (scene->GetAnimationEngine().HasAnimation(tile)) p = scene->GetActivityView().GetCamera().WorldToScreen(p);
    const mw::Vector2 device = screen->GetDevicePixelFromVirtualPixel(p.x, p.y);
    x = device.x.ToInt();
    y = device.y.ToInt();
    return true;
}

// Hidden tiles are left out, so the indexes shift as visibility or depth changes: with three
// shown, hiding the first makes the old instance 1 the new instance 0.
std::vector<mw::TileAnimation*> ActivityKit::Instances(const std::string& name) {
    std::vector<mw::TileAnimation*> found;
    mwfw::ActivityScene* scene = Scene();
    if (!scene) return found;
    for (mw::AnimationEngine* engine : {&scene->GetAnimationEngine(), &scene->GetOverlayAnimationEngine()}) {
        for (mw::Animation* animation : engine->GetAnimations()) {
            mw::TileAnimation* tile = dynamic_cast<mw::TileAnimation*>(animation);
            if (tile && tile->GetVisible() && tile->GetTileAnimData() && tile->GetTileAnimData()->GetName() == name)
                found.push_back(tile);
        }
    }
    return found;
}

bool ActivityKit::HotspotCentre(const std::string& animation, int instance, int& x, int& y) {
    const std::vector<mw::TileAnimation*> tiles = Instances(animation);
    // The sign is tested before the cast to size_t, where a negative index would become a huge
    // one.
    if (instance < 0 || instance >= static_cast<int>(tiles.size())) return false;
    mw::TileAnimation* tile = tiles[static_cast<std::size_t>(instance)];
    const std::uint32_t key = mw::HashConst("Hotspot0");
    if (!tile->HasRect(key, -1, mw::CURRENT_SEQUENCE_HASH)) return false;
    const mw::Rectangle r = tile->GetRect(key, -1, mw::CURRENT_SEQUENCE_HASH);
    // Halving in fixed point leaves rounding to the final pixel conversion; edges 10 and 25 give
    // 17.5 here.
    const mw::FixedPoint two(2);
    return ScreenPointOf(tile, mw::Vector3((r.left + r.right) / two, (r.top + r.bottom) / two, mw::FixedPoint()), x, y);
}

// True means the centre was found and the tap handed to the input, not that the scene reacted to
// it.
bool ActivityKit::TapHotspot(const std::string& animation, int instance) {
    int x = 0;
    int y = 0;
    if (!HotspotCentre(animation, instance, x, y)) return false;
    m_kit->Tap(x, y);
    return true;
}

bool ActivityKit::HoldHotspot(const std::string& animation, int frames, int instance) {
    int x = 0;
    int y = 0;
    if (!HotspotCentre(animation, instance, x, y)) return false;
    m_kit->Touch(x, y);
    m_kit->Pump(frames);
    m_kit->Lift();
    return true;
}

bool ActivityKit::Place(const Spot& spot, int& x, int& y) {
    // An empty name marks a spot with ready device coordinates, which are passed on without a
    // lookup or a bounds check.
    if (spot.animation.empty()) {
        x = spot.x;
        y = spot.y;
        return true;
    }
    return HotspotCentre(spot.animation, spot.instance, x, y);
}

bool ActivityKit::Drag(const Spot& from, const Spot& to, int frames) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Both ends are resolved before the stylus goes down, so a failed lookup leaves no touch
    // behind. The target is fixed at this moment; if its animation moves during the drag, the path
    // doesn't follow it.
    if (!Place(from, x0, y0) || !Place(to, x1, y1)) return false;
    // Guards the division below and ensures at least one move between down and up.
    if (frames < 1) frames = 1;
    // The input takes one stylus record a frame: down, the moves, then up.
    m_kit->Input().Down(x0, y0);
    m_kit->Pump();
    for (int i = 1; i <= frames; ++i) {
        // Each position is computed from the start, multiplying before dividing, so rounding
        // doesn't add up and the last move lands exactly on the target. From 10 to 25 in 4 frames
        // gives 13, 17, 21, 25.
        m_kit->Input().Move(x0 + (x1 - x0) * i / frames, y0 + (y1 - y0) * i / frames);
        m_kit->Pump();
    }
    m_kit->Input().Up(x1, y1);
    m_kit->Pump();
    return true;
}

bool ActivityKit::TapAt(const std::string& animation, const std::string& point) {
    int x = 0;
    int y = 0;
    if (!ScreenPoint(animation, point, x, y)) return false;
    m_kit->Tap(x, y);
    return true;
}

bool ActivityKit::TouchAt(const std::string& animation, const std::string& point) {
    int x = 0;
    int y = 0;
    if (!ScreenPoint(animation, point, x, y)) return false;
    m_kit->Touch(x, y);
    return true;
}

SequencerTrace& ActivityKit::TraceSequencer(mwfw::Sequencer& sequencer) {
    // Entries are never removed, so the list is empty only at the first call and the hook is
    // installed once. It runs any earlier afterUpdate callback first, then polls every trace.
    if (m_traces.empty()) {
        std::function<void()> before = m_kit->afterUpdate;
        m_kit->afterUpdate = [this, before]() {
            if (before) before();
            PollTraces();
        };
    }
    m_traces.push_back(Traced{m_kit->CurrentScene(), std::unique_ptr<SequencerTrace>(new SequencerTrace(sequencer))});
    // What already runs counts as started now.
    m_traces.back().trace->Poll();
    // The trace lives on the heap, so this reference stays valid when later calls make the vector
    // grow.
    return *m_traces.back().trace;
}

void ActivityKit::PollTraces() {
    for (Traced& t : m_traces) {
        if (!t.scene) continue;
        // Once another scene is current, the trace is detached instead of polled, since its
        // sequencer belonged to the scene that left. The null scene then marks it finished, while
        // the steps recorded so far stay readable.
        if (m_kit->CurrentScene() != t.scene) {
            t.trace->Detach();
            t.scene = nullptr;
            continue;
        }
        t.trace->Poll();
    }
}

std::vector<std::string> ActivityKit::AnswerLines() const {
    std::vector<std::string> lines;
    // Only whole-line matches count; a line with anything before or after the tag is skipped.
    for (const std::string& line : m_debug.Lines())
        if (line == "[Correct Answer]" || line == "[Wrong Answer]") lines.push_back(line);
    return lines;
}

std::vector<std::string> ActivityKit::ReadActivityLog(const std::string& kind) {
    const platform::DeviceProfile& profile = platform::Profile();
    const std::vector<unsigned char> bytes = ReadFileBytes(profile.dataRoot + "/" + std::to_string(profile.playerId) +
                                                           "/" + profile.packageId + "/ActivityLog.txt");
    std::vector<std::string> lines;
    std::string line;
    // A record is kept when its newline is reached, so trailing text without one is not returned.
    for (unsigned char c : bytes) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        // The tab is part of the comparison, so a kind must match the entire first field: "Hint"
        // doesn't select a "HintRequest" record. An empty kind keeps all records, blank lines
        // included.
        if (kind.empty() || line.compare(0, kind.size() + 1, kind + "\t") == 0) lines.push_back(line);
        line.clear();
    }
    return lines;
}

std::vector<mwfw::ExitReason::eExitReason> ActivityKit::DoneSceneReasons() const { return m_kit->DoneSceneReasons(); }

} // namespace testsupport
