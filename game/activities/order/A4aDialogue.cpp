/*
 * Fills in the three voice codes when the record is built.
 */
#include "game/activities/order/A4aDialogue.h"

namespace game {

A4aDialogue::A4aDialogue() : m_IntroVo("PKQN0112"), m_InstructionVo("PKQN0114"), m_FinishVo("PKQN0126") {}

} // namespace game
