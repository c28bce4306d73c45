#ifndef GAME_SOUNDFNAMES_H
#define GAME_SOUNDFNAMES_H

#include <cstddef>

namespace game {

// The sounds and voice clips the props' animation markers name, searched in order by the
// hash of each name. "SFX_SqueakyBone" and "SFX_SqueekyBone" are both in it.
constexpr std::size_t kSoundFNameCount = 112;
extern const char* const soundfnames[kSoundFNameCount];

} // namespace game

#endif
