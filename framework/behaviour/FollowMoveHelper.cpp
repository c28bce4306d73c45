/*
 * An empty mover: its Process does nothing unless a subclass overrides it.
 */
#include "framework/behaviour/FollowMoveHelper.h"

namespace mwfw {

FollowMoveHelper::FollowMoveHelper() {}
FollowMoveHelper::~FollowMoveHelper() {}
void FollowMoveHelper::Process() {}

} // namespace mwfw
