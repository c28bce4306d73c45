/*
 * Mirrors GL matrices and capability flags on the CPU. Matrix work hangs on the recorded mode:
 * glGetMatrixMode sets it, and it then selects the stack that pushes, identities and updates go
 * to. Capability flags are not read from GL; callers write them and then call UpdateFlagString to
 * refresh the text. Pushing and updating query GL, so they need a current context.
 */
#include "engine/gl/GLState.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace mw {

const unsigned GLState::kCapabilityCount;
const unsigned GLState::kMatrixModeNameSize;
const unsigned GLState::kFlagTextSize;

namespace {

// Indexed in parallel with m_bCapabilities: entry i names flag i, so reordering the labels changes
// what each flag means.
const char* const kCapabilityLabels[GLState::kCapabilityCount] = {
    "GL_ALPHA_TEST", "GL_BLEND", "GL_COLOR_LOGIC_OP", "GL_CLIP_PLANEi", "GL_COLOR_MATERIAL", "GL_CULL_FACE",
    "GL_DEPTH_TEST", "GL_DITHER", "GL_FOG", "GL_LIGHT0", "GL_LIGHT1", "GL_LIGHT2", "GL_LIGHT3", "GL_LIGHT4",
    "GL_LIGHT5", "GL_LIGHT6", "GL_LIGHT7", "GL_LIGHTING", "GL_LINE_SMOOTH", "GL_MULTISAMPLE", "GL_NORMALIZE",
    "GL_POINT_SMOOTH", "GL_POINT_SPRITE_OES", "GL_POLYGON_OFFSET_FILL", "GL_RESCALE_NORMAL",
    "GL_SAMPLE_ALPHA_TO_COVERAGE", "GL_SAMPLE_ALPHA_TO_ONE", "GL_SAMPLE_COVERAGE", "GL_SCISSOR_TEST",
    "GL_STENCIL_TEST", "GL_TEXTURE_2D", "GL_COLOR_ARRAY", "GL_MATRIX_INDEX_ARRAY_OES", "GL_NORMAL_ARRAY",
    "GL_POINT_SIZE_ARRAY_OES", "GL_TEXTURE_COORD_ARRAY", "GL_VERTEX_ARRAY", "GL_WEIGHT_ARRAY_OES",
};

// Text too long for dst is cut, and the result stays terminated as long as size is not 0.
void CopyText(char* dst, std::size_t size, const char* src) {
    std::snprintf(dst, size, "%s", src);
}

} // namespace

// Mode 0 selects no stack, so pushes and identities are dropped until glGetMatrixMode records a
// real mode.
GLState::GLState() : m_MatrixMode(0) {
    for (bool& flag : m_bCapabilities) flag = false;
    m_MatrixModeName[0] = '\0';
    m_FlagText[0] = '\0';
    InitStacks();
}

const char* GLState::GetCapabilityLabel(unsigned index) {
    return index < kCapabilityCount ? kCapabilityLabels[index] : "";
}

void GLState::InitStacks() {
    GLfixed mode = 0;
    glGetFixedv(GL_MATRIX_MODE, &mode);
    if (mode == 1) PushMatrix(m_MatrixMode);
}

void GLState::glGetMatrixMode(std::uint32_t mode) {
    m_MatrixMode = mode;
    switch (mode) {
    case GL_MODELVIEW: CopyText(m_MatrixModeName, sizeof m_MatrixModeName, "GL_MODELVIEW"); break;
    case GL_PROJECTION: CopyText(m_MatrixModeName, sizeof m_MatrixModeName, "GL_PROJECTION"); break;
    case GL_TEXTURE: CopyText(m_MatrixModeName, sizeof m_MatrixModeName, "GL_TEXTURE"); break;
    // An unknown mode is still recorded, which leaves later pushes without a stack.
    default: CopyText(m_MatrixModeName, sizeof m_MatrixModeName, "(Unknown matrix mode)"); break;
    }
}

std::vector<StateMatrix4x4>* GLState::StackOf(std::uint32_t mode) {
    switch (mode) {
    case GL_MODELVIEW: return &m_ModelViewStack;
    case GL_PROJECTION: return &m_ProjectionStack;
    case GL_TEXTURE: return &m_TextureStack;
    default: return nullptr;
    }
}

const std::vector<StateMatrix4x4>* GLState::GetStack(std::uint32_t mode) const {
    // The cast only lets the const getter share StackOf, which changes nothing; the result is
    // const again.
    return const_cast<GLState*>(this)->StackOf(mode);
}

// The argument picks the matrix to read, the recorded mode the stack to write. With GL_MODELVIEW
// recorded, PushMatrix(GL_PROJECTION) puts the projection matrix on the model-view stack.
void GLState::PushMatrix(std::uint32_t mode) {
    GLenum query;
    switch (mode) {
    case GL_MODELVIEW: query = GL_MODELVIEW_MATRIX; break;
    case GL_PROJECTION: query = GL_PROJECTION_MATRIX; break;
    case GL_TEXTURE: query = GL_TEXTURE_MATRIX; break;
    default: return; // no matrix to read, nothing appended
    }
    // Zeroed first, so a query that fails leaves a zero matrix rather than stray values.
    GLfixed values[16] = {};
    glGetFixedv(query, values);
    // Takes one pending error off GL, so a later check does not report it.
    glGetError();
    std::vector<StateMatrix4x4>* stack = StackOf(m_MatrixMode);
    if (!stack) return;
    StateMatrix4x4 matrix;
    for (int i = 0; i < 16; ++i) matrix.m[i] = FP_RAW(values[i]);
    stack->push_back(matrix);
}

void GLState::PopMatrix(std::uint32_t mode) {
    std::vector<StateMatrix4x4>* stack = StackOf(mode);
    // Popping an empty stack or an unknown mode does nothing.
    if (stack && !stack->empty()) stack->pop_back();
}

void GLState::SetIdentity() {
    std::vector<StateMatrix4x4>* stack = StackOf(m_MatrixMode);
    if (!stack) return;
    StateMatrix4x4 identity;
    // The diagonal of a 4x4 matrix lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) identity.m[i] = (i % 5 == 0) ? FixedPoint(1) : FixedPoint();
    // Appends a level instead of replacing the top, and leaves GL's own matrix alone.
    stack->push_back(identity);
}

void GLState::SetMatrix(std::vector<StateMatrix4x4>&, const StateMatrix4x4&) {}

// Pop then push keeps the depth: three entries stay three with a fresh top. An empty stack gains
// its first entry.
void GLState::Update() {
    PopMatrix(m_MatrixMode);
    PushMatrix(m_MatrixMode);
}

void GLState::UpdateFlagString() {
    std::string text;
    for (unsigned i = 0; i < kCapabilityCount; ++i) {
        if (!m_bCapabilities[i]) continue;
        text += kCapabilityLabels[i];
        // The separator follows every name, the last included: flags 1 and 6 give "GL_BLEND,
        // GL_DEPTH_TEST, ".
        text += ", ";
    }
    // A long list is cut at 511 characters, possibly inside a name.
    CopyText(m_FlagText, sizeof m_FlagText, text.c_str());
}

} // namespace mw
