#ifndef MWFW_CANVAS_H
#define MWFW_CANVAS_H

#include <cstdint>
#include <string>

#include "engine/gl/GLTexture.h"
#include "engine/gl/PixelFormat.h"
#include "engine/gl/TextureFormat.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/model/TextureFile.h"
#include "engine/screen/RenderTarget.h"
#include "framework/canvas/CanvasBuffer.h"
#include "framework/canvas/Canvas_pf.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

// A paint surface of at most the screen's size. The picture lives twice: on a texture,
// which is shown and which every vector drawing paints into (through a render target on
// the back buffer, so only between BeginPaint and EndPaint), and in a memory buffer
// (CanvasBuffer), on which colour queries, fills, copies and files work. Drawing marks
// the buffer stale and the next pixel operation reads the texture back; pixel operations
// that change the buffer upload it. A second texture keeps one level of undo.
//
// Canvas coordinates have their origin at the bottom left with y up, as GL reads rows
// back. Colours are 16.16 red, green and blue from 0 to 1, alphas 16.16 from 0 to 1.
// Layouts of the buffer: 0 (RGBA bytes), 1 (4-4-4-4) and 3 (5-6-5); see CanvasBuffer.
//
// Use: construct, Initialize, then painting passes (CacheUndo when the pass is to be
// undoable, BeginPaint, drawing, EndPaint) with pixel operations between passes. GL
// thread only, with the screen manager's screen open.
class Canvas : public Canvas_pf {
public:
    Canvas(mw::PixelFormat::ePixelFormat pixelFormat, mw::TextureFormat::eTextureFormat textureFormat);
    virtual ~Canvas();

    // Sizes the canvas (clamped to the screen; textures of the requested size's power of
    // two) and makes the picture opaque black.
    void Initialize(std::uint16_t width, std::uint16_t height);

    void BeginPaint();
    void EndPaint();

    // A capsule with octagonal ends from a to b. With alpha exactly 1.0 the colour is
    // drawn as it is; otherwise blended over the picture, or with replace written with
    // its alpha in place of what is there.
    void DrawLine(const mw::Vector3& a, const mw::Vector3& b, mw::FixedPoint width, const mw::Vector3& colour,
                  mw::FixedPoint alpha, bool replace);
    // The same capsule painted with texture, repeated and fixed to canvas space.
    void DrawTexturedLine(const mw::Vector3& a, const mw::Vector3& b, mw::FixedPoint width,
                          const mw::GLTexture& texture, mw::FixedPoint alpha, bool replace);
    // With the draw texture (SetDrawTexture).
    void DrawTexturedLine(const mw::Vector3& a, const mw::Vector3& b, mw::FixedPoint width, mw::FixedPoint alpha,
                          bool replace);
    void DrawPoint(const mw::Vector3& position, mw::FixedPoint size, const mw::Vector3& colour, mw::FixedPoint alpha,
                   bool replace);
    void DrawSolidTriangle(const mw::Vector3& a, const mw::Vector3& b, const mw::Vector3& c,
                           const mw::Vector3& colour, mw::FixedPoint alpha, bool replace);
    // Stamps the animation's current frame at position (its own position is put back).
    // The alpha has no effect.
    void DrawAnimation(const mw::Vector3& position, mw::TileAnimation* animation, mw::FixedPoint alpha);
    // Replaces the whole picture, alpha included, with the colour.
    void Clear(const mw::Vector3& colour, mw::FixedPoint alpha);

    // Marks a rectangle painted by others during the pass (a brush's dirty rectangle), so
    // that EndPaint keeps it and the buffer is read back; empty rectangles are ignored.
    void Invalidate(const mw::Rectangle& rect);

    void CacheUndo();
    // Shows the undo copy; a second Undo swaps back.
    void Undo();

    // Brings the buffer up to date with the current texture when drawing made it stale.
    void CaptureBuffer();
    // Uploads the buffer into the texture.
    void SendBuffer(mw::GLTexture* texture);

    std::uint32_t VectorToColor(const mw::Vector3& colour) const;
    mw::Vector3 GetBufferColor(std::uint16_t x, std::uint16_t y);
    mw::Vector3 GetPixelColor(std::uint16_t x, std::uint16_t y);

    // Fill of the region of one exact colour around the point, uploaded afterwards.
    void FloodFillSolid(const mw::Vector3& point, const mw::Vector3& colour);
    // The same on the buffer only.
    void FloodFill(const mw::Vector2& seed, const mw::Vector3& colour);
    // Texture fills are not offered: changes nothing.
    void FloodFillTexture(const mw::Vector3& point, const mw::GLTexture& texture);

    // The canvas image file (the buffer, with a ".bak" copy).
    bool Save(const std::string& path);
    bool Load(const std::string& path);
    // Whether a canvas image of this canvas is stored there; nothing changes.
    bool IsSaved(const std::string& path);

    // name + ".tex" from the texture search list as the current picture; a texture
    // smaller than the canvas, or larger than GL takes, is refused.
    bool LoadFile(const std::string& name);
    // name + ".tex" from the texture search list as the texture of the short
    // DrawTexturedLine.
    bool SetDrawTexture(const std::string& name);

    // The quarter-size thumbnail file of a 16-bit canvas.
    bool SaveThumbnail(const std::string& path);
    bool LoadThumbnail(const std::string& path, mw::GLTexture& texture);

    // A rectangle of a caller's picture (srcWidth pixels a row) into the buffer at
    // (dstX, dstY), then uploaded. (srcX1, srcY1) and (srcX2, srcY2) bound the rectangle
    // (x2 and y2 excluded); all four 0 take the whole source. The rectangle must lie in
    // the source; the copy is cut at the canvas's edges. Pixels are converted into the
    // canvas's layout. 24-bit sources are bytes red, green, blue; 16-bit sources are 5-6-5
    // values, little endian.
    bool CopyRGB888ToRGB565(std::uint32_t srcWidth, std::uint32_t srcHeight, const unsigned char* src,
                            std::uint32_t dstX, std::uint32_t dstY, std::uint32_t srcX1, std::uint32_t srcY1,
                            std::uint32_t srcX2, std::uint32_t srcY2);
    bool CopyRGB888ToRGB565(std::uint32_t srcWidth, std::uint32_t srcHeight, const unsigned char* src,
                            std::uint32_t dstX, std::uint32_t dstY, const mw::Rectangle& rect);
    bool CopyRGB565ToRGB565(std::uint32_t srcWidth, std::uint32_t srcHeight, const unsigned char* src,
                            std::uint32_t dstX, std::uint32_t dstY, std::uint32_t srcX1, std::uint32_t srcY1,
                            std::uint32_t srcX2, std::uint32_t srcY2);

    // The picture into the device's gallery (Canvas_pf.cpp); true when it was stored.
    bool SaveToGallery(bool flag);

    mw::PixelFormat::ePixelFormat GetPixelFormat() const { return m_ePixelFormat; }
    mw::TextureFormat::eTextureFormat GetTextureFormat() const { return m_eTextureFormat; }
    std::uint16_t GetWidth() const { return m_iWidth; }
    std::uint16_t GetHeight() const { return m_iHeight; }
    mw::GLTexture* GetCurrentTexture() const { return m_pCurrentTexture; }
    mw::GLTexture* GetUndoTexture() const { return m_pUndoTexture; }
    mw::GLTexture& GetDrawTexture() { return m_tDrawTexture; }
    const mw::RenderTarget& GetRenderTarget() const { return m_tRenderTarget; }
    const CanvasBuffer& GetBuffer() const { return m_tBuffer; }
    bool IsBufferStale() const { return m_bBufferStale; }
    bool IsPainting() const { return m_bPainting; }

private:
    enum CopySource { eSourceRGB888, eSourceRGB565 };

    bool Copy(CopySource kind, std::uint32_t srcWidth, std::uint32_t srcHeight, const unsigned char* src,
              std::uint32_t dstX, std::uint32_t dstY, std::uint32_t srcX1, std::uint32_t srcY1, std::uint32_t srcX2,
              std::uint32_t srcY2);
    // The GL pixel type of the buffer's uploads: bytes for layout 0.
    mw::PixelFormat::ePixelFormat UploadType() const;
    // Gives texture storage that can take the buffer (layout and size), keeping it when it can.
    void PrepareForBuffer(mw::GLTexture& texture) const;
    bool LoadTextureFile(const std::string& name, mw::GLTexture& texture, bool wholeCanvas);
    // Draws the current texture into the back buffer through the render target, under
    // the projection it needs.
    void BindTargetOnCurrent();
    void DrawCapsule(const mw::Vector3& a, const mw::Vector3& b, mw::FixedPoint width, const mw::GLTexture* texture,
                     const mw::Vector3& colour, mw::FixedPoint alpha, bool replace);
    void InvalidateLine(const mw::Vector3& a, const mw::Vector3& b, mw::FixedPoint width);

    mw::PixelFormat::ePixelFormat m_ePixelFormat;
    mw::TextureFormat::eTextureFormat m_eTextureFormat;
    mw::RenderTarget m_tRenderTarget;
    mw::GLTexture m_tTextureA;
    mw::GLTexture m_tTextureB;
    mw::GLTexture* m_pCurrentTexture;
    mw::GLTexture* m_pUndoTexture;
    std::uint16_t m_iWidth;
    std::uint16_t m_iHeight;
    CanvasBuffer m_tBuffer;
    mw::GLTexture m_tDrawTexture;
    mw::TextureFile m_tTextureFile;
    bool m_bBufferStale;
    bool m_bPainting;
    std::int32_t m_SavedViewport[4];
};

} // namespace mwfw

#endif
