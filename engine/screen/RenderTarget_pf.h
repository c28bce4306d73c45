#ifndef MW_RENDERTARGET_PF_H
#define MW_RENDERTARGET_PF_H

#include <cstdint>
#include <vector>

#include "engine/core/NoCopy.h"
#include "engine/screen/CopyTexture.h"
#include "engine/math/Rectangle.h"

namespace mw {

class GLTexture;

// Device half of the render target: its size, the dirty rectangle, and the GL work of
// drawing a texture as the canvas and copying the changed pixels back into it.
class RenderTarget_pf : public NoCopy {
public:
    // The size of the screen manager's screen number screenIndex (0 on this device).
    explicit RenderTarget_pf(std::uint32_t screenIndex);
    virtual ~RenderTarget_pf();

    const Rectangle& GetDirtyRect() const { return m_DirtyRect; }
    std::uint32_t GetWidth() const { return m_Width; }
    std::uint32_t GetHeight() const { return m_Height; }

protected:
    // The texture's content, bottom-aligned to the target, so that texture rows and
    // framebuffer rows coincide.
    void DrawCanvas(const GLTexture& texture, bool depthTest) const;
    void CopyBack(const GLTexture& texture, const std::vector<CopyPiece>& pieces) const;

    Rectangle m_DirtyRect; // target pixels; all 0 when nothing is dirty
    std::uint32_t m_Width;
    std::uint32_t m_Height;
};

} // namespace mw

#endif
