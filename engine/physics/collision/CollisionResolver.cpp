#include "engine/physics/collision/CollisionResolver.h"

#include <cstdint>

#include "engine/physics/hulls/AbstractHull.h"
#include "engine/physics/Particle.h"
#include "engine/physics/WideFixed.h"

namespace mw {

namespace {

FixedPoint ClampUnit(FixedPoint v) {
    if (v < FixedPoint()) return FixedPoint();
    if (v > FixedPoint(1)) return FixedPoint(1);
    return v;
}

// share * c / sum with a single rounding.
FixedPoint Share(FixedPoint c, FixedPoint share, FixedPoint sum) {
    return FixedPoint::FromRaw(WrapTo32(FloorDiv(static_cast<std::int64_t>(c.Raw()) * share.Raw(), sum.Raw())));
}

struct SplitVelocity {
    Vector3 normal;
    Vector3 tangent;
};

SplitVelocity SplitAlong(const Particle& particle, const Vector3& n) {
    SplitVelocity split;
    const Vector3 velocity = particle.GetVelocity();
    split.normal = velocity.project(n);
    split.tangent = velocity - split.normal;
    return split;
}

// The correction c shared by mass: a's share is c * mb / S and b's -c * ma / S, so the
// heavier particle moves less. b's share is taken as a's minus c, so that the two add up
// to the whole correction in spite of rounding. A particle with the x-push lock (when
// only one has it) leaves the whole x correction to the other.
void ShareCorrection(const Vector3& c, const Particle& pa, const Particle& pb, Vector3& ca, Vector3& cb) {
    const FixedPoint sum = pa.m_Mass + pb.m_Mass;
    if (sum == FixedPoint()) {
        // Masses that cancel have no defined ratio: split evenly.
        ca = c * FP_RAW(0x8000);
    } else {
        ca = Vector3(Share(c.x, pb.m_Mass, sum), Share(c.y, pb.m_Mass, sum), Share(c.z, pb.m_Mass, sum));
    }
    cb = ca - c;
    if (pa.m_bXPushLock != pb.m_bXPushLock) {
        if (pa.m_bXPushLock) {
            ca.x = FixedPoint();
            cb.x = -c.x;
        } else {
            ca.x = c.x;
            cb.x = FixedPoint();
        }
    }
}

} // namespace

FixedPoint CollisionResolver::combinedRestitution(const AbstractHull& a, const AbstractHull& b) {
    return ClampUnit(a.m_Elasticity + b.m_Elasticity);
}

FixedPoint CollisionResolver::frictionFactor(const AbstractHull& a, const AbstractHull& b) {
    return ClampUnit(FixedPoint(1) - a.m_Friction * b.m_Friction);
}

void CollisionResolver::resolve(AbstractHull& a, AbstractHull& b, Vector3 n, FixedPoint d) {
    Particle& pa = *a.m_pParticle;
    Particle& pb = *b.m_pParticle;
    const FixedPoint e = combinedRestitution(a, b);
    const FixedPoint f = frictionFactor(a, b);
    const SplitVelocity va = SplitAlong(pa, n);
    const SplitVelocity vb = SplitAlong(pb, n);
    const Vector3 c(d * n.x, d * n.y, d * n.z);
    const FixedPoint backOff = FixedPoint(-1);

    if (pa.m_bFixed && pb.m_bFixed) return;
    if (pa.m_bFixed) {
        b.resolveCollision(-c, vb.tangent * f + (-vb.normal) * e, n, d, backOff);
        return;
    }
    if (pb.m_bFixed) {
        a.resolveCollision(c, va.tangent * f + (-va.normal) * e, n, d, backOff);
        return;
    }

    const FixedPoint ma = pa.m_Mass;
    const FixedPoint mb = pb.m_Mass;
    const FixedPoint sum = ma + mb;
    Vector3 ca;
    Vector3 cb;
    ShareCorrection(c, pa, pb, ca, cb);

    // One-dimensional collision with restitution along the normal, by mass; the vector
    // division takes a zero sum as the smallest step.
    const FixedPoint ePlusOne = e + FixedPoint(1);
    const Vector3 vaNew = (va.normal * (ma - e * mb) + vb.normal * (ePlusOne * mb)) / sum + va.tangent * f;
    const Vector3 vbNew = (vb.normal * (mb - e * ma) + va.normal * (ePlusOne * ma)) / sum + vb.tangent * f;

    a.resolveCollision(ca, vaNew, n, d, backOff);
    b.resolveCollision(cb, vbNew, n, d, backOff);
}

} // namespace mw
