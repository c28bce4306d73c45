#ifndef GAME_SOUNDCATEGORY_H
#define GAME_SOUNDCATEGORY_H

#include <cstdint>

namespace game {

// The title's thirteen sound categories, each named after what the title plays into it.
// Every play names one; game::GameSoundManager gives each its slots, and a category
// without a slot refuses every sound. Suspending the title pauses eVoice to eSystem;
// pausing a scene pauses eVoice to eEffect only, so the prompt that opened the exit
// pop-up plays on.
struct SoundCategory {
    enum eSoundCategory : std::uint32_t {
        eSkip = 0,        // the cut-scenes' skip click; the narrator's lines duck it
        eVoice = 1,       // the characters' and the narrator's voice lines
        eSpare2 = 2,      // two slots the title leaves free
        eSilent3 = 3,     // no slot: never plays
        eLevelSound = 4,  // no slot: the level sound agents play here, never heard
        eSilent5 = 5,     // no slot: never plays
        eSpare6 = 6,      // one slot the title leaves free
        eMenuEffect = 7,  // the device's select, click and hint-button sounds in the menus
        eClick = 8,       // the device's click for d-pad presses in the activities and menus,
                          // the menus' queued select, back and prompt sounds, the activities'
                          // hint prompt
        eSpare9 = 9,      // one slot the title leaves free
        eEffect = 10,     // sound effects of the activities, cut-scenes and the world
        eSystem = 11,     // the device's prompt, home and back sounds
        eStylus = 12,     // the back sound of a tap on a mini game's on-screen Back button
        eNumCategories = 13,

        // The menus speak in the categories of their sounds: their spoken lines and the
        // invalid-input message with the clicks (the message plays on while the other
        // categories pause), the badge book's and the extras' descriptions with the menu
        // effects.
        eMenuVoice = eClick,
        eMenuDescription = eMenuEffect,
    };
};

} // namespace game

#endif
