#ifndef MWFW_LADDERAGENT_H
#define MWFW_LADDERAGENT_H

#include "engine/core/RTTIBase.h"

namespace mwfw {

// The owner of every ladder hull of a level; one shared instance, like the wall tag.
class LadderAgent : public mw::RTTIBase {
    MW_DECLARE_RTTI
public:
    virtual ~LadderAgent() {}
    static LadderAgent* s_ladderInstance;
};

} // namespace mwfw

#endif
