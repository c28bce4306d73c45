#ifndef MW_RECTANGLEHULL_H
#define MW_RECTANGLEHULL_H

#include <cstdint>

#include "engine/physics/hulls/AbstractHull.h"

namespace mw {

// Axis-aligned rectangle centred on the hull position: the hull of characters, volumes,
// level rectangles and collision rigs. Its two axes are (1, 0) and (0, 1); the turned
// kinds derive from it.
class RectangleHull : public AbstractHull {
public:
    RectangleHull(Particle* particle, FixedPoint width, FixedPoint height, FixedPoint elasticity,
                  FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth);
    // Completed by Initialize.
    RectangleHull();
    ~RectangleHull() override;

    using AbstractHull::Initialize;
    virtual void Initialize(Particle* particle, FixedPoint width, FixedPoint height, FixedPoint elasticity,
                            FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth);
    // The odd raw bit of the size is shifted out.
    virtual void SetWidth(FixedPoint width);
    virtual void SetHeight(FixedPoint height);
    // The edges of the box around getPosition(), ignoring the axes. They hide the base's
    // non-const forms on purpose: called through an AbstractHull, those still answer the
    // position, as callers expect.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    virtual FixedPoint GetLeft() const;
    virtual FixedPoint GetTop() const;
    virtual FixedPoint GetRight() const;
    virtual FixedPoint GetBottom() const;
#pragma GCC diagnostic pop
    virtual bool IsAABB();

    Interval getProjection(const Vector2& axis) const override;
    Interval GetProjectionX() const override;
    Interval GetProjectionY() const override;
    FixedPoint GetHeight() const override;
    FixedPoint GetWidth() const override;
    void Draw(const Vector2& offset, std::uint32_t colour) override;
    CollisionInfo collide(AbstractHull& other) override;
    CollisionInfo collide(RectangleHull& other) override;
    CollisionInfo collide(CircleHull& other) override;
    CollisionInfo collide(PolyHull& other) override;
    // Faces on the start's side first; a turned kind is tested as turned, in its own
    // frame. A miss may leave the last face crossing tried in hit (unturned boxes only).
    bool intersectsRay(Vector3 from, Vector3 to, Vector3& hit) override;

    FixedPoint m_HalfWidth;
    FixedPoint m_HalfHeight;
    Vector2 m_FirstAxis = Vector2(FixedPoint(1), FixedPoint());
    Vector2 m_SecondAxis = Vector2(FixedPoint(), FixedPoint(1));
};

} // namespace mw

#endif
