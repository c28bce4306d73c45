#ifndef MWFW_TEXTUREBRUSH_H
#define MWFW_TEXTUREBRUSH_H

#include <cstdint>
#include <vector>

#include "engine/gl/GLTexture.h"
#include "engine/math/FixedPoint.h"
#include "framework/canvas/Brush.h"

namespace mwfw {

// Stamps a textured polygon, normally the 32-sided disc of SetRoundBrush, with a picture
// from a ".tex" file. The pattern slides with the stamp's position and turns and scales
// with the brush's rotation and scale; the disc itself scales but does not turn. Stamps
// use the alpha law's value (0 without an alpha law).
class TextureBrush : public Brush {
public:
    static const std::uint16_t kRoundVertices = 33;
    static const std::uint16_t kRoundTriangles = 32;

    TextureBrush();
    ~TextureBrush() override;

    // The disc of the radius: 32 rim vertices every 11.25 degrees and the centre, the
    // texture spanning two repeats across it.
    void SetRoundBrush(mw::FixedPoint radius);
    // name + ".tex" from the texture search list as the brush's picture; false, the
    // picture kept, when it is not found or cannot be read.
    bool SetTextureFromFile(const char* name);

    const mw::GLTexture& GetTexture() const { return m_tTexture; }
    mw::FixedPoint GetRadius() const { return m_Radius; }
    std::uint16_t GetStampVertexCount() const { return m_iStampVertexCount; }
    std::uint16_t GetStampTriangleCount() const { return m_iStampTriangleCount; }
    // Three 16.16 values (x, y, z) a vertex; two (s, t) a vertex; three indices a triangle.
    const std::vector<mw::FixedPoint>& GetStampVertices() const { return m_pStampVertices; }
    const std::vector<mw::FixedPoint>& GetStampTexCoords() const { return m_pStampTexCoords; }
    const std::vector<std::uint8_t>& GetStampTriangles() const { return m_pStampTriangles; }

protected:
    // Releases the stamp shape (the picture stays).
    void ResetImpl() override;
    void PushBrushContext() override;
    void PopBrushContext() override;
    void DrawBrush(mw::FixedPoint x, mw::FixedPoint y) override;

private:
    void ReleaseStamp();

    mw::GLTexture m_tTexture;
    mw::FixedPoint m_Radius;
    std::uint16_t m_iStampVertexCount = 0;
    std::uint16_t m_iStampTriangleCount = 0;
    std::vector<mw::FixedPoint> m_pStampVertices;
    std::vector<mw::FixedPoint> m_pStampTexCoords;
    std::vector<std::uint8_t> m_pStampTriangles;
    std::int32_t m_SavedBlend[3] = {0, 0, 0};
};

} // namespace mwfw

#endif
