/*
 * Puts the suite's own definitions of four GL entry points in front of the real ones. The three
 * pointer calls remember their arguments and glDrawArrays reports each draw to whichever recorder
 * and digest are alive; all four then forward to the real function. At a draw the digest combines
 * the remembered pointers with state queried from GL and hashes the vertex bytes in client memory.
 * Everything is shared through file globals with no locking, so GL calls and listener lifetimes
 * belong on one thread.
 */
#include "tests/engine/anim/GLCallLog.h"

#include <dlfcn.h>

#include <algorithm>

namespace {

// One slot per kind: constructing a listener fills it and destroying one empties it, so listeners
// of the same kind should follow one another, not overlap.
DrawRecorder* g_pRecorder = nullptr;
DrawDigest* g_pDigest = nullptr;

// The defaults match GL's initial array state: four floats, tightly packed, null pointer.
struct Pointer {
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void* data = nullptr;
};
Pointer g_Vertex, g_TexCoord, g_Color;

template <typename F>
F Real(const char* name) {
    // RTLD_NEXT searches the libraries after this binary; a plain lookup by name could find the
    // wrapper itself and recurse forever.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::size_t TypeSize(GLenum type) {
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
        return 2;
    // Four bytes fits both GL_FIXED and GL_FLOAT.
    default:
        return 4;
    }
}

} // namespace

DrawRecorder::DrawRecorder() { g_pRecorder = this; }
DrawRecorder::~DrawRecorder() { g_pRecorder = nullptr; }

DrawDigest::DrawDigest() { g_pDigest = this; }
DrawDigest::~DrawDigest() { g_pDigest = nullptr; }

void DrawDigest::AddBytes(const void* data, std::size_t bytes) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        // FNV-1a: xor first, then multiply, wrapping at 64 bits, so the order of the bytes matters
        // as well as their values.
        m_hash ^= p[i];
        m_hash *= 1099511628211ull;
    }
}

void DrawDigest::Add(std::uint32_t value) {
    // Splits low byte first by shifting, so the digest doesn't depend on the host's byte order
    // here: 0xF00D goes in as 0D F0 00 00.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    AddBytes(bytes, 4);
}

void DrawDigest::AddDraw(GLenum mode, GLint first, GLsizei count) {
    ++m_draws;
    m_vertices += static_cast<std::size_t>(count);
    Add(mode);
    Add(static_cast<std::uint32_t>(count));
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    const auto known = std::find(m_textures.begin(), m_textures.end(), texture);
    // An unseen texture hashes as the list's size, the index it is about to get: names 7, 9, 7
    // give 0, 1, 0. The index must be taken before push_back, which can invalidate the iterator.
    Add(static_cast<std::uint32_t>(known - m_textures.begin()));
    if (known == m_textures.end()) m_textures.push_back(texture);
    for (GLenum cap : {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_BLEND, GL_TEXTURE_2D, GL_CULL_FACE}) Add(glIsEnabled(cap));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    Add(static_cast<std::uint32_t>(depthFunc));
    const struct {
        GLenum array;
        const Pointer* pointer;
    } arrays[] = {{GL_VERTEX_ARRAY, &g_Vertex}, {GL_TEXTURE_COORD_ARRAY, &g_TexCoord}, {GL_COLOR_ARRAY, &g_Color}};
    for (const auto& a : arrays) {
        const bool enabled = glIsEnabled(a.array) && a.pointer->data;
        Add(enabled);
        if (!enabled) {
            if (a.array == GL_COLOR_ARRAY) {
                GLfixed colour[4] = {0, 0, 0, 0};
                glGetFixedv(GL_CURRENT_COLOR, colour);
                for (GLfixed c : colour) Add(static_cast<std::uint32_t>(c));
            }
            continue;
        }
        const std::size_t element = static_cast<std::size_t>(a.pointer->size) * TypeSize(a.pointer->type);
        // GL reads a stride of zero as tightly packed, so two shorts then advance by 4 bytes.
        const std::size_t stride = a.pointer->stride ? static_cast<std::size_t>(a.pointer->stride) : element;
        Add(static_cast<std::uint32_t>(a.pointer->type));
        const unsigned char* base = static_cast<const unsigned char*>(a.pointer->data);
        // Hashes just the element, leaving out other bytes within the stride.
        for (GLsizei v = 0; v < count; ++v) AddBytes(base + static_cast<std::size_t>(first + v) * stride, element);
    }
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto s_real = Real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    if (g_pRecorder) g_pRecorder->counts.push_back(count);
    // The digest runs before the real draw and reads the arrays now, since callers may refill the
    // same memory between draws.
    if (g_pDigest) g_pDigest->AddDraw(mode, first, count);
    s_real(mode, first, count);
}

extern "C" void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    static const auto s_real = Real<void (*)(GLint, GLenum, GLsizei, const void*)>("glVertexPointer");
    g_Vertex = Pointer{size, type, stride, pointer};
    s_real(size, type, stride, pointer);
}

extern "C" void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    static const auto s_real = Real<void (*)(GLint, GLenum, GLsizei, const void*)>("glTexCoordPointer");
    g_TexCoord = Pointer{size, type, stride, pointer};
    s_real(size, type, stride, pointer);
}

extern "C" void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    static const auto s_real = Real<void (*)(GLint, GLenum, GLsizei, const void*)>("glColorPointer");
    g_Color = Pointer{size, type, stride, pointer};
    s_real(size, type, stride, pointer);
}
