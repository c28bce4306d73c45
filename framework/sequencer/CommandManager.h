#ifndef MWFW_COMMANDMANAGER_H
#define MWFW_COMMANDMANAGER_H

#include <cstddef>
#include <cstdint>
#include <list>

namespace mwfw {

// A first-in, first-out queue of numeric commands carried out one per Update by
// HandleCommand, which a subclass overrides. A command queued by HandleCommand itself
// waits for a later Update.
class CommandManager {
public:
    // Nothing sets it in this title.
    static CommandManager* sm_pInstance;

    CommandManager();
    virtual ~CommandManager();

    // The time is not used.
    virtual void Update(std::uint32_t ms);
    virtual void Run(std::uint32_t id);
    // The base does nothing.
    virtual bool HandleCommand(std::uint32_t id);

    std::size_t GetQueuedCount() const { return m_Commands.size(); }

private:
    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

    std::list<std::uint32_t> m_Commands;
};

} // namespace mwfw

#endif
