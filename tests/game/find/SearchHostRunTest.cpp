// The searches in the host, headless, from the main menu in story mode to their end by
// an input script: whatever the seed draws, the script taps every hiding place.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "engine/files/ByteReader.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/GameSceneData.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#if defined(MW_GAME_MODULE) && defined(MW_TITLEGEN_EXE) && defined(MW_FIND_SCRIPTS)

namespace {

using testsupport::RunProgram;
using testsupport::RunResult;

const char* const kSaveFile = "Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin";
// A whole play is some thousand frames: generous for a loaded machine or a sanitizer build.
constexpr int kRunLimitMs = 600000;

class SearchHostRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_title = new testsupport::TempDir;
        // The whole placeholder title takes minutes to write in the sanitizer build.
        const RunResult r = RunProgram({MW_TITLEGEN_EXE, MW_PLACEHOLDER_MANIFEST, s_title->Path()}, {}, 600000);
        ASSERT_EQ(0, r.exitCode) << r.err;
    }
    static void TearDownTestSuite() {
        delete s_title;
        s_title = nullptr;
    }

    // A run on a new player's data in dir.
    static RunResult Run(const testsupport::TempDir& dir, const std::string& script, const std::string& seed,
                         int frames) {
        return RunProgram({MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", *s_title / "Title", "--shared-audio",
                           *s_title / "Shared", "--data", dir / "Players", "--headless", "--frames",
                           std::to_string(frames), "--input", std::string(MW_FIND_SCRIPTS) + "/" + script, "--seed",
                           seed},
                          {}, kRunLimitMs);
    }

    // The scene entered first after frame from, or -1.
    static int SceneEnteredAfter(const std::string& err, long from) {
        for (const std::string& line : testsupport::Lines(err)) {
            const std::size_t at = line.find(" entered at frame ");
            if (line.compare(0, 6, "scene ") != 0 || at == std::string::npos) continue;
            if (std::stol(line.substr(at + 18)) > from) return std::stoi(line.substr(6, at - 6));
        }
        return -1;
    }

    // The frame at which the scene was entered, or -1.
    static long EnteredAt(const std::string& err, int scene) {
        const std::string head = "scene " + std::to_string(scene) + " entered at frame ";
        for (const std::string& line : testsupport::Lines(err))
            if (line.compare(0, head.size(), head) == 0) return std::stol(line.substr(head.size()));
        return -1;
    }

    static int Count(const std::string& err, const std::string& line) {
        int n = 0;
        for (const std::string& l : testsupport::Lines(err)) n += l == line;
        return n;
    }

    static bool ReadSave(const testsupport::TempDir& dir, game::GameSaveGameData& out) {
        const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(dir / kSaveFile);
        if (bytes.size() != game::GameSaveGameData::kSize) return false;
        mw::ByteReader in(bytes.data(), bytes.size());
        out.ReadFrom(in);
        out.ReadTitlePart(in);
        return true;
    }

    static testsupport::TempDir* s_title;
};

testsupport::TempDir* SearchHostRunTest::s_title = nullptr;

// Story, a theme, its first level: the search of that theme's first step is played to
// its end (three finds, its badge in the save) and the story moves on to the theme's
// next step. The park is played by taps, the city map and the
// dig by the hint button.
TEST_F(SearchHostRunTest, EachSearchPlaysFromTheMainMenuToItsEnd) {
    const struct Case {
        const char* script;
        int scene;
        int badge;
        int frames;
        int theme;
    } cases[] = {
        {"park_story.input", 13, 10, 9800, 0},
        {"city_story.input", 14, 11, 7500, 1},
        {"dig_story.input", 15, 12, 7500, 2},
    };
    // The three runs side by side, each in its own folder.
    testsupport::TempDir dirs[3];
    std::future<RunResult> runs[3];
    for (int i = 0; i < 3; ++i)
        runs[i] = std::async(std::launch::async, [&, i] { return Run(dirs[i], cases[i].script, "3", cases[i].frames); });
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const testsupport::TempDir& dir = dirs[i];
        SCOPED_TRACE(c.script);
        const RunResult r = runs[i].get();
        ASSERT_EQ(0, r.exitCode) << r.err;
        const long search = EnteredAt(r.err, c.scene);
        ASSERT_GT(search, 0) << r.err;
        // The story goes on to the theme's next step.
        EXPECT_EQ(static_cast<int>(game::GameSceneData::StepScene(game::GameFlowStep::kThemeFirstStep[c.theme] + 1)),
                  SceneEnteredAfter(r.err, search))
            << "the search did not end";
        EXPECT_EQ(3, Count(r.err, "[Correct Answer]"));
        game::GameSaveGameData save;
        ASSERT_TRUE(ReadSave(dir, save));
        EXPECT_EQ(1, save.Badge[c.badge]);
        // The city map took the first three places of a new deck.
        EXPECT_EQ(c.scene == game::SceneId::eCityMapSearch ? 3u : 0u, save.A1BDeckCursor);
    }
}

} // namespace

#endif
