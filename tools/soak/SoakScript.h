#ifndef TOOLS_SOAK_SOAKSCRIPT_H
#define TOOLS_SOAK_SOAKSCRIPT_H

#include <cstdint>
#include <string>

namespace soak {

// An input script for the host (host/README.md) of random taps, drags, button presses and
// chords, home presses and suspends over frames 1 to frames, drawn from the system's one
// generator (mw::RandomSource) as it stands: seed it first, and the same seed writes the
// same script. Screen positions lie inside width x height.
std::string MakeSoakScript(std::uint32_t frames, std::uint16_t width, std::uint16_t height);

} // namespace soak

#endif
