/*
 * Pairs each speaking character with its gesture and lip-flap data and builds talkers from the
 * pair.
 */
#include "game/talk/TalkerCast.h"

#include "game/talk/Talker.h"

namespace game {

namespace {

// Quon and Pirra share one mouth; the teacher and the fish have their own.
const TalkerCast::Libraries kCast[] = {
    {"Quon_GestureLib", "LipFlap"},
    {"Pirra_GestureLib", "LipFlap"},
    {"VinKel", "VinKel_LipFlap"},
    {"MrTrumbal", "MrTrumbal_LipFlap"},
};
// This checks the number of rows only; their order must follow eTalkerCast, which indexes the
// table.
static_assert(sizeof kCast / sizeof kCast[0] == TalkerCast::eCount, "one entry for each of the cast");

} // namespace

const TalkerCast::Libraries& TalkerCast::LibrariesOf(eTalkerCast who) {
    // The unsigned cast turns a negative value into a huge one, so a single comparison catches
    // both ends: -1 becomes 4294967295, not below 4, and gives Quon.
    return kCast[static_cast<unsigned>(who) < eCount ? who : eQuon];
}

Talker* TalkerCast::NewTalker(eTalkerCast who, mw::TileAnimation* character, mw::ContextPool* pool,
                              mwfw::Sequencer& sequencer, FreeMoving* owner) {
    const Libraries& libraries = LibrariesOf(who);
    return new Talker(character, libraries.gestures, libraries.lipFlap, pool, sequencer, owner);
}

} // namespace game
