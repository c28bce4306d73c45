#include "engine/core/RandomExhaustiveList.h"

#include <string>

namespace mw {

// The element types the engine and the game draw, compiled once here.
template class RandomExhaustiveList<int>;
template class RandomExhaustiveList<unsigned int>;
template class RandomExhaustiveList<const char*>;
template class RandomExhaustiveList<std::string>;

} // namespace mw
