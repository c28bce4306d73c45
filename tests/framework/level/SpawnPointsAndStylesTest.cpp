// Spawn points, string tables and the style manager.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/agent/AgentEntry.h"
#include "engine/agent/AgentStyle.h"
#include "engine/agent/AttributeList.h"
#include "engine/core/HashString.h"
#include "engine/level/LevelStream.h"
#include "framework/level/SpawnPoint.h"
#include "framework/level/SpawnPointFactory.h"
#include "framework/level/StringTable.h"
#include "framework/level/StyleManager.h"
#include "tests/framework/level/LevelTestKit.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FunWriter.h"

using testsupport::FunStringTable;

// The factory is handed two pairs, one key for the spawn point itself and one for the base agent.
// The checks show both arrive: 7 becomes the spawn id, and the hash of "EndPos" becomes the name.
TEST(SpawnPoint, KeepsItsSpawnIdAndLeavesOtherKeysToTheEntity) {
    leveltest::ArenaScene scene;
    mwfw::SpawnPointFactory factory;
    EXPECT_EQ(mw::HashString("SpawnPoint"), factory.GetElementTypeId());
    const mw::KeyValuePair pairs[] = {{mwfw::SpawnPoint::kKeySpawnId, 7},
                                      {mw::Agent::kKeyId, mw::HashString("EndPos")}};
    mw::AgentEntry entry;
    entry.elementTypeId = factory.GetElementTypeId();
    entry.scene = &scene;
    entry.position = mw::Vector3(mw::FixedPoint(30), mw::FixedPoint(40), mw::FixedPoint());
    mw::Agent* agent = factory.CreateAgent(&entry, nullptr, mw::AttributeList(pairs, 2));
    mwfw::SpawnPoint* point = mw::TypeCast<mwfw::SpawnPoint>(agent);
    // A failed cast has to stop the test here, because the lines below dereference the result.
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(7u, point->GetSpawnId());
    EXPECT_EQ(mw::HashString("EndPos"), point->GetName());
    EXPECT_EQ(entry.position, point->GetPosition());
    EXPECT_TRUE(point->IsInitialised());
    EXPECT_EQ(nullptr, point->GetAnimation());
    // The agent belongs to the test once CreateAgent returns it.
    delete agent;
}

// Several chunks sit one after another in a single stream, and each Initialize call must consume
// exactly one of them. Lines of a later chunk are put in front of those already held, so {Sea
// Otter, b} followed by {c} reads c, Sea Otter, b.
TEST(StringTable, ReadsLinesWithEitherLineEnd) {
    struct Case {
        const char* name;
        std::vector<FunStringTable> chunks;
        bool crlf;
        std::vector<std::string> lines;
    };
    FunStringTable ab;
    ab.lines = {"Sea Otter", "b"};
    FunStringTable c;
    c.lines = {"c"};
    FunStringTable empty;
    const Case cases[] = {{"LF", {ab}, false, {"Sea Otter", "b"}},
                          {"CRLF: no empty first line, no carriage returns", {ab}, true, {"Sea Otter", "b"}},
                          {"a later chunk's lines go first", {ab, c}, false, {"c", "Sea Otter", "b"}},
                          {"a count of 0 adds nothing", {empty, c}, true, {"c"}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string text;
        for (const FunStringTable& t : k.chunks) text += testsupport::FunStringTableBody(t);
        if (k.crlf) {
            std::string crlf;
            // The conversion runs over the joined text, so each newline of each chunk is changed,
            // not just those after the strings.
            for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            text = crlf;
        }
        // The trailing word marks where reading must stop. If Initialize took one line too many,
        // "next" would be gone or cut when it is read below. The extraction skips white space, so
        // a leftover line end would not be noticed.
        std::istringstream in(text + "next");
        mwfw::StringTable table;
        for (std::size_t i = 0; i < k.chunks.size(); ++i) EXPECT_TRUE(table.Initialize(in));
        ASSERT_EQ(k.lines.size(), table.GetCount());
        for (std::size_t i = 0; i < k.lines.size(); ++i) EXPECT_EQ(k.lines[i], table.GetString(i));
        std::string rest;
        in >> rest;
        EXPECT_EQ("next", rest);
    }
}

// A refused table stays empty even when some lines could be read: in the second case "a" and "b"
// are present, yet the count is 0. The reason is kept with the stream, so it is fetched from the
// same stream that failed.
TEST(StringTable, BadCountsAreRefusedAndIndicesChecked) {
    struct Case {
        const char* name;
        std::int64_t countAdjust;
        const char* fault;
    };
    const Case cases[] = {{"negative count", -5, "negative string table line count"},
                          {"more lines than there are", 4, "string table has fewer lines than its count"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FunStringTable t;
        t.lines = {"a", "b"};
        t.countAdjust = c.countAdjust;
        std::istringstream in(testsupport::FunStringTableBody(t));
        mwfw::StringTable table;
        EXPECT_FALSE(table.Initialize(in));
        EXPECT_EQ(0u, table.GetCount());
        EXPECT_STREQ(c.fault, mw::LevelStream::GetFault(in));
    }
    // Capturing starts after the loop, so the two messages counted come from the two lookups
    // below. Index 0 is already out of range in an empty table.
    testsupport::DebugCapture debug;
    mwfw::StringTable table;
    EXPECT_EQ("", table.GetString(0));
    EXPECT_EQ("", table.GetString(0xFFFFFFFFu));
    EXPECT_EQ(2u, debug.Count("StringTable::GetString"));
}

TEST(StyleManager, KeepsTheLastStyleUnderAnIdAndNeverAnswersZero) {
    const mw::KeyValuePair pairs[] = {{1, 2}};
    // The third value is the id: one row has 0 and two rows share 4.
    const mw::AgentStyle styles[] = {{pairs, 1, 0, "Zero"}, {pairs, 1, 4, "First"}, {pairs, 1, 4, "Second"}};
    mwfw::StyleManager::Create();
    mwfw::StyleManager* first = mwfw::StyleManager::sm_pInstance;
    mwfw::StyleManager::Create();
    EXPECT_EQ(first, mwfw::StyleManager::sm_pInstance);
    mwfw::StyleManager::sm_pInstance->Load(styles, 3);
    EXPECT_EQ(nullptr, mwfw::StyleManager::sm_pInstance->GetStyle(0));
    // Comparing addresses shows that the manager hands out the caller's own rows, so the array
    // must outlive its use. Of the two rows with id 4, the later one wins.
    EXPECT_EQ(&styles[2], mwfw::StyleManager::sm_pInstance->GetStyle(4));
    EXPECT_EQ(nullptr, mwfw::StyleManager::sm_pInstance->GetStyle(5));
    mwfw::StyleManager::Destroy();
    EXPECT_EQ(nullptr, mwfw::StyleManager::sm_pInstance);
}
