// The lip-sync table against what the recordings' lists are known to hold: the codes,
// the lists written out, and the shapes every list keeps.
#include <gtest/gtest.h>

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

// Each gesture, who uses it, and whether the mouth always moves during it.
const struct {
    const char* name;
    const char* speakers;
    bool alwaysSpoken;
} kGestureUse[] = {
    {"F_12ArmsOut", "QN PR MT", true},    {"F_16ArmsOut", "QN PR MT", true},   {"S_12ArmsOut", "QN PR MT", true},
    {"S_16ArmsOut", "QN PR MT", true},    {"F_15ClaspHands", "QN PR", true},   {"F_25ClaspHands", "QN PR", true},
    {"S_15ClaspHands", "QN", true},       {"S_25ClaspHands", "QN PR", true},   {"F_15Giggle", "QN PR", false},
    {"F_19Giggle", "QN", true},           {"S_15Giggle", "QN PR", false},      {"F_10HeadShift", "QN PR", false},
    {"S_10HeadShift", "QN PR", false},    {"F_4Idle", "QN PR MT", false},      {"F_6Idle", "VK", false},
    {"F_8Idle", "QN PR MT", false},       {"F_12Idle", "QN PR MT", false},     {"F_24Idle", "QN PR MT", false},
    {"S_4Idle", "QN PR MT", false},       {"S_8Idle", "QN PR MT", false},      {"S_12Idle", "QN PR MT", true},
    {"S_24Idle", "QN PR MT", true},       {"F_6IdleTalk", "VK", false},        {"F_12IdleTalk", "VK", false},
    {"F_20LookAbout", "QN PR MT", true},  {"F_24LookAbout", "MT", true},       {"F_28LookAbout", "QN PR", true},
    {"S_20LookAbout", "QN PR", true},     {"S_24LookAbout", "MT", true},       {"S_28LookAbout", "QN", true},
    {"F_5LookToFront", "QN PR MT", false}, {"S_5LookToSide", "QN PR", false},  {"F_14Nod", "QN PR MT", false},
    {"F_19Nod", "QN PR", true},           {"S_14Nod", "QN MT", true},          {"S_19Nod", "QN MT", true},
    {"F_13Point", "QN PR MT", true},      {"F_20Point", "QN PR MT", true},     {"S_13Point", "QN PR MT", true},
    {"S_20Point", "QN PR MT", true},      {"F_12Shh", "VK", false},            {"F_10Surprise", "QN PR MT", true},
    {"F_15Surprise", "QN PR MT", true},   {"S_10Surprise", "QN PR MT", true},  {"S_15Surprise", "MT", true},
};

// The lists known as recorded: gesture, colon, mouth flag.
const struct {
    const char* code;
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

std::string Speaker(const std::string& code) { return code.substr(2, 2); }
std::string Number(const std::string& code) { return code.substr(4, 4); }
std::string Suffix(const std::string& code) { return code.substr(8); }
bool IsSide(const hashlip& s) { return s.name[0] == 'S'; }

// The table after the first talker of the run, as lists by code.
std::map<std::string, Segments> FilledTable() {
    Talker::InitLipSyncData();
    std::map<std::string, Segments> lists;
    for (const std::string& code : LipSyncData::GetCodes()) lists[code] = Talker::GetSequenceList(code.c_str());
    return lists;
}

// Until the first talker of the run the table is empty. Seen in a fresh run of this
// program, since other tests fill it.
TEST(LipSyncTableTest, IsEmptyUntilTheFirstFillAndHoldsEveryCodeAfterIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = Talker::GetLipSyncCount() == 0 && !Talker::IsInSequenceList("PKQN0001") &&
                      Talker::GetSequenceList("PKQN0001").empty() && Talker::GetLipSyncCount() == 0;
            Talker::InitLipSyncData();
            ok = ok && Talker::GetLipSyncCount() == 484 && Talker::IsInSequenceList("PKQN0001");
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    const std::map<std::string, Segments> table = FilledTable();
    EXPECT_EQ(484u, Talker::GetLipSyncCount());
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
    const struct {
        std::size_t codes;
        std::size_t numbers;
        const char* first;
        const char* last;
    } expected[] = {{128, 120, "0001", "0270"}, {111, 107, "0001", "0270"}, {165, 143, "0001", "0301"},
                    {80, 73, "0002", "0110"}};
    std::size_t at = 0;
    for (std::size_t s = 0; s < order.size(); ++s) {
        SCOPED_TRACE(order[s]);
        std::vector<std::string> group;
        while (at < codes.size() && Speaker(codes[at]) == order[s]) group.push_back(codes[at++]);
        std::set<std::string> numbers;
        for (std::size_t i = 0; i < group.size(); ++i) {
            numbers.insert(Number(group[i]));
            if (i > 0) {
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
    EXPECT_EQ(expectedSuffixes, suffixes);
}

// Codes match exactly, suffix and case included; the narrator has none.
TEST(LipSyncTableTest, LookupsMatchCodesExactly) {
    Talker::InitLipSyncData();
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
        EXPECT_EQ(c.present, !Talker::GetSequenceList(c.code).empty());
    }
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
        ASSERT_EQ(1u, table.count(r.code));
        EXPECT_EQ(Parse(r.segments), table.at(r.code));
    }
    EXPECT_EQ(2u, table.at("PKVK0044b").size());
}

// Lengths, each speaker's gestures and mouth, and the facing runs, on every list.
TEST(LipSyncTableTest, EveryListKeepsTheShapesOfTheRecordings) {
    const std::map<std::string, Segments> table = FilledTable();
    std::map<std::string, std::set<std::string>> allowed, used; // speaker -> gestures
    std::set<std::string> alwaysSpoken;
    for (const auto& g : kGestureUse) {
        std::stringstream speakers(g.speakers);
        std::string s;
        while (speakers >> s) allowed[s].insert(g.name);
        if (g.alwaysSpoken) alwaysSpoken.insert(g.name);
    }
    const std::map<std::string, std::size_t> longest = {{"QN", 12}, {"PR", 10}, {"MT", 10}, {"VK", 7}};
    const std::set<std::string> vkFirst = {"F_12IdleTalk", "F_6IdleTalk"};
    const std::set<std::string> vkLast = {"F_6Idle", "F_12IdleTalk", "F_6IdleTalk", "F_12Shh"};
    const std::set<std::string> opensWithTurnToFront = {"PKPR0201", "PKPR0032"};

    for (const auto& entry : table) {
        const std::string& code = entry.first;
        const Segments& list = entry.second;
        const std::string speaker = Speaker(code);
        SCOPED_TRACE(code);
        ASSERT_GE(list.size(), 1u);
        EXPECT_LE(list.size(), longest.at(speaker));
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
                EXPECT_TRUE(i == 0 ? opensWithTurnToFront.count(code) == 1 : IsSide(list[i - 1])) << i;
            }
        }
        if (speaker == "VK") {
            EXPECT_EQ(1u, vkFirst.count(list.front().name)) << list.front().name;
            if (list.size() > 1) {
                EXPECT_EQ(1u, vkLast.count(list.back().name)) << list.back().name;
            }
        } else {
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
            std::size_t end = i;
            while (end < list.size() && IsSide(list[end])) ++end;
            const bool opened = i == 0 || list[i].name == "S_5LookToSide";
            const bool closed = end == list.size() || list[end].name == "F_5LookToFront";
            EXPECT_EQ(code != "PKQN0004" || i != 2, opened && closed) << "side run at " << i;
            i = end;
        }
    }
    for (const auto& s : allowed) {
        EXPECT_EQ(s.second, used[s.first]) << "gestures of " << s.first;
    }
}

// Later fills find the table filled and change nothing; the lists handed out are copies.
TEST(LipSyncTableTest, ASecondFillChangesNothingAndListsAreCopies) {
    const std::map<std::string, Segments> before = FilledTable();
    Talker::InitLipSyncData();
    EXPECT_EQ(before, FilledTable());
    EXPECT_EQ(484u, Talker::GetLipSyncCount());

    LipSyncData::Table fresh;
    LipSyncData::Fill(fresh);
    EXPECT_EQ(LipSyncData::Table(before.begin(), before.end()), fresh) << "the fill is the same every run";

    Segments copy = Talker::GetSequenceList("PKQN0112");
    copy[0].mouth = false;
    copy.pop_back();
    EXPECT_EQ(before.at("PKQN0112"), Talker::GetSequenceList("PKQN0112"));
}

} // namespace
