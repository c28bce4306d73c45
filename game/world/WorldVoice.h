#ifndef GAME_WORLDVOICE_H
#define GAME_WORLDVOICE_H

namespace game {

class Talker;

// Voice codes of the world: "PK", a two-letter speaker, four digits and an optional
// suffix. The speaker picks the talker that says the line.
class WorldVoice {
public:
    enum Speaker { eQuon, ePirra, eMrTrumbal, eVinKel, eNarrator, eUnknown };

    static constexpr unsigned kVoiceCategory = 1;

    static Speaker SpeakerOf(const char* code);

    // The talker says the line (facing as asked, tagged, back to its idle after); with no
    // talker, because the section has none for that speaker, the line is still heard as
    // a plain voice clip.
    static void Say(Talker* talker, const char* code, bool facingRight);
    // The clip alone, in the voice category.
    static void PlayClip(const char* code);
};

} // namespace game

#endif
