#ifndef MW_GLTEXTURE_PF_H
#define MW_GLTEXTURE_PF_H

#include "engine/core/NoCopy.h"

namespace mw {

// Device half of GLTexture: the operations that call GL (Allocate, Free, Bind, UnBind,
// Update, UpdateSubRegion) are defined in GLTexture_pf.cpp.
class GLTexture_pf : public NoCopy {
public:
    virtual ~GLTexture_pf() {}
};

} // namespace mw

#endif
