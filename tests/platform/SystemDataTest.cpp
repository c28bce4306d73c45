/*
 * Checks the paths that the system data object gives the game and the file check of the base
 * utilities. The folder and audio tests set fields of the device profile, then ask the one shared
 * CSystemData instance, which has to answer from the profile as it stands at that call. What
 * cannot be used comes back as an empty path, in some cases with a debug line that the test
 * captures. Real files and folders are made in a temporary folder of each test.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/files/PlayerFolder.h"
#include "platform/system/BaseUtils.h"
#include "platform/system/CSystemData.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace {

class SystemDataTest : public ::testing::Test {
protected:
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    CSystemData* data = CSystemData::Instance();
};

TEST_F(SystemDataTest, FoldersComeFromTheProfileWithoutTrailingSlash) {
    profile->titlePath = "/t/Title/";
    profile->downloadsPath = "/t/Downloads";
    // Two slashes at the end: both have to go, while the paths without one come back unchanged.
    profile->basePath = "/t/Base//";
    profile->cartPath = "/t/Cart";
    profile->packageId = "LP-TITLE-0001";
    EXPECT_EQ("/t/Title", data->GetCurrentTitlePath().raw());
    EXPECT_EQ("/t/Downloads", data->GetDownloadsPath().raw());
    EXPECT_EQ("/t/Base", data->GetBasePath().raw());
    EXPECT_EQ("/t/Cart", data->GetCartPath().raw());
    EXPECT_EQ("LP-TITLE-0001", data->GetCurrentGamePackageID().raw());
    EXPECT_EQ(data, CSystemData::Instance());
}

TEST_F(SystemDataTest, LocalDataPathIsMadePerPlayerAndPackage) {
    // The slash at the end of the root must not be doubled when the player and package are joined
    // to it: the result is "/2/PKG" below the root, not "//2/PKG".
    profile->dataRoot = dir.Path() + "/";
    std::string two = data->GetLocalDataPath(2, "PKG").raw();
    std::string five = data->GetLocalDataPath(5, "PKG").raw();
    EXPECT_EQ(dir.Path() + "/2/PKG", two);
    EXPECT_EQ(dir.Path() + "/5/PKG", five);
    // Nothing in the test makes these folders, so asking for the path has to create the player's
    // folder and the package's inside it.
    EXPECT_TRUE(std::filesystem::is_directory(two));
    EXPECT_TRUE(std::filesystem::is_directory(five));
    // Asked again, the same folder.
    EXPECT_EQ(two, data->GetLocalDataPath(2, "PKG").raw());
}

TEST_F(SystemDataTest, LocalDataPathRefusesWhatCannotBeAFolderName) {
    profile->dataRoot = dir.Path();
    // None of these names one folder directly inside the player's: "" and "." would be the
    // player's folder itself, ".." and "../escape" climb out of it, and "a/b" is two levels.
    for (const char* package : {"", ".", "..", "../escape", "a/b"}) {
        SCOPED_TRACE(package);
        testsupport::DebugCapture lines;
        EXPECT_EQ("", data->GetLocalDataPath(1, package).raw());
        EXPECT_TRUE(lines.Contains("CSystemData::GetLocalDataPath: Unusable package id"));
    }
    // For player 1, "../escape" joined unchecked would lead from the folder "1" to this path in
    // the root.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/escape"));
    {
        // No data root: nowhere to keep the play, said once a start.
        profile->dataRoot = "";
        testsupport::DebugCapture lines;
        EXPECT_EQ("", data->GetLocalDataPath(1, "PKG").raw());
        EXPECT_EQ("", data->GetLocalDataPath(1, "PKG").raw());
        EXPECT_EQ(std::vector<std::string>{"PlayerFolder: The device gives the game no folder to save in; this play "
                                           "will not be kept"},
                  lines.Lines());
        // What has been said is remembered beyond this test, so it is forgotten here; otherwise a
        // later test in the same process could miss a line it expects.
        platform::ForgetPlayNotKept();
    }
    // A plain file where the player folder should be.
    profile->dataRoot = dir.Path();
    // The file takes the name "7", so no folder for player 7, nor a package folder below it, can
    // be made.
    dir.Write("7", std::string("x"));
    EXPECT_EQ("", data->GetLocalDataPath(7, "PKG").raw());
}

TEST_F(SystemDataTest, FindAudioLooksInTheSharedSounds) {
    profile->sharedAudioPath = dir.Path() + "/shared";
    std::string clip = dir.Write("shared/h_TROM_HomeSfx_6.ogg", std::string("ogg"));
    dir.MakeDir("shared/Folder.ogg");
    // This file exists and ends in ".ogg", so the empty answer for "../outside.ogg" comes from
    // refusing the name and not from a missing file.
    dir.Write("outside.ogg", std::string("ogg"));
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"h_TROM_HomeSfx_6.ogg", clip},
        {"h_TROM_Missing.ogg", ""},
        {"h_TROM_HomeSfx_6", ""},     // not a ".ogg" name
        {"Folder.ogg", ""},           // a folder is no clip
        {"../outside.ogg", ""},       // names stay inside the shared folder
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, data->FindAudio(c.name).raw());
    }
    // The clip is still on disk, but without a shared folder even a name found a moment ago gives
    // an empty path.
    profile->sharedAudioPath = "";
    EXPECT_EQ("", data->FindAudio("h_TROM_HomeSfx_6.ogg").raw());
}

TEST_F(SystemDataTest, FileExistsForFilesAndFolders) {
    std::string file = dir.Write("a.bin", std::string("x"));
    std::string folder = dir.MakeDir("sub");
    BaseUtils* utils = BaseUtils::Instance();
    EXPECT_TRUE(utils->FileExists(file));
    EXPECT_TRUE(utils->FileExists(folder));
    EXPECT_FALSE(utils->FileExists(dir / "missing"));
    EXPECT_FALSE(utils->FileExists(""));
}

} // namespace
