/*
 * Asks the device for the current player's id and tests whether it means that nobody is playing.
 */
#include "framework/curriculum/CYOData_pf.h"

#include "platform/title/CSystem.h"

namespace mwfw {

CYOData_pf::~CYOData_pf() {}

bool CYOData_pf::IsNoPlayer() { return Wyx::IsNoPlayer(Wyx::CSystem().GetCurrentPlayerID()); }

} // namespace mwfw
