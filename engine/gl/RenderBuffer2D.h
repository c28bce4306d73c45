#ifndef MW_RENDERBUFFER2D_H
#define MW_RENDERBUFFER2D_H

#include <cstdint>

namespace mw {

class GLTexture;

// The quad batch of an animation engine: textured, coloured triangles from consecutive
// animations, drawn with one glDrawArrays while they share a texture. GL reads the vertex
// records in place (stride 24: x, y, z, u, v as GL_FIXED, then four colour bytes).
//
// The GL state the batch draws with (the three client arrays and their pointers, texturing,
// blending) is set by its first flush and kept across flushes until Release, so a frame
// sets it once. Whoever draws outside the batch in between releases it first; the
// animation engine releases it at the end of its frame.
class RenderBuffer2D {
public:
    struct Vertex {
        std::int32_t x;
        std::int32_t y;
        std::int32_t z;
        std::int32_t u;
        std::int32_t v;
        std::uint8_t r;
        std::uint8_t g;
        std::uint8_t b;
        std::uint8_t a;
    };

    // 341 quads: few draws a frame from a store of 48 KiB.
    static constexpr std::uint32_t kCapacity = 2046;
    static constexpr std::uint32_t kQuadVertices = 6;

    RenderBuffer2D();
    // Releases the GL state if the batch still holds it.
    ~RenderBuffer2D();
    RenderBuffer2D(const RenderBuffer2D&) = delete;
    RenderBuffer2D& operator=(const RenderBuffer2D&) = delete;

    // A different texture flushes what was batched with the previous one.
    void SetTexture(GLTexture* texture) {
        if (texture == m_pTexture) return;
        Flush();
        m_pTexture = texture;
    }
    GLTexture* GetTexture() const { return m_pTexture; }
    // Draws the batched vertices, if any, and empties the batch; the texture and the GL
    // state stay.
    void Flush();
    // Flushes, then gives GL its state back: client arrays, texturing and blending off, the
    // colour white. Nothing when the batch does not hold the state.
    void Release();
    // Whether GL's state is the one this batch set (no release since).
    bool HoldsState() const { return s_pStateHolder == this; }

    // Room for the six vertices of one quad (two triangles), flushing first when fewer
    // places are left, so a quad never straddles two draws. The caller writes all six.
    Vertex* ReserveQuad() {
        if (m_Count > kCapacity - kQuadVertices) Flush();
        Vertex* v = m_Vertices + m_Count;
        m_Count += kQuadVertices;
        return v;
    }
    // Room for up to wanted whole quads at once (at least one), flushing first exactly
    // where ReserveQuad would: quads is set to how many fit before the next flush. The
    // caller writes all of them.
    Vertex* ReserveQuads(std::uint32_t wanted, std::uint32_t& quads) {
        if (m_Count > kCapacity - kQuadVertices) Flush();
        const std::uint32_t room = (kCapacity - m_Count) / kQuadVertices;
        quads = wanted < room ? wanted : room;
        Vertex* v = m_Vertices + m_Count;
        m_Count += quads * kQuadVertices;
        return v;
    }
    // Appends one vertex; a full store is flushed first, so the store never overflows.
    void Append(const Vertex& v) {
        if (m_Count >= kCapacity) Flush();
        m_Vertices[m_Count++] = v;
    }
    std::uint32_t GetVertexCount() const { return m_Count; }
    const Vertex* GetVertices() const { return m_Vertices; }
    // glDrawArrays calls made by Flush since construction.
    std::uint32_t GetDrawCallCount() const { return m_DrawCalls; }

private:
    void SetState();

    // The batch whose state GL holds, or null.
    static const RenderBuffer2D* s_pStateHolder;

    // On a cache line of its own: GL reads it in 16-byte pieces after every write.
    alignas(64) Vertex m_Vertices[kCapacity];
    std::uint32_t m_Count = 0;
    GLTexture* m_pTexture = nullptr;
    std::uint32_t m_DrawCalls = 0;
};

static_assert(sizeof(RenderBuffer2D::Vertex) == 24, "GL reads the vertex records with a stride of 24 bytes");

} // namespace mw

#endif
