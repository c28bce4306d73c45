/*
 * Defines the shared wall pointer, null at first, and an empty DamageWall.
 */
#include "framework/level/WallAgent.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::WallAgent, "WallAgent", mw::RTTIBase)

WallAgent* WallAgent::s_wallInstance = nullptr;

void WallAgent::DamageWall() {}

} // namespace mwfw
