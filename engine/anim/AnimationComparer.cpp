/*
 * Compares strictly, so equal depths count as equivalent, as sorting requires.
 */
#include "engine/anim/AnimationComparer.h"

#include "engine/anim/Animation.h"

namespace mw {

bool AnimationComparer::operator()(const Animation* a, const Animation* b) const { return a->GetDepth() < b->GetDepth(); }

} // namespace mw
