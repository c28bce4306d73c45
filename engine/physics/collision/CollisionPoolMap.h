#ifndef MW_COLLISIONPOOLMAP_H
#define MW_COLLISIONPOOLMAP_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/physics/collision/CollisionInfo.h"

namespace mw {

class CollisionPool;
class PhysicsEngine;

// A scene's collision pools by the name hash of their names. It creates the pools, adds
// them to the engine, connects them and destroys them; it owns them.
class CollisionPoolMap {
public:
    explicit CollisionPoolMap(PhysicsEngine& engine);
    virtual ~CollisionPoolMap();

    // A second definition of a name returns the first pool unchanged.
    CollisionPool* AddDefinition(const std::string& name, std::uint32_t colour, bool ySort);
    CollisionPool* GetPool(std::uint32_t key) const;
    // Pool A sweeps against pool B; nothing unless both exist.
    void SetInteraction(std::uint32_t keyA, std::uint32_t keyB, InteractionType::eInteractionType type);
    // Takes every pool out of the engine and deletes it. Refused while the engine steps,
    // since the step still walks the engine's pool list.
    void Destroy();

    std::size_t GetPoolCount() const { return m_Pools.size(); }

private:
    CollisionPoolMap(const CollisionPoolMap&) = delete;
    CollisionPoolMap& operator=(const CollisionPoolMap&) = delete;

    std::map<std::uint32_t, std::unique_ptr<CollisionPool>> m_Pools;
    PhysicsEngine* m_pEngine;
};

} // namespace mw

#endif
