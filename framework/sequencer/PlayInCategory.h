#ifndef MWFW_PLAYINCATEGORY_H
#define MWFW_PLAYINCATEGORY_H

#include <cstdint>

namespace mw {
class Sound;
}

namespace mwfw {

// The sound items' start: mw::SoundManager::Play(sound, category, copy), or a debug line
// naming the item when there is no sound manager. True when the sound (or its copy)
// started.
bool PlayInCategory(mw::Sound& sound, std::uint32_t category, bool copy, const char* item);

} // namespace mwfw

#endif
