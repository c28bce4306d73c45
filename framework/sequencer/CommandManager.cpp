/*
 * Run only queues an id at the back, and Update later hands the front one to HandleCommand,
 * ignoring its result.
 */
#include "framework/sequencer/CommandManager.h"

namespace mwfw {

CommandManager* CommandManager::sm_pInstance = nullptr;

CommandManager::CommandManager() {}

CommandManager::~CommandManager() {}

void CommandManager::Update(std::uint32_t) {
    if (m_Commands.empty()) return;
    const std::uint32_t id = m_Commands.front();
    // Popped before handling, so a handler that calls Run or Update finds this id already gone.
    m_Commands.pop_front();
    HandleCommand(id);
}

void CommandManager::Run(std::uint32_t id) { m_Commands.push_back(id); }

bool CommandManager::HandleCommand(std::uint32_t) { return false; }

} // namespace mwfw
