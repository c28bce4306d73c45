#ifndef MWFW_SCREENTRANSITION_PF_H
#define MWFW_SCREENTRANSITION_PF_H

#include <cstdint>

namespace mw {
class GLTexture;
}

namespace mwfw {

// The device half of the screen transition: the frame-buffer copy of the model mode.
class ScreenTransition_pf {
protected:
    ScreenTransition_pf() {}
    ~ScreenTransition_pf() {}

    // Copies the width x height pixels at the frame buffer's bottom-left corner into the
    // same place of the texture, in pieces of at most 256 x 128, then unbinds it. The
    // texture must already hold at least that many pixels.
    static void CopyFrameBuffer(mw::GLTexture& texture, std::uint32_t width, std::uint32_t height);
};

} // namespace mwfw

#endif
