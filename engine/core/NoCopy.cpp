#include "engine/core/NoCopy.h"

namespace mw {

// Out of line so the vtable lives in one object file.
NoCopy::~NoCopy() {}

} // namespace mw
