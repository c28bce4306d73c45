#ifndef MW_TEXTURELIMITS_H
#define MW_TEXTURELIMITS_H

#include <cstdint>

namespace mw {

// The largest width or height the device's GL takes. Images read from files are refused
// past it before anything is allocated for them.
const std::uint32_t kMaxTextureSide = 2048;

} // namespace mw

#endif
