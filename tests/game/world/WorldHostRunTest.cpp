// The world in the host, headless, as the child reaches it in story mode: from the main
// menu through each theme's story steps before its first section (the search, the
// trip-start scene, the yes-or-no question, the trip-start scene again) into the world,
// with the input scripts beside this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "game/scenes/SceneIds.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/titlegen/Manifest.h"
#include "tests/support/PlaceholderTitle.h"

#if defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST) && defined(MW_AREA_SCRIPTS)

namespace {

// Three runs of some ten thousand frames side by side: generous for the sanitizer build.
const int kRunTimeoutMs = 600000;

const std::string& PlaceholderFolder() { return testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST); }

// The scenes entered, in order, with their frames.
std::vector<std::pair<int, long>> ScenesEntered(const std::string& output) {
    std::vector<std::pair<int, long>> scenes;
    for (const std::string& line : testsupport::Lines(output)) {
        const std::size_t at = line.find(" entered at frame ");
        if (line.compare(0, 6, "scene ") != 0 || at == std::string::npos) continue;
        scenes.emplace_back(std::atoi(line.c_str() + 6), std::atol(line.c_str() + at + 18));
    }
    return scenes;
}

TEST(WorldHostRunTest, EachThemesFirstSectionIsReachedFromTheStoryMenu) {
    const struct Case {
        const char* script;
        int search;       // the theme's first story scene
        int frames;       // some seconds past the world's entry
        const char* line; // the section's first line
    } cases[] = {
        {"park_world.input", game::SceneId::eParkSearch, 11200, "PKQN0001"},
        {"city_world.input", game::SceneId::eCityMapSearch, 9300, "PKPR0001"},
        {"dig_world.input", game::SceneId::eDigSearch, 7600, "PKQN0003"},
    };
    const std::string folder = PlaceholderFolder();
    testsupport::TempDir dirs[3];
    std::future<testsupport::RunResult> runs[3];
    for (int i = 0; i < 3; ++i) {
        runs[i] = std::async(std::launch::async, [&, i] {
            return testsupport::RunProgram({MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", folder + "/Title",
                                            "--data", dirs[i] / "Players", "--shared-audio", folder + "/Shared",
                                            "--headless", "--frames", std::to_string(cases[i].frames), "--seed", "3",
                                            "--input", std::string(MW_AREA_SCRIPTS) + "/" + cases[i].script},
                                           {}, kRunTimeoutMs);
        });
    }
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.script);
        const testsupport::RunResult r = runs[i].get();
        ASSERT_EQ(0, r.exitCode) << r.err;
        // The main menu, the theme menu, then the theme's steps up to the world.
        std::vector<int> order;
        long world = -1;
        for (const auto& scene : ScenesEntered(r.err)) {
            const std::uint32_t id = static_cast<std::uint32_t>(scene.first);
            if (id == game::SceneId::eMainMenu || !order.empty()) order.push_back(scene.first);
            if (id == game::SceneId::eWorld && world < 0) world = scene.second;
        }
        EXPECT_EQ((std::vector<int>{game::SceneId::eMainMenu, game::SceneId::eThemeSelect, c.search,
                                    game::SceneId::eTripStart, game::SceneId::eYesOrNo, game::SceneId::eTripStart,
                                    game::SceneId::eWorld}),
                  order)
            << r.err;
        ASSERT_GT(world, 0) << r.err;
        // The section's opening starts; nothing the run loads is missing.
        const std::size_t entry = r.err.find("scene 26 entered at frame ");
        EXPECT_NE(std::string::npos, r.err.find(std::string("Playing audio file: ") + c.line, entry));
        for (const char* missing : {"Failed to find", "not found", "cannot open", "Cannot open"})
            EXPECT_EQ(std::string::npos, r.err.find(missing)) << missing;
    }
}

} // namespace

#endif
