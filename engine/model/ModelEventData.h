#ifndef MW_MODELEVENTDATA_H
#define MW_MODELEVENTDATA_H

#include <cstdint>

#include "engine/core/EventData.h"

namespace mw {

struct Material;
struct Sequence;

// What a model instance tells its listeners. The listener receives the EventData part:
// read type, then static_cast to ModelEventData for the rest.
struct ModelEventData : EventData {
    enum eModelEvent {
        kModelEventPlay = 0,            // a sequence started: from (null for a cut), to
        kModelEventBlendDone = 1,       // a cross-fade ended (or a cut was made): from, to
        kModelEventMaterialChanged = 2, // materialIndex, oldMaterial, newMaterial
    };

    explicit ModelEventData(eModelEvent code)
        : EventData(code, 0), from(nullptr), to(nullptr), materialIndex(0), oldMaterial(nullptr),
          newMaterial(nullptr) {}

    const Sequence* from;
    const Sequence* to;
    std::uint32_t materialIndex;
    const Material* oldMaterial;
    const Material* newMaterial;
};

} // namespace mw

#endif
