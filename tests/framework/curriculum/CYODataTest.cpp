// The word list's progress store: its 128-byte records, "CYOData.bin" with its ".bak"
// copy, the checks against the device's list, and the drill order.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/GameHost.h"
#include "engine/core/RandomExhaustiveBase.h"
#include "engine/files/ByteReader.h"
#include "framework/curriculum/CYOData.h"
#include "tests/framework/curriculum/CurriculumFolder.h"
#include "tests/support/CyoProgressWriter.h"
#include "tests/support/DebugCapture.h"

namespace {

using mwfw::CYOBag;
using mwfw::CYOData;
using mwfw::CYOStoreData;
using testsupport::CyoProgressWriter;
typedef std::vector<unsigned char> Bytes;

CYOStoreData Word(const std::string& word, const std::string& audio, std::uint32_t index, std::uint32_t count = 0,
                  std::uint32_t status = 0) {
    CYOStoreData r;
    r.SetWord(word);
    r.SetAudioName(audio);
    r.m_Index = index;
    r.m_CorrectCount = count;
    r.m_Status = status;
    return r;
}

// Words "w0", "w1", ... with clips "PKCW_w<i>"; the first `mastered` at the completion count.
std::vector<CYOStoreData> Words(std::uint32_t count, std::uint32_t completion, std::uint32_t mastered = 0) {
    std::vector<CYOStoreData> words;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string w = "w" + std::to_string(i);
        // Mastered words carry the completion count and status 1, the state the store itself sets
        // once a word has been answered often enough.
        words.push_back(i < mastered ? Word(w, "PKCW_" + w, i, completion, 1) : Word(w, "PKCW_" + w, i));
    }
    return words;
}

// Builds the expected file with the test's own writer rather than CYOStoreData::Encode, so a
// layout mistake in Encode cannot cancel itself out.
CyoProgressWriter FileOf(const std::vector<CYOStoreData>& words) {
    CyoProgressWriter file;
    for (const CYOStoreData& w : words) file.Record(w.GetWord(), w.GetAudioName(), w.m_Index, w.m_CorrectCount, w.m_Status);
    return file;
}

std::vector<std::uint32_t> Indices(const CYOBag& bag) {
    std::vector<std::uint32_t> out;
    for (const CYOStoreData& r : bag.GetItems()) out.push_back(r.m_Index);
    return out;
}

class CYODataTest : public ::testing::Test {
protected:
    // The shuffling switch is global. Restoring it here covers a test that stops at a failed
    // ASSERT after turning it off, which would otherwise change the order seen by later tests.
    ~CYODataTest() override { mw::RandomExhaustiveBase::SetAllShufflingEnabled(true); }
    cyotest::CurriculumFolder m_folder;
};

TEST_F(CYODataTest, RecordIsKeptInItsFileLayout) {
    // 15 bytes or more: no terminator, and nothing past the field is read back.
    const CYOStoreData record = Word("extraordinarily-long", std::string(120, 'a'), 7, 2, 1);
    unsigned char image[CYOStoreData::kSize];
    // Filled with a non-zero pattern so that any byte Encode leaves unwritten differs from the
    // expected image.
    std::memset(image, 0xEE, sizeof image);
    record.Encode(image);
    const Bytes expected = CyoProgressWriter().Record("extraordinarily", std::string(100, 'a'), 7, 2, 1).Bytes();
    EXPECT_EQ(expected, Bytes(image, image + sizeof image));
    // The word is cut to 15 bytes and the clip name to 100. Both fill their fields completely, so
    // the getters have to stop at the field's end without a terminator.
    EXPECT_EQ("extraordinarily", record.GetWord());
    EXPECT_EQ(std::string(100, 'a'), record.GetAudioName());

    mw::ByteReader in(image, sizeof image);
    CYOStoreData back;
    ASSERT_TRUE(back.Decode(in));
    // Compares the whole object, so the decoded record must match in every byte and not just in
    // what the getters return.
    EXPECT_EQ(0, std::memcmp(&back, &record, sizeof record));
    CYOStoreData shortRead;
    // With one byte missing Decode reports failure, and the index stays 0 instead of taking the 7
    // stored in the image.
    mw::ByteReader tooShort(image, sizeof image - 1);
    EXPECT_FALSE(shortRead.Decode(tooShort));
    EXPECT_EQ(0u, shortRead.m_Index);
}

TEST_F(CYODataTest, ProgressFileSitsInThePlayersFolder) {
    CYOData data;
    EXPECT_EQ(m_folder.ProgressPath(), CYOData::GetFilePath());
    const std::vector<CYOStoreData> words = Words(3, 2);
    ASSERT_TRUE(data.ResetCYOData(words, 2));
    EXPECT_EQ(FileOf(words).Bytes(), testsupport::ReadFileBytes(m_folder.ProgressPath()));
}

TEST_F(CYODataTest, CommitKeepsThePreviousRecordsInTheBackupCopy) {
    const std::vector<CYOStoreData> words = Words(4, 3);
    {
        // The scope destroys the store before the files are read, so the checks see what is left
        // on disk.
        CYOData data;
        ASSERT_TRUE(data.ResetCYOData(words, 3));
        ASSERT_TRUE(data.IncrementWordCA(2));
        ASSERT_TRUE(data.CommitCYOData());
    }
    std::vector<CYOStoreData> counted = words;
    // Only word 2 was answered. The main file must hold its count of 1, while the copy still holds
    // the 0 from before the commit.
    counted[2].m_CorrectCount = 1;
    EXPECT_EQ(FileOf(counted).Bytes(), testsupport::ReadFileBytes(m_folder.ProgressPath()));
    EXPECT_EQ(FileOf(words).Bytes(), testsupport::ReadFileBytes(m_folder.ProgressPath() + ".bak"));

    // A damaged main file: the copy is read and the main file rebuilt from it.
    CyoProgressWriter().Record("w0", "", 0, 0, 0).WriteTo(m_folder.ProgressPath());
    {
        CYOData data;
        // Four records need 512 bytes and the main file now has 128, so loading has to fall back
        // on the copy.
        ASSERT_TRUE(data.InitCYOData(4, 3));
        EXPECT_TRUE(data.IsLoaded());
        // The copy predates the answer, so recovering from it loses that one count.
        EXPECT_EQ(0u, data.GetWordCACount(2));
        EXPECT_TRUE(data.ValidateStoreData(words));
    }
    // Loading alone repaired the main file; no commit was made after the recovery.
    EXPECT_EQ(FileOf(words).Bytes(), testsupport::ReadFileBytes(m_folder.ProgressPath()));
}

TEST_F(CYODataTest, NoPlayerReadsAndWritesNothing) {
    for (int player : {-1, 3}) {
        SCOPED_TRACE(player);
        m_folder.SetPlayer(player);
        // A well-formed file is in place, so the refusal to load comes from the player number and
        // not from a missing file.
        FileOf(Words(2, 1)).WriteTo(m_folder.ProgressPath());
        CYOData data;
        EXPECT_FALSE(data.InitCYOData(2, 1));
        EXPECT_TRUE(data.IsNoProfile());
        EXPECT_EQ(0u, data.GetWordCACount(0));
        EXPECT_FALSE(data.ResetCYOData(Words(3, 1), 1));
        // Without a player, counting and committing report success although nothing is stored,
        // while loading and resetting report failure. Callers can go on without handling an error
        // for each answer.
        EXPECT_TRUE(data.IncrementWordCA(0));
        EXPECT_TRUE(data.CommitCYOData());
        // Still the two records written above, 256 bytes; the refused reset with three words would
        // have made it 384.
        EXPECT_EQ(2u * CYOStoreData::kSize, testsupport::ReadFileBytes(m_folder.ProgressPath()).size());
        EXPECT_FALSE(testsupport::FileExists(m_folder.ProgressPath() + ".bak"));
    }
}

TEST_F(CYODataTest, UnreadableProgressIsNotLoaded) {
    const Bytes good = FileOf(Words(3, 2)).Bytes();
    struct Case {
        const char* name;
        Bytes main; // empty: no file
        Bytes bak;
    };
    // Three records must be exactly 384 bytes. The cases give no file, 256 bytes, 385 bytes, and
    // 512 bytes with a copy of 383, so neither too short nor too long is accepted, in the main
    // file or in the copy.
    const Case cases[] = {
        {"no files", {}, {}},
        {"one record short", Bytes(good.begin(), good.end() - 128), {}},
        {"one byte long", CyoProgressWriter(FileOf(Words(3, 2))).Raw({0}).Bytes(), {}},
        {"a record too many", FileOf(Words(4, 2)).Bytes(), Bytes(good.begin(), good.end() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case would otherwise be picked up by this one, the copy above
        // all.
        std::remove(m_folder.ProgressPath().c_str());
        std::remove((m_folder.ProgressPath() + ".bak").c_str());
        if (!c.main.empty()) CyoProgressWriter().Raw(c.main).WriteTo(m_folder.ProgressPath());
        if (!c.bak.empty()) CyoProgressWriter().Raw(c.bak).WriteTo(m_folder.ProgressPath() + ".bak");
        testsupport::DebugCapture debug;
        CYOData data;
        EXPECT_FALSE(data.InitCYOData(3, 2));
        EXPECT_FALSE(data.IsLoaded());
        EXPECT_FALSE(data.IsFileOpen());
        EXPECT_EQ(0u, data.GetCompletionCount());
        // The record count still follows the request, but the records are blank: loaded ones would
        // have indices 1 and 2 here, and the sum would be 3.
        EXPECT_EQ(3u, data.GetRecordCount());
        EXPECT_EQ(0u, data.GetRecords()[1].m_Index + data.GetRecords()[2].m_Index);
        EXPECT_TRUE(debug.Contains(m_folder.ProgressPath())) << "the debug line names the file";
        // The file is left for the word list to rebuild, not changed here.
        if (!c.main.empty()) {
            EXPECT_EQ(c.main, testsupport::ReadFileBytes(m_folder.ProgressPath()));
        }
    }
}

// Differs from having no player: here a commit fails as well, and the path is empty instead of
// pointing to a file that is left alone.
TEST_F(CYODataTest, NoDataFolderMeansNoFile) {
    m_folder.Profile()->dataRoot.clear();
    m_folder.SetPlayer(cyotest::CurriculumFolder::kPlayer);
    testsupport::DebugCapture debug;
    CYOData data;
    EXPECT_EQ("", CYOData::GetFilePath());
    EXPECT_FALSE(data.InitCYOData(2, 1));
    EXPECT_FALSE(data.ResetCYOData(Words(2, 1), 1));
    EXPECT_FALSE(data.CommitCYOData());
    EXPECT_TRUE(debug.Contains("CYOData::OpenBackupFile: No data folder"));
}

TEST_F(CYODataTest, StoredRecordsAreCheckedAgainstTheList) {
    // The third word has 19 letters and is cut to 15 in the record, so it must match the stored
    // "abcdefghijklmno".
    const std::vector<CYOStoreData> list = {Word("cat", "PKCW_cat", 0), Word("abcdefghijklmno", "PKCW_15", 1),
                                            Word("abcdefghijklmnopqrs", "PKCW_19", 2, 2, 1)};
    struct Case {
        const char* name;
        CyoProgressWriter file;
        bool valid;
    };
    // Varies only the first record; the other two match the list, so the outcome depends on the
    // first alone.
    auto file = [](const std::string& w0, const std::string& a0, std::uint32_t i0, std::uint32_t c0,
                   std::uint32_t s0) {
        return CyoProgressWriter()
            .Record(w0, a0, i0, c0, s0)
            .Record("abcdefghijklmno", "PKCW_15", 1, 0, 0)
            .Record("abcdefghijklmno", "PKCW_19", 2, 2, 1);
    };
    // Word, clip, index and status have to equal the list's. The count does not: 1 against the
    // list's 0 is fine, and only a count above the completion count, 3 against 2, is refused. The
    // explicit lengths 7 and 11 keep the bytes after the embedded zero, which a plain literal
    // would drop.
    const Case cases[] = {
        {"as written", file("cat", "PKCW_cat", 0, 1, 0), true},
        {"bytes after the word's terminator", file(std::string("cat\0xyz", 7), "PKCW_cat", 0, 0, 0), true},
        {"bytes after the clip's terminator", file("cat", std::string("PKCW_cat\0\x01\x02", 11), 0, 0, 0), true},
        {"another word", file("cap", "PKCW_cat", 0, 0, 0), false},
        {"a longer word", file("cats", "PKCW_cat", 0, 0, 0), false},
        {"another clip", file("cat", "PKCW_cap", 0, 0, 0), false},
        {"status changed on the device", file("cat", "PKCW_cat", 0, 0, 1), false},
        {"another index", file("cat", "PKCW_cat", 5, 0, 0), false},
        {"count above the completion count", file("cat", "PKCW_cat", 0, 3, 0), false},
        {"15-byte word differs in its last byte",
         CyoProgressWriter()
             .Record("cat", "PKCW_cat", 0, 0, 0)
             .Record("abcdefghijklmnX", "PKCW_15", 1, 0, 0)
             .Record("abcdefghijklmno", "PKCW_19", 2, 2, 1),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.file.WriteTo(m_folder.ProgressPath());
        // Without this, a copy made while handling an earlier case could stand in for the file
        // under test.
        std::remove((m_folder.ProgressPath() + ".bak").c_str());
        CYOData data;
        // Loading succeeds even for the mismatched files, since they have the right size; the
        // contents are judged only by ValidateStoreData.
        ASSERT_TRUE(data.InitCYOData(3, 2));
        EXPECT_EQ(c.valid, data.ValidateStoreData(list));
    }
    // A list of another length never matches, and no records match anything.
    CYOData data;
    ASSERT_TRUE(data.InitCYOData(3, 2));
    EXPECT_FALSE(data.ValidateStoreData(std::vector<CYOStoreData>(list.begin(), list.begin() + 2)));
    EXPECT_TRUE(CYOData().ValidateStoreData(list));
}

TEST_F(CYODataTest, CorrectAnswersCountUpToTheCompletionCount) {
    struct Case {
        std::uint32_t completion;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> afterEach; // count, status
    };
    // Status turns 1 with the answer that reaches the completion count, and further answers
    // succeed without raising the count: 1, 2, 2 for a completion count of 2. With 0 the first
    // answer sets the status and the count stays 0.
    const Case cases[] = {
        {2, {{1, 0}, {2, 1}, {2, 1}}},
        {1, {{1, 1}, {1, 1}}},
        {0, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completion);
        CYOData data;
        ASSERT_TRUE(data.ResetCYOData(Words(3, c.completion), c.completion));
        for (const auto& expected : c.afterEach) {
            ASSERT_TRUE(data.IncrementWordCA(1));
            EXPECT_EQ(expected.first, data.GetWordCACount(1));
            EXPECT_EQ(expected.second, data.GetRecords()[1].m_Status);
        }
        EXPECT_EQ(0u, data.GetWordCACount(0));
    }
    CYOData data;
    ASSERT_TRUE(data.ResetCYOData(Words(3, 2), 2));
    // Valid indices are 0 to 2. One past the end is refused, and reading its count gives 0.
    EXPECT_FALSE(data.IncrementWordCA(3));
    EXPECT_EQ(0u, data.GetWordCACount(3));
}

// The draws the store makes to top a bag up, replayed: record indices in the order added.
std::vector<std::uint32_t> ReplayTopUp(std::vector<std::uint32_t> bag, std::uint32_t records) {
    // At most one draw per record, and a draw that hits a word already in the bag is used up. The
    // bag can therefore end with fewer than five words even when enough records exist.
    for (std::uint32_t draw = 0; draw < records && bag.size() < 5; ++draw) {
        // This has to make the same generator calls in the same order as the store, or the
        // replayed indices drift apart from the real ones.
        const std::uint32_t pick = mw::GameHost::GetRandomU32(records);
        if (std::find(bag.begin(), bag.end(), pick) == bag.end()) bag.push_back(pick);
    }
    return bag;
}

std::vector<std::uint32_t> ReplayShuffle(std::vector<std::uint32_t> order) {
    // A front-to-back shuffle: entry k swaps with one of the entries 0 to k, itself included.
    // Three entries take two draws, from ranges of 2 and 3. Changing the direction or the ranges
    // in the store would break the seeded orders checked below.
    for (std::size_t k = 1; k < order.size(); ++k) {
        std::swap(order[k], order[mw::GameHost::GetRandomU32(static_cast<std::uint32_t>(k + 1))]);
    }
    return order;
}

TEST_F(CYODataTest, FewWordsLeftAreToppedUpWithOthersAndNotShuffled) {
    struct Case {
        std::uint32_t records;
        std::uint32_t mastered; // the first ones
    };
    // In turn: two words left, none left, too few records to ever reach five, a single word
    // missing, and a lone record whose only draw is a repeat.
    const Case cases[] = {{10, 8}, {10, 10}, {3, 1}, {5, 1}, {1, 0}};
    for (const Case& c : cases) {
        CYOData data;
        ASSERT_TRUE(data.ResetCYOData(Words(c.records, 2, c.mastered), 2));
        // Many generator seeds, so that repeated draws, and bags that stay short because of them,
        // come up as well.
        for (std::uint32_t generator = 1; generator <= 40; ++generator) {
            SCOPED_TRACE(testing::Message() << c.records << " records, " << c.mastered << " mastered, draws " << generator);
            std::vector<std::uint32_t> left;
            for (std::uint32_t i = c.mastered; i < c.records; ++i) left.push_back(i);
            mw::GameHost::SetRandomSeed(generator);
            const std::vector<std::uint32_t> expected = ReplayTopUp(left, c.records);

            // Seeded again because the replay has used up draws; the store must start from the
            // same generator state.
            mw::GameHost::SetRandomSeed(generator);
            CYOBag bag;
            // A position that a topped-up bag cannot keep: it must come back as 0.
            std::uint32_t position = 3;
            EXPECT_EQ(0u, data.CreateRandomList(bag, 0, position));
            EXPECT_EQ(expected, Indices(bag));
            EXPECT_EQ(0u, position);
            EXPECT_EQ(0u, bag.GetDrawn());
            EXPECT_TRUE(bag.IsStarted());
            EXPECT_LE(bag.GetCount(), 5u);
        }
    }
}

TEST_F(CYODataTest, OrderWithoutSeedIsShuffledUnlessShufflingIsOff) {
    CYOData data;
    // Nine words with two mastered leave seven, which is enough to need no topping up, so the
    // shuffle is the only thing that draws.
    ASSERT_TRUE(data.ResetCYOData(Words(9, 1, 2), 1));
    const std::vector<std::uint32_t> left = {2, 3, 4, 5, 6, 7, 8};
    mw::GameHost::SetRandomSeed(99);
    const std::vector<std::uint32_t> expected = ReplayShuffle(left);
    mw::GameHost::SetRandomSeed(99);
    CYOBag bag;
    std::uint32_t position = 4;
    data.CreateRandomList(bag, 0, position);
    EXPECT_EQ(expected, Indices(bag));
    EXPECT_EQ(0u, bag.GetDrawn());

    // The global switch turns shuffling off for a bag that still allows it, and the words come in
    // record order.
    mw::RandomExhaustiveBase::SetAllShufflingEnabled(false);
    data.CreateRandomList(bag, 0, position);
    EXPECT_EQ(left, Indices(bag));
    // Back on before the next bag, so that only the bag's own switch can be what keeps its order.
    mw::RandomExhaustiveBase::SetAllShufflingEnabled(true);
    CYOBag own;
    own.SetShuffleEnabled(false);
    // A seed does not override the bag's switch: 77 is passed and the order stays that of the
    // records.
    data.CreateRandomList(own, 77, position);
    EXPECT_EQ(left, Indices(own));
    EXPECT_FALSE(own.IsShuffleEnabled());
}

TEST_F(CYODataTest, SeedReplaysTheOrderFromThePosition) {
    CYOData data;
    ASSERT_TRUE(data.ResetCYOData(Words(8, 2), 2));
    mw::GameHost::SetRandomSeed(4321);
    // A given seed restarts the generator, so seeding by hand and shuffling 0 to 7 gives the order
    // to expect.
    const std::vector<std::uint32_t> expected = ReplayShuffle({0, 1, 2, 3, 4, 5, 6, 7});

    struct Case {
        std::uint32_t position;
        std::uint32_t startsAt;
    };
    // Positions 0 to 7 lie within the eight words and are kept; 8 and 1000 are past the end and
    // start over at 0.
    for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{7, 7}, Case{8, 0}, Case{1000, 0}}) {
        SCOPED_TRACE(c.position);
        mw::GameHost::SetRandomSeed(1); // whatever the generator held before
        CYOBag bag;
        std::uint32_t position = c.position;
        // The seed that ordered the bag comes back: keeping it replays the order.
        EXPECT_EQ(4321u, data.CreateRandomList(bag, 4321, position));
        EXPECT_EQ(expected, Indices(bag));
        EXPECT_EQ(c.startsAt, position);
        EXPECT_EQ(c.startsAt, bag.GetDrawn());
        // The words before the position count as drawn already, so the next one comes from the
        // position itself.
        EXPECT_EQ(expected[c.startsAt], bag.GetNext().m_Index);
    }
    // Topped up: the seed still shuffles, but the order starts over.
    CYOData few;
    // Five of eight are mastered, leaving three, so the bag is topped up and position 2 is
    // dropped.
    ASSERT_TRUE(few.ResetCYOData(Words(8, 2, 5), 2));
    CYOBag bag;
    std::uint32_t position = 2;
    few.CreateRandomList(bag, 4321, position);
    EXPECT_EQ(0u, position);
    EXPECT_EQ(0u, bag.GetDrawn());
}

// A writer killed at any moment leaves the old records or the new ones, whole.
TEST_F(CYODataTest, ProgressSurvivesAWriterKilledMidWrite) {
    const std::uint32_t kWords = 400; // 51,200 bytes: a write takes a while
    // A fixed seed gives the same series of delays in each run, though where a kill lands still
    // depends on scheduling.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The child sends one byte once its progress file exists. Without that wait the kill could
        // land before there is anything to load.
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            CYOData data;
            // In the first round there is no file, so the reset creates it; later rounds carry on
            // from what the killed writer left. The completion count of 1,000,000 keeps the words
            // from reaching mastery, so their counts go on rising together.
            if (!data.InitCYOData(kWords, 1000000) && !data.ResetCYOData(Words(kWords, 1000000), 1000000)) _exit(2);
            char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(2);
            // Every commit counts one more answer for every word: a torn file would show
            // two counts.
            for (;;) {
                for (std::uint32_t i = 0; i < kWords; ++i) data.IncrementWordCA(i);
                data.CommitCYOData();
            }
        }
        // With the parent's write end closed, a child that exits early makes the read return 0 and
        // the test fail, instead of blocking for good.
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(1, read(ready[0], &go, 1));
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        // Tells a child that was killed from one that gave up with exit code 2, whose files would
        // prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed";

        CYOData data;
        // Either the main file or its copy may supply the records; what matters is that one of
        // them loads.
        ASSERT_TRUE(data.InitCYOData(kWords, 1000000));
        const std::uint32_t count = data.GetWordCACount(0);
        for (std::uint32_t i = 0; i < kWords; ++i) {
            // Every commit raises all counts by one, so a mix of old and new records would show up
            // as two different counts.
            ASSERT_EQ(count, data.GetWordCACount(i)) << "torn progress at word " << i;
        }
        EXPECT_TRUE(data.ValidateStoreData(Words(kWords, 1000000)));
    }
}

} // namespace
