#ifndef MWFW_WALLAGENT_H
#define MWFW_WALLAGENT_H

#include "engine/core/RTTIBase.h"

namespace mwfw {

// The owner of every wall and floor hull of a level, so that collision handlers can tell
// what they touched. One shared instance, made by the level's first "Wall" chunk and
// deleted when the level unloads.
class WallAgent : public mw::RTTIBase {
    MW_DECLARE_RTTI
public:
    virtual ~WallAgent() {}
    static WallAgent* s_wallInstance;
    virtual void DamageWall();
};

} // namespace mwfw

#endif
