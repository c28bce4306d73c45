/*
 * Provides the type information of the ladder tag and its shared pointer, which starts null.
 */
#include "framework/level/LadderAgent.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::LadderAgent, "LadderAgent", mw::RTTIBase)

LadderAgent* LadderAgent::s_ladderInstance = nullptr;

} // namespace mwfw
