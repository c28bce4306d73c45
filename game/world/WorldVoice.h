#ifndef GAME_WORLDVOICE_H
#define GAME_WORLDVOICE_H

namespace mwfw {
class Sequencer;
}

namespace game {

class Talker;

// Voice codes of the world: "PK", a two-letter speaker, four digits and an optional
// suffix. The speaker picks the talker that says the line.
class WorldVoice {
public:
    enum Speaker { eQuon, ePirra, eMrTrumbal, eVinKel, eNarrator, eUnknown };

    // A plain line stands in for a talker's, so it plays at a talker's priority.
    static constexpr unsigned kVoicePriority = 150;
    static constexpr unsigned kLineId = 123;

    static Speaker SpeakerOf(const char* code);

    // The talker says the line (facing as asked, tagged, back to its idle after). With no
    // talker, because the section has none for that speaker, the line is still heard: as a
    // plain voice clip queued on the lines' sequencer (after the lines before it), or at
    // once when there is none.
    static void Say(Talker* talker, const char* code, bool facingRight, mwfw::Sequencer* lines);
    // The clip alone, in the voice category, at once.
    static void PlayClip(const char* code);
};

} // namespace game

#endif
