#ifndef MW_LEVELLOADERCALLBACK_H
#define MW_LEVELLOADERCALLBACK_H

#include <cstdint>
#include <sstream>

namespace mw {

class LevelLoader;

// The loader's callback for an object of class T: calls the member function with the
// loader, the chunk id and the stream. Its answer (whether the id was handled) is not
// looked at by the loader.
template <typename T, bool (T::*Method)(LevelLoader*, std::uint32_t, std::istringstream&)>
void LevelLoaderCallback(void* user, LevelLoader* loader, std::uint32_t chunkId, std::istringstream& stream) {
    (static_cast<T*>(user)->*Method)(loader, chunkId, stream);
}

} // namespace mw

#endif
