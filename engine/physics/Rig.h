#ifndef MW_RIG_H
#define MW_RIG_H

#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mw {

struct Particle;
class AbstractConstraint;
class AbstractHull;
class CollisionPool;
class PhysicsEngine;

// Owns a group of particles, constraints and hulls and puts them into a physics engine
// and its pools together (enlist) or takes them out together (delist). Hulls become
// tracked through setPool, which puts them into their pool at once.
class Rig {
public:
    explicit Rig(PhysicsEngine& engine);
    // deleteTracked().
    virtual ~Rig();

    // The rig takes ownership; an enlisted rig enlists the newcomer at once.
    void addParticle(Particle* particle);
    void addConstraint(AbstractConstraint* constraint);

    // Nothing when already enlisted (delisted).
    void enlist();
    void delist();
    // Tracks the hull (taking ownership) with its pool and adds it to the pool at once;
    // a hull tracked already leaves its previous pool first.
    void setPool(AbstractHull* hull, CollisionPool* pool);

    // Every particle then moves by v per step.
    virtual void setVelocity(const Vector3& v);
    virtual void addForce(const Vector3& force);
    virtual void setFixed(bool fixed);
    virtual void setFriction(FixedPoint friction);
    virtual void setElasticity(FixedPoint elasticity);

    // Delists, then frees every constraint, hull and particle. During a step (from a
    // collision callback, say) the hulls are switched off and lose their notifiers and
    // resolve handler, and everything is freed when the step ends.
    void deleteTracked();

    bool IsEnlisted() const { return m_bEnlisted; }
    const std::vector<Particle*>& GetParticles() const { return m_Particles; }
    const std::vector<AbstractConstraint*>& GetConstraints() const { return m_Constraints; }
    // The pool a tracked hull belongs to, or null.
    CollisionPool* GetPool(AbstractHull* hull) const;
    std::size_t GetHullCount() const { return m_Hulls.size(); }

private:
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    struct TrackedHull {
        AbstractHull* hull;
        CollisionPool* pool;
        // The rig has put it into the pool and not taken it out since; a hull is never
        // put into its pool twice.
        bool inPool;
    };

    PhysicsEngine* m_pEngine;
    std::vector<Particle*> m_Particles;
    std::vector<AbstractConstraint*> m_Constraints;
    // In the order tracked: enlisting puts hulls into their pools this way, and a pool
    // keeps equal positions in the order it was given them, so the order must not be
    // the hulls' addresses (a run would not repeat).
    std::vector<TrackedHull> m_Hulls;
    std::vector<TrackedHull>::iterator FindHull(AbstractHull* hull);
    bool m_bEnlisted = false;
};

} // namespace mw

#endif
