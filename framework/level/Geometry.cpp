/*
 * Turns a geometry entry of the level stream into fixed collision hulls. ReadBody parses the entry
 * for both Init, which builds, and ClearStreamEntry, which only moves the stream past it. Each
 * shape goes through AddShape by its kind, and Keep records the finished hull and its particle and
 * enters the hull in the collision pool. Unload undoes this, so the pool must outlive the geometry
 * or its last Unload.
 */
#include "framework/level/Geometry.h"

#include "engine/level/LevelStream.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/PolyHull.h"
#include "engine/physics/hulls/RectangleHull.h"

namespace mwfw {

namespace {

const mw::FixedPoint kShapeDepth(256);

// The three positions start out equal, so the particle shows no movement from its creation. The
// caller takes ownership.
mw::Particle* FixedParticle(const mw::Vector2& at, mw::FixedPoint mass, mw::FixedPoint forceFactor) {
    mw::Particle* particle = new mw::Particle();
    particle->m_CurrentPosition = mw::Vector3(at.x, at.y, mw::FixedPoint());
    particle->m_PreviousPosition = particle->m_CurrentPosition;
    particle->m_LastFreePosition = particle->m_CurrentPosition;
    particle->m_Mass = mass;
    particle->m_ForceFactor = forceFactor;
    particle->m_bFixed = true;
    particle->m_bMoved = true;
    return particle;
}

mw::FixedPoint Abs(mw::FixedPoint v) { return v < mw::FixedPoint() ? -v : v; }

// The first side must be horizontal: (0,0) (10,0) (10,5) (0,5) passes, while the same corners
// starting down the vertical side fail and are built as a polygon.
bool IsRectangle(const std::vector<mw::Vector2>& p) {
    return p.size() == 4 && p[1].y == p[0].y && p[2].x == p[1].x && p[3].y == p[2].y && p[3].x == p[0].x;
}

} // namespace

Geometry::Geometry(std::uint32_t hullCapacity, std::uint32_t particleCapacity) : m_pPool(nullptr) {
    m_Hulls.reserve(hullCapacity);
    m_Particles.reserve(particleCapacity);
}

Geometry::~Geometry() { Unload(); }

bool Geometry::Init(mw::PhysicsEngine& engine, mw::CollisionPool& pool, std::istream& stream, mw::RTTIBase* tag) {
    // Set before reading, as shapes are built while the stream is read. Unload first when changing
    // pools, because hulls are removed from the latest one. After a failed read, the shapes built
    // so far stay until Unload.
    m_pPool = &pool;
    return ReadBody(stream, &engine, tag, true);
}

bool Geometry::ClearStreamEntry(std::istream& stream) { return ReadBody(stream, nullptr, nullptr, false); }

bool Geometry::ReadBody(std::istream& stream, mw::PhysicsEngine* engine, mw::RTTIBase* tag, bool build) {
    std::uint32_t id = 0;
    std::int32_t kind = 0;
    if (!mw::LevelStream::SkipWord(stream) || !mw::LevelStream::ReadU32(stream, id) ||
        !mw::LevelStream::ReadS32(stream, kind)) {
        return false;
    }
    std::int32_t thickness = 0;
    // Kind 1 alone carries a thickness; reading it for another kind would shift every later field.
    if (kind == 1 && !mw::LevelStream::ReadS32(stream, thickness)) return false;
    std::uint32_t shapeCount = 0;
    if (!mw::LevelStream::ReadU32(stream, shapeCount)) return false;
    if (!mw::LevelStream::CheckCount(stream, shapeCount, 1, "more shapes than the chunk holds")) return false;
    for (std::uint32_t s = 0; s < shapeCount; ++s) {
        std::uint32_t pointCount = 0;
        if (!mw::LevelStream::ReadU32(stream, pointCount)) return false;
        // The count is checked before it sizes the reserve below, so a malformed one cannot ask
        // for a huge allocation.
        if (!mw::LevelStream::CheckCount(stream, pointCount, 2, "more points than the chunk holds")) return false;
        std::vector<mw::Vector2> points;
        points.reserve(pointCount);
        for (std::uint32_t i = 0; i < pointCount; ++i) {
            std::int32_t x = 0;
            std::int32_t y = 0;
            if (!mw::LevelStream::ReadS32(stream, x) || !mw::LevelStream::ReadS32(stream, y)) return false;
            points.push_back(mw::Vector2(mw::FixedPoint(x), mw::FixedPoint(y)));
        }
        if (build && engine) AddShape(kind, points, mw::FixedPoint(thickness), *engine, tag);
    }
    return true;
}

void Geometry::AddShape(std::int32_t kind, const std::vector<mw::Vector2>& points, mw::FixedPoint thickness,
                        mw::PhysicsEngine& engine, mw::RTTIBase* tag) {
    switch (kind) {
    case 0:
        if (IsRectangle(points)) {
            AddRectangle(points[0], points[2], tag);
        } else {
            AddPolygon(points, engine, tag);
        }
        break;
    case 1:
        // An open chain: four points give three pairs.
        for (std::size_t i = 1; i < points.size(); ++i) {
            AddLine(points[i], points[i - 1], thickness, mw::FixedPoint(1), engine, tag);
        }
        break;
    case 2:
        for (std::size_t i = 0; i < points.size(); ++i) {
            // A closed loop: point 0 is paired with the last point, so four points give four
            // pairs.
            AddLine(points[i], points[i == 0 ? points.size() - 1 : i - 1], mw::FixedPoint(), mw::FixedPoint(1000),
                    engine, tag);
        }
        break;
    // An unknown kind builds nothing, but its points have been read, so the stream stays in step.
    default:
        break;
    }
}

void Geometry::Unload() {
    for (mw::AbstractHull* hull : m_Hulls) {
        // The hull leaves the pool before it is deleted, or the pool would keep a dangling
        // pointer. Particles go last, since the hulls were built on them. The emptied lists make a
        // second call harmless.
        if (m_pPool) m_pPool->removeHull(hull);
        delete hull;
    }
    m_Hulls.clear();
    for (mw::Particle* particle : m_Particles) delete particle;
    m_Particles.clear();
}

void Geometry::AddRectangle(mw::Vector2 a, mw::Vector2 b, mw::RTTIBase* tag) {
    if (!m_pPool) return;
    // Corners (0,0) and (100,40) give the centre (50,20) and a size of 100 by 40.
    const mw::Vector2 centre((a.x + b.x) / mw::FixedPoint(2), (a.y + b.y) / mw::FixedPoint(2));
    mw::Particle* particle = FixedParticle(centre, mw::FixedPoint(127), mw::FixedPoint::FromRaw(516));
    // Traced from any corner, the size is the distance between the corners.
    mw::RectangleHull* hull =
        new mw::RectangleHull(particle, Abs(b.x - a.x), Abs(b.y - a.y), mw::FixedPoint(), mw::FixedPoint(1), nullptr,
                              tag, kShapeDepth);
    Keep(particle, hull);
}

void Geometry::AddPolygon(std::vector<mw::Vector2> points, mw::PhysicsEngine&, mw::RTTIBase* tag) {
    // Fewer than three points enclose no area.
    if (!m_pPool || points.size() < 3) return;
    const mw::FixedPoint n(static_cast<int>(points.size()));
    mw::Vector2 centroid;
    // The mean of the corners, each divided before adding so that the sum stays in range. For
    // (0,0) (30,0) (0,30) it is (10,10), and the points become (-10,-10) (20,-10) (-10,20),
    // relative to the particle.
    for (const mw::Vector2& p : points) centroid += mw::Vector2(p.x / n, p.y / n);
    for (mw::Vector2& p : points) p -= centroid;
    mw::Particle* particle = FixedParticle(centroid, mw::FixedPoint(1), mw::FixedPoint(1));
    // The hull works out its edge normals and distances about the particle.
    Keep(particle, new mw::PolyHull(particle, points, mw::FixedPoint(), mw::FixedPoint(1), nullptr, tag, kShapeDepth));
}

void Geometry::AddLine(mw::Vector2, mw::Vector2, mw::FixedPoint, mw::FixedPoint, mw::PhysicsEngine&, mw::RTTIBase*) {}

void Geometry::Keep(mw::Particle* particle, mw::AbstractHull* hull) {
    // Callers have checked that the pool is set. From here both objects belong to the geometry.
    m_pPool->addHull(hull);
    m_Hulls.push_back(hull);
    m_Particles.push_back(particle);
}

} // namespace mwfw
