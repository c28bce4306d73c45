#include "game/talk/LipSyncData.h"

#include <cstdint>

namespace game {

namespace {

// Every gesture of the talking characters. The enumerators and the names come from this
// one list, so a list entry cannot name a gesture that is not here.
#define MW_LIPSYNC_GESTURES(X) \
    X(F_12ArmsOut) \
    X(F_16ArmsOut) \
    X(S_12ArmsOut) \
    X(S_16ArmsOut) \
    X(F_15ClaspHands) \
    X(F_25ClaspHands) \
    X(S_15ClaspHands) \
    X(S_25ClaspHands) \
    X(F_15Giggle) \
    X(F_19Giggle) \
    X(S_15Giggle) \
    X(F_10HeadShift) \
    X(S_10HeadShift) \
    X(F_4Idle) \
    X(F_6Idle) \
    X(F_8Idle) \
    X(F_12Idle) \
    X(F_24Idle) \
    X(S_4Idle) \
    X(S_8Idle) \
    X(S_12Idle) \
    X(S_24Idle) \
    X(F_6IdleTalk) \
    X(F_12IdleTalk) \
    X(F_20LookAbout) \
    X(F_24LookAbout) \
    X(F_28LookAbout) \
    X(S_20LookAbout) \
    X(S_24LookAbout) \
    X(S_28LookAbout) \
    X(F_5LookToFront) \
    X(S_5LookToSide) \
    X(F_14Nod) \
    X(F_19Nod) \
    X(S_14Nod) \
    X(S_19Nod) \
    X(F_13Point) \
    X(F_20Point) \
    X(S_13Point) \
    X(S_20Point) \
    X(F_12Shh) \
    X(F_10Surprise) \
    X(F_15Surprise) \
    X(S_10Surprise) \
    X(S_15Surprise)

// kEnd closes a list shorter than the longest.
enum Gesture : std::uint8_t {
    kEnd,
#define MW_LIPSYNC_ENUM(name) name,
    MW_LIPSYNC_GESTURES(MW_LIPSYNC_ENUM)
#undef MW_LIPSYNC_ENUM
    kGestureEnd
};

const char* const kGestureNames[kGestureEnd] = {
    "",
#define MW_LIPSYNC_NAME(name) #name,
    MW_LIPSYNC_GESTURES(MW_LIPSYNC_NAME)
#undef MW_LIPSYNC_NAME
};
static_assert(kGestureEnd == 46, "45 gestures after the end mark");

struct Segment {
    Gesture gesture;
    std::uint8_t mouth;
};

// One code and its segments in playing order; kEnd closes a list shorter than the longest.
struct CodeList {
    const char* code;
    Segment segments[LipSyncData::kMaxSegments];
};

// Every code of QN, PR, MT and VK in that order, each speaker's codes in byte order.
const CodeList kLists[] = {
#include "LipSyncLists.inc"
};
static_assert(sizeof(kLists) / sizeof(kLists[0]) == LipSyncData::kCodeCount, "484 codes");

} // namespace

void LipSyncData::Fill(Table& table) {
    // One scratch list for every code: it grows only to the longest list.
    std::vector<mwfw::hashlip> scratch;
    scratch.reserve(kMaxSegments);
    for (const CodeList& list : kLists) {
        scratch.clear();
        for (const Segment& s : list.segments) {
            if (s.gesture == kEnd) break;
            scratch.push_back(mwfw::hashlip(kGestureNames[s.gesture], s.mouth != 0));
        }
        table[list.code] = scratch;
    }
}

std::vector<std::string> LipSyncData::GetCodes() {
    std::vector<std::string> codes;
    codes.reserve(kCodeCount);
    for (const CodeList& list : kLists) codes.push_back(list.code);
    return codes;
}

} // namespace game
