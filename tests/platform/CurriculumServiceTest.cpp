// The device's curriculum service: the lists file of the title folder, and the statuses
// kept per player.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cyo/CCyo.h"
#include "platform/cyo/CCyoListFile.h"
#include "tests/support/CyoListWriter.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace {

using Wyx::CCyo;
using Wyx::CCyoListFile;
using Wyx::CyoEntry;
using Wyx::CyoList;
using testsupport::CyoListWriter;

CyoList MakeList(std::uint32_t type, const std::string& id, std::uint32_t completion,
                 const std::vector<CyoEntry>& entries) {
    CyoList list;
    list.type = type;
    list.id = id;
    list.completion = completion;
    list.entries = entries;
    return list;
}

TEST(CurriculumListFileTest, ReadsListsAndWritesThemBackTheSame) {
    // The plain lines are untidy on purpose: a remark, an empty line, blanks round keys and
    // values, and a carriage return at the end of the last one.
    const std::string text = CyoListWriter()
                                 .Line("# spelling, week 3")
                                 .List(0, "SPELL-WEEK-3", 2)
                                 .Entry("cat", "PKCW_cat", 0)
                                 .Entry("ice cream", "PKCW_icecream", 1)
                                 .Line("")
                                 .Line("List = 2 ")
                                 .Line("Id=MATH ADD")
                                 .Line("Entry=1.1")
                                 .Line("Entry= 1.2 | |7\r")
                                 .Text();
    CCyoListFile file;
    ASSERT_TRUE(file.SetFromText(text, "lists"));
    // The line "Entry= 1.2 | |7\r" comes out as value "1.2", an empty clip and status 7. Fields
    // left off an entry are empty or 0, and the second list, which has no Completion line, gets 1.
    const std::vector<CyoList> expected = {
        MakeList(0, "SPELL-WEEK-3", 2, {{"cat", "PKCW_cat", 0}, {"ice cream", "PKCW_icecream", 1}}),
        MakeList(2, "MATH ADD", 1, {{"1.1", "", 0}, {"1.2", "", 7}}),
    };
    EXPECT_EQ(expected, file.Lists());
    ASSERT_NE(nullptr, file.Find(2));
    EXPECT_EQ(nullptr, file.Find(1));

    // What is written must read back as equal lists, and writing those again must give the very
    // same text, so repeated saves do not drift.
    CCyoListFile again;
    ASSERT_TRUE(again.SetFromText(file.ToText(), "again"));
    EXPECT_EQ(expected, again.Lists());
    EXPECT_EQ(file.ToText(), again.ToText());
}

// SetFromText returns false as soon as anything is left out, yet keeps the lists that are good, so
// false does not mean that there are no lists.
TEST(CurriculumListFileTest, FaultyLinesAreLeftOutAndNamed) {
    const std::string good = "List=0\nId=W\nEntry=cat|a|0\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<CyoList> lists;
        const char* fault; // in the debug line, with the file and line
    };
    const std::vector<CyoEntry> cat = {{"cat", "a", 0}};
    const Case cases[] = {
        {"no '='", good + "Entry cat\n", {MakeList(0, "W", 1, cat)}, "no '=' [t:4]"},
        {"unknown key", good + "Entyr=dog\n", {MakeList(0, "W", 1, cat)}, "unknown key \"Entyr\" [t:4]"},
        {"entry before a list", "Entry=dog\n" + good, {MakeList(0, "W", 1, cat)}, "Entry outside a list [t:1]"},
        {"bad list type", "List=two\nId=X\nEntry=dog\n" + good, {MakeList(0, "W", 1, cat)}, "bad list type"},
        {"list type twice", good + "List=0\nId=Y\nEntry=dog\n", {MakeList(0, "W", 1, cat)}, "given twice, the second"},
        {"no id", "List=2\nEntry=1.1\n" + good, {MakeList(0, "W", 1, cat)}, "list 2 has no Id, left out [t:1]"},
        {"empty id", "List=0\nId=\nEntry=cat|a|0\n", {}, "empty Id [t:2]"},
        {"id twice", "List=0\nId=W\nId=V\nEntry=cat|a|0\n", {MakeList(0, "W", 1, cat)}, "Id given twice [t:3]"},
        {"bad completion", good + "Completion=-1\n", {MakeList(0, "W", 1, cat)}, "bad Completion \"-1\""},
        {"completion too large", good + "Completion=4294967296\n", {MakeList(0, "W", 1, cat)}, "bad Completion"},
        {"completion twice", "List=0\nId=W\nCompletion=3\nCompletion=4\nEntry=cat|a|0\n", {MakeList(0, "W", 3, cat)},
         "Completion given twice [t:4]"},
        {"empty value", good + "Entry=|a|0\n", {MakeList(0, "W", 1, cat)}, "Entry without a value"},
        {"four fields", good + "Entry=a|b|0|1\n", {MakeList(0, "W", 1, cat)}, "more than three fields"},
        {"bad status", good + "Entry=dog|b|x\n", {MakeList(0, "W", 1, cat)}, "bad Entry status \"x\""},
        {"long value", good + "Entry=" + std::string(256, 'v') + "\n", {MakeList(0, "W", 1, cat)}, "longer than 255"},
        {"long clip", good + "Entry=dog|" + std::string(256, 'v') + "\n", {MakeList(0, "W", 1, cat)},
         "longer than 255"},
        {"control character", good + "Entry=d\x01og\n", {MakeList(0, "W", 1, cat)}, "control character [t:4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::DebugCapture debug;
        CCyoListFile file;
        EXPECT_FALSE(file.SetFromText(c.text, "t"));
        EXPECT_EQ(c.lists, file.Lists());
        // On a failure the first captured line is shown, to tell another message from none at all.
        EXPECT_TRUE(debug.Contains(c.fault)) << (debug.Lines().empty() ? "" : debug.Lines()[0]);
    }
}

// Here the whole text is refused: the good list in front of the fault is not kept either, unlike
// with a faulty line.
TEST(CurriculumListFileTest, UnusableFilesGiveNoLists) {
    const std::string good = "List=0\nId=W\nEntry=cat\n";
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    };
    // The byte E9 opens a longer UTF-8 sequence that the line end then breaks off. The NUL case
    // gives its length of 10, since a string built from the bare literal would stop at the NUL. In
    // the last case the remark alone is already over the limit.
    const Case cases[] = {
        {"not UTF-8", good + "Entry=caf\xE9\n", "Not UTF-8"},
        {"NUL byte", good + std::string("Entry=a\0b\n", 10), "Not UTF-8"},
        {"too large", good + "#" + std::string(CCyoListFile::kMaxFileSize, 'x'), "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::DebugCapture debug;
        CCyoListFile file;
        EXPECT_FALSE(file.SetFromText(c.text, "t"));
        EXPECT_TRUE(file.Lists().empty());
        EXPECT_TRUE(debug.Contains(c.fault));
    }
}

// Counts the opens of one file of a folder, as the system reports them.
class OpenCounter {
public:
    // Watches the folder and not the file, so opens are still counted by name after the file has
    // been replaced. The folder must exist by now, or the watch fails and Watching() is false.
    OpenCounter(const std::string& folder, const std::string& name)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_name(name) {
        if (m_fd >= 0 && inotify_add_watch(m_fd, folder.c_str(), IN_OPEN) < 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~OpenCounter() {
        if (m_fd >= 0) close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    bool Watching() const { return m_fd >= 0; }
    // Opens since the last call.
    int Take() {
        int count = 0;
        // The bytes are read through inotify_event pointers below, so the buffer needs that type's
        // alignment.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            // Reading takes the events out of the queue, so the next call starts from zero. The
            // descriptor does not block: an empty queue makes read() fail at once, which ends the
            // loop.
            if (got <= 0) return count;
            for (ssize_t at = 0; at < got;) {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events about the folder itself carry no name and have len 0.
                if (event->len > 0 && m_name == event->name) ++count;
                // Events differ in size: each is the fixed part followed by len bytes of name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    // -1 when there is no watch. Take() then returns 0, which looks like "no opens", so a test
    // must check Watching() first.
    int m_fd;
    std::string m_name;
};

// Gives each test a title with a word list (type 0, three entries) and a math list (type 2, one
// entry), and makes player 2 the current one. No statuses are stored at first, so a new CCyo
// starts with those of the title's lists: cat 0, dog 1, emu 2.
class CurriculumServiceTest : public ::testing::Test {
protected:
    CurriculumServiceTest() {
        profile->titlePath = dir / "Title";
        profile->dataRoot = dir / "Data";
        profile->packageId = "LP-TITLE-0001";
        profile->playerId = 2;
        CyoListWriter()
            .List(0, "WORDS", 3)
            .Entry("cat", "PKCW_cat", 0)
            .Entry("dog", "PKCW_dog", 1)
            .Entry("emu", "PKCW_emu", 2)
            .List(2, "MATH", 1)
            .Entry("1.1")
            .WriteTo(dir / "Title");
    }
    // Made of the data root, the player and the package id; player 2 gives Data/2/LP-TITLE-0001,
    // which some tests also write out in full.
    std::string StatusFolder(int player) const { return dir / ("Data/" + std::to_string(player) + "/LP-TITLE-0001"); }
    std::string StatusFile(int player) const { return StatusFolder(player) + "/CurriculumStatus.txt"; }
    std::string ReadStatusFile(int player) const {
        const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(StatusFile(player));
        return std::string(bytes.begin(), bytes.end());
    }

    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
};

TEST_F(CurriculumServiceTest, AnswersFromTheTitlesLists) {
    CCyo words(CCyo::kWordList);
    ASSERT_TRUE(words.IsLoaded());
    EXPECT_EQ(3u, words.size());
    EXPECT_EQ(3u, words.GetCompletionParameters());
    EXPECT_EQ("WORDS", words.GetID());
    EXPECT_EQ("dog", words.GetValue(1));
    EXPECT_EQ("PKCW_emu", words.GetAudio(2));
    EXPECT_EQ(2u, words.GetStatus(2));

    // Captured from here on, so that the count below covers just the four calls with index 3, one
    // past the last entry. Each logs one line; the getters give an empty string or 0 and the
    // setter false.
    testsupport::DebugCapture debug;
    EXPECT_EQ("", words.GetValue(3));
    EXPECT_EQ("", words.GetAudio(3));
    EXPECT_EQ(0u, words.GetStatus(3));
    EXPECT_FALSE(words.SetStatus(3, 1));
    EXPECT_EQ(4u, debug.Count("past the end of list 0"));

    // The title has no list of type 1: the object is not loaded but can still be asked, and
    // answers with empty values.
    CCyo none(1);
    EXPECT_FALSE(none.IsLoaded());
    EXPECT_EQ(0u, none.size());
    EXPECT_EQ(0u, none.GetCompletionParameters());
    EXPECT_EQ("", none.GetID());

    profile->titlePath.clear();
    EXPECT_FALSE(CCyo(0).IsLoaded());
}

TEST_F(CurriculumServiceTest, OversizedListsFileIsNotRead) {
    CyoListWriter lists;
    // The list itself is good; only the long remark takes the file over the limit, so it is the
    // size that keeps it from loading.
    lists.List(0, "WORDS", 3).Entry("cat").Line("#" + std::string(CCyoListFile::kMaxFileSize, 'x'));
    const std::string path = lists.WriteTo(dir / "Title");
    testsupport::DebugCapture debug;
    EXPECT_FALSE(CCyo(0).IsLoaded());
    EXPECT_TRUE(debug.Contains("CCyoListFile: File larger than 262144 bytes [" + path + "]"));
    CCyoListFile file;
    // Load tells a file that is too large from one that is not there.
    EXPECT_EQ(CCyoListFile::LoadResult::TooBig, file.Load(path));
    EXPECT_EQ(CCyoListFile::LoadResult::Missing, file.Load(dir / "none.txt"));
}

TEST_F(CurriculumServiceTest, StatusesAreKeptForEachPlayer) {
    {
        CCyo words(0);
        EXPECT_TRUE(words.SetStatus(0, 1));
        EXPECT_TRUE(words.SetStatus(1, 0));
        CCyo math(2);
        EXPECT_TRUE(math.SetStatus(0, 1));
    }
    const std::vector<unsigned char> stored = testsupport::ReadFileBytes(StatusFile(2));
    // One file holds both lists, each with its id, completion, values and clips beside the
    // statuses. Dog's 0 replaces the title's 1, emu was never set and keeps 2, and an entry
    // without a clip is written with an empty field, as "1.1||1".
    EXPECT_EQ("List=0\nId=WORDS\nCompletion=3\nEntry=cat|PKCW_cat|1\nEntry=dog|PKCW_dog|0\nEntry=emu|PKCW_emu|2\n"
              "List=2\nId=MATH\nCompletion=1\nEntry=1.1||1\n",
              std::string(stored.begin(), stored.end()));
    CCyo again(0);
    EXPECT_EQ(1u, again.GetStatus(0));
    EXPECT_EQ(0u, again.GetStatus(1));
    EXPECT_EQ(1u, CCyo(2).GetStatus(0));

    // Another player starts from the list's own statuses.
    profile->playerId = 4;
    // Player 4 has nothing stored, so cat is 0 and dog 1 again, whatever player 2 has saved.
    EXPECT_EQ(0u, CCyo(0).GetStatus(0));
    EXPECT_EQ(1u, CCyo(0).GetStatus(1));
}

// The player's statuses as the word list of the fixture and a math list leave them.
std::string Statuses(std::uint32_t cat, std::uint32_t dog, std::uint32_t math) {
    // Emu is fixed at 2, so a test that changes it must set it back before comparing with this
    // text.
    return CyoListWriter()
        .List(0, "WORDS", 3)
        .Entry("cat", "PKCW_cat", cat)
        .Entry("dog", "PKCW_dog", dog)
        .Entry("emu", "PKCW_emu", 2)
        .List(2, "MATH", 1)
        .Entry("1.1", "", math)
        .Text();
}

TEST_F(CurriculumServiceTest, StatusesAreReadOnceAndNotAgainForEveryWord) {
    // Written before the watch begins: this creates the folder to be watched and keeps the open
    // made here out of the count.
    dir.Write("Data/2/LP-TITLE-0001/CurriculumStatus.txt", Statuses(0, 1, 0));
    OpenCounter opens(StatusFolder(2), "CurriculumStatus.txt");
    ASSERT_TRUE(opens.Watching());
    CCyo words(0);
    EXPECT_EQ(1, opens.Take());
    // The first save reads what is there; later saves know it, since they wrote it.
    EXPECT_TRUE(words.SetStatus(0, 1));
    EXPECT_EQ(1, opens.Take());
    EXPECT_TRUE(words.SetStatus(1, 0));
    EXPECT_TRUE(words.SetStatus(2, 1));
    EXPECT_TRUE(words.SetStatus(2, 2));
    // Opens for writing would be counted as well, so 0 means that these saves neither read the
    // file again nor open it under its own name to write it.
    EXPECT_EQ(0, opens.Take());
    // So do other lists of the same player.
    CCyo math(2);
    // Building an object reads the file once; that is this one open.
    EXPECT_EQ(1, opens.Take());
    EXPECT_TRUE(math.SetStatus(0, 1));
    // This object last saved before the math list did. Its save must keep the math status of 1
    // without reading the file, so what is known of the file is shared between the objects.
    EXPECT_TRUE(words.SetStatus(0, 0));
    EXPECT_EQ(0, opens.Take());
    EXPECT_EQ(Statuses(0, 0, 1), ReadStatusFile(2));
}

TEST_F(CurriculumServiceTest, StatusesChangedSinceTheLastSaveAreReadAgain) {
    const std::string name = "Data/2/LP-TITLE-0001/CurriculumStatus.txt";
    const std::string path = dir / name;
    // A list of a type the title does not have. A save that rewrote the file from memory would
    // lose it, so finding it afterwards shows that the file was read again.
    const std::string extra = CyoListWriter().List(5, "EXTRA", 1).Entry("x").Text();
    const std::string wordsOnly = CyoListWriter()
                                      .List(0, "WORDS", 3)
                                      .Entry("cat", "PKCW_cat", 1)
                                      .Entry("dog", "PKCW_dog", 0)
                                      .Entry("emu", "PKCW_emu", 2)
                                      .Text();
    struct Case {
        // The change is made between two saves of one word list object; the second save must
        // notice it and build on the file as it then is.
        const char* name;
        std::function<void()> change;
        bool saved;
        std::string after; // the file after the next save
    };
    // Before each change the file is Statuses(1, 1, 0), and the save after it sets dog to 0. Of
    // the word list the object's own statuses are written; the other lists come from the file. So
    // a math status of 1 set by the change survives as Statuses(1, 0, 1), and after a removal only
    // the word list is left.
    const Case cases[] = {
        {"rewritten in place", [&] { dir.Write(name, Statuses(1, 1, 0) + extra); }, true, Statuses(1, 0, 0) + extra},
        {"replaced",
         [&] {
             const std::string other = dir.Write("other.txt", Statuses(1, 1, 0) + extra);
             // The path now leads to another file, though nobody wrote to the old one. ASSERT_EQ
             // leaves only the lambda here, not the test.
             ASSERT_EQ(0, std::rename(other.c_str(), path.c_str()));
         },
         true, Statuses(1, 0, 0) + extra},
        {"rewritten to the same size later",
         [&] {
             // Only one digit differs from what was saved, so the size stays the same and cannot
             // give the change away.
             dir.Write(name, Statuses(1, 1, 1));
             // Leaves the access time alone and sets the time of change 10 seconds ahead, so that
             // it differs from that of the save however fast the test runs.
             struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 10, 0}};
             ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
         },
         true, Statuses(1, 0, 1)},
        {"saved by another list", [&] { EXPECT_TRUE(CCyo(2).SetStatus(0, 1)); }, true, Statuses(1, 0, 1)},
        {"removed", [&] { ASSERT_EQ(0, std::remove(path.c_str())); }, true, wordsOnly},
        {"replaced by a folder",
         [&] {
             // A folder cannot be read as a file, so the next save has to fail and say so.
             ASSERT_EQ(0, std::remove(path.c_str()));
             dir.MakeDir(name);
         },
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the case before left, a folder under the file's name included.
        std::filesystem::remove_all(StatusFolder(2));
        dir.Write(name, Statuses(0, 1, 0));
        CCyo words(0);
        // This first save is what makes the object know the file; without it the next one would
        // read the file in any case.
        ASSERT_TRUE(words.SetStatus(0, 1));
        ASSERT_EQ(Statuses(1, 1, 0), ReadStatusFile(2));
        c.change();
        // Starts after the change, so that a "not written" line can only come from the save below.
        testsupport::DebugCapture debug;
        EXPECT_EQ(c.saved, words.SetStatus(1, 0));
        if (c.saved) {
            EXPECT_EQ(c.after, ReadStatusFile(2));
        } else {
            EXPECT_TRUE(debug.Contains("not written"));
        }
    }
}

TEST_F(CurriculumServiceTest, StoredStatusesCountOnlyForTheSameEntries) {
    // The stored entries have no clips while the title's have, and still count: an entry is
    // matched by its place and value alone.
    CyoListWriter()
        .List(0, "WORDS", 3)
        .Entry("cat", "", 1)
        .Entry("dig", "", 0)
        .Entry("emu", "", 7)
        .Entry("fox", "", 1)
        .WriteTo(dir / "Data/2/LP-TITLE-0001", "CurriculumStatus.txt");
    CCyo words(0);
    // Same place and value: taken; a changed value: the list's own; past the list: ignored.
    EXPECT_EQ(1u, words.GetStatus(0));
    // The stored "dig" has 0 but the title has "dog" there, so the title's 1 stands.
    EXPECT_EQ(1u, words.GetStatus(1));
    EXPECT_EQ(7u, words.GetStatus(2));
    EXPECT_EQ(3u, words.size());

    // A list the parent renamed starts over.
    CyoListWriter().List(0, "WORDS-2", 3).Entry("cat").Entry("dog").WriteTo(dir / "Title");
    // The stored list has the id WORDS and the title's is now WORDS-2, so cat gets the title's 0
    // and not the stored 1.
    EXPECT_EQ(0u, CCyo(0).GetStatus(0));
}

// Both numbers count as no player. SetStatus still returns true, but the status lives in that one
// object: a second object sees the title's 0, and no file is made.
TEST_F(CurriculumServiceTest, NoPlayerKeepsStatusesInTheObjectOnly) {
    for (int player : {-1, 3}) {
        SCOPED_TRACE(player);
        profile->playerId = player;
        CCyo words(0);
        EXPECT_TRUE(words.SetStatus(0, 1));
        EXPECT_EQ(1u, words.GetStatus(0));
        EXPECT_EQ(0u, CCyo(0).GetStatus(0));
        EXPECT_FALSE(testsupport::FileExists(StatusFile(player)));
    }
}

TEST_F(CurriculumServiceTest, UnreadableStatusesAreNotOverwritten) {
    // A folder where the file should be: it cannot be read, so it is not replaced.
    dir.MakeDir("Data/2/LP-TITLE-0001/CurriculumStatus.txt");
    testsupport::DebugCapture debug;
    CCyo words(0);
    EXPECT_EQ(0u, words.GetStatus(0));
    // False means here that the status was not stored. The object has taken it all the same, as
    // the next check shows, unlike with an index past the end, where there is nothing to set.
    EXPECT_FALSE(words.SetStatus(0, 1));
    EXPECT_EQ(1u, words.GetStatus(0));
    EXPECT_TRUE(debug.Contains("not written"));
}

} // namespace
