/*
 * Checks the lookups that turn numbers, letters and words into clip names, sequence hashes or a
 * verdict, and the reading of a time built on the number clips. Tables hold the edge cases, and
 * loops then go through whole ranges or lists so that a single wrong entry is noticed. Input
 * without an entry must give a fixed fallback, never a null. The time is tested twice: once by
 * looking into the sequencer's queue without playing it, and once by playing it through the audio
 * service.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "game/app/GameUtil.h"
#include "game/sound/SoundCategory.h"
#include "tests/support/SceneKit.h"

namespace {

using game::GameUtil;
using game::SoundCategory;

// The clip name returned for input that has none. As a std::string it makes the comparisons below
// go by text and not by pointer.
const std::string kAlert = "L_TROM_AlertSfx_6";

TEST(GameUtilTest, NumbersHaveClipsFrom0To100AndForTheHundreds) {
    // first is the name expected with the flag false, second with it true; a null in either
    // expects the alert.
    struct Case {
        std::uint32_t n;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {0, "CANM000", "CANE000"},     {1, "CANM001", "CANE001"},     {9, "CANM009", "CANE009"},
        {42, "CANM042", "CANE042"},    {99, "CANM099", "CANE099"},    {100, "CANM100", "CANE100"},
        {101, nullptr, nullptr},       {199, nullptr, nullptr},       {200, "CANM200", "CANE200"},
        {250, nullptr, nullptr},       {300, "CANM300", "CANE300"},   {500, "CANM500", "CANE500"},
        {899, nullptr, nullptr},       {900, "CANM900", "CANE900"},   {901, nullptr, nullptr},
        {1000, nullptr, nullptr},      {0xFFFFFFFFu, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The std::string is built only when the pointer is set, since constructing one from null
        // is undefined.
        EXPECT_EQ(c.first ? std::string(c.first) : kAlert, GameUtil::NumberToSoundStringNa(c.n, false)) << c.n;
        EXPECT_EQ(c.second ? std::string(c.second) : kAlert, GameUtil::NumberToSoundStringNa(c.n, true)) << c.n;
    }
    // Every number with a clip, against its own formatting.
    for (std::uint32_t n = 0; n <= 1000; ++n) {
        // The rule in short: 0 to 100 without a gap, then only full hundreds up to 900. So 250
        // fails on its remainder of 50, and 1000, though a full hundred, fails on the upper limit.
        const bool has = n <= 100 || (n % 100 == 0 && n <= 900);
        char expected[16];
        // Pads to three digits, so 7 gives CANM007 and 200 gives CANM200.
        std::snprintf(expected, sizeof expected, "CANM%03u", n);
        EXPECT_EQ(has ? std::string(expected) : kAlert, GameUtil::NumberToSoundStringNa(n, false)) << n;
    }
}

TEST(GameUtilTest, LettersHaveNoClipAndEverythingElseTheAlert) {
    // An empty string and a null differ here: the empty one expects an empty name, the null
    // expects the alert. The single lookup goes by the first character, so "tha" passes as a
    // letter and " th" does not, while the group lookup needs the whole text in lower case, so
    // "TH" and "tha" get the alert. The signs @, [ and ` lie right beside A, Z and a in ASCII and
    // test the ends of the letter ranges.
    const struct {
        const char* text;
        const char* single;  // CharToSoundStringNa
        const char* group;   // LettersToSoundStringNa
    } cases[] = {
        {"a", "", nullptr},     {"Z", "", nullptr},       {"m", "", nullptr},     {"7", nullptr, nullptr},
        {"", nullptr, nullptr}, {"@", nullptr, nullptr},  {"[", nullptr, nullptr}, {"`", nullptr, nullptr},
        {"th", "", ""},         {"aw", "", ""},           {"ss", "", ""},         {"sc", "", ""},
        {"wh", "", nullptr},    {"TH", "", nullptr},      {"tha", "", nullptr},   {"t", "", nullptr},
        {" th", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.single ? std::string(c.single) : kAlert, GameUtil::CharToSoundStringNa(c.text)) << c.text;
        EXPECT_EQ(c.group ? std::string(c.group) : kAlert, GameUtil::LettersToSoundStringNa(c.text)) << c.text;
    }
    EXPECT_EQ(kAlert, GameUtil::CharToSoundStringNa(nullptr));
    EXPECT_EQ(kAlert, GameUtil::LettersToSoundStringNa(nullptr));

    const char* const groups[] = {"th", "ch", "sh", "sn", "pl", "cl", "fl", "sl", "gl", "tw", "tr", "gr", "cr",
                                  "dr", "st", "sp", "sk", "sw", "ld", "nk", "nt", "mp", "ng", "sc", "ck", "ll",
                                  "nd", "ss", "ai", "ea", "ee", "oa", "oi", "ou", "ow", "or", "ar", "aw"};
    // Guards the list itself: an entry lost while editing would otherwise just go untested.
    ASSERT_EQ(38u, sizeof groups / sizeof groups[0]);
    for (const char* g : groups) EXPECT_STREQ("", GameUtil::LettersToSoundStringNa(g)) << g;
}

TEST(GameUtilTest, CharToSeqNamesTheSequenceOfALetterDigraphOrBlend) {
    // A trailing H marks the highlighted sequence, as in B_LowerH for a highlighted "b". The
    // fallback drops it: "ck" highlighted gives A_Lower and not A_LowerH. Digraphs and blends
    // match in lower case only, and "ck" and "oi" have no sequence although the sound lookup knows
    // them.
    const struct {
        const char* text;
        bool highlighted;
        const char* sequence;
    } cases[] = {
        {"A", false, "A_Upper"},          {"Z", true, "Z_UpperH"},        {"a", false, "A_Lower"},
        {"b", true, "B_LowerH"},          {"z", true, "Z_LowerH"},        {"sh", false, "SH_Digraph"},
        {"wh", true, "WH_DigraphH"},      {"oa", false, "OA_Digraph"},    {"th", true, "TH_DigraphH"},
        {"nd", false, "ND_Blend"},        {"sn", true, "SN_BlendH"},      {"ng", false, "NG_Blend"},
        // Anything else is "A_Lower", highlighted or not.
        {"Sh", false, "A_Lower"},         {"Sh", true, "A_Lower"},        {"SH", true, "A_Lower"},
        {"", true, "A_Lower"},            {"ck", true, "A_Lower"},        {"oi", false, "A_Lower"},
        {"1", true, "A_Lower"},           {"shh", false, "A_Lower"},      {"ab", true, "A_Lower"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mw::HashString(c.sequence), GameUtil::CharToSeq(c.text, c.highlighted))
            << c.text << (c.highlighted ? " highlighted" : "");
    EXPECT_EQ(mw::HashString("A_Lower"), GameUtil::CharToSeq(nullptr, true));

    // Every letter both ways.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char upper[2] = {c, 0};
        // Moves the letter by its distance from A, so C becomes c. The sequence name keeps the
        // capital in both cases: "c" highlighted is C_LowerH.
        const char lower[2] = {static_cast<char>(c - 'A' + 'a'), 0};
        EXPECT_EQ(mw::HashString((std::string(1, c) + "_Upper").c_str()), GameUtil::CharToSeq(upper, false));
        EXPECT_EQ(mw::HashString((std::string(1, c) + "_LowerH").c_str()), GameUtil::CharToSeq(lower, true));
    }
}

TEST(GameUtilTest, BadWordsMatchWhollyInOneCase) {
    // The whole text must match, all in lower or all in upper case. Longer words such as "sexy",
    // added spaces, and digits in place of letters as in "a1e" therefore pass as harmless.
    const struct {
        const char* text;
        bool bad;
    } cases[] = {
        {"sex", true},  {"SEX", true},  {"Sex", false}, {"sEX", false}, {"gay", true},   {"GOD", true},
        {"dvl", true},  {"cat", false}, {"CAT", false}, {"sexy", false}, {"godly", false}, {"se", false},
        {"", false},    {" sex", false}, {"sex ", false}, {"a1e", false}, {"al3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bad, GameUtil::IsBadWord(c.text)) << c.text;
    EXPECT_FALSE(GameUtil::IsBadWord(nullptr));

    const char* const words[] = {"cum", "fag", "fck", "sex", "pud", "tit", "koc", "cok", "cox", "kum", "dam", "dic",
                                 "dik", "dix", "dyc", "dyk", "foc", "fok", "fuc", "fuk", "fux", "jap", "lez", "ngr",
                                 "pis", "suc", "suk", "sux", "wop", "wus", "gin", "ale", "dvl", "god", "gay"};
    ASSERT_EQ(35u, sizeof words / sizeof words[0]);
    for (const char* w : words) {
        std::string upper(w), first(w);
        // Works only for the letters a to z, so a word added to the list must be in lower case
        // without digits or signs.
        for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
        // Raises the first letter alone, so "gin" is tried as Gin, which must not match, next to
        // GIN, which must.
        first[0] = upper[0];
        EXPECT_TRUE(GameUtil::IsBadWord(w)) << w;
        EXPECT_TRUE(GameUtil::IsBadWord(upper.c_str())) << upper;
        EXPECT_FALSE(GameUtil::IsBadWord(first.c_str())) << first;
    }
}

// Lists the queue in order without running it. An item that is no streaming sound appears as "?"
// instead of being left out, so a stray one breaks the comparison.
std::vector<std::string> QueuedClips(mwfw::Sequencer& sequencer) {
    std::vector<std::string> names;
    for (mwfw::Sequencer::Position it = sequencer.Begin(); it != sequencer.End(); ++it) {
        mwfw::PlayStreamingSoundSeqItem* item = dynamic_cast<mwfw::PlayStreamingSoundSeqItem*>(*it);
        names.push_back(item ? item->GetSound().GetName() : "?");
    }
    return names;
}

TEST(GameUtilTest, ATimeIsQueuedAsMinutesThenSeconds) {
    // Each part is a number clip followed by its unit: CANA0309 for one minute, CANA0310 for
    // several, CANA0311 for one second, CANA0312 for several. 125 is 2 * 60 + 5 and gives both
    // parts. A part that is zero is left out, so 6000 has only its 100 minutes and 0 queues
    // nothing.
    const struct {
        std::uint32_t seconds;
        std::vector<std::string> clips;
    } cases[] = {
        {0, {}},
        {1, {"CANM001", "CANA0311"}},
        {59, {"CANM059", "CANA0312"}},
        {60, {"CANM001", "CANA0309"}},
        {61, {"CANM001", "CANA0309", "CANM001", "CANA0311"}},
        {125, {"CANM002", "CANA0310", "CANM005", "CANA0312"}},
        {6000, {"CANM100", "CANA0310"}},
        {6060, {kAlert, "CANA0310"}},  // 101 minutes: no clip for the number
        {12000, {"CANM200", "CANA0310"}},
    };
    for (const auto& c : cases) {
        mwfw::Sequencer sequencer;
        GameUtil::SeqReadTimeNa(c.seconds, sequencer);
        EXPECT_EQ(c.clips, QueuedClips(sequencer)) << c.seconds;
        sequencer.Empty();
    }
}

// Through the audio service: the voice clips play one after another in the voice category.
TEST(GameUtilTest, AQueuedTimePlaysItsClipsInTurn) {
    testsupport::SceneKit kit;
    for (const char* clip : {"CANM002", "CANA0310", "CANM005", "CANA0312"})
        kit.WriteOgg(std::string("Audio/Dialogue/") + clip, 200);
    mwfw::Sequencer sequencer;
    GameUtil::SeqReadTimeNa(125, sequencer);
    // The sequencer does not run by itself here: the kit calls this after its update and so moves
    // the queue on by 33 ms each time.
    kit.afterUpdate = [&] { sequencer.Update(33); };
    // One round is needed before the check below, because queueing alone starts no clip.
    kit.Pump();
    EXPECT_TRUE(mw::SoundManager::sm_pInstance->IsPlaying(SoundCategory::eVoice));
    ASSERT_TRUE(kit.PumpUntil([&] { return sequencer.IsEmpty(); }, 120));
    // The hook refers to the sequencer, which is destroyed before the kit, so it is taken out
    // while the reference is still valid.
    kit.afterUpdate = nullptr;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"CANM002", "CANA0310", "CANM005", "CANA0312"}), kit.StartedClips());
    // Each clip starts only once the one before has ended.
    std::uint32_t lastEnd = 0;
    int started = 0;
    for (const testsupport::ClipRecord& r : kit.Clips()) {
        if (r.kind == testsupport::ClipRecord::kStarted) {
            EXPECT_GE(r.timeMs, lastEnd) << r.name;
            ++started;
        } else if (r.kind == testsupport::ClipRecord::kEnded) {
            lastEnd = r.timeMs;
        }
    }
    // Makes sure that the loop saw all four starts, since it would also pass over an empty record.
    EXPECT_EQ(4, started);
}

} // namespace
