/*
 * Builds content packs on disk, lists their paths in the profile and checks which ones the
 * download manager accepts and where their files turn up in the path registry's ten search lists.
 * Pack() writes a folder and appends it to the profile, Start() creates the registry and then the
 * manager, and the tests inspect both. Packs and profile must be in place before the manager is
 * created, since creation reads them and appends to the lists. Both classes are singletons, so a
 * test that starts several times destroys both in between.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/DownloadManager.h"
#include "engine/files/PathRegistry.h"
#include "platform/debug/Report.h"
#include "tests/engine/files/TitleFolders.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/MetaInfoWriter.h"
#include "tests/support/PackFolder.h"

namespace {

using mw::DownloadManager;
using mw::PathRegistry;
using testsupport::MetaInfoWriter;
using testsupport::PackFolder;

class DownloadManagerTest : public TitleFolders {
protected:
    // Folder and profile entry are made together, so the order of the calls is the order in which
    // the profile lists the packs. The result is returned so that File() or FilesFolder() can be
    // chained; a pack that gets neither has a description but no Files folder.
    PackFolder Pack(const std::string& name, const std::string& key) {
        PackFolder pack = PackFolder::WithKey(Downloads(), name, key);
        profile->contentPacks.push_back(pack.Path());
        return pack;
    }
    // The registry comes first because the manager adds pack folders to its lists while being
    // created.
    DownloadManager& Start() {
        PathRegistry::Create();
        return *DownloadManager::Create();
    }
    // These point into the live registry, so it must exist, and they dangle after
    // PathRegistry::Destroy(). Fetch them again after each new start.
    std::vector<PathRegistry::PathList*> Lists() {
        PathRegistry& r = *PathRegistry::sm_pInstance;
        return {&r.m_WorldPaths, &r.m_ModelPaths, &r.m_AnimDataPaths, &r.m_VideoPaths, &r.m_AudioPaths,
                &r.m_TexturePaths, &r.m_ScriptPaths, &r.m_FontPaths, &r.m_LevelPaths, &r.m_DataPaths};
    }
};

TEST_F(DownloadManagerTest, HighestKeySearchedFirstThenTheTitle) {
    // Listed in the opposite order of their keys: the key decides.
    Pack("three", "000003").File("shared.fun", "pack 3").File("three.fun", "pack 3");
    Pack("one", "000001").File("shared.fun", "pack 1").File("one.fun", "pack 1");
    TitleFile("Levels/shared.fun");
    TitleFile("Levels/one.fun");
    TitleFile("Levels/title.fun");
    DownloadManager& m = Start();
    PathRegistry& r = *PathRegistry::sm_pInstance;
    struct Case {
        const char* name;
        std::string where;
    } cases[] = {
        {"shared.fun", dir / "Downloads/three/Files/shared.fun"},
        {"one.fun", dir / "Downloads/one/Files/one.fun"},
        {"three.fun", dir / "Downloads/three/Files/three.fun"},
        {"title.fun", dir / "Title/Levels/title.fun"},
    };
    // Packs are appended in rising key order and a list is searched from its back, so 000003 is
    // tried first, then 000001, then the title's Levels folder. shared.fun exists in all three and
    // comes from pack three; one.fun is in pack one and the title, which shows that even the
    // lowest key beats the title.
    for (const Case& c : cases) {
        std::string found;
        EXPECT_TRUE(r.FindFile(r.m_LevelPaths, c.name, found)) << c.name;
        EXPECT_EQ(c.where, found);
    }
    EXPECT_TRUE(m.IsDownloaded("000001"));
    EXPECT_TRUE(m.IsDownloaded("000003"));
    EXPECT_FALSE(m.IsDownloaded("000002"));
    EXPECT_EQ(2u, m.GetDownloadCount());
}

TEST_F(DownloadManagerTest, EveryListGetsThePacksInKeyOrder) {
    PackFolder b = Pack("b", "000005").FilesFolder();
    PackFolder a = Pack("a", "000002").FilesFolder();
    Start();
    for (PathRegistry::PathList* list : Lists()) {
        // This has to stop the test: on a list with fewer than two entries, the unsigned size() -
        // 2 below would wrap around and index far out of range.
        ASSERT_GE(list->size(), 3u);
        EXPECT_EQ(a.FilesPath(), (*list)[list->size() - 2]);
        EXPECT_EQ(b.FilesPath(), list->back());
    }
    // The title has five audio folders and each of the two packs adds a single Files folder: 5 + 2
    // = 7.
    EXPECT_EQ(7u, PathRegistry::sm_pInstance->m_AudioPaths.size());
}

TEST_F(DownloadManagerTest, KeyIsTheSixCharactersFromIndexSixteen) {
    // The key occupies indexes 16 to 21, so an id needs at least 16 + 6 = 22 characters. Whatever
    // follows index 21 is ignored, which is why the third id gives just 000004.
    struct Case {
        std::string packageId;
        const char* key; // null: the pack is ignored
    } cases[] = {
        {"0123456789ABCDEFabcdef", "abcdef"},          // exactly 22
        {"0123456789ABCDEFabcde", nullptr},            // 21
        {"0123456789ABCDEF000004-extra-text", "000004"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packageId);
        // Each round must see its own pack alone, or the expected count of 1 or 0 would say
        // nothing about this id.
        profile->contentPacks.clear();
        PackFolder pack(Downloads(), "p");
        pack.Meta(MetaInfoWriter().PackageId(c.packageId.empty() ? "x" : c.packageId).ShortName("S"));
        // An empty id in the table means a description with no id field at all, which is not the
        // same as a field with empty text. This one therefore carries only a short name.
        if (c.packageId.empty()) pack.Meta(MetaInfoWriter().ShortName("no id"));
        profile->contentPacks.push_back(pack.Path());
        DownloadManager& m = Start();
        EXPECT_EQ(c.key ? 1u : 0u, m.GetDownloadCount());
        if (c.key) {
            EXPECT_TRUE(m.IsDownloaded(c.key));
            EXPECT_STREQ(pack.Path().c_str(), m.GetPath(c.key));
        }
        // Create() hands back an existing instance, so without these two calls the next round
        // would look at this round's records and lists.
        DownloadManager::Destroy();
        PathRegistry::Destroy();
    }
}

TEST_F(DownloadManagerTest, SameKeyTwiceTheLaterPackWins) {
    PackFolder first = Pack("first", "000002").File("a.anim", "first");
    PackFolder later = Pack("later", "000002").File("a.anim", "later");
    DownloadManager& m = Start();
    EXPECT_TRUE(m.IsDownloaded("000002"));
    EXPECT_STREQ(later.Path().c_str(), m.GetPath("000002"));
    EXPECT_EQ(1u, m.GetDownloadCount());
    // GetDownloadCount() goes by key while this member counts both packs, so two packs sharing one
    // key give 1 and 2.
    EXPECT_EQ(2u, m.m_NumDownloads);
    // The replaced pack must be gone from the lists altogether. If it merely stood behind the
    // later one, files that only it holds would still be found.
    for (PathRegistry::PathList* list : Lists()) {
        EXPECT_EQ(later.FilesPath(), list->back());
        EXPECT_EQ(0, std::count(list->begin(), list->end(), first.FilesPath()));
    }
}

TEST_F(DownloadManagerTest, PackWithoutFilesFolderIsKnownButNotSearched) {
    Pack("nofiles", "000001");
    // Start() cannot be used here, because the list sizes have to be read after the registry is
    // filled and before the manager adds to it.
    PathRegistry::Create();
    std::vector<std::size_t> before;
    for (PathRegistry::PathList* list : Lists()) before.push_back(list->size());
    DownloadManager& m = *DownloadManager::Create();
    EXPECT_TRUE(m.IsDownloaded("000001"));
    std::vector<std::size_t> after;
    for (PathRegistry::PathList* list : Lists()) after.push_back(list->size());
    EXPECT_EQ(before, after);
}

// Each pack skipped is said once, naming its folder or description, as an asset fault: its
// activities are missing from the menus.
TEST_F(DownloadManagerTest, FoldersWithoutAValidDescriptionAreSkipped) {
    PackFolder none(Downloads(), "none");
    none.File("x.fun", "x");
    PackFolder broken(Downloads(), "broken");
    // The id holds a usable key, so the bad line alone must reject the pack. That is why 000003 is
    // looked up again at the end.
    broken.Meta(MetaInfoWriter().PackageId(testsupport::PackageIdWithKey("000003")).Line("not a field"));
    PackFolder keyless(Downloads(), "keyless");
    keyless.Meta(MetaInfoWriter().PackageId("LP-SHORT-ID"));
    const std::string file = dir.Write("Downloads/file", std::string("not a pack"));
    // The expected messages follow this order. The last two entries differ: one is itself a plain
    // file, the other runs through that file, so its message names the file as the obstacle and
    // the full path in brackets.
    profile->contentPacks = {none.Path(), broken.Path(), dir / "Downloads/missing", keyless.Path(), file,
                             file + "/P"};
    // The capture has to be in place before Start(), since the lines are written while the manager
    // is being created.
    testsupport::DebugCapture debug;
    DownloadManager& m = Start();
    // Compared as a whole, so order, wording and number of lines all count. The broken pack has
    // only the parser's line; another from FindDownloads would report it twice.
    const std::vector<std::string> said = {
        platform::AssetFaultLine("DownloadManager::FindDownloads: Pack skipped: no package description [" +
                                 none.Path() + "/meta.inf]"),
        platform::AssetFaultLine("CMetaInfo::CMetaInfo: Malformed package description [" + broken.Path() +
                                 "/meta.inf]: line 2: no '='"),
        platform::AssetFaultLine("DownloadManager::FindDownloads: Pack skipped: no such folder [" + dir /
                                 "Downloads/missing]"),
        platform::AssetFaultLine("DownloadManager::FindDownloads: Pack skipped: package id \"LP-SHORT-ID\" holds no "
                                 "key (11 characters, fewer than 22) [" + keyless.Path() + "/meta.inf]"),
        platform::AssetFaultLine("DownloadManager::FindDownloads: Pack skipped: not a folder [" + file + "]"),
        platform::AssetFaultLine("DownloadManager::FindDownloads: Pack skipped: " + file + " is not a folder [" +
                                 file + "/P]"),
    };
    EXPECT_EQ(said, debug.Lines());
    EXPECT_EQ(0u, m.GetDownloadCount());
    EXPECT_FALSE(m.IsDownloaded("000003"));
    EXPECT_EQ(nullptr, m.GetPath("000003"));
    // The one entry is the title's own Levels folder.
    EXPECT_EQ(1u, PathRegistry::sm_pInstance->m_LevelPaths.size());
}

TEST_F(DownloadManagerTest, LongFolderKeptWholeAndShortNameCut) {
    std::string deep = "a-folder-name-that-is-long-enough/to-push-the-whole-path/well-past-sixty-three-characters";
    PackFolder pack = PackFolder::WithKey(Downloads(), deep, "000004", std::string(40, 'n'));
    pack.File("deep.tex", "deep");
    profile->contentPacks = {pack.Path()};
    // Guards the test itself: if deep were shortened, a path cut at 63 characters would go
    // unnoticed.
    ASSERT_GT(pack.Path().size(), 63u);
    DownloadManager& m = Start();
    EXPECT_STREQ(pack.Path().c_str(), m.GetPath("000004"));
    // A long short name does not reject the pack: 40 characters go in, the first 31 are kept.
    EXPECT_EQ(std::string(31, 'n'), m.m_DownloadMap.at("000004")->shortName);
    std::string found;
    PathRegistry& r = *PathRegistry::sm_pInstance;
    EXPECT_TRUE(r.FindFile(r.m_TexturePaths, "deep.tex", found));
    EXPECT_EQ(pack.FilesPath() + "/deep.tex", found);
}

TEST_F(DownloadManagerTest, NoPlayerNoPacks) {
    Pack("p", "000001").FilesFolder();
    // The profile still lists a complete pack in both rounds, so the player id alone keeps it out.
    // The manager is created all the same and answers as if there were no packs.
    for (std::int32_t none : {-1, 3}) {
        profile->playerId = none;
        DownloadManager& m = Start();
        EXPECT_EQ(0u, m.GetDownloadCount()) << none;
        EXPECT_FALSE(m.IsDownloaded("000001"));
        EXPECT_EQ(1u, PathRegistry::sm_pInstance->m_LevelPaths.size());
        DownloadManager::Destroy();
        PathRegistry::Destroy();
    }
}

TEST_F(DownloadManagerTest, SingletonAndMissingRegistry) {
    Pack("p", "000001").FilesFolder();
    EXPECT_EQ(nullptr, DownloadManager::Get());
    // Without a registry the packs are still known; nothing is searched.
    DownloadManager* m = DownloadManager::Create();
    EXPECT_EQ(m, DownloadManager::Get());
    EXPECT_EQ(m, DownloadManager::Create());
    EXPECT_TRUE(m->IsDownloaded("000001"));
    // Finding again rebuilds the records from scratch.
    m->FindDownloads();
    EXPECT_EQ(1u, m->GetDownloadCount());
    // The key count alone would not reveal leftovers: a second record for the same key still
    // counts as 1 there, whereas this member would have become 2.
    EXPECT_EQ(1u, m->m_NumDownloads);
    DownloadManager::Destroy();
    EXPECT_EQ(nullptr, DownloadManager::Get());
}

} // namespace
