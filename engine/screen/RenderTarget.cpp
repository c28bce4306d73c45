#include "engine/screen/RenderTarget.h"

#include <algorithm>

#include "engine/gl/GLTexture.h"

namespace mw {

RenderTarget::RenderTarget(std::uint32_t screenIndex) : RenderTarget_pf(screenIndex), m_pTargetTexture(nullptr) {}

RenderTarget::~RenderTarget() {}

void RenderTarget::Bind(GLTexture* texture, bool depthTest) {
    m_DirtyRect = Rectangle();
    m_pTargetTexture = texture;
    if (texture) DrawCanvas(*texture, depthTest);
}

void RenderTarget::Invalidate(const Rectangle& rect) {
    Rectangle& d = m_DirtyRect;
    if (d.left == d.right || d.top == d.bottom) {
        d = rect;
    } else {
        d.left = std::min(d.left, rect.left);
        d.top = std::min(d.top, rect.top);
        d.right = std::max(d.right, rect.right);
        d.bottom = std::max(d.bottom, rect.bottom);
    }
    d.left = std::max(d.left, FixedPoint());
    d.top = std::max(d.top, FixedPoint());
    d.right = std::min(d.right, FixedPoint(m_Width));
    d.bottom = std::min(d.bottom, FixedPoint(m_Height));
}

void RenderTarget::GetCopyPieces(const GLTexture& texture, std::vector<CopyPiece>& pieces) const {
    const Rectangle& d = m_DirtyRect;
    if (d.left == d.right || d.top == d.bottom) return;
    const std::int32_t x = d.left.ToInt();
    const std::int32_t y = d.top.ToInt();
    const std::int32_t w = (d.right - d.left).ToInt();
    const std::int32_t h = (d.bottom - d.top).ToInt();
    if (w <= 0 || h <= 0) return;

    // Copies stay inside the target and inside the texture; GL refuses a piece that
    // reaches beyond the texture as a whole.
    const std::int32_t boundW = std::min(static_cast<std::int32_t>(m_Width), static_cast<std::int32_t>(texture.GetWidth()));
    const std::int32_t boundH = std::min(static_cast<std::int32_t>(m_Height), static_cast<std::int32_t>(texture.GetHeight()));
    if (boundW <= 0 || boundH <= 0) return;

    // A dirty area wider than 256 and higher than 128 pixels goes over in 16 x 16 tiles
    // across the whole target, the last column and row moved in to meet the edges. When
    // that takes more than kMaxTiles (a larger screen), the dirty area goes in pieces.
    const bool wide = w > kCopyPieceWidth;
    const bool high = h > kCopyPieceHeight;
    const std::int32_t columns = (boundW + 15) / 16;
    const std::int32_t rows = (boundH + 15) / 16;
    if (wide && high && boundW >= 16 && boundH >= 16 &&
        static_cast<std::uint32_t>(columns) * static_cast<std::uint32_t>(rows) <= kMaxTiles) {
        pieces.reserve(pieces.size() + static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
        for (std::int32_t i = 0; i < columns; ++i) {
            for (std::int32_t j = 0; j < rows; ++j) {
                const CopyPiece p = {std::min(16 * i, boundW - 16), std::min(16 * j, boundH - 16), 16, 16};
                pieces.push_back(p);
            }
        }
        return;
    }
    AddCopyPieces(x, y, w, h, boundW, boundH, pieces);
}

void RenderTarget::UnBind() {
    if (m_pTargetTexture) {
        std::vector<CopyPiece> pieces;
        GetCopyPieces(*m_pTargetTexture, pieces);
        if (!pieces.empty()) CopyBack(*m_pTargetTexture, pieces);
    }
    m_pTargetTexture = nullptr;
}

} // namespace mw
