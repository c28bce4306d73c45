#ifndef MWFW_ACTIVITYSCENE_PF_H
#define MWFW_ACTIVITYSCENE_PF_H

namespace mwfw {

// The activity scene's question to the device.
class ActivityScene_pf {
public:
    // Whether the debug skips may be used; asked once per frame.
    static bool AreCheatsEnabled();
};

} // namespace mwfw

#endif
