/*
 * Maps element type ids to factories and forwards each creation request to the factory matching
 * the entry's id.
 */
#include "engine/agent/AgentFactoryManager.h"

#include "engine/agent/AgentEntry.h"
#include "engine/agent/AgentFactory.h"

namespace mw {

AgentFactoryManager::AgentFactoryManager() {}

AgentFactoryManager::~AgentFactoryManager() {
    for (auto& entry : m_Factories) delete entry.second;
    m_Factories.clear();
}

void AgentFactoryManager::Register(AgentFactory* factory) {
    if (!factory) return;
    // Indexing creates a null slot for a new id, so one reference serves both a first registration
    // and a replacement. Registering the same factory again deletes nothing.
    AgentFactory*& slot = m_Factories[factory->GetElementTypeId()];
    // The replaced factory would otherwise be owned by nobody.
    if (slot && slot != factory) delete slot;
    slot = factory;
}

void AgentFactoryManager::UnRegister(AgentFactory* factory) {
    if (!factory) return;
    auto it = m_Factories.find(factory->GetElementTypeId());
    // The pointer check keeps a different factory with the same id registered. Erasing does not
    // delete, so the caller's pointer stays valid.
    if (it != m_Factories.end() && it->second == factory) m_Factories.erase(it);
}

Agent* AgentFactoryManager::CreateAgent(AgentEntry* entry, const AgentStyle* style, const AttributeList& attributes) {
    if (!entry) return nullptr;
    AgentFactory* factory = GetFactory(entry->elementTypeId);
    return factory ? factory->CreateAgent(entry, style, attributes) : nullptr;
}

AgentFactory* AgentFactoryManager::GetFactory(std::uint32_t elementTypeId) const {
    auto it = m_Factories.find(elementTypeId);
    return it == m_Factories.end() ? nullptr : it->second;
}

} // namespace mw
