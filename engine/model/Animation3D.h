#ifndef MW_ANIMATION3D_H
#define MW_ANIMATION3D_H

#include "engine/math/FixedPoint.h"
#include "engine/model/Transformable.h"
#include "engine/model/Volume.h"

namespace mw {

// Something drawn in 3D: its placement, whether it is shown and whether culling dropped
// it, and its object-space bounds.
class Animation3D {
public:
    virtual Transformable& GetTransformable() = 0;
    virtual const Transformable& GetTransformable() const = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool GetCulled() const = 0;
    virtual void SetCulled(bool culled) = 0;
    virtual const Volume& GetBoundingVolume() const = 0;
    virtual FixedPoint GetBoundingRadius() const = 0;

protected:
    ~Animation3D() {}
};

} // namespace mw

#endif
