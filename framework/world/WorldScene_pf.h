#ifndef MWFW_WORLDSCENE_PF_H
#define MWFW_WORLDSCENE_PF_H

namespace mwfw {

// The world scene's question to the device.
class WorldScene_pf {
public:
    // Whether debug features (the cheat keys) may be used.
    static bool AreCheatsEnabled();
};

} // namespace mwfw

#endif
