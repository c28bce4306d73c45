// The lip-sync table against what the recordings' lists are known to hold: the codes,
// the lists written out, and the shapes every list keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/talk/LipSyncData.h"
#include "game/talk/Talker.h"

namespace {

using game::LipSyncData;
using game::Talker;
using mwfw::hashlip;
using Segments = std::vector<hashlip>;

// Each gesture: its occurrences in the whole table, those with the mouth moving, and its
// occurrences per speaker (QN, PR, MT, VK). A speaker uses the gestures it has a count of.
const char* const kSpeakerOrder[] = {"QN", "PR", "MT", "VK"};
// Each row's speaker counts add up to its occurrences: F_12ArmsOut has 15 + 3 + 22 + 0 = 40. Two
// tests read these rows, one for exact counts and one for which gestures a speaker may use, so a
// changed row affects both.
const struct {
    const char* name;
    int occurrences;
    // When this equals occurrences, EveryListKeepsTheShapesOfTheRecordings requires the mouth to
    // move at each use of the gesture. F_15Giggle, with 8 of 9, is exempt.
    int mouth;
    // Indexed like kSpeakerOrder. A zero is a rule as well as a count: it bars the gesture from
    // that speaker's lists.
    int perSpeaker[4];
} kGestureFigures[] = {
    {"F_12ArmsOut", 40, 40, {15, 3, 22, 0}},
    {"F_16ArmsOut", 66, 66, {24, 14, 28, 0}},
    {"S_12ArmsOut", 13, 13, {5, 2, 6, 0}},
    {"S_16ArmsOut", 19, 19, {5, 7, 7, 0}},
    {"F_15ClaspHands", 12, 12, {7, 5, 0, 0}},
    {"F_25ClaspHands", 24, 24, {17, 7, 0, 0}},
    {"S_15ClaspHands", 6, 6, {6, 0, 0, 0}},
    {"S_25ClaspHands", 7, 7, {5, 2, 0, 0}},
    {"F_15Giggle", 9, 8, {4, 5, 0, 0}},
    {"F_19Giggle", 1, 1, {1, 0, 0, 0}},
    {"S_15Giggle", 6, 5, {4, 2, 0, 0}},
    {"F_10HeadShift", 33, 31, {25, 8, 0, 0}},
    {"S_10HeadShift", 15, 14, {6, 9, 0, 0}},
    {"F_4Idle", 277, 108, {43, 51, 183, 0}},
    {"F_6Idle", 42, 0, {0, 0, 0, 42}},
    {"F_8Idle", 134, 103, {29, 24, 81, 0}},
    {"F_12Idle", 81, 80, {5, 7, 69, 0}},
    {"F_24Idle", 69, 68, {1, 3, 65, 0}},
    {"S_4Idle", 94, 40, {22, 29, 43, 0}},
    {"S_8Idle", 42, 30, {8, 18, 16, 0}},
    {"S_12Idle", 20, 20, {4, 6, 10, 0}},
    {"S_24Idle", 6, 6, {1, 1, 4, 0}},
    {"F_6IdleTalk", 25, 0, {0, 0, 0, 25}},
    {"F_12IdleTalk", 81, 0, {0, 0, 0, 81}},
    {"F_20LookAbout", 12, 12, {8, 3, 1, 0}},
    {"F_24LookAbout", 3, 3, {0, 0, 3, 0}},
    {"F_28LookAbout", 8, 8, {5, 3, 0, 0}},
    {"S_20LookAbout", 3, 3, {1, 2, 0, 0}},
    {"S_24LookAbout", 1, 1, {0, 0, 1, 0}},
    {"S_28LookAbout", 1, 1, {1, 0, 0, 0}},
    {"F_5LookToFront", 35, 16, {23, 9, 3, 0}},
    {"S_5LookToSide", 31, 24, {24, 7, 0, 0}},
    {"F_14Nod", 12, 11, {9, 2, 1, 0}},
    {"F_19Nod", 13, 13, {11, 2, 0, 0}},
    {"S_14Nod", 7, 7, {3, 0, 4, 0}},
    {"S_19Nod", 3, 3, {2, 0, 1, 0}},
    {"F_13Point", 61, 61, {12, 8, 41, 0}},
    {"F_20Point", 100, 100, {16, 22, 62, 0}},
    {"S_13Point", 19, 19, {2, 10, 7, 0}},
    {"S_20Point", 18, 18, {6, 2, 10, 0}},
    {"F_12Shh", 1, 0, {0, 0, 0, 1}},
    {"F_10Surprise", 47, 47, {30, 9, 8, 0}},
    {"F_15Surprise", 28, 28, {4, 4, 20, 0}},
    {"S_10Surprise", 10, 10, {5, 1, 4, 0}},
    {"S_15Surprise", 6, 6, {0, 0, 6, 0}},
};

// The lists known as recorded: gesture, colon, mouth flag.
const struct {
    // Must be a code in the filled table; RecordedListsAreAsRecorded stops at the first one that
    // is absent.
    const char* code;
    // Written in the form Parse reads: comma-separated, with 1 for a moving mouth and 0 for a
    // still one, and no space after the flag.
    const char* segments;
} kRecorded[] = {
    {"PKPR0201", "F_5LookToFront:1, F_20Point:1"},
    {"PKPR0035", "F_4Idle:1, F_4Idle:0, F_8Idle:1, F_4Idle:0, F_15Surprise:1, F_4Idle:1, F_15ClaspHands:1, "
                 "F_4Idle:1, F_13Point:1"},
    {"PKPR0031", "S_5LookToSide:1, S_4Idle:0, S_12ArmsOut:1, F_5LookToFront:0"},
    {"PKPR0028", "F_15Surprise:1, S_5LookToSide:0, S_25ClaspHands:1, F_5LookToFront:1"},
    {"PKQN0019", "F_10HeadShift:1, F_20Point:1, S_5LookToSide:0, S_12ArmsOut:1"},
    {"PKPR0051", "S_12ArmsOut:1, S_4Idle:0, S_4Idle:1, S_4Idle:0, S_13Point:1"},
    {"PKQN0037", "S_14Nod:1, S_8Idle:0, S_12Idle:1, S_12Idle:1, S_4Idle:1, S_4Idle:1, S_4Idle:0, S_4Idle:0, "
                 "S_20Point:1, S_8Idle:0, S_25ClaspHands:1"},
    {"PKMT0005", "S_15Surprise:1, S_4Idle:0, S_24Idle:1, S_8Idle:1, F_5LookToFront:0, F_20Point:1, F_24Idle:1"},
    {"PKPR0019", "S_12Idle:1, F_5LookToFront:0, F_16ArmsOut:1, F_4Idle:1, F_8Idle:0, F_25ClaspHands:1, "
                 "F_12Idle:1, S_5LookToSide:0"},
    {"PKQN0004", "F_10Surprise:1, F_4Idle:1, S_15Giggle:1, F_10Surprise:1"},
    {"PKQN0112", "F_8Idle:1, F_10Surprise:1, F_4Idle:0, F_25ClaspHands:1, F_4Idle:1, F_4Idle:1, F_8Idle:0, "
                 "F_20Point:1, F_19Nod:1, F_4Idle:0, F_4Idle:0, F_10Surprise:1"},
    {"PKMT0145", "F_12Idle:0, F_4Idle:0, F_13Point:1, F_4Idle:1"},
    {"PKVK0044b", "F_12IdleTalk:0, F_6Idle:0"},
    {"PKVK0013", "F_12IdleTalk:0, F_6Idle:0, F_12Shh:0"},
};

// Splits at commas, drops leading spaces and cuts each piece at its colon: " F_6Idle:0" has start
// 1 and colon 8, giving the name "F_6Idle" and false. Only exactly "1" reads as true, so "1 "
// would come out false. Empty text gives an empty list, while a piece holding nothing but spaces
// makes substr throw.
Segments Parse(const std::string& text) {
    Segments out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const std::size_t start = item.find_first_not_of(' ');
        const std::size_t colon = item.find(':');
        out.push_back(hashlip(item.substr(start, colon - start), item.substr(colon + 1) == "1"));
    }
    return out;
}

// A code is cut by fixed positions: "PKMT0069b_alt" gives speaker "MT", number "0069" and suffix
// "b_alt". Codes must have at least eight characters, since Suffix throws on shorter ones; with
// exactly eight the suffix is empty.
std::string Speaker(const std::string& code) { return code.substr(2, 2); }
std::string Number(const std::string& code) { return code.substr(4, 4); }
std::string Suffix(const std::string& code) { return code.substr(8); }
// Goes by the first letter alone, so S_5LookToSide belongs to the side run it opens, while
// F_5LookToFront already counts as a front gesture and lies just outside the run it closes.
bool IsSide(const hashlip& s) { return s.name[0] == 'S'; }

// The table after the first talker of the run, as lists by code.
std::map<std::string, Segments> FilledTable() {
    // The lookups do not fill the table themselves, so the fill has to come first. Repeating it is
    // harmless, which lets each test call this without regard to test order.
    Talker::InitLipSyncData();
    std::map<std::string, Segments> lists;
    // Keyed by code, so a code listed twice would collapse into one entry and make the map smaller
    // than the list of codes.
    for (const std::string& code : LipSyncData::GetCodes()) lists[code] = Talker::GetSequenceList(code.c_str());
    return lists;
}

// Until the first talker of the run the table is empty. Seen in a fresh run of this
// program, since other tests fill it.
TEST(LipSyncTableTest, IsEmptyUntilTheFirstFillAndHoldsEveryCodeAfterIt) {
    // In this style the child process starts the program afresh and runs only this test, instead
    // of continuing from a fork of the current process, which would inherit a table filled by
    // earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code alone, so the checks are gathered into one bool. The
    // count is read again after the two lookups to show that asking for an absent code leaves the
    // table empty, and only then is the table filled.
    EXPECT_EXIT(
        {
            bool ok = Talker::GetLipSyncCount() == 0 && !Talker::IsInSequenceList("PKQN0001") &&
                      Talker::GetSequenceList("PKQN0001").empty() && Talker::GetLipSyncCount() == 0;
            Talker::InitLipSyncData();
            ok = ok && Talker::GetLipSyncCount() == 484 && Talker::IsInSequenceList("PKQN0001");
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // From here on the parent process runs, with its own table, which the child's fill did not
    // touch.
    const std::map<std::string, Segments> table = FilledTable();
    EXPECT_EQ(484u, Talker::GetLipSyncCount());
    // The count comes from Talker and the size from the map built out of GetCodes, so agreement at
    // 484 also rules out repeated codes.
    EXPECT_EQ(484u, table.size()) << "the codes are distinct";
    for (const auto& entry : table) {
        EXPECT_TRUE(Talker::IsInSequenceList(entry.first.c_str())) << entry.first;
    }
}

// The codes by speaker, in byte order within each speaker, with the numbers and suffixes
// the recordings have.
TEST(LipSyncTableTest, CodesAreTheRecordingsOfTheFourSpeakers) {
    const std::vector<std::string> codes = LipSyncData::GetCodes();
    const std::vector<std::string> order = {"QN", "PR", "MT", "VK"};
    // Rows follow the order above. Codes outnumber numbers where suffixed clips share a number: QN
    // has 128 codes on 120 numbers because 8 of its codes carry a suffix. The four code counts add
    // up to 484.
    const struct {
        std::size_t codes;
        std::size_t numbers;
        const char* first;
        const char* last;
    } expected[] = {{128, 120, "0001", "0270"}, {111, 107, "0001", "0270"}, {165, 143, "0001", "0301"},
                    {80, 73, "0002", "0110"}};
    // Carried across the speakers and never reset: each pass takes the unbroken stretch of codes
    // belonging to its speaker. A speaker out of order, or appearing again later, leaves codes
    // unconsumed and fails the comparison with codes.size() after the loop.
    std::size_t at = 0;
    for (std::size_t s = 0; s < order.size(); ++s) {
        SCOPED_TRACE(order[s]);
        std::vector<std::string> group;
        while (at < codes.size() && Speaker(codes[at]) == order[s]) group.push_back(codes[at++]);
        std::set<std::string> numbers;
        for (std::size_t i = 0; i < group.size(); ++i) {
            // Numbers are four characters wide with leading zeros, so the set's text order is also
            // numeric order, and its two ends are the lowest and highest number.
            numbers.insert(Number(group[i]));
            if (i > 0) {
                // Strictly less, so this rejects a repeated code as well as a misplaced one.
                EXPECT_LT(group[i - 1], group[i]);
            }
        }
        EXPECT_EQ(expected[s].codes, group.size());
        EXPECT_EQ(expected[s].numbers, numbers.size());
        EXPECT_EQ(expected[s].first, *numbers.begin());
        EXPECT_EQ(expected[s].last, *numbers.rbegin());
    }
    EXPECT_EQ(codes.size(), at) << "only the four speakers, grouped";

    std::map<std::string, std::map<std::string, int>> suffixes; // suffix -> speaker -> codes
    const std::set<std::string> all(codes.begin(), codes.end());
    for (const std::string& code : codes) {
        suffixes[Suffix(code)][Speaker(code)]++;
        for (char c : Number(code)) {
            EXPECT_TRUE(c >= '0' && c <= '9') << code;
        }
        // Every suffixed code needs its first eight characters to be a code too. PKPR0044_alt is
        // the one exception, which is why PR has 107 numbers but only 106 codes without a suffix.
        if (!Suffix(code).empty() && code != "PKPR0044_alt") {
            EXPECT_EQ(1u, all.count(code.substr(0, 8))) << "the unsuffixed clip of " << code;
        }
    }
    const std::map<std::string, std::map<std::string, int>> expectedSuffixes = {
        {"", {{"QN", 120}, {"PR", 106}, {"MT", 143}, {"VK", 73}}},
        {"b", {{"QN", 7}, {"VK", 7}, {"PR", 4}, {"MT", 4}}},
        {"alt", {{"MT", 12}}},
        {"_alt", {{"MT", 1}, {"PR", 1}}},
        {"alt2", {{"MT", 2}}},
        {"alt1", {{"MT", 1}}},
        {"b_alt", {{"MT", 1}}},
        {"c", {{"MT", 1}}},
        {"_b", {{"QN", 1}}},
    };
    // Entries exist only for combinations that were counted, so comparing whole maps also catches
    // a new suffix, or a known suffix turning up for another speaker.
    EXPECT_EQ(expectedSuffixes, suffixes);
}

// Codes match exactly, suffix and case included; the narrator has none.
TEST(LipSyncTableTest, LookupsMatchCodesExactly) {
    Talker::InitLipSyncData();
    // Several absent codes are near misses of present ones, to rule out prefix matching:
    // PKMT0128alt is absent though alt1 and alt2 exist, and PKMT0069b is absent though
    // PKMT0069b_alt exists.
    const struct {
        const char* code;
        bool present;
    } cases[] = {
        {"PKMT0004", true},      {"PKMT0004_alt", true},   {"PKMT0128alt1", true}, {"PKMT0128alt2", true},
        {"PKMT0128alt", false},  {"PKPR0044_alt", true},   {"PKPR0044", false},    {"PKMT0069b_alt", true},
        {"PKMT0069b", false},    {"PKMT0069", true},       {"PKQN0178_b", true},   {"PKVK0044b", true},
        {"PKNA0001", false},     {"PKNA0094", false},      {"pkqn0001", false},    {"PKQN0001 ", false},
        {"PKQN001", false},      {"PKQN0046", false},      {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.code + "\"");
        EXPECT_EQ(c.present, Talker::IsInSequenceList(c.code));
        // Ties the two lookups together: a code that is present has at least one segment, so an
        // empty list means the code is absent.
        EXPECT_EQ(c.present, !Talker::GetSequenceList(c.code).empty());
    }
    // A null code is accepted by both lookups and treated like an unknown one.
    EXPECT_FALSE(Talker::IsInSequenceList(nullptr));
    EXPECT_TRUE(Talker::GetSequenceList(nullptr).empty());
    EXPECT_EQ(484u, Talker::GetLipSyncCount()) << "no lookup enters a code";
    for (const std::string& code : LipSyncData::GetCodes()) {
        EXPECT_NE("NA", Speaker(code));
    }
}

TEST(LipSyncTableTest, RecordedListsAreAsRecorded) {
    const std::map<std::string, Segments> table = FilledTable();
    for (const auto& r : kRecorded) {
        SCOPED_TRACE(r.code);
        // Has to stop the test on failure, because at() below throws for a missing code.
        ASSERT_EQ(1u, table.count(r.code));
        EXPECT_EQ(Parse(r.segments), table.at(r.code));
    }
    // A length written by hand, independent of Parse, which supplies the expected side of the
    // comparisons above.
    EXPECT_EQ(2u, table.at("PKVK0044b").size());
}

// Lengths, each speaker's gestures and mouth, and the facing runs, on every list.
TEST(LipSyncTableTest, EveryListKeepsTheShapesOfTheRecordings) {
    const std::map<std::string, Segments> table = FilledTable();
    // The first map is filled from kGestureFigures and the second from the lists themselves. They
    // are compared at the end, so a gesture a speaker is allowed but never uses fails too.
    std::map<std::string, std::set<std::string>> allowed, used; // speaker -> gestures
    std::set<std::string> alwaysSpoken;
    for (const auto& g : kGestureFigures) {
        for (int s = 0; s < 4; ++s)
            if (g.perSpeaker[s] > 0) allowed[kSpeakerOrder[s]].insert(g.name);
        if (g.mouth == g.occurrences) alwaysSpoken.insert(g.name);
    }
    // Upper limits per speaker; that each limit is actually reached is checked in
    // TheWholeTableHasTheRecordingsFigures.
    const std::map<std::string, std::size_t> longest = {{"QN", 12}, {"PR", 10}, {"MT", 10}, {"VK", 7}};
    const std::set<std::string> vkFirst = {"F_12IdleTalk", "F_6IdleTalk"};
    const std::set<std::string> vkLast = {"F_6Idle", "F_12IdleTalk", "F_6IdleTalk", "F_12Shh"};
    const std::set<std::string> opensWithTurnToFront = {"PKPR0201", "PKPR0032"};

    for (const auto& entry : table) {
        const std::string& code = entry.first;
        const Segments& list = entry.second;
        const std::string speaker = Speaker(code);
        SCOPED_TRACE(code);
        // Stops the test on an empty list, since front() and back() are called on it further down.
        ASSERT_GE(list.size(), 1u);
        EXPECT_LE(list.size(), longest.at(speaker));
        // Works both ways: PKQN0112 must have 12 segments, and no other list may.
        EXPECT_EQ(code == "PKQN0112", list.size() == 12);

        for (std::size_t i = 0; i < list.size(); ++i) {
            const hashlip& s = list[i];
            EXPECT_EQ(1u, allowed[speaker].count(s.name)) << s.name;
            used[speaker].insert(s.name);
            if (alwaysSpoken.count(s.name)) {
                EXPECT_TRUE(s.mouth) << s.name << " at " << i;
            }
            if (speaker == "VK") {
                EXPECT_FALSE(s.mouth) << i;
            }
            if (s.name == "F_12Shh") {
                EXPECT_EQ("PKVK0013", code);
            }
            // The turns: to the side only where a side run opens, to the front only
            // after one (or where two named lists open).
            if (s.name == "S_5LookToSide") {
                EXPECT_TRUE(i == 0 || !IsSide(list[i - 1])) << i;
            }
            if (s.name == "F_5LookToFront") {
                // At index 0 the conditional never evaluates list[i - 1], whose unsigned index
                // would wrap around.
                EXPECT_TRUE(i == 0 ? opensWithTurnToFront.count(code) == 1 : IsSide(list[i - 1])) << i;
            }
        }
        if (speaker == "VK") {
            EXPECT_EQ(1u, vkFirst.count(list.front().name)) << list.front().name;
            // A VK list of one segment is judged by its opening gesture alone.
            if (list.size() > 1) {
                EXPECT_EQ(1u, vkLast.count(list.back().name)) << list.back().name;
            }
        } else {
            // Also two-sided: lists of the other three speakers open with the mouth moving, and
            // PKMT0145 must open with it still.
            EXPECT_EQ(code != "PKMT0145", list.front().mouth);
        }
        if (opensWithTurnToFront.count(code)) {
            EXPECT_EQ("F_5LookToFront", list.front().name);
        }

        // Each side run starts the list or is opened by the turn to the side, and ends
        // the list or is closed by the turn to the front; "PKQN0004" has the one giggle
        // between front gestures.
        for (std::size_t i = 0; i < list.size();) {
            if (!IsSide(list[i])) {
                ++i;
                continue;
            }
            // Ends one past the last side gesture. In PKQN0019 the run starts at 2 and end becomes
            // 4, the list's length: it is opened by S_5LookToSide and closed by the end of the
            // list.
            std::size_t end = i;
            while (end < list.size() && IsSide(list[end])) ++end;
            const bool opened = i == 0 || list[i].name == "S_5LookToSide";
            const bool closed = end == list.size() || list[end].name == "F_5LookToFront";
            // The expected value is false only for the run at index 2 of PKQN0004, where
            // S_15Giggle stands between two F_10Surprise gestures, neither opened nor closed by a
            // turn. The exception is therefore required, not merely tolerated.
            EXPECT_EQ(code != "PKQN0004" || i != 2, opened && closed) << "side run at " << i;
            // Resumes at the first gesture after the run, so no run is counted twice.
            i = end;
        }
    }
    for (const auto& s : allowed) {
        EXPECT_EQ(s.second, used[s.first]) << "gestures of " << s.first;
    }
}

// The figures the recordings' lists are known to have, over the whole table: what each
// speaker says, how long the lists are, which way the characters face, where side runs
// open and close, and how lists begin and end.
TEST(LipSyncTableTest, TheWholeTableHasTheRecordingsFigures) {
    const std::map<std::string, Segments> table = FilledTable();

    std::map<std::string, int> occurrences, mouth;
    // Keyed by the pair so that one pass over the table yields both the gesture totals and their
    // split by speaker.
    std::map<std::pair<std::string, std::string>, int> perSpeaker; // gesture, speaker
    std::map<std::string, int> segments, speakerMouth, longest;
    std::map<std::size_t, int> lengths;
    for (const auto& entry : table) {
        const std::string speaker = Speaker(entry.first);
        segments[speaker] += static_cast<int>(entry.second.size());
        longest[speaker] = std::max(longest[speaker], static_cast<int>(entry.second.size()));
        lengths[entry.second.size()]++;
        for (const hashlip& s : entry.second) {
            occurrences[s.name]++;
            perSpeaker[{s.name, speaker}]++;
            if (s.mouth) {
                mouth[s.name]++;
                speakerMouth[speaker]++;
            }
        }
    }
    for (const auto& g : kGestureFigures) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.occurrences, occurrences[g.name]);
        // A gesture never spoken, such as F_6Idle, has no entry yet; operator[] creates one
        // holding 0, which is the expected figure.
        EXPECT_EQ(g.mouth, mouth[g.name]);
        for (int s = 0; s < 4; ++s) {
            // The extra parentheses keep the comma inside the braces from being read as a macro
            // argument separator.
            EXPECT_EQ(g.perSpeaker[s], (perSpeaker[{g.name, kSpeakerOrder[s]}])) << kSpeakerOrder[s];
        }
    }
    // The loop above has looked up all 45 listed names and so entered them, which means a larger
    // size can only come from a gesture missing from kGestureFigures.
    EXPECT_EQ(45u, occurrences.size()) << "no gesture outside the 45";

    const struct {
        const char* speaker;
        int segments;
        int mouth;
        int longest;
    } speakers[] = {{"QN", 399, 315, 12}, {"PR", 287, 225, 10}, {"MT", 706, 552, 10}, {"VK", 149, 0, 7}};
    for (const auto& s : speakers) {
        SCOPED_TRACE(s.speaker);
        EXPECT_EQ(s.segments, segments[s.speaker]);
        EXPECT_EQ(s.mouth, speakerMouth[s.speaker]);
        EXPECT_EQ(s.longest, longest[s.speaker]);
    }
    // Segments per list against the number of such lists. The lists add up to 484, and lengths
    // times lists to 1541, the same as the speakers' segments above: 399 + 287 + 706 + 149. A
    // changed list usually means changing both tables.
    const std::map<std::size_t, int> expectedLengths = {{1, 124}, {2, 110}, {3, 71}, {4, 62},
                                                        {5, 51},  {6, 29},  {7, 14}, {8, 9},
                                                        {9, 7},   {10, 4},  {11, 2}, {12, 1}};
    EXPECT_EQ(expectedLengths, lengths);

    // Facing, and every side run by how it opens and how it ends.
    std::map<std::string, int> facing;   // "front", "side PR", "both QN", ...
    std::map<std::string, int> runKinds; // how the run opens / how it ends
    int runs = 0, listsWithRuns = 0, longestOtherRun = 0;
    std::map<std::string, int> turnToFront; // what comes before "F_5LookToFront"
    for (const auto& entry : table) {
        const Segments& list = entry.second;
        int side = 0, listRuns = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (IsSide(list[i])) ++side;
            // The second label is given to any turn that is not at index 0; that a side gesture
            // really precedes it is checked in EveryListKeepsTheShapesOfTheRecordings.
            if (list[i].name == "F_5LookToFront") turnToFront[i == 0 ? "opens a list" : "follows a side run"]++;
        }
        const std::string speaker = Speaker(entry.first);
        // Lists facing front throughout share one key for all speakers, while the other two kinds
        // are split by speaker.
        if (side == 0) facing["front"]++;
        else if (side == static_cast<int>(list.size())) facing["side " + speaker]++;
        else facing["both " + speaker]++;
        for (std::size_t i = 0; i < list.size();) {
            if (!IsSide(list[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < list.size() && IsSide(list[end])) ++end;
            // PKPR0031 starts with S_5LookToSide and leaves its run by F_5LookToFront, so it
            // counts as "turn at start / F_5LookToFront". The giggle in PKQN0004 gives the single
            // "inside / F_10Surprise".
            const std::string opens = list[i].name == "S_5LookToSide" ? (i == 0 ? "turn at start" : "turn after front")
                                                                      : (i == 0 ? "list start" : "inside");
            const std::string ends = end == list.size() ? "list end" : list[end].name;
            runKinds[opens + " / " + ends]++;
            // PKQN0037 is left out so that its own run of 11 does not hide the longest among the
            // rest; kRecorded holds that list in full.
            if (entry.first != "PKQN0037") longestOtherRun = std::max(longestOtherRun, static_cast<int>(end - i));
            ++listRuns;
            i = end;
        }
        runs += listRuns;
        listsWithRuns += listRuns > 0 ? 1 : 0;
    }
    const std::map<std::string, int> expectedFacing = {{"front", 375}, {"side PR", 45}, {"side MT", 20},
                                                       {"side QN", 8},  {"both QN", 26}, {"both PR", 7},
                                                       {"both MT", 3}};
    EXPECT_EQ(expectedFacing, facing);
    EXPECT_EQ(110, runs);
    // One fewer than the runs, so exactly one list has two: PKPR0019, which starts on the side,
    // turns to the front and ends with a turn to the side.
    EXPECT_EQ(109, listsWithRuns);
    const std::map<std::string, int> expectedRuns = {
        {"turn at start / F_5LookToFront", 22}, {"turn at start / list end", 1},
        {"turn after front / F_5LookToFront", 5}, {"turn after front / list end", 3},
        {"list start / list end", 72},          {"list start / F_5LookToFront", 6},
        {"inside / F_10Surprise", 1},
    };
    EXPECT_EQ(expectedRuns, runKinds);
    EXPECT_LT(longestOtherRun, 11) << "PKQN0037's run of 11 is the longest";
    // These add up to the 35 uses of F_5LookToFront, and the 33 match the runs above that end in
    // it: 22 + 5 + 6.
    const std::map<std::string, int> expectedTurns = {{"opens a list", 2}, {"follows a side run", 33}};
    EXPECT_EQ(expectedTurns, turnToFront);

    // How lists begin and end.
    std::map<std::string, int> talkerFirst, vkFirst, vkLast, silentEnds;
    int silentEnd = 0, allSpoken = 0, usualVinKel = 0;
    for (const auto& entry : table) {
        const Segments& list = entry.second;
        if (Speaker(entry.first) == "VK") {
            vkFirst[list.front().name]++;
            vkLast[list.back().name]++;
            // Compares the whole list, flags included, so PKVK0013, which goes on to F_12Shh, is
            // not counted.
            if (list == Parse("F_12IdleTalk:0, F_6Idle:0")) ++usualVinKel;
            // Keeps the 80 VK lists out of the counts below, which therefore cover the other 404.
            // VK's mouth never moves, so its lists would all have counted as silent endings.
            continue;
        }
        talkerFirst[list.front().name]++;
        if (!list.back().mouth) {
            ++silentEnd;
            silentEnds[list.back().name]++;
        }
        bool all = true;
        for (const hashlip& s : list) all = all && s.mouth;
        allSpoken += all ? 1 : 0;
    }
    const std::map<std::string, int> favourites = {
        {"F_20Point", 38}, {"F_24Idle", 36}, {"F_10Surprise", 35}, {"F_8Idle", 33}};
    // The expected counts are exact for these four opening gestures. Any other must stay below 33,
    // the smallest of them.
    for (const auto& f : talkerFirst) {
        if (favourites.count(f.first)) EXPECT_EQ(favourites.at(f.first), f.second) << f.first;
        else EXPECT_LT(f.second, 33) << f.first << " opens fewer lists than the four favourites";
    }
    EXPECT_EQ(82, silentEnd);
    EXPECT_EQ(50, silentEnds["F_4Idle"]);
    for (const auto& e : silentEnds) {
        EXPECT_LE(e.second, 50) << e.first;
    }
    // Lists in which every segment has the mouth moving; they cannot overlap with the 82 that end
    // silent.
    EXPECT_EQ(198, allSpoken);
    // First and last gestures each add up to 80, one per VK list; a list of a single segment
    // counts in both maps.
    EXPECT_EQ((std::map<std::string, int>{{"F_12IdleTalk", 72}, {"F_6IdleTalk", 8}}), vkFirst);
    EXPECT_EQ((std::map<std::string, int>{{"F_6Idle", 34}, {"F_12IdleTalk", 29}, {"F_6IdleTalk", 16}, {"F_12Shh", 1}}),
              vkLast);
    EXPECT_EQ(23, usualVinKel);
}

// Later fills find the table filled and change nothing; the lists handed out are copies.
TEST(LipSyncTableTest, ASecondFillChangesNothingAndListsAreCopies) {
    const std::map<std::string, Segments> before = FilledTable();
    Talker::InitLipSyncData();
    EXPECT_EQ(before, FilledTable());
    EXPECT_EQ(484u, Talker::GetLipSyncCount());

    // Filled directly, without Talker's shared table, so the result does not depend on which tests
    // ran earlier.
    LipSyncData::Table fresh;
    LipSyncData::Fill(fresh);
    // The saved map is rebuilt as a LipSyncData::Table so that both sides of the comparison have
    // the same type.
    EXPECT_EQ(LipSyncData::Table(before.begin(), before.end()), fresh) << "the fill is the same every run";

    Segments copy = Talker::GetSequenceList("PKQN0112");
    // This list opens with the mouth moving, so clearing the flag is a real change, as is dropping
    // the last of its 12 segments.
    copy[0].mouth = false;
    copy.pop_back();
    EXPECT_EQ(before.at("PKQN0112"), Talker::GetSequenceList("PKQN0112"));
}

} // namespace
