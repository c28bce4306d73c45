#ifndef MW_RENDERTARGET_H
#define MW_RENDERTARGET_H

#include <cstdint>
#include <vector>

#include "engine/screen/CopyTexture.h"
#include "engine/screen/RenderTarget_pf.h"
#include "engine/math/Rectangle.h"

namespace mw {

class GLTexture;

// Renders into a texture without offscreen framebuffers: Bind draws the texture's content
// into the back buffer as the canvas, the caller draws over it (under a projection that
// puts target row y on framebuffer row y, counted from the bottom) and marks what it
// changed with Invalidate, and UnBind copies the changed rectangle back into the texture.
class RenderTarget : public RenderTarget_pf {
public:
    // Most pieces one copy makes in 16 x 16 tiles over the whole target.
    static const std::uint32_t kMaxTiles = 512;

    explicit RenderTarget(std::uint32_t screenIndex);
    virtual ~RenderTarget();

    // Starts rendering into texture (not owned): nothing is dirty yet.
    void Bind(GLTexture* texture, bool depthTest);
    // Adds rect to the dirty rectangle, kept inside the target.
    void Invalidate(const Rectangle& rect);
    // Copies the dirty rectangle into the texture and ends rendering into it.
    void UnBind();

    // The pieces UnBind would copy into texture for the dirty rectangle now: the whole
    // dirty rectangle, inside both the target and the texture.
    void GetCopyPieces(const GLTexture& texture, std::vector<CopyPiece>& pieces) const;

    GLTexture* GetTargetTexture() const { return m_pTargetTexture; }

private:
    GLTexture* m_pTargetTexture;
};

} // namespace mw

#endif
