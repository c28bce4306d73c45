#ifndef MW_COLLISIONRIG_H
#define MW_COLLISIONRIG_H

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/RTTIBase.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/RectangleHull.h"

namespace mw {

class AnimInfo;
class AbstractHull;
class CollisionPool;

// Collision boxes that follow a tile animation frame by frame. The animation holds, per
// sequence, rectangle series named by a base name and one digit ("Body0" to "Body9");
// the rig keeps one rectangle hull on a particle of its own per series, all in one pool,
// and each update places and sizes every hull on its series' rectangle of the current
// frame, switching off the hulls whose series has no rectangle there. Collisions of any
// of its hulls reach the owner through one callback naming the hull's index.
class CollisionRig {
public:
    typedef void (*Callback)(void* data, int hullIndex, const CollisionInfo& info);
    static const int kMaxHulls = 10;

    CollisionRig();
    // Takes the hulls out of the pool. During a step (from a collision callback, say) the
    // hulls are retired and freed when the step ends.
    virtual ~CollisionRig();

    // One hull per series from digit 0 up to the first digit that no sequence has. After
    // it the rig is enabled and every hull switched off until the first update.
    void Initialize(AnimInfo* animation, const char* name, CollisionPool* pool, Callback callback, void* data,
                    RTTIBase* owner);
    // Nothing while the rig is not enabled.
    void UpdateRig(FixedPoint z, FixedPoint depth);
    // Updates at once when it switches the rig on; nothing when it is on already.
    void Enable(FixedPoint z, FixedPoint depth);
    void Disable();
    // The rectangles are not consulted.
    void SetHullsCollidable(bool on);
    void SetHullsCollidableWithSameRTTI(bool on);
    void SetParticlesFixed(bool fixed);

    // Over every entry, switched-off ones with their last values; zero without hulls.
    Vector2 GetMaxWidthHeight() const;
    Rectangle GetMaxExtents() const;
    // Zero (null) for an index past the last hull.
    Vector2 GetRigWidthHeight(unsigned char index) const;
    Rectangle GetRigExtents(unsigned char index) const;
    AbstractHull* GetHullAtIndex(int index);

    // The notifier's target: the callback once per entry whose hull received it.
    void OnCollision(const CollisionInfo& info);

    int GetHullCount() const { return m_HullCount; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsInitialised() const { return m_bInitialised; }
    Particle* GetParticleAtIndex(int index);

private:
    CollisionRig(const CollisionRig&) = delete;
    CollisionRig& operator=(const CollisionRig&) = delete;

    struct RigEntry {
        Particle particle;
        RectangleHull hull;
        // Name hash of the entry's rectangle series.
        std::uint32_t seriesKey;

        RigEntry(std::uint32_t key, CollisionNotifier* notifier, RTTIBase* owner);
    };

    static int CountSeries(const AnimInfo* animation, std::uint32_t base);
    bool ValidIndex(int index, const char* operation) const;
    // Takes the hulls out of the pool and frees the entries (after the step, during one).
    void Release();

    bool m_bEnabled = false;
    AnimInfo* m_pAnimation = nullptr;
    int m_HullCount = 0;
    std::vector<std::unique_ptr<RigEntry>> m_Entries;
    CollisionPool* m_pPool = nullptr;
    void* m_pCallbackData = nullptr;
    Callback m_pCallback = nullptr;
    CollisionNotifier m_Notifier;
    std::vector<FixedPoint> m_Widths;
    std::vector<FixedPoint> m_Heights;
    std::vector<Rectangle> m_Extents;
    bool m_bInitialised = false;
};

} // namespace mw

#endif
