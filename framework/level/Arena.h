#ifndef MWFW_ARENA_H
#define MWFW_ARENA_H

#include <cstdint>
#include <istream>
#include <vector>

#include "engine/agent/Action.h"
#include "engine/agent/ActionList.h"
#include "engine/agent/Agent.h"
#include "engine/agent/AgentContainer.h"
#include "engine/agent/AgentEntry.h"
#include "engine/agent/AttributeList.h"
#include "engine/agent/KeyValuePair.h"
#include "engine/math/Vector3.h"

namespace mw {
class Scene;
struct AgentStyle;
}

namespace mwfw {

// One section of a side-scrolling level: a rectangle of the world (whole pixels) and the
// agents placed in it. It reads its chunk, creates its agents through the scene's
// factories when loaded, updates them and forwards the physics hooks while enabled, and
// destroys them when unloaded. Enabling or disabling the arena enables or disables all
// of its agents. It is done once none of its agents guards it.
class Arena : public mw::Agent, public mw::AgentContainer {
    MW_DECLARE_RTTI
public:
    static const std::uint32_t kCapacity = 75;

    // Reads an arena body; a malformed one leaves an arena without entries that says so
    // through IsReadOk (the stream then carries the fault).
    Arena(mw::Scene& scene, std::istream& stream);
    // No chunk: the automatic arena's cells.
    explicit Arena(mw::Scene& scene);
    ~Arena() override;

    // Both bases' Update and OnEventOccurred lead here.
    void Update(std::uint32_t ms) override;
    void OnEventOccurred(mw::Agent* agent, const mw::EventData* data) override;
    void EnableImpl() override;
    void DisableImpl() override;

    virtual void AddExternalAgent(mw::Agent* agent);
    virtual void RemoveExternalAgent(mw::Agent* agent);
    virtual void PrePhysics();
    virtual void PostPhysics();
    virtual void Load();
    virtual void Unload();
    virtual bool Initialise(std::istream& stream);

    // Each action goes to the agent at its index in the list; other indices are skipped.
    void Execute(mw::ActionList& list);
    bool CheckDone();
    // Among the spawn points: the first one for id 0, else the first with that spawn id;
    // (0, 0, 0) when none.
    mw::Vector3 GetSpawnPos(std::uint32_t spawnId);
    void DrawBounds();
    void DrawDebugHandles();

    std::int32_t GetLeft() const { return m_Left; }
    std::int32_t GetRight() const { return m_Right; }
    std::int32_t GetTop() const { return m_Top; }
    std::int32_t GetBottom() const { return m_Bottom; }
    void SetBounds(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom);
    std::int32_t GetArenaIndex() const { return m_ArenaIndex; }
    void SetArenaIndex(std::int32_t index) { m_ArenaIndex = index; }
    bool IsLoaded() const { return m_bLoaded; }
    bool IsDone() const { return m_bDone; }
    bool IsReadOk() const { return m_bReadOk; }
    mw::Scene& GetScene() const { return m_Scene; }
    const std::vector<mw::AgentEntry>& GetSpawnEntries() const { return m_SpawnEntries; }
    const std::vector<mw::KeyValuePair>& GetAttributes() const { return m_Attributes; }
    std::vector<mw::ActionList>& GetActionLists() { return m_ActionLists; }
    const std::vector<mw::Action>& GetActions() const { return m_Actions; }

protected:
    // The placement attributes of one spawn entry.
    mw::AttributeList EntryAttributes(std::size_t entry) const;
    // The style of a spawn entry from the style manager, or null.
    static const mw::AgentStyle* EntryStyle(const mw::AgentEntry& entry);
    void ClearChunkData();

    std::int32_t m_Left;
    std::int32_t m_Right;
    std::int32_t m_Top;
    std::int32_t m_Bottom;
    std::int32_t m_ArenaIndex;
    std::vector<mw::KeyValuePair> m_Attributes;
    std::vector<std::uint32_t> m_AttributeStart;
    std::vector<mw::AgentEntry> m_SpawnEntries;
    std::vector<mw::ActionList> m_ActionLists;
    std::vector<mw::Action> m_Actions;
    mw::Scene& m_Scene;
    bool m_bLoaded;
    bool m_bDone;
    bool m_bReadOk;

private:
    // Walks the list with the container marked, restoring the mark afterwards.
    template <typename F>
    void Walk(F each);

    bool m_bInPhysics;
};

} // namespace mwfw

#endif
