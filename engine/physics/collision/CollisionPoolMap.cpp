/*
 * Owns the collision pools, keyed by the hash of their names, and keeps each one registered with
 * the physics engine. Both pools must be defined before an interaction between them is set.
 * Teardown takes pools off the engine before freeing them, and waits for a running step to end.
 */
#include "engine/physics/collision/CollisionPoolMap.h"

#include <memory>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/PhysicsEngine.h"

namespace mw {

CollisionPoolMap::CollisionPoolMap(PhysicsEngine& engine) : m_pEngine(&engine) {}

CollisionPoolMap::~CollisionPoolMap() {
    if (m_pEngine->IsStepping()) {
        // The running step still walks the pools: they leave the engine and are freed
        // when it ends.
        AutomationPrintf("CollisionPoolMap::~CollisionPoolMap: destroyed during a physics step, %zu pools freed after it",
                         m_Pools.size());
        for (auto& entry : m_Pools) {
            m_pEngine->RemovePool(entry.second.get());
            // Ownership moves out here, leaving a null entry, so the raw pointer has to be used
            // first.
            m_pEngine->DeleteAfterStep(std::move(entry.second));
        }
        return;
    }
    Destroy();
}

CollisionPool* CollisionPoolMap::AddDefinition(const std::string& name, std::uint32_t colour, bool ySort) {
    const std::uint32_t key = HashString(name.c_str());
    auto it = m_Pools.find(key);
    // A repeated name, or one with an equal hash, gets the existing pool; the new colour and ySort
    // are ignored.
    if (it != m_Pools.end()) return it->second.get();
    std::unique_ptr<CollisionPool>& pool = m_Pools[key];
    pool.reset(new CollisionPool(*m_pEngine, colour, ySort));
    m_pEngine->AddPool(pool.get());
    return pool.get();
}

CollisionPool* CollisionPoolMap::GetPool(std::uint32_t key) const {
    auto it = m_Pools.find(key);
    return it == m_Pools.end() ? nullptr : it->second.get();
}

void CollisionPoolMap::SetInteraction(std::uint32_t keyA, std::uint32_t keyB, InteractionType::eInteractionType type) {
    CollisionPool* a = GetPool(keyA);
    CollisionPool* b = GetPool(keyB);
    // Recorded in a only, and a repeated call adds a second entry, so the pair is swept twice.
    if (a && b) a->interactsWith(*b, type);
}

void CollisionPoolMap::Destroy() {
    if (m_pEngine->IsStepping()) {
        AutomationPrintf("CollisionPoolMap::Destroy: refused during a physics step");
        return;
    }
    for (auto& entry : m_Pools) m_pEngine->RemovePool(entry.second.get());
    // Pool destructors return their nodes to the engine, which must still exist.
    m_Pools.clear();
}

} // namespace mw
