#ifndef MW_AGENTFACTORYMANAGER_H
#define MW_AGENTFACTORYMANAGER_H

#include <cstdint>
#include <map>

namespace mw {

class Agent;
class AgentFactory;
class AttributeList;
struct AgentEntry;
struct AgentStyle;

// A scene's factories by element type id. It owns what is registered: the destructor
// deletes every factory still registered, and a factory replaced under its id is deleted
// then. UnRegister hands the factory back to the caller.
class AgentFactoryManager {
public:
    AgentFactoryManager();
    virtual ~AgentFactoryManager();
    AgentFactoryManager(const AgentFactoryManager&) = delete;
    AgentFactoryManager& operator=(const AgentFactoryManager&) = delete;

    virtual void Register(AgentFactory* factory);
    // Only when this very factory is the one registered under its id.
    virtual void UnRegister(AgentFactory* factory);
    // What the factory of the entry's kind creates; null when none is registered.
    virtual Agent* CreateAgent(AgentEntry* entry, const AgentStyle* style, const AttributeList& attributes);

    AgentFactory* GetFactory(std::uint32_t elementTypeId) const;
    std::size_t GetFactoryCount() const { return m_Factories.size(); }

private:
    std::map<std::uint32_t, AgentFactory*> m_Factories;
};

} // namespace mw

#endif
