#ifndef MW_HEIGHTMAP_H
#define MW_HEIGHTMAP_H

#include "engine/core/NoCopy.h"

namespace mw {

// Terrain hook of the physics engine. The engine owns and deletes it and hands it to the
// pools' height-map test, which has no effect in this title; it carries no data.
class HeightMap : public NoCopy {
public:
    HeightMap() {}
    ~HeightMap() override {}
};

} // namespace mw

#endif
