#ifndef MW_TILESUBMESHINSTANCE_H
#define MW_TILESUBMESHINSTANCE_H

namespace mw {

class WorldTileInstance;
struct TileSubMesh;

// One sub-mesh of one world tile bound into the batch of its material; enabled is worked
// out at every draw.
struct TileSubMeshInstance {
    const TileSubMesh* subMesh;
    WorldTileInstance* instance;
    bool enabled;
};

} // namespace mw

#endif
