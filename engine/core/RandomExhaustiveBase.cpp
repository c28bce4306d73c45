/*
 * Keeps the global shuffle switch, stored inverted so that false means shuffling is on.
 */
#include "engine/core/RandomExhaustiveBase.h"

namespace mw {

bool RandomExhaustiveBase::ms_disableAllShuffling = false;

void RandomExhaustiveBase::SetAllShufflingEnabled(bool enabled) {
    ms_disableAllShuffling = !enabled;
}

} // namespace mw
