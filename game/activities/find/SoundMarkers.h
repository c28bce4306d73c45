#ifndef GAME_SOUNDMARKERS_H
#define GAME_SOUNDMARKERS_H

#include <cstddef>
#include <cstdint>

namespace mw {
class TileAnimation;
}

namespace game {

// The searches' animations call for sound effects through their "SoundFX" callback
// series, whose values are name hashes of the effects.

// Each animation's pending "SoundFX" value (reported once: it is cleared), in order.
// Returns how many values it wrote to values (at most count).
std::size_t TakeSoundMarkers(mw::TileAnimation* const* animations, std::size_t count, std::uint32_t* values);

// The first of names whose hash is value, else fallback (null: none).
const char* SoundMarkerName(std::uint32_t value, const char* const* names, std::size_t count, const char* fallback);

// Plays the effect at once in the effects' category at full volume; nothing for null.
void PlaySoundEffect(const char* name);

} // namespace game

#endif
