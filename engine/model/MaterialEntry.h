#ifndef MW_MATERIALENTRY_H
#define MW_MATERIALENTRY_H

#include <cstdint>

namespace mw {

struct Material;

// One material record held by a material instance, with how often it was added and not
// yet removed.
struct MaterialEntry {
    Material* material; // not owned
    std::uint32_t refCount;
};

} // namespace mw

#endif
