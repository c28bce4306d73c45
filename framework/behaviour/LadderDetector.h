#ifndef MWFW_LADDERDETECTOR_H
#define MWFW_LADDERDETECTOR_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionInfo.h"

namespace mw {
class CollisionPool;
class RectangleHull;
struct CollisionInfo;
}

namespace mwfw {

// Watches a sensing hull for ladders: whether one was found this step and whether the
// hull is at its top (0), its foot (1) or in the middle (2); once mounted, whether it is
// still at an end. Its owner clears it before every physics step.
class LadderDetector {
public:
    enum ePosition { eTop = 0, eFoot = 1, eMiddle = 2 };

    LadderDetector();
    ~LadderDetector();
    LadderDetector(const LadderDetector&) = delete;
    LadderDetector& operator=(const LadderDetector&) = delete;

    void Initialise(mw::RectangleHull* hull, mw::CollisionPool* ladderPool);
    // Adds or removes the notifier on the hull; nothing without a hull or without change.
    void SetEnabled(bool enabled);
    void ClearData();
    void SetMounted(bool mounted);
    void Update(std::uint32_t ms);
    mw::Vector3 GetLadderCenter() const;
    mw::FixedPoint GetLadderHorizontalCenter() const;
    mw::FixedPoint GetLadderVerticalCenter() const;
    // Only hulls of the ladder pool count.
    void OnLadderCollision(const mw::CollisionInfo& info);

    void SetMidLadderAllowed(bool allowed) { m_bMidLadderAllowed = allowed; }
    std::uint32_t GetLadderPosition() const { return m_LadderPosition; }
    std::uint32_t GetPreviousLadderPosition() const { return m_PreviousLadderPosition; }
    bool IsFound() const { return m_bFound; }
    bool IsAtEnd() const { return m_bAtEnd; }
    bool IsTouched() const { return m_bTouched; }
    bool IsMounted() const { return m_bMounted; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    mw::CollisionNotifier m_Notifier;
    mw::RectangleHull* m_pHull;
    mw::CollisionPool* m_pLadderPool;
    mw::Interval m_LadderX;
    mw::Interval m_LadderY;
    mw::FixedPoint m_TopMargin;
    mw::FixedPoint m_MountMargin;
    mw::FixedPoint m_HorizontalTolerance;
    std::uint32_t m_LadderPosition;
    std::uint32_t m_PreviousLadderPosition;
    bool m_bMounted;
    bool m_bFound;
    bool m_bAtEnd;
    bool m_bEnabled;
    bool m_bTouched;
    bool m_bMidLadderAllowed;
};

} // namespace mwfw

#endif
