#ifndef MW_AGENTFACTORY_H
#define MW_AGENTFACTORY_H

#include <cstdint>

namespace mw {

class Agent;
struct AgentStyle;
class ContextPool;
class AttributeList;
struct AgentEntry;

// The creator of one kind of agent, registered under the name hash of the kind. Every
// factory follows one protocol: build the agent with the context pool of the entry's
// scene, place it, give it the entry container's owner as parent, apply the style, then
// the placement's attributes, then Init, and hand it back (the caller adds it).
class AgentFactory {
public:
    // The manager deletes the factories it owns through this type.
    virtual ~AgentFactory() {}
    virtual Agent* CreateAgent(AgentEntry* entry, const AgentStyle* style, const AttributeList& attributes) = 0;
    virtual std::uint32_t GetElementTypeId() const = 0;

protected:
    // The context pool of the entry's scene; null when the entry has no scene or the
    // scene hands out none (the factory then creates nothing).
    static ContextPool* GetEntryPool(const AgentEntry* entry);
    // The protocol's steps after placing: the parent (the owner of the entry's container,
    // when giveParent), the style, the placement's attributes, Init.
    static void Finish(Agent* agent, const AgentEntry* entry, const AgentStyle* style,
                       const AttributeList& attributes, bool giveParent);
};

} // namespace mw

#endif
