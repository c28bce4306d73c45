#ifndef MW_POINTLIGHT_H
#define MW_POINTLIGHT_H

#include "engine/model/Light.h"

namespace mw {

// A light at a point: m_Position is (x, y, z, 1.0), transformed by the model-view matrix
// current when Apply runs.
class PointLight : public Light {
public:
    explicit PointLight(std::uint32_t id);

    // The position first, then the colours; a disabled light sets no position.
    void Apply() override;

    FixedPoint m_Position[4];
};

} // namespace mw

#endif
