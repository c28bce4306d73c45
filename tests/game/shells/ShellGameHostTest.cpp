// The shell game in the host, headless, as the child reaches it: from the main menu into
// the activity picker and its shell game, with the input script beside this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/ByteReader.h"
#include "game/save/GameSaveGame.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/titlegen/Manifest.h"
#include "tests/support/PlaceholderTitle.h"

namespace shelltest {
namespace {

const char* const kPackageId = "LP-PKG-FIELDTRIP-000000";
// The sanitizer build runs the host's 3200 frames in more than the default minute.
const int kRunTimeoutMs = 240000;

const std::string& PlaceholderFolder() { return testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST); }

// The frame of "scene <id> entered at frame <n>" from where the search starts; -1 without.
long EnteredAt(const std::string& output, std::uint32_t id, std::size_t& from) {
    const std::string key = "scene " + std::to_string(id) + " entered at frame ";
    const std::size_t at = output.find(key, from);
    if (at == std::string::npos) return -1;
    from = at;
    return std::atol(output.c_str() + at + key.size());
}

long Occurrences(const std::string& text, const std::string& what) {
    long n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// From the main menu into the picker and the shell game, whose level the picker draws
// (2 or 3); the shells tapped in turn find both balls after wrong taps, the game ends
// into the play-again menu, and the won play is in the save. B and a shell tapped under
// the incoming bubbles change nothing. Nothing the run loads is missing.
TEST(ShellGameHostTest, PlaysFromTheActivityPickerHeadlessWithASeed) {
    testsupport::TempDir dir;
    const std::string folder = PlaceholderFolder();
    const testsupport::RunResult r = testsupport::RunProgram(
        {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", folder + "/Title", "--data", dir / "Players",
         "--shared-audio", folder + "/Shared", "--headless", "--frames", "3200", "--seed", "7", "--input",
         std::string(MW_AREA_SCRIPTS) + "/shells_from_picker.txt"},
        {}, kRunTimeoutMs);
    ASSERT_EQ(0, r.exitCode) << r.err;

    std::size_t at = 0;
    const long picker = EnteredAt(r.err, game::SceneId::eActivityPicker, at);
    const long shells = EnteredAt(r.err, game::SceneId::eShellGame, at);
    const std::size_t gameStart = at;
    const long playAgain = EnteredAt(r.err, game::SceneId::ePlayAgain, at);
    ASSERT_GT(picker, 0) << r.err;
    ASSERT_GT(shells, picker) << r.err;
    ASSERT_GT(playAgain, shells) << r.err;
    const std::string game = r.err.substr(gameStart, at - gameStart);
    EXPECT_EQ(2, Occurrences(game, "[Correct Answer]"));
    EXPECT_GE(Occurrences(game, "[Wrong Answer]"), 1);
    EXPECT_EQ(1, Occurrences(game, "Playing audio file: PKQN0127")) << "one play, from its first question";
    EXPECT_EQ(1, Occurrences(game, "Playing audio file: PKQN0145"));
    for (const char* missing : {"Failed to find", "not found", "cannot open", "Cannot open"})
        EXPECT_EQ(std::string::npos, r.err.find(missing)) << missing;

    const std::vector<unsigned char> bytes =
        testsupport::ReadFileBytes(dir / ("Players/0/" + std::string(kPackageId) + game::GameSaveGame::kFileName));
    ASSERT_EQ(game::GameSaveGameData::kSize, bytes.size());
    mw::ByteReader in(bytes.data(), bytes.size());
    game::GameSaveGameData saved;
    saved.ReadFrom(in);
    saved.ReadTitlePart(in);
    EXPECT_EQ(1u, saved.ShellSpecialWins);
    EXPECT_EQ(1u, saved.ActivityRound[21 - 13]);
}

} // namespace
} // namespace shelltest
