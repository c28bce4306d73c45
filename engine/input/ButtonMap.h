#ifndef MW_BUTTONMAP_H
#define MW_BUTTONMAP_H

#include <cstdint>

namespace mw {

// Entry i holds the controller bits that raw button number i produces; the raw buttons
// are numbered in the fixed order of kRawBits.
struct ButtonMap {
    static const unsigned kEntries = 12;
    // A, B, hint, home, right, left, up, down, right shoulder, left shoulder, pause, 0x800.
    static const std::uint32_t kRawBits[kEntries];

    std::uint16_t m_Buttons[kEntries];
};

// Every button passes unchanged.
extern const ButtonMap ButtonMapNormal;
// Every button is silenced.
extern const ButtonMap ButtonMapNull;
// The d-pad a quarter turn (right gives up, left down, up left, down right) and hint
// reports pause.
extern const ButtonMap ButtonMapSideways;

} // namespace mw

#endif
