// The game in the host given folders that are not its title or its shared sounds: refused
// before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#if defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

namespace {

// A folder that is not there, a file, and a title folder without its package description
// (the first file a title's start reads) each get one line naming the option, the folder
// and what is missing, and the status of a bad start; the title never starts, so no player
// folder, save, activity log or frame-hash file is left behind.
TEST(TitleFoldersTest, AFolderThatIsNotTheTitleIsRefusedBeforeAnythingIsWritten) {
    const std::string placeholder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    const std::string title = placeholder + "/Title", shared = placeholder + "/Shared";
    testsupport::TempDir dir;
    const std::string file = dir.Write("file.txt", std::string("not a folder\n"));
    const std::string bare = testsupport::TitleWithout(title, dir / "Bare", {"meta.inf"});
    const struct {
        const char* name;
        std::string title, shared, message;
    } cases[] = {
        {"no title folder", dir / "none/T", shared, "--title " + dir / "none/T" + ": no such folder"},
        {"no sounds folder", title, dir / "none/S", "--shared-audio " + dir / "none/S" + ": no such folder"},
        {"neither folder", dir / "none/T", dir / "none/S", "--title " + dir / "none/T" + ": no such folder"},
        {"a file for the title", file, shared, "--title " + file + ": not a folder"},
        {"a file for the sounds", title, file, "--shared-audio " + file + ": not a folder"},
        {"a title without its description", bare, shared,
         "--title " + bare + ": the folder holds no meta.inf (the title's package description)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = dir / "Players", hashes = dir / "hashes.txt";
        const testsupport::RunResult r = testsupport::RunProgram(
            {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", c.title, "--shared-audio", c.shared, "--data", data,
             "--headless", "--frames", "600", "--frame-hashes", hashes},
            {}, 120000);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("mwhost: " + c.message + "\n", r.err);
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(testsupport::FileExists(data)) << "a player folder was made";
        EXPECT_FALSE(testsupport::FileExists(hashes));
    }

    // The same folders whole play as before.
    const testsupport::RunResult played = testsupport::RunProgram(
        {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", title, "--shared-audio", shared, "--data", dir / "Players",
         "--headless", "--frames", "30", "--draw", "captures"},
        {}, 120000);
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_TRUE(testsupport::FileExists(dir / "Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin"));
}

} // namespace

#endif
