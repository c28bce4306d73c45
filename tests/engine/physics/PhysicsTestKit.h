#ifndef TESTS_ENGINE_PHYSICS_PHYSICSTESTKIT_H
#define TESTS_ENGINE_PHYSICS_PHYSICSTESTKIT_H

#include <cstdint>
#include <ostream>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"

namespace mw {

// Readable failures: values with their raw 16.16 form.
inline void PrintTo(const FixedPoint& v, std::ostream* os) { *os << v.ToDouble() << " (raw " << v.Raw() << ")"; }
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x.ToDouble() << ", " << v.y.ToDouble() << ") raw (" << v.x.Raw() << ", " << v.y.Raw() << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x.ToDouble() << ", " << v.y.ToDouble() << ", " << v.z.ToDouble() << ") raw (" << v.x.Raw()
        << ", " << v.y.Raw() << ", " << v.z.Raw() << ")";
}

} // namespace mw

namespace physicstest {

// Only for values exact in 16.16.
inline mw::FixedPoint F(double v) { return mw::FixedPoint(v); }
inline mw::Vector2 V2(double x, double y) { return mw::Vector2(F(x), F(y)); }
inline mw::Vector3 V3(double x, double y, double z = 0.0) { return mw::Vector3(F(x), F(y), F(z)); }

// A particle at rest at the point.
inline mw::Particle At(double x, double y, double z = 0.0) {
    mw::Particle p;
    p.m_CurrentPosition = V3(x, y, z);
    p.m_PreviousPosition = p.m_CurrentPosition;
    return p;
}

// Moving by v per step.
inline void SetVelocity(mw::Particle& p, const mw::Vector3& v) { p.m_PreviousPosition = p.m_CurrentPosition - v; }

// Two empty pools for pair tests run outside any pool; the records carry their addresses.
inline mw::CollisionPool& TestPool(int which) {
    struct Pools {
        mw::PhysicsEngine engine{mw::FixedPoint(1), 0};
        mw::CollisionPool first{engine, 0xFFFFFFFFu, false};
        mw::CollisionPool second{engine, 0xFFFFFFFFu, false};
    };
    static Pools pools;
    return (which & 1) ? pools.second : pools.first;
}

} // namespace physicstest

#endif
