#ifndef MWFW_PASSTHROUGHAGENT_H
#define MWFW_PASSTHROUGHAGENT_H

#include "engine/core/RTTIBase.h"

namespace mwfw {

// The owner of every platform hull that can be passed from below. Not a wall: a type
// test for walls does not match it.
class PassThroughAgent : public mw::RTTIBase {
    MW_DECLARE_RTTI
public:
    virtual ~PassThroughAgent() {}
    static PassThroughAgent* s_Instance;
    virtual void DamageWall();
};

} // namespace mwfw

#endif
