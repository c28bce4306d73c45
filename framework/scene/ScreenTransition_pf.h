#ifndef MWFW_SCREENTRANSITION_PF_H
#define MWFW_SCREENTRANSITION_PF_H

namespace mwfw {

// The device half of the screen transition. The fade needs nothing of the device; the
// frame-buffer capture of the model mode will live here.
class ScreenTransition_pf {
protected:
    ScreenTransition_pf() {}
    ~ScreenTransition_pf() {}
};

} // namespace mwfw

#endif
