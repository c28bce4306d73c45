// The game in the host given folders that are not its title, its shared sounds or its
// player data: refused before anything is written. And the player folder the title's
// package id names, content packs the player cannot enter, and a save the file size limit
// stops.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/MetaInfoWriter.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#if defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

namespace {

// A folder that is not there, a file, a title folder without its package description
// (the first file a title's start reads) or whose package id names no folder each get one line naming the option, the folder
// and what is missing, and the status of a bad start; the title never starts, so no player
// folder, save, activity log or frame-hash file is left behind.
TEST(TitleFoldersTest, AFolderThatIsNotTheTitleIsRefusedBeforeAnythingIsWritten) {
    const std::string placeholder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    const std::string title = placeholder + "/Title", shared = placeholder + "/Shared";
    testsupport::TempDir dir;
    const std::string file = dir.Write("file.txt", std::string("not a folder\n"));
    const std::string bare = testsupport::TitleWithout(title, dir / "Bare", {"meta.inf"});
    // A package id that names no folder would play and save nothing.
    const std::string climbing = testsupport::TitleWithout(title, dir / "Climbing", {"meta.inf"});
    dir.Write("Climbing/meta.inf", testsupport::MetaInfoWriter().PackageId("../LP-PKG-FIELDTRIP-000000").Text());
    const std::string parent = testsupport::TitleWithout(title, dir / "Parent", {"meta.inf"});
    dir.Write("Parent/meta.inf", testsupport::MetaInfoWriter().PackageId("..").Text());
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
        {"a package id with a slash", climbing, shared,
         "--title " + climbing +
             ": its meta.inf gives the package id \"../LP-PKG-FIELDTRIP-000000\", which names no player folder"},
        {"a package id of \"..\"", parent, shared,
         "--title " + parent + ": its meta.inf gives the package id \"..\", which names no player folder"},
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

// A description there that cannot be read played as a title without one: its player folder
// named after the title's folder, the player's saves not found and a new play begun, with
// no line. It is refused, with its cause, before anything is written.
TEST(TitleFoldersTest, ATitleDescriptionThatCannotBeReadIsRefused) {
    const std::string placeholder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    testsupport::TempDir dir;
    const std::string shut = testsupport::TitleWithout(placeholder + "/Title", dir / "Shut", {});
    testsupport::GiveToOrdinaryUser(dir.Path());
    testsupport::LetOrdinaryUserThrough(placeholder + "/Shared");
    ASSERT_EQ(0, chmod((shut + "/meta.inf").c_str(), 0));
    const testsupport::RunResult r = testsupport::RunProgram(
        testsupport::AsOrdinaryUser({MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", shut, "--shared-audio",
                                     placeholder + "/Shared", "--data", dir / "Players", "--headless", "--frames",
                                     "30", "--draw", "captures"}),
        {}, 120000);
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("mwhost: --title " + shut + ": its meta.inf cannot be read (Permission denied)\n", r.err);
    EXPECT_FALSE(testsupport::FileExists(dir / "Players")) << "a player folder was made";
}

// Player data that cannot be a folder (a file, a path under a file, an empty path) and an
// empty title or sounds path would play with status 0 and save nothing, or play without the
// folder: each is refused in a line naming the option and the path, and nothing is played
// or written.
TEST(TitleFoldersTest, PlayerDataThatCannotBeAFolderIsRefusedBeforeAnythingIsPlayed) {
    const std::string placeholder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    const std::string title = placeholder + "/Title", shared = placeholder + "/Shared";
    testsupport::TempDir dir;
    const std::string file = dir.Write("file.txt", std::string("not a folder\n"));
    const std::vector<unsigned char> before = testsupport::ReadFileBytes(file);
    const struct {
        const char* name;
        std::string title, shared, data, message;
    } cases[] = {
        {"a file for the player data", title, shared, file, "--data " + file + ": not a folder"},
        {"player data under a file", title, shared, file + "/Players",
         "--data " + file + "/Players: " + file + " is not a folder"},
        // The system walks through the file to its "..": no folder is ever reached there.
        {"player data through a file", title, shared, file + "/../Players",
         "--data " + file + "/../Players: " + file + " is not a folder"},
        {"an empty player data path", title, shared, "", "--data \"\": an empty path names no folder"},
        {"an empty title path", "", shared, dir / "Players", "--title \"\": an empty path names no folder"},
        {"an empty sounds path", title, "", dir / "Players", "--shared-audio \"\": an empty path names no folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hashes = dir / "hashes.txt";
        const testsupport::RunResult r = testsupport::RunProgram(
            {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", c.title, "--shared-audio", c.shared, "--data", c.data,
             "--headless", "--frames", "30", "--draw", "captures", "--frame-hashes", hashes},
            {}, 120000);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("mwhost: " + c.message, r.err.substr(0, r.err.find('\n'))) << r.err;
        EXPECT_FALSE(r.err.find(" updates, ") != std::string::npos) << "the title played: " << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(testsupport::FileExists(hashes));
        EXPECT_FALSE(testsupport::FileExists(dir / "Players")) << "a player folder was made";
        EXPECT_EQ(before, testsupport::ReadFileBytes(file));
    }
}

// The title's player folder is named by its description's package id, or by the folder's
// own name when the description holds none, however the folder is written.
TEST(TitleFoldersTest, ThePlayerFolderIsNamedByTheTitlesPackageId) {
    const std::string placeholder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    testsupport::TempDir dir;
    const std::string other = testsupport::TitleWithout(placeholder + "/Title", dir / "Other", {"meta.inf"});
    dir.Write("Other/meta.inf", testsupport::MetaInfoWriter().PackageId("LP-PKG-OTHER-000001").Text());
    const std::string renamed = testsupport::TitleWithout(placeholder + "/Title", dir / "Renamed", {"meta.inf"});
    dir.Write("Renamed/meta.inf", std::string());
    const struct {
        const char* name;
        std::string title, packageId;
    } cases[] = {
        {"another package id", other, "LP-PKG-OTHER-000001"},
        {"no package id", renamed, "Renamed"},
        {"no package id, the folder with a slash", renamed + "/", "Renamed"},
        {"no package id, the folder as its own \".\"", renamed + "/.", "Renamed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir data;
        const testsupport::RunResult r = testsupport::RunProgram(
            {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", c.title, "--shared-audio", placeholder + "/Shared",
             "--data", data.Path(), "--headless", "--frames", "30", "--draw", "captures"},
            {}, 120000);
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(testsupport::FileExists(data / ("0/" + c.packageId + "/SaveGame.bin"))) << r.err;
        EXPECT_FALSE(testsupport::FileExists(data / "0/LP-PKG-FIELDTRIP-000000"));
    }
}

// A content pack folder the player cannot enter is one they have no rights to: said with its
// cause, not as no folder (it was said "not a folder"), as an asset fault; the play goes on
// without the pack.
TEST(TitleFoldersTest, AContentPackThePlayerCannotEnterIsSaidWithItsCause) {
    testsupport::TempDir dir;
    for (const char* folder : {"Packs/Shut", "Packs/Root", "Packs/Above/Pack"})
        std::filesystem::create_directories(dir / folder);
    testsupport::GiveToOrdinaryUser(dir.Path());
    // Another's folder (root's, open to no one else), one with no rights left, and one
    // inside a folder with none.
    const bool root = testsupport::RunningAsRoot();
    if (root) {
        ASSERT_EQ(0, chown((dir / "Packs/Root").c_str(), 0, 0));
    }
    ASSERT_EQ(0, chmod((dir / "Packs/Root").c_str(), root ? 0700 : 0));
    ASSERT_EQ(0, chmod((dir / "Packs/Shut").c_str(), 0));
    ASSERT_EQ(0, chmod((dir / "Packs/Above").c_str(), 0));
    const testsupport::RunResult r = testsupport::RunProgram(
        testsupport::AsOrdinaryUser({MW_HOST_EXE, "--module", MW_GAME_MODULE, "--headless", "--frames", "3",
                                     "--content-pack", dir / "Packs/Shut", "--content-pack", dir / "Packs/Root",
                                     "--content-pack", dir / "Packs/Above/Pack"}),
        {}, 120000);
    EXPECT_EQ(0, r.exitCode) << r.err;
    const std::string skipped = "DownloadManager::FindDownloads: Pack skipped: ";
    for (const std::string& line :
         {skipped + "cannot enter the folder (Permission denied) [" + dir / "Packs/Shut] (asset fault)\n",
          skipped + "cannot enter the folder (Permission denied) [" + dir / "Packs/Root] (asset fault)\n",
          skipped + dir / "Packs/Above" + " cannot be entered (Permission denied) [" + dir /
              "Packs/Above/Pack] (asset fault)\n"})
        EXPECT_NE(std::string::npos, r.err.find(line)) << r.err;
    for (const char* folder : {"Packs/Shut", "Packs/Root", "Packs/Above"}) chmod((dir / folder).c_str(), 0700);
}

// A save past the file size limit (`ulimit -f`) fails as any failed write and is said as a
// play not kept, the play going on to its end: the limit's signal, at its default, killed
// the host (status 153) with nothing said and the play lost.
TEST(TitleFoldersTest, ASavePastTheFileSizeLimitIsSaidAsAPlayNotKept) {
    const std::string placeholder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    testsupport::TempDir dir;
    // A save is some 600 bytes; the standard error is a pipe, which the limit does not stop.
    std::vector<std::string> args = testsupport::UnderFileSizeLimit(500);
    for (const std::string& word :
         {std::string(MW_HOST_EXE), std::string("--module"), std::string(MW_GAME_MODULE), std::string("--title"),
          placeholder + "/Title", std::string("--shared-audio"), placeholder + "/Shared", std::string("--data"),
          dir / "Players", std::string("--headless"), std::string("--frames"), std::string("600"),
          std::string("--draw"), std::string("captures")})
        args.push_back(word);
    const testsupport::RunResult r = testsupport::RunProgram(args, {}, 120000);
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("PlayerFolder: The game cannot save in this folder (File too large); "
                                            "this play will not be kept [" +
                                            dir / "Players/0/LP-PKG-FIELDTRIP-000000]\n"))
        << r.err;
    EXPECT_NE(std::string::npos, r.err.find("mwhost: 600 updates, frame count reached\n")) << r.err;
}

} // namespace

#endif
