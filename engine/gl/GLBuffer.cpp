/*
 * Owns one GL buffer name and derives its bind target from the kind on every call, so the kind
 * must be set before binding or filling.
 */
#include "engine/gl/GLBuffer.h"

#include <GLES/gl.h>

namespace mw {

const std::uint32_t GLBuffer::kIndexData;

GLBuffer::GLBuffer() : m_BufferId(0), m_Kind(0) {
    GLuint id = 0;
    glGenBuffers(1, &id);
    m_BufferId = id;
}

GLBuffer::~GLBuffer() {
    if (m_BufferId != 0) {
        GLuint id = m_BufferId;
        glDeleteBuffers(1, &id);
    }
}

std::uint32_t GLBuffer::GetGLTarget() const {
    return m_Kind == kIndexData ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
}

void GLBuffer::Bind() const { glBindBuffer(GetGLTarget(), m_BufferId); }

// Changing the kind after Bind would make this clear the other target.
void GLBuffer::UnBind() const { glBindBuffer(GetGLTarget(), 0); }

void GLBuffer::Update(std::uint32_t size, void* data) {
    Bind();
    glBufferData(GetGLTarget(), static_cast<GLsizeiptr>(size), data, GL_DYNAMIC_DRAW);
}

} // namespace mw
