#ifndef GAME_TALKERCAST_H
#define GAME_TALKERCAST_H

namespace mw {
class ContextPool;
class TileAnimation;
} // namespace mw

namespace mwfw {
class Sequencer;
}

namespace game {

class FreeMoving;
class Talker;

// The characters who speak through a talker, and the animation data each one's talker
// loads: the gesture library shown in the character's place during a line and the lip
// flap drawn on it. Every scene builds its talkers here, so a character speaks with the
// same art wherever it appears.
struct TalkerCast {
    enum eTalkerCast { eQuon, ePirra, eVinKel, eMrTrumbal, eCount };

    struct Libraries {
        const char* gestures;
        const char* lipFlap;
    };

    // The character's libraries; Quon's for a value outside the cast.
    static const Libraries& LibrariesOf(eTalkerCast who);
    // A talker for the character shown by `character`, on the scene's context pool and
    // sequencer (Talker's constructor, with the character's libraries). The caller owns it.
    static Talker* NewTalker(eTalkerCast who, mw::TileAnimation* character, mw::ContextPool* pool,
                             mwfw::Sequencer& sequencer, FreeMoving* owner = nullptr);
};

} // namespace game

#endif
