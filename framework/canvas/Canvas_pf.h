#ifndef MWFW_CANVAS_PF_H
#define MWFW_CANVAS_PF_H

namespace mwfw {

// Device half of the canvas. It holds nothing: the canvas's one device operation,
// Canvas::SaveToGallery (the device's picture gallery), is defined in Canvas_pf.cpp.
class Canvas_pf {
public:
    virtual ~Canvas_pf() {}
};

} // namespace mwfw

#endif
