#include "engine/anim/Effect.h"

namespace mw {

// Out of line, so the interface's type information lives in one object file.
Effect::~Effect() {}

} // namespace mw
