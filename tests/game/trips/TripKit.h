#ifndef TESTS_GAME_TRIPS_TRIPKIT_H
#define TESTS_GAME_TRIPS_TRIPKIT_H

// Whole plays of the game in the headless host: the module, the placeholder title
// written once per suite, an input script of this folder, a seed and a fresh player
// folder; then what the run left (the scenes it entered, its save, activity log,
// captures and frame hashes) read back for the checks.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/save/GameSaveGameData.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/writers/TileAnimWriter.h"

namespace trips {

// One scene entry: "scene <id> entered at frame <frame>".
struct SceneEntry {
    std::uint32_t id;
    long frame;
    bool operator==(const SceneEntry& o) const { return id == o.id && frame == o.frame; }
};

struct TripOptions {
    std::string script;            // a file of this folder
    std::uint32_t seed = 1;
    std::uint32_t frames = 0;
    std::uint32_t captureEvery = 0; // a capture every so many frames (0: none)
    bool hashes = false;            // --frame-hashes into the run's folder
    bool drawAll = false;           // every frame drawn (else only the captured ones)
    // A trip whose player folder this one goes on with (a child playing on after it): its
    // save, backup, profile and activity log are copied in before the run starts.
    const class Trip* after = nullptr;
};

class Trip {
public:
    // Plays the trip into a folder of its own; the result is read with the members below.
    explicit Trip(const TripOptions& options);

    const TripOptions& Options() const { return m_options; }
    const testsupport::RunResult& Result() const { return m_result; }
    const testsupport::TempDir& Folder() const { return m_dir; }
    const std::vector<SceneEntry>& Scenes() const { return m_scenes; }
    std::vector<std::uint32_t> SceneIds() const;
    // The debug lines equal to line, between the entries of two scenes (by index in
    // Scenes(); -1 for the end of the run).
    int CountLines(const std::string& line, int fromEntry = 0, int toEntry = -1) const;

    // The player's save record; false when it is missing or not a record.
    bool ReadSave(game::GameSaveGameData& out) const;
    // The badges set in a save record, in rising order.
    static std::vector<std::uint32_t> Badges(const game::GameSaveGameData& save);
    // Fails the test for each missing-file line the run wrote.
    void ExpectNoMissingAsset() const;
    // The activity log's lines that this run wrote (those of a trip it goes on after are
    // left out).
    std::vector<std::string> ActivityLog() const;
    // Files of the player folder by name, with their bytes.
    std::vector<unsigned char> PlayerFile(const std::string& name) const;
    // Every file the run wrote (player data, captures, frame hashes) by its path inside
    // the run's folder, with its bytes.
    std::map<std::string, std::vector<unsigned char>> Files() const;
    // The capture of a frame (of the captureEvery grid).
    bool Capture(long frame, testsupport::Image& out) const;
    // The frame of the grid that shows the entry's scene settled: half way to the next
    // entry (or the run's end), at most kSettleFrames in; -1 when no capture falls there.
    long SettledFrame(std::size_t entry) const;

    static constexpr long kSettleFrames = 150;

private:
    TripOptions m_options;
    testsupport::TempDir m_dir;
    testsupport::RunResult m_result;
    std::vector<SceneEntry> m_scenes;
    std::size_t m_logLinesBefore = 0; // lines the player's log held when the run started
};

// The placeholder picture colour of an animation's panel (its sequence's own colour when
// the manifest gives one).
testsupport::Rgba PanelColour(const std::string& animation, const std::string& sequence);

// The placeholder picture of one frame of an animation's sequence, as the title folder
// holds it (its panel, label and frame mark).
testsupport::TileAnimImage PanelPicture(const std::string& animation, const std::string& sequence, int frame);
// The share of a picture's pixels that a capture shows, within a few levels, with the
// picture's top-left at (left, top).
double PictureShown(const testsupport::Image& capture, int left, int top, const testsupport::TileAnimImage& picture);

// What identifies a scene on the screen: the panel under a point away from every
// button (the scene's background), by scene id; nullptr for a scene without one.
struct SceneLook {
    std::uint32_t scene;
    const char* animation;
    const char* sequence;
    int x;
    int y;
};
const SceneLook* LookOf(std::uint32_t scene);

// Every scene entry of the trip shows its scene: the settled capture's pixel at the
// scene's point has the panel's colour. Reports each mismatch as a test failure. A scene
// whose look changes from visit to visit (the trip's start) takes the looks given in
// visits, in order, one per entry of its id.
void ExpectEveryScreenShown(const Trip& trip, const std::vector<SceneLook>& visits = {});

} // namespace trips

#endif
