#ifndef MW_WORLDTILEEVENTDATA_H
#define MW_WORLDTILEEVENTDATA_H

#include <cstdint>

#include "engine/core/EventData.h"

namespace mw {

struct Material;

// What a world tile instance tells its listeners: read type, then static_cast to
// WorldTileEventData for the rest.
struct WorldTileEventData : EventData {
    enum eWorldTileEvent {
        kTileEventMaterialOverride = 0, // materialIndex, oldMaterial (in effect before), newMaterial (the override)
    };

    explicit WorldTileEventData(eWorldTileEvent code)
        : EventData(code, 0), materialIndex(0), oldMaterial(nullptr), newMaterial(nullptr) {}

    std::uint32_t materialIndex;
    const Material* oldMaterial;
    const Material* newMaterial;
};

} // namespace mw

#endif
