#ifndef MWFW_TITLE_PF_H
#define MWFW_TITLE_PF_H

namespace mwfw {

// The title's questions to the device.
class Title_pf {
public:
    // Whether debug features (the settings gestures, the frames-per-second line, the
    // debug overlay) may be used.
    static bool AreCheatsEnabled();
};

} // namespace mwfw

#endif
