/*
 * Checks how the path registry sets up its folders and how FindFile() turns a name into a path.
 * Creation fills ten lists with title folders. A search walks one list from back to front and
 * takes the first entry under which the name exists, so folders appended later take precedence.
 * Names that would lead outside the entries are refused with a debug line, and after every failure
 * the result string is empty.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/PathRegistry.h"
#include "tests/engine/files/TitleFolders.h"
#include "tests/support/DebugCapture.h"

namespace {

using mw::PathRegistry;
using PathList = PathRegistry::PathList;

class PathRegistryTest : public TitleFolders {
protected:
    // Create() keeps an existing instance, so a second call within a test returns the same
    // registry, including whatever the test has changed in it.
    PathRegistry& Registry() {
        PathRegistry::Create();
        return *PathRegistry::sm_pInstance;
    }
};

TEST_F(PathRegistryTest, ConstructionFillsFoldersAndTheTenLists) {
    PathRegistry& r = Registry();
    const std::string title = dir / "Title";
    EXPECT_EQ(title, r.GetAppPath());
    EXPECT_EQ(dir / "Downloads", r.GetDownloadPath());
    EXPECT_EQ(dir / "Base", r.m_BasePath);
    EXPECT_EQ(dir / "Cart", r.m_CartPath);
    EXPECT_EQ(dir / "Data/2/LP-TITLE-0001", r.m_LocalDataPath);
    EXPECT_TRUE(std::filesystem::is_directory(r.m_LocalDataPath));
    EXPECT_EQ(".ogg", r.m_StreamingAudioExtension);
    EXPECT_EQ(".wav", r.m_MemoryAudioExtension);

    struct Case {
        const PathList* list;
        std::vector<std::string> suffixes;
    } cases[] = {
        {&r.m_WorldPaths, {"/Worlds"}},
        {&r.m_ModelPaths, {"/Models"}},
        {&r.m_AnimDataPaths, {"/AnimData"}},
        {&r.m_VideoPaths, {"/Video"}},
        {&r.m_AudioPaths, {"/Audio", "/Audio/Music", "/Audio/SFX", "/Audio/Dialogue", "/Audio/Memory"}},
        {&r.m_TexturePaths, {"/Textures"}},
        {&r.m_ScriptPaths, {"/Scripts"}},
        {&r.m_FontPaths, {"/Fonts"}},
        {&r.m_DataPaths, {"/Data"}},
        {&r.m_LevelPaths, {"/Levels"}},
    };
    // Whole lists are compared, so order counts as well as content. For audio the order sets the
    // precedence: Memory stands last and is therefore searched first.
    for (const Case& c : cases) {
        PathList expected;
        for (const std::string& s : c.suffixes) expected.push_back(title + s);
        EXPECT_EQ(expected, *c.list);
    }
}

TEST_F(PathRegistryTest, CreateKeepsTheInstanceAndDestroyClearsIt) {
    PathRegistry::Create();
    PathRegistry* first = PathRegistry::sm_pInstance;
    // The marker proves that the contents survive too. Comparing pointers alone would miss a
    // registry rebuilt at the same address.
    first->m_LevelPaths.push_back("/marker");
    PathRegistry::Create();
    EXPECT_EQ(first, PathRegistry::sm_pInstance);
    EXPECT_EQ("/marker", PathRegistry::sm_pInstance->m_LevelPaths.back());
    PathRegistry::Destroy();
    EXPECT_EQ(nullptr, PathRegistry::sm_pInstance);
    // Destroying with no instance left has to be accepted as well.
    PathRegistry::Destroy();
}

TEST_F(PathRegistryTest, AudioFoldersAreSearchedFromMemoryBackToAudio) {
    // The holders are the folders given a clip.wav, and the winner is the holder nearest the end
    // of the list Audio, Music, SFX, Dialogue, Memory. With SFX and Dialogue both holding it,
    // Dialogue wins.
    struct Case {
        std::vector<std::string> holders;
        std::string winner;
    } cases[] = {
        {{"Audio/SFX", "Audio/Memory"}, "Audio/Memory"},
        {{"Audio", "Audio/Music"}, "Audio/Music"},
        {{"Audio/Music", "Audio/SFX"}, "Audio/SFX"},
        {{"Audio/SFX", "Audio/Dialogue"}, "Audio/Dialogue"},
        {{"Audio"}, "Audio"},
        {{"Audio", "Audio/Music", "Audio/SFX", "Audio/Dialogue", "Audio/Memory"}, "Audio/Memory"},
    };
    PathRegistry& r = Registry();
    for (const Case& c : cases) {
        // Clips from earlier rounds would otherwise win: the first row's Audio/Memory/clip.wav
        // would hide the Audio/Music one expected in the second. The registry can stay, since it
        // stores only paths and the search looks at the disk each time.
        std::filesystem::remove_all(dir / "Title/Audio");
        for (const std::string& folder : c.holders) TitleFile(folder + "/clip.wav");
        std::string found;
        EXPECT_TRUE(r.FindFile(r.m_AudioPaths, "clip.wav", found));
        EXPECT_EQ(dir / ("Title/" + c.winner + "/clip.wav"), found);
    }
}

TEST_F(PathRegistryTest, FindFileEdgeCases) {
    PathRegistry& r = Registry();
    std::string level = TitleFile("Levels/Park/stop1.fun");
    dir.MakeDir("Title/Levels");
    std::string found = "junk";

    // A name with folders is appended to each entry.
    EXPECT_TRUE(r.FindFile(r.m_LevelPaths, "Park/stop1.fun", found));
    EXPECT_EQ(level, found);
    // A path found before may be handed back in.
    EXPECT_TRUE(r.FindFile(r.m_LevelPaths, level, found));
    // A full path that already lies under an entry comes back unchanged instead of being appended
    // to the entry again.
    EXPECT_EQ(level, found);
    // Folders count as existing: an empty name finds the last entry.
    EXPECT_TRUE(r.FindFile(r.m_LevelPaths, "", found));
    // The trailing slash is the separator put between the entry and the empty name.
    EXPECT_EQ(dir / "Title/Levels/", found);
    // Not found: found is emptied, not left at the last candidate.
    found = "junk";
    EXPECT_FALSE(r.FindFile(r.m_LevelPaths, "missing.fun", found));
    EXPECT_EQ("", found);
    // An empty list finds nothing.
    found = "junk";
    EXPECT_FALSE(r.FindFile(PathList(), "Park/stop1.fun", found));
    EXPECT_EQ("", found);
}

TEST_F(PathRegistryTest, NamesCannotReachOutsideTheSearchFolders) {
    PathRegistry& r = Registry();
    TitleFile("Levels/inside.fun");
    std::string secret = dir.Write("secret.txt", std::string("outside"));
    // A file is placed at both levels above Levels, so the climbing names lead to something that
    // exists: "../secret.txt" to this one, "../../secret.txt" to the one beside Title. A search
    // that merely joined the strings would find them.
    dir.Write("Title/secret.txt", std::string("outside"));
    // The last name shares its leading text with the entry Title/Levels, so comparing prefixes is
    // not enough: the match has to end at a folder boundary.
    const std::string names[] = {
        secret,                                  // absolute, outside every entry
        "../secret.txt",                         // climbs out of Title/Levels
        "../../secret.txt",
        "Park/../../secret.txt",
        "..",
        dir / "Title/Levels/../secret.txt",      // starts like an entry, then climbs out
        dir / "Title/LevelsX/inside.fun",        // only looks like an entry
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        testsupport::DebugCapture lines;
        std::string found = "junk";
        EXPECT_FALSE(r.FindFile(r.m_LevelPaths, name, found));
        EXPECT_EQ("", found);
        // The line is what separates a refused name from one that was simply not found, since both
        // return false and an empty string.
        EXPECT_TRUE(lines.Contains("PathRegistry::FindFile: Refused"));
    }
    // Dots that are not a ".." component are ordinary names.
    std::string dotted = TitleFile("Levels/..stop...fun");
    std::string found;
    EXPECT_TRUE(r.FindFile(r.m_LevelPaths, "..stop...fun", found));
    EXPECT_EQ(dotted, found);
}

} // namespace
