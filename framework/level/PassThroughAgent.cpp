/*
 * Provides the shared pass-through tag, null until one is made; its damage call does nothing.
 */
#include "framework/level/PassThroughAgent.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::PassThroughAgent, "PassThroughAgent", mw::RTTIBase)

PassThroughAgent* PassThroughAgent::s_Instance = nullptr;

void PassThroughAgent::DamageWall() {}

} // namespace mwfw
