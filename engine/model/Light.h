#ifndef MW_LIGHT_H
#define MW_LIGHT_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

// One fixed-function GL light and its colours, kept here and pushed into GL by Apply.
// Members are written directly; a change shows at the next Apply.
class Light {
public:
    // id selects GL_LIGHT0 + id; nothing checks it against the lights GL offers.
    explicit Light(std::uint32_t id);
    virtual ~Light() {}

    std::uint32_t GetId() const;

    // Colours and switch-on; a disabled light is only switched off.
    virtual void Apply();

    FixedPoint m_Ambient[4];  // red, green, blue, alpha
    FixedPoint m_Diffuse[4];
    FixedPoint m_Specular[4];
    std::uint32_t m_iLight;   // GL light name
    bool m_bEnabled;
};

} // namespace mw

#endif
