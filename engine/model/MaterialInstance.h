#ifndef MW_MATERIALINSTANCE_H
#define MW_MATERIALINSTANCE_H

#include <cstdint>
#include <vector>

#include "engine/gl/GLTexture.h"
#include "engine/model/Material.h"

namespace mw {

struct Material;

// One material record held by a material instance, with how often it was added and not
// yet removed.
struct MaterialEntry {
    Material* material; // not owned
    std::uint32_t refCount;
};

// The material state of one render batch: the material records of every asset that share
// one material id, each with a use count. The first record added is the current material
// (its colours go to GL, its flags give the draw order) and its texture is loaded once and
// kept while any record remains.
class MaterialInstance {
public:
    MaterialInstance();
    ~MaterialInstance();
    MaterialInstance(const MaterialInstance&) = delete;
    MaterialInstance& operator=(const MaterialInstance&) = delete;

    // The first record added becomes current and loads its texture; adding a record again
    // only counts it.
    void AddMaterial(Material* material);
    // False when the record was not held, or when its last use went and no record is
    // left (the texture is freed then). A current record that goes hands over to the
    // first remaining one, without loading another texture.
    bool RemoveMaterial(Material* material);

    // Draw order, lower first: 1 decal or 3 not, plus 4 alpha-tested, plus 8 transparent;
    // 0 with no current material.
    std::uint32_t GetPriority() const;
    // The current material's colours to GL, shininess 8.0.
    void Apply() const;
    // Looks name + ".tex" up in the texture search list and uploads it into m_Texture.
    // A missing or damaged file leaves the texture as it was.
    void LoadTexture(const char* name);

    const std::vector<MaterialEntry>& GetMaterials() const { return m_Materials; }

private:
    std::vector<MaterialEntry> m_Materials;

public:
    GLTexture m_Texture;
    Material* m_pMaterial;
};

} // namespace mw

#endif
