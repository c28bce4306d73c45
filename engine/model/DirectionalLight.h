#ifndef MW_DIRECTIONALLIGHT_H
#define MW_DIRECTIONALLIGHT_H

#include "engine/model/Light.h"

namespace mw {

// A light from a direction: m_Position is (x, y, z, 0), (x, y, z) pointing towards the
// light, turned by the model-view matrix current when Apply runs.
class DirectionalLight : public Light {
public:
    explicit DirectionalLight(std::uint32_t id);

    // The direction first, then the colours; a disabled light sets no direction.
    void Apply() override;

    FixedPoint m_Position[4];
};

} // namespace mw

#endif
