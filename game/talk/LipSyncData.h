#ifndef GAME_LIPSYNCDATA_H
#define GAME_LIPSYNCDATA_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "framework/talk/hashlip.h"

namespace game {

// The lip-sync data set built into the title: for each voice clip of Quon (QN), Pirra
// (PR), the teacher (MT) and VinKel (VK), the gesture segments its speaker acts out while
// the clip plays. No file is read for it, and the narrator (NA) has none.
//
// The lists that come with the recordings are kept as recorded where they are known; the
// others (LipSyncLists.inc, written by tools/lipsync/make_table.py) are made to hold the
// recordings' known figures exactly: segments and mouth movement per speaker and per
// gesture, the length of every list, facing and side runs, and how lists begin and end.
// Shapes every list keeps:
//  - 1 to 12 segments; only "PKQN0112" has 12, VinKel's lists have at most 7;
//  - each speaker uses only its own gestures: VinKel "F_12IdleTalk", "F_6IdleTalk",
//    "F_6Idle" (and "F_12Shh" in "PKVK0013" alone), never with the mouth moving; the
//    teacher never turns to the side and has no head shift, giggle or clasped hands;
//  - every list of QN, PR and MT except "PKMT0145" starts with the mouth moving;
//  - a stretch of side gestures starts the list or is opened by the turn
//    "S_5LookToSide", and ends the list or is closed by the turn "F_5LookToFront"
//    (the one exception: the lone "S_15Giggle" of "PKQN0004"); "F_5LookToFront" follows
//    a side gesture except where it opens "PKPR0201" and "PKPR0032".
class LipSyncData {
public:
    typedef std::map<std::string, std::vector<mwfw::hashlip>> Table;

    static const std::size_t kCodeCount = 484;
    static const std::size_t kMaxSegments = 12;

    // Gives every code of the data set its list; a list already under a code is replaced.
    static void Fill(Table& table);
    // Every code, speaker by speaker (QN, PR, MT, VK), each in byte order.
    static std::vector<std::string> GetCodes();
};

} // namespace game

#endif
