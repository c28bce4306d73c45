// The soak's command line over the real soak, host and game: what names nothing is refused
// before anything is made, a work folder is reused only as the soak's own, and the save the
// soak judges is the one the host's title keeps.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/MetaInfoWriter.h"
#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#if defined(MW_SOAK_EXE) && defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string ReadText(const std::string& path) {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Names given to the soak that name nothing (an empty path, a folder for a file, a file for
// a folder, a manifest of no asset, a program that is not there) and a title given twice
// over: each is one line naming the option and the path, status 2, and the work folder
// is never made.
TEST(SoakFoldersTest, WhatNamesNothingIsRefusedBeforeAnythingIsMade) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    const std::string title = folder + "/Title", shared = folder + "/Shared";
    const std::string manifestFolder = std::filesystem::path(MW_PLACEHOLDER_MANIFEST).parent_path().string();
    testsupport::TempDir dir;
    const std::string file = dir.Write("file.txt", std::string("not a folder\n"));
    const std::string empty = dir.Write("empty.manifest", std::string());
    const std::string comments = dir.Write("comments.manifest", std::string("# nothing yet\n\n"));
    const std::string script = dir.Write("host.sh", std::string("#!/bin/sh\nexit 0\n"));
    const std::vector<std::string> both = {"--title", title, "--shared-audio", shared};
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"a folder for the manifest", {"--manifest", manifestFolder},
         "placeholder title: " + manifestFolder + ": a folder, not a manifest"},
        {"an empty manifest", {"--manifest", empty}, "placeholder title: " + empty + ": holds no asset"},
        {"a manifest of comments", {"--manifest", comments}, "placeholder title: " + comments + ": holds no asset"},
        {"a manifest and a title", {"--manifest", MW_PLACEHOLDER_MANIFEST, "--title", title},
         "--manifest writes the title and its sounds: give it without --title and --shared-audio"},
        {"a manifest and sounds", {"--manifest", MW_PLACEHOLDER_MANIFEST, "--shared-audio", shared},
         "--manifest writes the title and its sounds: give it without --title and --shared-audio"},
        {"no host", {"--title", title, "--shared-audio", shared, "--host", dir / "none/mwhost"},
         "--host " + dir / "none/mwhost" + ": no such file"},
        {"a folder for the host", {"--title", title, "--shared-audio", shared, "--host", dir.Path()},
         "--host " + dir.Path() + ": not a file"},
        {"a host that cannot run", {"--title", title, "--shared-audio", shared, "--host", script},
         "--host " + script + ": not executable"},
        {"no module", {"--title", title, "--shared-audio", shared, "--module", dir / "none/title.so"},
         "--module " + dir / "none/title.so" + ": no such file"},
        {"a folder for the module", {"--title", title, "--shared-audio", shared, "--module", dir.Path()},
         "--module " + dir.Path() + ": not a file"},
        {"an empty title", {"--title", "", "--shared-audio", shared}, "--title \"\": an empty path names no folder"},
        {"empty sounds", {"--title", title, "--shared-audio", ""}, "--shared-audio \"\": an empty path names no folder"},
        {"an empty manifest path", {"--manifest", ""}, "--manifest \"\": an empty path names no file"},
        {"an empty host", {"--host", "", "--title", title, "--shared-audio", shared},
         "--host \"\": an empty path names no file"},
        {"an empty work folder path", {"--title", title, "--shared-audio", shared, "--work", ""},
         "--work \"\": an empty path names no folder"},
        {"a file for the work folder", {"--title", title, "--shared-audio", shared, "--work", file},
         "--work " + file + ": not a folder"},
        {"a work folder under a file", {"--title", title, "--shared-audio", shared, "--work", file + "/W"},
         "--work " + file + "/W: " + file + " is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string work = dir / "work";
        // Later options win: a case's --host, --module or --work stands in for these.
        std::vector<std::string> args = {MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--work", work,
                                         "--frames", "30"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testsupport::RunResult r = testsupport::RunProgram(args);
        EXPECT_EQ(2, r.exitCode);
        EXPECT_EQ("mw_soak: " + c.message, FirstLine(r.err)) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(testsupport::FileExists(work)) << "the work folder was made";
        EXPECT_EQ("not a folder\n", ReadText(file));
    }
}

class SoakWorkTest : public ::testing::Test {
protected:
    testsupport::RunResult Soak(const std::string& work, const std::vector<std::string>& extra,
                                const std::string& title = std::string()) {
        const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
        std::vector<std::string> args = {MW_SOAK_EXE, "--host",  MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title",
                                         title.empty() ? folder + "/Title" : title,      "--shared-audio",
                                         folder + "/Shared", "--work", work, "--seeds",  "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::RunProgram(args, {}, 600000);
    }

    testsupport::TempDir m_dir;
};

// The same soak run again in its work folder plays each seed from a fresh save, as the
// first did: the same save at the end, a new game at the start, and none of the first
// run's files left beside the new ones.
TEST_F(SoakWorkTest, ASoakRunAgainInItsWorkFolderPlaysFromAFreshSave) {
    const std::string work = m_dir / "work";
    const std::string save = work + "/seed-1/Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin";
    const std::vector<std::string> command = {"--frames", "300", "--restart-every", "100"};
    const testsupport::RunResult first = Soak(work, command);
    ASSERT_EQ(0, first.exitCode) << first.out << first.err;
    const std::vector<unsigned char> firstSave = testsupport::ReadFileBytes(save);
    ASSERT_FALSE(firstSave.empty());
    const std::string note = m_dir.Write("outside/notes.txt", std::string("mine\n"));

    const testsupport::RunResult again = Soak(work, command);
    ASSERT_EQ(0, again.exitCode) << again.out << again.err;
    EXPECT_TRUE(Has(again.out, "mw_soak: removed an earlier soak's files from " + work + ": seed-1\n")) << again.out;
    EXPECT_EQ(firstSave, testsupport::ReadFileBytes(save)) << "the second soak played on from the first one's save";
    EXPECT_TRUE(Has(ReadText(work + "/seed-1/run-0.err"), "SaveGame::ReadAllData: No stored record; a new game"));

    // A shorter soak leaves only its own runs.
    const testsupport::RunResult shorter = Soak(work, {"--frames", "100"});
    ASSERT_EQ(0, shorter.exitCode) << shorter.out << shorter.err;
    EXPECT_TRUE(testsupport::FileExists(work + "/seed-1/run-0.err"));
    EXPECT_FALSE(testsupport::FileExists(work + "/seed-1/run-1.input")) << "the earlier soak's run stayed";
    EXPECT_FALSE(testsupport::FileExists(work + "/seed-1/run-1.err"));
    EXPECT_EQ("mine\n", ReadText(note));
}

// A work folder that holds anything a soak does not write is refused, in one line naming
// what it holds, and left exactly as it was: the soak removes only its own files. So is
// an earlier soak's folder that holds a path the command line names.
TEST_F(SoakWorkTest, AWorkFolderHoldingOtherFilesIsRefusedAndLeftAsItWas) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    const struct {
        const char* name;
        std::vector<std::string> files; // written into the work folder, beside an earlier soak's seed-1
        std::string holds;              // the entry named
        bool titleInside;               // the title is given from inside the earlier soak's seed-1
    } cases[] = {
        {"a file of the user's", {"notes.txt"}, "notes.txt", false},
        {"a file of the user's in a seed's folder", {"seed-1/notes.txt"}, "seed-1", false},
        {"a folder like a seed's", {"seed-x/run-0.err"}, "seed-x", false},
        {"a run's file beside the seeds", {"run-0.err"}, "run-0.err", false},
        {"the title inside the earlier soak's files", {}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string work = dir / "work";
        ASSERT_EQ(0, Soak(work, {"--frames", "30"}).exitCode);
        for (const std::string& f : c.files) dir.Write("work/" + f, std::string("kept\n"));
        std::string title;
        std::string message = "--work " + work + ": holds " + c.holds +
                              ", which is not a soak's: give a new or empty folder, or one a soak left";
        if (c.titleInside) {
            title = testsupport::TitleWithout(folder + "/Title", work + "/seed-1/Players/Title", {});
            message = "--work " + work + ": the earlier soak's seed-1, which a new soak removes, holds --title " + title;
        }
        const std::vector<unsigned char> save =
            testsupport::ReadFileBytes(work + "/seed-1/Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin");
        ASSERT_FALSE(save.empty());

        const testsupport::RunResult r = Soak(work, {"--frames", "30"}, title);
        EXPECT_EQ(2, r.exitCode);
        EXPECT_EQ("mw_soak: " + message + "\n", r.err);
        EXPECT_EQ("", r.out);
        for (const std::string& f : c.files) EXPECT_EQ("kept\n", ReadText(work + "/" + f)) << f;
        EXPECT_EQ(save, testsupport::ReadFileBytes(work + "/seed-1/Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin"));
        EXPECT_TRUE(testsupport::FileExists(work + "/seed-1/run-0.input"));
    }
}

// A whole title whose description gives another package id, or none (the folder's own
// name stands in), keeps its save in its own player folder, where the host puts it: the
// soak judges that save and puts its story steps there, and finds nothing.
TEST_F(SoakWorkTest, TheSaveJudgedIsTheOneTheTitleKeeps) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    const struct {
        const char* name;
        std::string description; // meta.inf's text
        std::string folderName;
        std::string packageId;
    } cases[] = {
        {"another package id",
         testsupport::MetaInfoWriter().PackageId("LP-PKG-OTHER-000001").ShortName("Other").Text(), "Other",
         "LP-PKG-OTHER-000001"},
        {"no package id", "", "Renamed", "Renamed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string title = testsupport::TitleWithout(folder + "/Title", dir / c.folderName, {"meta.inf"});
        dir.Write(c.folderName + "/meta.inf", c.description);
        const std::string work = dir / "work";
        const testsupport::RunResult r =
            Soak(work, {"--seeds", "1-2", "--frames", "300", "--restart-every", "150", "--story-steps", "on"}, title);
        EXPECT_EQ(0, r.exitCode) << r.out << r.err;
        EXPECT_FALSE(Has(r.out, "finding, ")) << r.out;
        EXPECT_TRUE(Has(r.out, "the next run resumes theme 0 level 1 at step ")) << r.out;
        EXPECT_FALSE(Has(r.out, "the next run resumes no trip midway")) << r.out;
        for (const char* seed : {"seed-1", "seed-2"}) {
            const std::string players = work + "/" + seed + "/Players/0/";
            EXPECT_TRUE(testsupport::FileExists(players + c.packageId + "/SaveGame.bin")) << seed;
            EXPECT_FALSE(testsupport::FileExists(players + "LP-PKG-FIELDTRIP-000000")) << seed;
        }
    }
}

} // namespace

#endif
