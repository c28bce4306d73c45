#ifndef MWFW_WANDERMOVEHELPER_H
#define MWFW_WANDERMOVEHELPER_H

#include "framework/behaviour/BasicGroundMover.h"

namespace mwfw {

// Walks one way until its surface detector reports a wall ahead or, standing on ground,
// that its edge feeler found none (a ledge), then turns round.
class WanderMoveHelper : public BasicGroundMover {
public:
    WanderMoveHelper(PlatformerCharacter* character, SurfaceDetector* detector);
    ~WanderMoveHelper() override;

    void DerivedProcess() override;
    void ProcessData() override;
    void ClearQueryData() override;

    void SetIgnoreLedges(bool ignore) { m_bIgnoreLedges = ignore; }
    bool IsTurning() const { return m_bTurn; }

private:
    bool m_bTurn;
    bool m_bIgnoreLedges;
};

} // namespace mwfw

#endif
