/*
 * Runs the headless host as a separate process and turns what it leaves into things a test can
 * check. The Trip constructor does the whole run: it prepares the folder, builds the arguments,
 * waits for the program to end and parses the scene entries from its error output. The members
 * then read that stored output or the files in the run's folder, so each Trip must keep its folder
 * while it is being checked. The free functions work out from the placeholder manifest what a
 * panel should look like and compare that with captured pixels.
 */
#include "TripKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/files/ByteReader.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/PngWriter.h"
#include "tools/titlegen/Label.h"
#include "tools/titlegen/Manifest.h"
#include "tools/titlegen/TitleWriter.h"
#include "tests/support/PlaceholderTitle.h"

namespace trips {

namespace {

// Relative to the run's folder; the closing slash matters, because PlayerFile appends the file
// name directly.
const char* const kPlayerFolder = "Players/0/LP-PKG-FIELDTRIP-000000/";
// A whole trip is some ten thousand frames: generous for a loaded machine or a sanitizer build.
constexpr int kRunLimitMs = 1500000;

// Read once, by whichever trip asks first (magic statics: trips may start side by side).
const titlegen::Manifest& PlaceholderManifest() {
    // The lambda runs on the first call only, and other threads arriving meanwhile wait for it. A
    // manifest that cannot be read ends the whole test process, so no caller gets a half-read one.
    static const titlegen::Manifest manifest = [] {
        titlegen::Manifest read;
        std::string error;
        if (!titlegen::ReadManifestFile(MW_PLACEHOLDER_MANIFEST, read, error)) {
            std::fprintf(stderr, "placeholder manifest: %s\n", error.c_str());
            std::abort();
        }
        return read;
    }();
    return manifest;
}

const std::string& PlaceholderFolder() { return testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST); }

// Other debug lines are skipped. In "scene 12 entered at frame 340" the marker is found at 8, so
// the id is the two characters from 6; the marker is 18 characters long, so the frame number
// starts at 26.
std::vector<SceneEntry> ParseScenes(const std::string& err) {
    std::vector<SceneEntry> scenes;
    for (const std::string& line : testsupport::Lines(err)) {
        const std::size_t at = line.find(" entered at frame ");
        if (line.compare(0, 6, "scene ") != 0 || at == std::string::npos) continue;
        scenes.push_back({static_cast<std::uint32_t>(std::stoul(line.substr(6, at - 6))), std::stol(line.substr(at + 18))});
    }
    return scenes;
}

// A colour as the title's pictures hold it, 0xRRGGBBAA, opaque.
testsupport::Rgba Unpacked(std::uint32_t rgba) {
    return {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
            static_cast<std::uint8_t>(rgba >> 8), 255};
}

// Alpha is not compared, and the bound is inclusive: 100 against 112 passes, 100 against 113 does
// not.
bool Near(const testsupport::Rgba& a, const testsupport::Rgba& b) {
    // Some art is stored in 16-bit texture formats, and the video is lossy: a few levels
    // either way.
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

} // namespace

// A run that fails still gives a Trip, with whatever scenes it printed, so a test should check the
// exit code in Result() before relying on the rest.
Trip::Trip(const TripOptions& options) : m_options(options) {
    if (options.after) {
        // Only the player data is carried over, before the host starts. The earlier trip's
        // captures and hashes stay behind, so those found in this folder come from this run.
        std::filesystem::copy(options.after->m_dir / "Players", m_dir / "Players",
                              std::filesystem::copy_options::recursive);
        // ActivityLog() leaves out the lines the earlier trip had itself inherited, so they are
        // added back to get the full length of the copied log. If that trip began with 40 lines
        // and wrote 25, this one skips 65.
        m_logLinesBefore = options.after->ActivityLog().size() + options.after->m_logLinesBefore;
        m_options.after = nullptr; // the earlier trip need not outlive this one
    }
    const std::string title = PlaceholderFolder();
    std::vector<std::string> args = {MW_HOST_EXE,   "--module", MW_GAME_MODULE, "--title",     title + "/Title",
                                     "--shared-audio", title + "/Shared", "--data", m_dir / "Players", "--headless",
                                     "--frames",    std::to_string(options.frames), "--seed", std::to_string(options.seed),
                                     "--input",     std::string(MW_TRIP_SCRIPTS) + "/" + options.script};
    // Frame 0 is never on the grid: every 150 frames in a run of 400 gives "150,300". SettledFrame
    // counts on this same grid.
    if (options.captureEvery > 0) {
        std::string frames;
        for (std::uint32_t f = options.captureEvery; f <= options.frames; f += options.captureEvery)
            frames += (frames.empty() ? "" : ",") + std::to_string(f);
        args.insert(args.end(), {"--capture", frames, "--capture-dir", m_dir.Path()});
    }
    if (options.hashes) args.insert(args.end(), {"--frame-hashes", m_dir / "hashes.txt"});
    if (!options.drawAll) args.insert(args.end(), {"--draw", "captures"});
    // Blocks until the host ends or the time limit is reached; everything read back later depends
    // on the run being over.
    m_result = testsupport::RunProgram(args, {}, kRunLimitMs);
    m_scenes = ParseScenes(m_result.err);
}

std::vector<std::uint32_t> Trip::SceneIds() const {
    std::vector<std::uint32_t> ids;
    for (const SceneEntry& e : m_scenes) ids.push_back(e.id);
    return ids;
}

// An entry line counts as part of the scene it opens, and toEntry is exclusive: 2 and 4 cover
// scenes 2 and 3. The entry test matches the one in ParseScenes, which keeps these indices in step
// with Scenes(). Lines before the first scene have index -1, so the default start leaves them out.
int Trip::CountLines(const std::string& line, int fromEntry, int toEntry) const {
    int entry = -1;
    int n = 0;
    for (const std::string& l : testsupport::Lines(m_result.err)) {
        if (l.compare(0, 6, "scene ") == 0 && l.find(" entered at frame ") != std::string::npos) ++entry;
        if (entry < fromEntry) continue;
        if (toEntry >= 0 && entry >= toEntry) break;
        n += l == line ? 1 : 0;
    }
    return n;
}

std::vector<std::uint32_t> Trip::Badges(const game::GameSaveGameData& save) {
    std::vector<std::uint32_t> badges;
    for (std::uint32_t b = 0; b < 25; ++b)
        if (save.Badge[b]) badges.push_back(b);
    return badges;
}

// Gives one failure per phrase, however many lines hold it. The search is case-sensitive, hence
// both spellings of "cannot open".
void Trip::ExpectNoMissingAsset() const {
    for (const char* missing : {"Failed to find", "not found", "cannot open", "Cannot open"})
        EXPECT_EQ(std::string::npos, m_result.err.find(missing)) << missing;
}

// The exact size is checked before anything is read, so on false the caller's record is left
// untouched. The two parts are then read in order through one reader.
bool Trip::ReadSave(game::GameSaveGameData& out) const {
    const std::vector<unsigned char> bytes = PlayerFile("SaveGame.bin");
    if (bytes.size() != game::GameSaveGameData::kSize) return false;
    mw::ByteReader in(bytes.data(), bytes.size());
    out.ReadFrom(in);
    out.ReadTitlePart(in);
    return true;
}

std::vector<std::string> Trip::ActivityLog() const {
    const std::vector<unsigned char> bytes = PlayerFile("ActivityLog.txt");
    std::vector<std::string> lines = testsupport::Lines(std::string(bytes.begin(), bytes.end()));
    // The minimum keeps the erase within bounds when the log is shorter than expected; the result
    // is then empty.
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(m_logLinesBefore, lines.size())));
    return lines;
}

std::vector<unsigned char> Trip::PlayerFile(const std::string& name) const {
    return testsupport::ReadFileBytes(m_dir / (kPlayerFolder + name));
}

// Paths are made relative to the run's folder so that two trips in different folders can be
// compared key by key. Player files copied from an earlier trip are included.
std::map<std::string, std::vector<unsigned char>> Trip::Files() const {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path())) {
        if (!entry.is_regular_file()) continue;
        files[std::filesystem::relative(entry.path(), m_dir.Path()).string()] =
            testsupport::ReadFileBytes(entry.path().string());
    }
    return files;
}

bool Trip::Capture(long frame, testsupport::Image& out) const {
    return testsupport::ReadCapture(m_dir.Path(), static_cast<unsigned>(frame), out);
}

// The chosen point is rounded up to the capture grid, and must still fall before the next entry.
// With captures every 150, a scene from 700 to 1100 aims at 850 and gives 900; one from 1000 to
// 1040 aims at 1020, rounds to 1050 and gives -1.
long Trip::SettledFrame(std::size_t entry) const {
    if (m_options.captureEvery == 0 || entry >= m_scenes.size()) return -1;
    const long from = m_scenes[entry].frame;
    const long to = entry + 1 < m_scenes.size() ? m_scenes[entry + 1].frame : static_cast<long>(m_options.frames);
    const long at = from + std::min(kSettleFrames, (to - from) / 2);
    const long every = static_cast<long>(m_options.captureEvery);
    const long grid = (at + every - 1) / every * every;
    return grid < to ? grid : -1;
}

// Starts from the colour derived from the animation's name and replaces it only where a matching
// sequence has its own. An unknown animation or sequence therefore raises no error here.
testsupport::Rgba PanelColour(const std::string& animation, const std::string& sequence) {
    std::uint32_t rgba = titlegen::ColourFor(animation);
    for (const titlegen::Entry& e : PlaceholderManifest().entries) {
        if (e.kind != "anim" || e.name != animation) continue;
        for (const titlegen::SequenceEntry& s : e.sequences)
            if (s.name == sequence && s.hasColour) rgba = s.colour;
    }
    return Unpacked(rgba);
}

// The frame is counted from 0, while the label counts from 1: frame 4 of a longer sequence
// "Achieved" reads "Achieved 5". The size is the sequence's own, else the animation's "size"
// option, else 64 by 64. An unknown name gives an empty picture, which PictureShown scores as 0.
testsupport::TileAnimImage PanelPicture(const std::string& animation, const std::string& sequence, int frame) {
    for (const titlegen::Entry& e : PlaceholderManifest().entries) {
        if (e.kind != "anim" || e.name != animation) continue;
        int width = 64, height = 64;
        if (const std::string* size = e.options.Find("size")) titlegen::ParseSize(*size, width, height);
        titlegen::LabelStyle style;
        std::string fault;
        titlegen::AnimLabelStyle(e, style, fault);
        for (const titlegen::SequenceEntry& s : e.sequences) {
            if (s.name != sequence) continue;
            // The label's second line is the sequence, with the frame counted from 1 when
            // it has more than one.
            const std::string state = s.frames > 1 ? s.name + " " + std::to_string(frame + 1) : s.name;
            // A width or height of zero in the sequence means none was given, so each falls back
            // separately.
            return titlegen::MakePanel(s.width ? s.width : width, s.height ? s.height : height,
                                       s.hasColour ? s.colour : titlegen::ColourFor(e.name), e.name, state, frame,
                                       s.frames, style);
        }
    }
    return {};
}

// The result runs from 0 to 1. For a 64 by 64 picture, 3892 of its 4096 pixels must match to pass
// a 0.95 threshold. The empty check also avoids dividing by zero.
double PictureShown(const testsupport::Image& capture, int left, int top, const testsupport::TileAnimImage& picture) {
    if (picture.Empty()) return 0.0;
    int shown = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            shown += Near(Unpacked(picture.At(x, y)), capture.At(left + x, top + y)) ? 1 : 0;
        }
    return static_cast<double>(shown) / (picture.width * picture.height);
}

// The pointer leads into a static table, so it stays valid and must not be freed. World scenes
// have no row, so they give nullptr.
const SceneLook* LookOf(std::uint32_t scene) {
    // The point is inside the background's border and clear of the shell's buttons. The
    // opening video is the placeholder clip for a 480-pixel screen; the fireworks' sky is
    // their background, right of the tally's frame.
    static const SceneLook looks[] = {
        {game::SceneId::eTamoLogo, "TamoTitleLogo", "Idle", 240, 24},
        {game::SceneId::eTitleCard, "GameTitleCard", "Idle", 240, 24},
        {game::SceneId::eIntroVideo, "pkol_open_hd_TABR", "", 240, 24},
        {game::SceneId::eParkSearch, "Park_Background", "Idle", 240, 24},
        {game::SceneId::eCityMapSearch, "City_Background", "Idle", 240, 24},
        {game::SceneId::eDigSearch, "Rock_Background", "Idle", 240, 24},
        {game::SceneId::eFillInTheBlank, "A2_Background", "Idle", 240, 24},
        {game::SceneId::eYesOrNo, "A3_Background", "Item1", 240, 24},
        {game::SceneId::ePutInOrder, "A4a_Background", "Idle", 240, 24},
        {game::SceneId::eSortIntoBins, "A4b_Background", "Idle", 240, 24},
        {game::SceneId::eMatchOneOfThree, "A4c_Background", "Idle", 240, 24},
        {game::SceneId::eShellGame, "A5a_Background", "Idle", 240, 24},
        {game::SceneId::eFireworks, "A5b_Background", "Idle", 240, 24},
        {game::SceneId::eFossilPairs, "A5c_Background", "Idle3", 240, 24},
        {game::SceneId::eTripStart, "A6_Background", "Idle", 240, 24},
        {game::SceneId::eTripEnd, "A7_Background", "Idle", 240, 24},
        {game::SceneId::eMainMenu, "M1_Background", "Idle", 240, 24},
        {game::SceneId::eActivityPicker, "M2_Background", "Idle", 240, 24},
        {game::SceneId::eBadgeBook, "M3_Background", "Idle", 240, 24},
        {game::SceneId::ePlayAgain, "M5_Background", "Idle", 240, 24},
        {game::SceneId::eExtras, "M4_Background", "Idle", 240, 24},
        {game::SceneId::eThemeSelect, "M7_Background", "Idle", 240, 24},
    };
    for (const SceneLook& look : looks)
        if (look.scene == scene) return &look;
    return nullptr;
}

// Each look in visits is used up by the first entry of its scene that reaches it, and takes
// precedence over LookOf. With two looks for a scene entered three times, the third entry falls
// back to the table.
void ExpectEveryScreenShown(const Trip& trip, const std::vector<SceneLook>& visits) {
    std::vector<bool> used(visits.size(), false);
    for (std::size_t i = 0; i < trip.Scenes().size(); ++i) {
        const SceneEntry& entry = trip.Scenes()[i];
        const SceneLook* look = LookOf(entry.id);
        for (std::size_t v = 0; v < visits.size(); ++v) {
            if (used[v] || visits[v].scene != entry.id) continue;
            used[v] = true;
            look = &visits[v];
            break;
        }
        // A scene with neither kind of look is passed over without a failure.
        if (!look) continue;
        const long frame = trip.SettledFrame(i);
        // The trip must have been run with captures, and each scene with a look must last long
        // enough to reach a grid frame. An ASSERT leaves this function at once, so later entries
        // go unchecked, whereas a colour mismatch below is reported and the loop goes on.
        ASSERT_GT(frame, 0) << "no capture of scene " << entry.id << " entered at frame " << entry.frame;
        testsupport::Image image;
        ASSERT_TRUE(trip.Capture(frame, image)) << frame;
        const testsupport::Rgba want = PanelColour(look->animation, look->sequence);
        const testsupport::Rgba got = image.At(look->x, look->y);
        EXPECT_TRUE(Near(want, got)) << "scene " << entry.id << " entered at frame " << entry.frame << ", frame "
                                     << frame << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                     << " where " << look->animation << " is " << int(want.r) << "," << int(want.g)
                                     << "," << int(want.b);
    }
}

} // namespace trips
