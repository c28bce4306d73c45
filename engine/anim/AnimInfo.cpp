/*
 * Checks at compile time that the header's literal equals HashConst of the name.
 */
#include "engine/anim/AnimInfo.h"

#include "engine/core/HashString.h"

namespace mw {

static_assert(HashConst("CurrentSequence") == CURRENT_SEQUENCE_HASH, "the current-sequence argument is that name's hash");

} // namespace mw
