#ifndef MW_PHYSICSCONTEXT_H
#define MW_PHYSICSCONTEXT_H

namespace mw {

class CollisionPoolMap;
class PhysicsEngine;

// The scene's physics engine and its collision pools, as the scene hands them to its agents.
class PhysicsContext {
public:
    PhysicsContext() : m_pPhysicsEngine(nullptr), m_pCollisionPoolMap(nullptr) {}
    PhysicsContext(PhysicsEngine* engine, CollisionPoolMap* pools) : m_pPhysicsEngine(engine), m_pCollisionPoolMap(pools) {}

    PhysicsEngine* m_pPhysicsEngine;
    CollisionPoolMap* m_pCollisionPoolMap;
};

} // namespace mw

#endif
