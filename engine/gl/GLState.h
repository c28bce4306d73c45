#ifndef MW_GLSTATE_H
#define MW_GLSTATE_H

#include <cstdint>
#include <vector>

#include "engine/math/FixedPoint.h"

namespace mw {

// One GL matrix, 16 values in the order GL reports them (column by column).
struct StateMatrix4x4 {
    FixedPoint m[16];
};

// Debugging aid: a shadow of the GL matrix stacks and of which capabilities are on,
// kept as text for display. The capability flags are set by the user, in the order of
// GetCapabilityLabel.
class GLState {
public:
    static const unsigned kCapabilityCount = 38;
    static const unsigned kMatrixModeNameSize = 32;
    static const unsigned kFlagTextSize = 512;

    GLState();

    void InitStacks();
    // Records mode and its name; no GL call.
    void glGetMatrixMode(std::uint32_t mode);
    // Appends GL's current matrix of mode to the stack of the recorded mode.
    void PushMatrix(std::uint32_t mode);
    void PopMatrix(std::uint32_t mode);
    void SetIdentity();
    // Kept for the device's interface: does nothing.
    void SetMatrix(std::vector<StateMatrix4x4>& stack, const StateMatrix4x4& matrix);
    // The top of the recorded mode's stack becomes GL's current matrix.
    void Update();
    void UpdateFlagString();

    static const char* GetCapabilityLabel(unsigned index);

    const char* GetMatrixModeName() const { return m_MatrixModeName; }
    const char* GetFlagText() const { return m_FlagText; }
    std::uint32_t GetMatrixMode() const { return m_MatrixMode; }
    // The shadow stack of a mode; null for any other mode.
    const std::vector<StateMatrix4x4>* GetStack(std::uint32_t mode) const;

    bool m_bCapabilities[kCapabilityCount];

private:
    std::vector<StateMatrix4x4>* StackOf(std::uint32_t mode);

    char m_MatrixModeName[kMatrixModeNameSize];
    char m_FlagText[kFlagTextSize];
    std::uint32_t m_MatrixMode;
    std::vector<StateMatrix4x4> m_ModelViewStack;
    std::vector<StateMatrix4x4> m_ProjectionStack;
    std::vector<StateMatrix4x4> m_TextureStack;
};

} // namespace mw

#endif
