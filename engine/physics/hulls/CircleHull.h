#ifndef MW_CIRCLEHULL_H
#define MW_CIRCLEHULL_H

#include <cstdint>

#include "engine/physics/hulls/AbstractHull.h"

namespace mw {

// A circle centred on its hull position, in the x-y plane. Its radius can move towards a
// target in even steps, one per physics step.
class CircleHull : public AbstractHull {
public:
    CircleHull(Particle* particle, FixedPoint radius, FixedPoint elasticity, FixedPoint friction,
               CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth);
    // Completed by Initialize.
    CircleHull();
    ~CircleHull() override;

    using AbstractHull::Initialize;
    // Target, step and a running change keep their values.
    virtual void Initialize(Particle* particle, FixedPoint radius, FixedPoint elasticity, FixedPoint friction,
                            CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth);

    // Starts moving the radius towards the target by step per update.
    void StartRadiusChange(FixedPoint target, FixedPoint step);
    bool IsRadiusChanging() const { return m_bChanging; }
    FixedPoint GetRadius() const { return m_Radius; }
    void SetRadius(FixedPoint radius);

    // (x - radius, x + radius) and (y - radius, y + radius).
    Interval getIntervalX() const;
    Interval getIntervalY() const;

    Interval getProjection(const Vector2& axis) const override;
    FixedPoint GetHeight() const override;
    FixedPoint GetWidth() const override;
    // One step of a running radius change.
    void update() override;
    // An octagon outline.
    void Draw(const Vector2& offset, std::uint32_t colour) override;
    CollisionInfo collide(AbstractHull& other) override;
    CollisionInfo collide(RectangleHull& other) override;
    CollisionInfo collide(CircleHull& other) override;
    CollisionInfo collide(PolyHull& other) override;
    // The crossing nearer the start; a segment that only touches the circle hits at the
    // touching point, even beyond its ends. Exact for segments of any length.
    bool intersectsRay(Vector3 from, Vector3 to, Vector3& hit) override;

    FixedPoint m_Radius;
    FixedPoint m_TargetRadius;
    FixedPoint m_RadiusStep = FP_RAW(0x8000);
    bool m_bChanging = false;
};

} // namespace mw

#endif
