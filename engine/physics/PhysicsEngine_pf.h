#ifndef MW_PHYSICSENGINE_PF_H
#define MW_PHYSICSENGINE_PF_H

namespace mw {

// The physics engine's questions to the device.
class PhysicsEngine_pf {
public:
    // Whether debug features (the physics debug drawing) may be shown.
    static bool AreCheatsEnabled();
};

} // namespace mw

#endif
