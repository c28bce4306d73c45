#ifndef TESTS_ENGINE_ANIM_GLCALLLOG_H
#define TESTS_ENGINE_ANIM_GLCALLLOG_H

#include <GLES/gl.h>

#include <cstdint>
#include <vector>

// The suite's view of the draws on their way to the real GL (the suite's binary defines
// glDrawArrays and the array-pointer calls, and passes them on). While a DrawRecorder
// lives it keeps the vertex count of every glDrawArrays; while a DrawDigest lives it folds
// every draw into a digest: the vertices of every enabled client array (bytes as GL reads
// them), the bound texture (numbered in order of first use), the current colour when
// there is no colour array, and the switches the draw depends on.
class DrawRecorder {
public:
    DrawRecorder();
    ~DrawRecorder();
    std::vector<GLsizei> counts;
};

class DrawDigest {
public:
    DrawDigest();
    ~DrawDigest();
    // Also lets callers fold in their own values (callbacks, pixels).
    void Add(std::uint32_t value);
    void AddDraw(GLenum mode, GLint first, GLsizei count);
    std::uint64_t Value() const { return m_hash; }
    std::size_t Draws() const { return m_draws; }
    std::size_t Vertices() const { return m_vertices; }

private:
    void AddBytes(const void* data, std::size_t bytes);

    std::uint64_t m_hash = 14695981039346656037ull;
    std::size_t m_draws = 0;
    std::size_t m_vertices = 0;
    std::vector<GLint> m_textures;
};

#endif
