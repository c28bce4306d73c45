/*
 * Lists the screen rectangle as copy pieces first, then binds the texture, since the copy writes
 * to whichever texture is bound, and leaves none bound at the end.
 */
#include "framework/scene/ScreenTransition_pf.h"

#include <vector>

#include "engine/gl/GLTexture.h"
#include "engine/screen/CopyTexture.h"

namespace mwfw {

void ScreenTransition_pf::CopyFrameBuffer(mw::GLTexture& texture, std::uint32_t width, std::uint32_t height) {
    const std::int32_t w = static_cast<std::int32_t>(width);
    const std::int32_t h = static_cast<std::int32_t>(height);
    std::vector<mw::CopyPiece> pieces;
    mw::AddCopyPieces(0, 0, w, h, w, h, pieces);
    texture.Bind();
    mw::CopyPiecesToBoundTexture(pieces);
    mw::GLTexture::UnBind();
}

} // namespace mwfw
