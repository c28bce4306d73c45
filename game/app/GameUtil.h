#ifndef GAME_GAMEUTIL_H
#define GAME_GAMEUTIL_H

#include <cstdint>

namespace mwfw {
class Sequencer;
}

namespace game {

// Speaking numbers, letters and times with the recorded clips, and filtering three-letter
// words. Numbers are the clips "CANM000" to "CANM100" and the hundreds to "CANM900" (the
// second voice "CANE..."); the alert sound stands for anything without a clip. Letters,
// digraphs and blends map to the name hash of their animation sequence.
class GameUtil {
public:
    static const char* const kAlertSound; // "L_TROM_AlertSfx_6"

    virtual ~GameUtil();

    // The clip of a number: 0 to 100 and the hundreds 200 to 900; the alert sound for any
    // other. second picks the "CANE" set over "CANM".
    static const char* NumberToSoundStringNa(std::uint32_t n, bool second);
    // "" (no clip in this set) when the text starts with a letter; else the alert sound.
    static const char* CharToSoundStringNa(const char* text);
    // "" when the whole text is one of the letter groups; else the alert sound.
    static const char* LettersToSoundStringNa(const char* text);
    // The hash of the sequence of a letter ("B_Upper", "B_Lower"), digraph ("SH_Digraph")
    // or blend ("ND_Blend"), with "H" appended when highlighted; the hash of "A_Lower"
    // for any other text.
    static std::uint32_t CharToSeq(const char* text, bool highlighted);
    // One of the filtered three-letter words, all small or all capital letters.
    static bool IsBadWord(const char* text);
    // Queues a spoken duration: minutes with "minute(s)", then seconds with
    // "second(s)", each clip waited for, voice category, priority 100. Nothing for 0.
    static void SeqReadTimeNa(std::uint32_t seconds, mwfw::Sequencer& sequencer);
};

} // namespace game

#endif
