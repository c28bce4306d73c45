#ifndef PLATFORM_CBUTTONKIV_H
#define PLATFORM_CBUTTONKIV_H

#include <cstdint>

namespace Vornak {
namespace Tavi {

// The buttons down now: d-pad up 0x1, down 0x2, right 0x4, left 0x8, A 0x10, B 0x20,
// left shoulder 0x40, right shoulder 0x80, home 0x100, hint 0x200, pause 0x400, and a
// twelfth button 0x800.
struct tButtonState {
    std::uint32_t buttons;
    std::uint32_t changed; // bits that changed since the previous read of this object
};

// The button service.
class CButtonKiv {
public:
    CButtonKiv();

    // The current state (a state, not changes), read once per frame by the engine.
    tButtonState GetButtonState2() const;

private:
    mutable std::uint32_t m_lastRead;
};

} // namespace Tavi
} // namespace Vornak

#endif
