#ifndef MWFW_SCROLLERSCENE_PF_H
#define MWFW_SCROLLERSCENE_PF_H

namespace mwfw {

// The side-scroller's question to the device.
class ScrollerScene_pf {
public:
    // Whether debug features (the level skip) may be used.
    static bool AreCheatsEnabled();
};

} // namespace mwfw

#endif
