#include "game/talk/LipSyncData.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/HashString.h"

namespace game {

namespace {

// Who uses a gesture.
enum SpeakerBit : std::uint8_t { QN = 1, PR = 2, MT = 4, VK = 8 };

// How a gesture's mouth flag goes: always set; set or clear, the made lists setting it
// unless it is a rest or a turn; set or clear, the made lists always setting it; never set.
enum Voice : std::uint8_t { kSpeaks, kMayRest, kMostlySpeaks, kSilent };

// Every gesture of the talking characters: name, speakers, voice. The enumerators and
// the names come from this one list, so a list entry cannot name a gesture that is not here.
#define MW_LIPSYNC_GESTURES(X)                  \
    X(F_12ArmsOut, QN | PR | MT, kSpeaks)       \
    X(F_16ArmsOut, QN | PR | MT, kSpeaks)       \
    X(S_12ArmsOut, QN | PR | MT, kSpeaks)       \
    X(S_16ArmsOut, QN | PR | MT, kSpeaks)       \
    X(F_15ClaspHands, QN | PR, kSpeaks)         \
    X(F_25ClaspHands, QN | PR, kSpeaks)         \
    X(S_15ClaspHands, QN, kSpeaks)              \
    X(S_25ClaspHands, QN | PR, kSpeaks)         \
    X(F_15Giggle, QN | PR, kMostlySpeaks)       \
    X(F_19Giggle, QN, kSpeaks)                  \
    X(S_15Giggle, QN | PR, kMostlySpeaks)       \
    X(F_10HeadShift, QN | PR, kMostlySpeaks)    \
    X(S_10HeadShift, QN | PR, kMostlySpeaks)    \
    X(F_4Idle, QN | PR | MT, kMayRest)          \
    X(F_6Idle, VK, kSilent)                     \
    X(F_8Idle, QN | PR | MT, kMayRest)          \
    X(F_12Idle, QN | PR | MT, kMostlySpeaks)    \
    X(F_24Idle, QN | PR | MT, kMostlySpeaks)    \
    X(S_4Idle, QN | PR | MT, kMayRest)          \
    X(S_8Idle, QN | PR | MT, kMayRest)          \
    X(S_12Idle, QN | PR | MT, kSpeaks)          \
    X(S_24Idle, QN | PR | MT, kSpeaks)          \
    X(F_6IdleTalk, VK, kSilent)                 \
    X(F_12IdleTalk, VK, kSilent)                \
    X(F_20LookAbout, QN | PR | MT, kSpeaks)     \
    X(F_24LookAbout, MT, kSpeaks)               \
    X(F_28LookAbout, QN | PR, kSpeaks)          \
    X(S_20LookAbout, QN | PR, kSpeaks)          \
    X(S_24LookAbout, MT, kSpeaks)               \
    X(S_28LookAbout, QN, kSpeaks)               \
    X(F_5LookToFront, QN | PR | MT, kMayRest)   \
    X(S_5LookToSide, QN | PR, kMayRest)         \
    X(F_14Nod, QN | PR | MT, kMostlySpeaks)     \
    X(F_19Nod, QN | PR, kSpeaks)                \
    X(S_14Nod, QN | MT, kSpeaks)                \
    X(S_19Nod, QN | MT, kSpeaks)                \
    X(F_13Point, QN | PR | MT, kSpeaks)         \
    X(F_20Point, QN | PR | MT, kSpeaks)         \
    X(S_13Point, QN | PR | MT, kSpeaks)         \
    X(S_20Point, QN | PR | MT, kSpeaks)         \
    X(F_12Shh, VK, kSilent)                     \
    X(F_10Surprise, QN | PR | MT, kSpeaks)      \
    X(F_15Surprise, QN | PR | MT, kSpeaks)      \
    X(S_10Surprise, QN | PR | MT, kSpeaks)      \
    X(S_15Surprise, MT, kSpeaks)

// kEnd closes a list shorter than the longest.
enum Gesture : std::uint8_t {
    kEnd,
#define MW_LIPSYNC_ENUM(name, speakers, voice) name,
    MW_LIPSYNC_GESTURES(MW_LIPSYNC_ENUM)
#undef MW_LIPSYNC_ENUM
    kGestureEnd
};

struct GestureInfo {
    const char* name;
    std::uint8_t speakers;
    Voice voice;
};

const GestureInfo kGestures[kGestureEnd] = {
    {"", 0, kSilent},
#define MW_LIPSYNC_INFO(name, speakers, voice) {#name, static_cast<std::uint8_t>(speakers), voice},
    MW_LIPSYNC_GESTURES(MW_LIPSYNC_INFO)
#undef MW_LIPSYNC_INFO
};
static_assert(kGestureEnd == 46, "45 gestures after the end mark");

struct Segment {
    Gesture gesture;
    std::uint8_t mouth;
};

// A list written out as recorded.
struct ToldList {
    const char* code;
    Segment segments[LipSyncData::kMaxSegments];
};

// Quon: 128 codes.
const char* const kQuonCodes[] = {
    "PKQN0001", "PKQN0002", "PKQN0003", "PKQN0004", "PKQN0005", "PKQN0006", "PKQN0006b", "PKQN0007", "PKQN0008",
    "PKQN0009", "PKQN0010", "PKQN0011", "PKQN0012", "PKQN0013", "PKQN0014", "PKQN0015", "PKQN0016", "PKQN0017",
    "PKQN0018", "PKQN0019", "PKQN0020", "PKQN0021", "PKQN0022", "PKQN0023", "PKQN0024", "PKQN0025", "PKQN0026",
    "PKQN0027", "PKQN0028", "PKQN0029", "PKQN0030", "PKQN0031", "PKQN0032", "PKQN0033", "PKQN0034", "PKQN0035",
    "PKQN0036", "PKQN0037", "PKQN0038", "PKQN0039", "PKQN0040", "PKQN0041", "PKQN0042", "PKQN0042b", "PKQN0043",
    "PKQN0044", "PKQN0045", "PKQN0049", "PKQN0049b", "PKQN0050", "PKQN0051", "PKQN0051b", "PKQN0052", "PKQN0053",
    "PKQN0054", "PKQN0055", "PKQN0056", "PKQN0057", "PKQN0058", "PKQN0059", "PKQN0059b", "PKQN0060", "PKQN0062",
    "PKQN0063", "PKQN0063b", "PKQN0064", "PKQN0065", "PKQN0066", "PKQN0073", "PKQN0074", "PKQN0075", "PKQN0076",
    "PKQN0077", "PKQN0078", "PKQN0079", "PKQN0080", "PKQN0081", "PKQN0082", "PKQN0083", "PKQN0084", "PKQN0088",
    "PKQN0089", "PKQN0090", "PKQN0091", "PKQN0092", "PKQN0093", "PKQN0094", "PKQN0094b", "PKQN0095", "PKQN0096",
    "PKQN0097", "PKQN0098", "PKQN0099", "PKQN0100", "PKQN0101", "PKQN0102", "PKQN0103", "PKQN0104", "PKQN0105",
    "PKQN0106", "PKQN0107", "PKQN0108", "PKQN0112", "PKQN0113", "PKQN0126", "PKQN0171", "PKQN0172", "PKQN0173",
    "PKQN0175", "PKQN0176", "PKQN0177", "PKQN0178", "PKQN0178_b", "PKQN0200", "PKQN0201", "PKQN0202", "PKQN0210",
    "PKQN0211", "PKQN0212", "PKQN0260", "PKQN0261", "PKQN0262", "PKQN0263", "PKQN0264", "PKQN0265", "PKQN0266",
    "PKQN0267", "PKQN0270",
};

// Pirra: 111 codes.
const char* const kPirraCodes[] = {
    "PKPR0001", "PKPR0002", "PKPR0003", "PKPR0004", "PKPR0005", "PKPR0006", "PKPR0007", "PKPR0009", "PKPR0010",
    "PKPR0011", "PKPR0012", "PKPR0013", "PKPR0014", "PKPR0015", "PKPR0016", "PKPR0017", "PKPR0018", "PKPR0019",
    "PKPR0020", "PKPR0021", "PKPR0022", "PKPR0023", "PKPR0024", "PKPR0025", "PKPR0026", "PKPR0026b", "PKPR0027",
    "PKPR0028", "PKPR0029", "PKPR0030", "PKPR0031", "PKPR0032", "PKPR0033", "PKPR0034", "PKPR0035", "PKPR0035b",
    "PKPR0036", "PKPR0037", "PKPR0038", "PKPR0039", "PKPR0040", "PKPR0041", "PKPR0042", "PKPR0043", "PKPR0044_alt",
    "PKPR0045", "PKPR0046", "PKPR0047", "PKPR0048", "PKPR0049", "PKPR0050", "PKPR0051", "PKPR0052", "PKPR0053",
    "PKPR0054", "PKPR0055", "PKPR0056", "PKPR0057", "PKPR0058", "PKPR0059", "PKPR0060", "PKPR0061", "PKPR0062",
    "PKPR0063", "PKPR0064", "PKPR0065", "PKPR0066", "PKPR0067", "PKPR0069", "PKPR0070", "PKPR0071", "PKPR0072",
    "PKPR0073", "PKPR0074", "PKPR0075", "PKPR0075b", "PKPR0077", "PKPR0078", "PKPR0079", "PKPR0080", "PKPR0081",
    "PKPR0082", "PKPR0083", "PKPR0119", "PKPR0120", "PKPR0121", "PKPR0124", "PKPR0125", "PKPR0126", "PKPR0127",
    "PKPR0128", "PKPR0135", "PKPR0136", "PKPR0137", "PKPR0138", "PKPR0139", "PKPR0139b", "PKPR0200", "PKPR0201",
    "PKPR0202", "PKPR0210", "PKPR0211", "PKPR0212", "PKPR0213", "PKPR0214", "PKPR0215", "PKPR0260", "PKPR0261",
    "PKPR0262", "PKPR0263", "PKPR0270",
};

// the teacher: 165 codes.
const char* const kTeacherCodes[] = {
    "PKMT0001", "PKMT0002", "PKMT0003", "PKMT0003b", "PKMT0004", "PKMT0004_alt", "PKMT0005", "PKMT0006", "PKMT0007",
    "PKMT0007b", "PKMT0008", "PKMT0009", "PKMT0010", "PKMT0011", "PKMT0012", "PKMT0013", "PKMT0014", "PKMT0018",
    "PKMT0019", "PKMT0020", "PKMT0021", "PKMT0021alt", "PKMT0022", "PKMT0023", "PKMT0027", "PKMT0028",
    "PKMT0028alt", "PKMT0029", "PKMT0031", "PKMT0031alt", "PKMT0032", "PKMT0032alt", "PKMT0033", "PKMT0033alt",
    "PKMT0034", "PKMT0035", "PKMT0038", "PKMT0039", "PKMT0040", "PKMT0041", "PKMT0042", "PKMT0043", "PKMT0044",
    "PKMT0045", "PKMT0048", "PKMT0049", "PKMT0050", "PKMT0051", "PKMT0052", "PKMT0053", "PKMT0054", "PKMT0055",
    "PKMT0056", "PKMT0057", "PKMT0058", "PKMT0059", "PKMT0060", "PKMT0060alt", "PKMT0061", "PKMT0061alt",
    "PKMT0062", "PKMT0063", "PKMT0064", "PKMT0065", "PKMT0066", "PKMT0066alt", "PKMT0066alt2", "PKMT0067",
    "PKMT0068", "PKMT0069", "PKMT0069b_alt", "PKMT0070", "PKMT0070alt", "PKMT0071", "PKMT0072", "PKMT0074",
    "PKMT0074alt", "PKMT0075", "PKMT0076", "PKMT0077", "PKMT0078", "PKMT0079", "PKMT0080", "PKMT0081",
    "PKMT0081alt", "PKMT0082", "PKMT0083", "PKMT0084", "PKMT0085", "PKMT0086", "PKMT0087", "PKMT0088", "PKMT0089",
    "PKMT0089alt", "PKMT0090", "PKMT0091", "PKMT0092", "PKMT0093", "PKMT0094", "PKMT0095", "PKMT0096", "PKMT0097",
    "PKMT0098", "PKMT0100", "PKMT0101", "PKMT0102", "PKMT0103", "PKMT0104", "PKMT0105", "PKMT0106", "PKMT0108",
    "PKMT0114", "PKMT0115", "PKMT0116", "PKMT0117", "PKMT0118", "PKMT0119", "PKMT0120", "PKMT0121", "PKMT0122",
    "PKMT0123", "PKMT0124", "PKMT0125", "PKMT0126", "PKMT0127", "PKMT0128", "PKMT0128alt1", "PKMT0128alt2",
    "PKMT0129", "PKMT0130", "PKMT0131", "PKMT0132", "PKMT0133", "PKMT0134", "PKMT0135", "PKMT0136", "PKMT0137",
    "PKMT0138", "PKMT0139", "PKMT0140", "PKMT0142", "PKMT0145", "PKMT0147", "PKMT0148", "PKMT0150", "PKMT0151",
    "PKMT0152", "PKMT0153", "PKMT0154", "PKMT0154b", "PKMT0154c", "PKMT0155", "PKMT0157", "PKMT0158", "PKMT0158b",
    "PKMT0159", "PKMT0201", "PKMT0202", "PKMT0203", "PKMT0204", "PKMT0205", "PKMT0206", "PKMT0250", "PKMT0300",
    "PKMT0301",
};

// VinKel: 80 codes.
const char* const kVinKelCodes[] = {
    "PKVK0002", "PKVK0003", "PKVK0004", "PKVK0005", "PKVK0006", "PKVK0007", "PKVK0008", "PKVK0009", "PKVK0009b",
    "PKVK0010", "PKVK0011", "PKVK0012", "PKVK0012b", "PKVK0013", "PKVK0013b", "PKVK0015", "PKVK0016", "PKVK0017",
    "PKVK0018", "PKVK0019", "PKVK0020", "PKVK0021", "PKVK0022", "PKVK0023", "PKVK0024", "PKVK0025", "PKVK0026",
    "PKVK0027", "PKVK0028", "PKVK0029", "PKVK0030", "PKVK0032", "PKVK0033", "PKVK0035", "PKVK0035b", "PKVK0036",
    "PKVK0037", "PKVK0037b", "PKVK0038", "PKVK0039", "PKVK0040", "PKVK0041", "PKVK0042", "PKVK0043", "PKVK0044",
    "PKVK0044b", "PKVK0045", "PKVK0046", "PKVK0047", "PKVK0048", "PKVK0049", "PKVK0050", "PKVK0051", "PKVK0053",
    "PKVK0053b", "PKVK0054", "PKVK0056", "PKVK0058", "PKVK0059", "PKVK0060", "PKVK0061", "PKVK0062", "PKVK0063",
    "PKVK0064", "PKVK0065", "PKVK0066", "PKVK0067", "PKVK0070", "PKVK0071", "PKVK0100", "PKVK0101", "PKVK0102",
    "PKVK0103", "PKVK0104", "PKVK0105", "PKVK0106", "PKVK0107", "PKVK0108", "PKVK0109", "PKVK0110",
};

const ToldList kToldLists[] = {
    {"PKPR0201", {{F_5LookToFront, 1}, {F_20Point, 1}}},
    {"PKPR0035",
     {{F_4Idle, 1}, {F_4Idle, 0}, {F_8Idle, 1}, {F_4Idle, 0}, {F_15Surprise, 1}, {F_4Idle, 1},
      {F_15ClaspHands, 1}, {F_4Idle, 1}, {F_13Point, 1}}},
    {"PKPR0031", {{S_5LookToSide, 1}, {S_4Idle, 0}, {S_12ArmsOut, 1}, {F_5LookToFront, 0}}},
    {"PKPR0028", {{F_15Surprise, 1}, {S_5LookToSide, 0}, {S_25ClaspHands, 1}, {F_5LookToFront, 1}}},
    {"PKQN0019", {{F_10HeadShift, 1}, {F_20Point, 1}, {S_5LookToSide, 0}, {S_12ArmsOut, 1}}},
    {"PKPR0051", {{S_12ArmsOut, 1}, {S_4Idle, 0}, {S_4Idle, 1}, {S_4Idle, 0}, {S_13Point, 1}}},
    {"PKQN0037",
     {{S_14Nod, 1}, {S_8Idle, 0}, {S_12Idle, 1}, {S_12Idle, 1}, {S_4Idle, 1}, {S_4Idle, 1}, {S_4Idle, 0},
      {S_4Idle, 0}, {S_20Point, 1}, {S_8Idle, 0}, {S_25ClaspHands, 1}}},
    {"PKMT0005",
     {{S_15Surprise, 1}, {S_4Idle, 0}, {S_24Idle, 1}, {S_8Idle, 1}, {F_5LookToFront, 0}, {F_20Point, 1},
      {F_24Idle, 1}}},
    {"PKPR0019",
     {{S_12Idle, 1}, {F_5LookToFront, 0}, {F_16ArmsOut, 1}, {F_4Idle, 1}, {F_8Idle, 0},
      {F_25ClaspHands, 1}, {F_12Idle, 1}, {S_5LookToSide, 0}}},
    {"PKQN0004", {{F_10Surprise, 1}, {F_4Idle, 1}, {S_15Giggle, 1}, {F_10Surprise, 1}}},
    {"PKQN0112",
     {{F_8Idle, 1}, {F_10Surprise, 1}, {F_4Idle, 0}, {F_25ClaspHands, 1}, {F_4Idle, 1}, {F_4Idle, 1},
      {F_8Idle, 0}, {F_20Point, 1}, {F_19Nod, 1}, {F_4Idle, 0}, {F_4Idle, 0}, {F_10Surprise, 1}}},
    {"PKMT0145", {{F_12Idle, 0}, {F_4Idle, 0}, {F_13Point, 1}, {F_4Idle, 1}}},
    {"PKVK0044b", {{F_12IdleTalk, 0}, {F_6Idle, 0}}},
    {"PKVK0013", {{F_12IdleTalk, 0}, {F_6Idle, 0}, {F_12Shh, 0}}},
};

struct SpeakerCodes {
    SpeakerBit speaker;
    const char* const* codes;
    std::size_t count;
};

const SpeakerCodes kSpeakers[] = {
    {QN, kQuonCodes, sizeof(kQuonCodes) / sizeof(kQuonCodes[0])},
    {PR, kPirraCodes, sizeof(kPirraCodes) / sizeof(kPirraCodes[0])},
    {MT, kTeacherCodes, sizeof(kTeacherCodes) / sizeof(kTeacherCodes[0])},
    {VK, kVinKelCodes, sizeof(kVinKelCodes) / sizeof(kVinKelCodes[0])},
};
static_assert(sizeof(kQuonCodes) / sizeof(kQuonCodes[0]) == 128, "QN codes");
static_assert(sizeof(kPirraCodes) / sizeof(kPirraCodes[0]) == 111, "PR codes");
static_assert(sizeof(kTeacherCodes) / sizeof(kTeacherCodes[0]) == 165, "MT codes");
static_assert(sizeof(kVinKelCodes) / sizeof(kVinKelCodes[0]) == 80, "VK codes");

const ToldList* FindTold(const char* code) {
    for (const ToldList& told : kToldLists)
        if (std::strcmp(told.code, code) == 0) return &told;
    return nullptr;
}

// A small random generator (xorshift) whose seed is mixed first, so that codes that
// differ in one letter start far apart.
class Random {
public:
    explicit Random(std::uint32_t seed) {
        seed ^= seed >> 16;
        seed *= 0x85EBCA6Bu;
        seed ^= seed >> 13;
        seed *= 0xC2B2AE35u;
        seed ^= seed >> 16;
        m_State = seed ? seed : 1;
    }
    std::uint32_t Next() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }

private:
    std::uint32_t m_State;
};

// The rule for the codes without a recorded list. Everything about a list comes from a
// random generator seeded with the hash of its code, except which gesture fills a slot:
// each speaker draws its front and its side gestures from two bags (its gestures of that
// facing other than the turns), each of which hands out every gesture once, in an order
// shuffled by a generator seeded with the bag's name, before it is refilled; the draws
// go from one made list to the next in the codes' order, so every gesture of a speaker
// turns up.
//
//   Length: 1 to 9, weighted toward short lines (the length table below).
//   Facing: out of 32, QN 2 side-only and 7 turning lists, PR 13 and 2, MT 4 and 1; the
//   rest face the front. A side-only list of QN or PR longer than one opens with
//   "S_5LookToSide" one time in two, and then, when it has 3 segments or more, ends
//   with "F_5LookToFront" three times in four. A turning list of QN or PR starts at the
//   front and turns with "S_5LookToSide"; with 2 or more segments left it turns back
//   with "F_5LookToFront" seven times in eight, after 1 or more side gestures (and then
//   faces the front to its end), else it stays at the side. The teacher's turning list
//   starts at the side and turns to the front. A turning list needs 3 segments; a
//   shorter one faces the front. "PKPR0032" turns to the front first, then faces the
//   front.
//   Rests: after a drawn gesture, one slot in three is a rest, "F_4Idle" or "S_4Idle".
//   Mouth: set on the first segment and on every segment other than the short idles
//   ("F_4Idle", "F_8Idle", "S_4Idle", "S_8Idle") and the turns, which are still one
//   time in two.
//   VinKel: 1 to 4 segments, opening with "F_12IdleTalk" (seven in eight) or
//   "F_6IdleTalk", talking on in either, ending in "F_6Idle", "F_12IdleTalk" or
//   "F_6IdleTalk"; never a moving mouth.
class ListMaker {
public:
    ListMaker() {
        static const char* const kBagNames[3][2] = {{"QN front", "QN side"}, {"PR front", "PR side"},
                                                    {"MT front", "MT side"}};
        for (std::size_t s = 0; s < 3; ++s) {
            for (int g = kEnd + 1; g < kGestureEnd; ++g) {
                const Gesture gesture = static_cast<Gesture>(g);
                if (!(kGestures[g].speakers & kMadeSpeakers[s]) || gesture == F_5LookToFront ||
                    gesture == S_5LookToSide)
                    continue;
                m_Bags[s][IsSide(gesture) ? 1 : 0].cards.push_back(gesture);
            }
            for (int f = 0; f < 2; ++f) m_Bags[s][f].random = Random(mw::HashString(kBagNames[s][f]));
        }
    }

    void Make(SpeakerBit speaker, const char* code, std::vector<mwfw::hashlip>& out) {
        m_Random = Random(mw::HashString(code));
        m_pOut = &out;
        if (speaker == VK) MakeVinKel();
        else MakeTalker(speaker, std::strcmp(code, "PKPR0032") == 0);
    }

private:
    struct Bag {
        std::vector<Gesture> cards;
        std::size_t next = 0;
        Random random = Random(0);
        Gesture Draw() {
            if (next == 0) {
                for (std::size_t i = cards.size() - 1; i > 0; --i)
                    std::swap(cards[i], cards[random.Below(static_cast<std::uint32_t>(i + 1))]);
            }
            const Gesture gesture = cards[next];
            next = (next + 1) % cards.size();
            return gesture;
        }
    };
    enum Layout { kFront, kSide, kTurn };

    static constexpr SpeakerBit kMadeSpeakers[3] = {QN, PR, MT};
    static constexpr int kLengths[32] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3,
                                         3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6, 7, 8, 9};
    static constexpr int kVinKelLengths[8] = {1, 2, 2, 2, 2, 3, 3, 4};

    static bool IsSide(Gesture gesture) { return kGestures[gesture].name[0] == 'S'; }
    static int Index(SpeakerBit speaker) { return speaker == QN ? 0 : speaker == PR ? 1 : 2; }

    std::uint32_t Below(std::uint32_t n) { return m_Random.Below(n); }

    void Add(Gesture gesture) {
        const Voice voice = kGestures[gesture].voice;
        bool mouth = voice != kSilent;
        if (voice == kMayRest && !m_pOut->empty()) mouth = Below(2) == 0;
        m_pOut->push_back(mwfw::hashlip(kGestures[gesture].name, mouth));
    }

    // `count` slots of one facing: drawn gestures with a rest now and then between them.
    void Slots(Bag& bag, bool side, int count) {
        bool rested = true;
        for (int i = 0; i < count; ++i) {
            if (!rested && Below(3) == 0) {
                Add(side ? S_4Idle : F_4Idle);
                rested = true;
            } else {
                Add(bag.Draw());
                rested = false;
            }
        }
    }

    void MakeTalker(SpeakerBit speaker, bool turnsToFrontFirst) {
        Bag& front = m_Bags[Index(speaker)][0];
        Bag& side = m_Bags[Index(speaker)][1];
        int length = kLengths[Below(32)];
        const std::uint32_t sideWeight = speaker == QN ? 2 : speaker == PR ? 13 : 4;
        const std::uint32_t turnWeight = speaker == QN ? 7 : speaker == PR ? 2 : 1;
        const std::uint32_t pick = Below(32);
        Layout layout = pick < sideWeight ? kSide : pick < sideWeight + turnWeight ? kTurn : kFront;
        if (layout == kTurn && length < 3) layout = kFront;

        if (turnsToFrontFirst) {
            if (length < 2) length = 2;
            Add(F_5LookToFront);
            Slots(front, false, length - 1);
        } else if (layout == kFront) {
            Slots(front, false, length);
        } else if (layout == kSide) {
            if (speaker != MT && length >= 2 && Below(2) == 0) {
                // Turned to the side for the line, and mostly back at its end.
                Add(S_5LookToSide);
                const bool back = length >= 3 && Below(4) != 0;
                Slots(side, true, length - (back ? 2 : 1));
                if (back) Add(F_5LookToFront);
            } else {
                Slots(side, true, length);
            }
        } else if (speaker == MT) {
            const int atSide = 1 + static_cast<int>(Below(static_cast<std::uint32_t>(length - 2)));
            Slots(side, true, atSide);
            Add(F_5LookToFront);
            Slots(front, false, length - atSide - 1);
        } else {
            const int atFront = 1 + static_cast<int>(Below(static_cast<std::uint32_t>(length - 2)));
            Slots(front, false, atFront);
            Add(S_5LookToSide);
            const int rest = length - atFront - 1;
            if (rest >= 2 && Below(8) != 0) {
                const int atSide = 1 + static_cast<int>(Below(static_cast<std::uint32_t>(rest - 1)));
                Slots(side, true, atSide);
                Add(F_5LookToFront);
                Slots(front, false, rest - atSide - 1);
            } else {
                Slots(side, true, rest);
            }
        }
    }

    void MakeVinKel() {
        const int length = kVinKelLengths[Below(8)];
        Add(Below(8) != 0 ? F_12IdleTalk : F_6IdleTalk);
        for (int i = 1; i + 1 < length; ++i) Add(Below(2) == 0 ? F_12IdleTalk : F_6IdleTalk);
        if (length < 2) return;
        const std::uint32_t last = Below(4);
        Add(last < 2 ? F_6Idle : last == 2 ? F_12IdleTalk : F_6IdleTalk);
    }

    Bag m_Bags[3][2];
    Random m_Random = Random(0);
    std::vector<mwfw::hashlip>* m_pOut = nullptr;
};

constexpr SpeakerBit ListMaker::kMadeSpeakers[3];
constexpr int ListMaker::kLengths[32];
constexpr int ListMaker::kVinKelLengths[8];

} // namespace

void LipSyncData::Fill(Table& table) {
    ListMaker maker;
    // One scratch list for every code: it grows only to the longest list.
    std::vector<mwfw::hashlip> scratch;
    scratch.reserve(kMaxSegments);
    for (const SpeakerCodes& speaker : kSpeakers) {
        for (std::size_t i = 0; i < speaker.count; ++i) {
            const char* code = speaker.codes[i];
            scratch.clear();
            if (const ToldList* told = FindTold(code)) {
                for (const Segment& s : told->segments) {
                    if (s.gesture == kEnd) break;
                    scratch.push_back(mwfw::hashlip(kGestures[s.gesture].name, s.mouth != 0));
                }
            } else {
                maker.Make(speaker.speaker, code, scratch);
            }
            table[code] = scratch;
        }
    }
}

std::vector<std::string> LipSyncData::GetCodes() {
    std::vector<std::string> codes;
    codes.reserve(kCodeCount);
    for (const SpeakerCodes& speaker : kSpeakers)
        for (std::size_t i = 0; i < speaker.count; ++i) codes.push_back(speaker.codes[i]);
    return codes;
}

} // namespace game
