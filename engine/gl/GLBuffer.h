#ifndef MW_GLBUFFER_H
#define MW_GLBUFFER_H

#include <cstdint>

namespace mw {

// One GL buffer object, named at construction and deleted with the object. Kind 2 holds
// index data; any other kind vertex data. GL thread only, with the context current.
class GLBuffer {
public:
    static const std::uint32_t kIndexData = 2;

    GLBuffer();
    virtual ~GLBuffer();
    GLBuffer(const GLBuffer&) = delete;
    GLBuffer& operator=(const GLBuffer&) = delete;

    std::uint32_t GetBufferId() const { return m_BufferId; }
    std::uint32_t GetKind() const { return m_Kind; }
    void SetKind(std::uint32_t kind) { m_Kind = kind; }

    // GL_ELEMENT_ARRAY_BUFFER for kind 2, else GL_ARRAY_BUFFER.
    std::uint32_t GetGLTarget() const;
    void Bind() const;
    void UnBind() const;
    // Binds and fills the buffer (dynamic draw); it stays bound.
    void Update(std::uint32_t size, void* data);

private:
    std::uint32_t m_BufferId;
    std::uint32_t m_Kind;
};

} // namespace mw

#endif
