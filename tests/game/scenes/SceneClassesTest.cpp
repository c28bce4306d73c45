// Which scene ids have a class: the title's registration table is the one list, and the
// rigs that stand in for the title's classes and game/README.md's table of scenes agree
// with it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/app/GameScenes.h"
#include "game/scenes/GameSceneData.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/scenes/GameSceneRig.h"

namespace {

using game::SceneId;

bool Classless(std::uint32_t id) {
    const std::vector<std::uint32_t> ids = game::ScenesWithoutClass();
    return std::set<std::uint32_t>(ids.begin(), ids.end()).count(id) != 0;
}

// The ids of the rows of the README's table of scenes ("| 13 `eParkSearch` | ..."), in
// the order written.
std::vector<std::uint32_t> ReadmeSceneRows(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::uint32_t> ids;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| scene | class |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.empty() || line[0] != '|') break;
        std::size_t digits = 2;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
        if (digits > 2) ids.push_back(static_cast<std::uint32_t>(std::stoul(line.substr(2, digits - 2))));
    }
    return ids;
}

// The title registers a class for every id of the table but those it names, and the
// scene rig gives a stand-in to the same ids: a scene the title gains is one the rig's
// cases play.
TEST(SceneClassesTest, TheTitleAndTheSceneRigGiveClassesToTheSameIds) {
    scenetest::GameSceneRig rig;
    std::set<std::uint32_t> rigClasses;
    for (const mwfw::SceneData& row : game::GameSceneData::StoryMode)
        if (rig.Manager().HasSceneClass(row.id)) rigClasses.insert(row.id);
    game::RegisterGameScenes(rig.Manager());
    for (const mwfw::SceneData& row : game::GameSceneData::StoryMode) {
        SCOPED_TRACE(testing::Message() << "scene " << row.id);
        EXPECT_EQ(!Classless(row.id), rig.Manager().HasSceneClass(row.id));
        EXPECT_EQ(!Classless(row.id), rigClasses.count(row.id) != 0);
    }
}

// game/README.md's table of scenes has one row for each scene from 13 to 28 that has a
// class, in id order.
TEST(SceneClassesTest, TheReadmeTableListsEverySceneWithAClass) {
    std::vector<std::uint32_t> registered;
    for (std::uint32_t id = SceneId::eParkSearch; id <= SceneId::eTally; ++id)
        if (!Classless(id)) registered.push_back(id);
    EXPECT_EQ(registered, ReadmeSceneRows(MW_GAME_README));
}

} // namespace
