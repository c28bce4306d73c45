#ifndef MW_RENDERBUFFER2D_H
#define MW_RENDERBUFFER2D_H

#include <cstdint>

namespace mw {

class GLTexture;

// The quad batch of an animation engine: textured, coloured triangles from consecutive
// animations, drawn with one glDrawArrays while they share a texture. GL reads the vertex
// records in place (stride 24: x, y, z, u, v as GL_FIXED, then four colour bytes).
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

    static constexpr std::uint32_t kCapacity = 341;
    // Appenders flush at 339 vertices (113 whole triangles); the last two places stay free.
    static constexpr std::uint32_t kFlushAt = 339;

    RenderBuffer2D();
    RenderBuffer2D(const RenderBuffer2D&) = delete;
    RenderBuffer2D& operator=(const RenderBuffer2D&) = delete;

    // A different texture flushes what was batched with the previous one.
    void SetTexture(GLTexture* texture);
    GLTexture* GetTexture() const { return m_pTexture; }
    // Draws the batched vertices, if any, and empties the batch; the texture stays.
    void Flush();

    // Flushes when the batch holds kFlushAt vertices; appenders call it before a vertex.
    void FlushIfFull() {
        if (m_Count >= kFlushAt) Flush();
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
    Vertex m_Vertices[kCapacity];
    std::uint32_t m_Count;
    GLTexture* m_pTexture;
    std::uint32_t m_DrawCalls;
};

static_assert(sizeof(RenderBuffer2D::Vertex) == 24, "GL reads the vertex records with a stride of 24 bytes");

} // namespace mw

#endif
