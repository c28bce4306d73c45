#ifndef MWFW_GEOMETRY_H
#define MWFW_GEOMETRY_H

#include <cstdint>
#include <istream>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"

namespace mw {
class AbstractHull;
class CollisionPool;
class PhysicsEngine;
class RTTIBase;
struct Particle;
}

namespace mwfw {

// The static collision shapes of one kind ("Wall", "Ladder", "PassThrough") of a level:
// fixed particles with rectangle or polygon hulls in one collision pool, each owned by
// the kind's tag. Several chunks of a kind add to one geometry; Unload empties it.
class Geometry {
public:
    Geometry(std::uint32_t hullCapacity, std::uint32_t particleCapacity);
    virtual ~Geometry();
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    // Reads one geometry body and adds its shapes to the pool. Line shapes (kinds 1 and
    // 2) and unknown kinds are read and make nothing. False when the body is malformed
    // (the shapes read before stay).
    bool Init(mw::PhysicsEngine& engine, mw::CollisionPool& pool, std::istream& stream, mw::RTTIBase* tag);
    void Unload();
    // A fixed rectangle between two opposite corners, whichever they are.
    void AddRectangle(mw::Vector2 a, mw::Vector2 b, mw::RTTIBase* tag);
    // A fixed convex polygon about its centroid; fewer than 3 points make nothing.
    void AddPolygon(std::vector<mw::Vector2> points, mw::PhysicsEngine& engine, mw::RTTIBase* tag);
    // Lines collide with nothing in this system.
    void AddLine(mw::Vector2 from, mw::Vector2 to, mw::FixedPoint thickness, mw::FixedPoint depth,
                 mw::PhysicsEngine& engine, mw::RTTIBase* tag);
    // Reads one geometry body and builds nothing.
    bool ClearStreamEntry(std::istream& stream);

    std::size_t GetHullCount() const { return m_Hulls.size(); }
    const std::vector<mw::AbstractHull*>& GetHulls() const { return m_Hulls; }
    const std::vector<mw::Particle*>& GetParticles() const { return m_Particles; }
    mw::CollisionPool* GetPool() const { return m_pPool; }

private:
    // Reads the body; with build set, the shapes go to the pool.
    bool ReadBody(std::istream& stream, mw::PhysicsEngine* engine, mw::RTTIBase* tag, bool build);
    void AddShape(std::int32_t kind, const std::vector<mw::Vector2>& points, mw::FixedPoint thickness,
                  mw::PhysicsEngine& engine, mw::RTTIBase* tag);
    void Keep(mw::Particle* particle, mw::AbstractHull* hull);

    std::vector<mw::Particle*> m_Particles;
    std::vector<mw::AbstractHull*> m_Hulls;
    mw::CollisionPool* m_pPool;
};

} // namespace mwfw

#endif
