/*
 * Gathers the material records that share one render batch and feeds the current one to GL. Adding
 * and removing keep the use counts and decide which record is current; draw order and colours are
 * read from that record at each call. The texture is loaded with the first record and stays when
 * another becomes current.
 */
#include "engine/model/MaterialInstance.h"

#include <GLES/gl.h>

#include <string>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/PathRegistry.h"
#include "engine/model/TextureFile.h"

namespace mw {

namespace {

const GLfixed* Colour(const FixedPoint* c) { return reinterpret_cast<const GLfixed*>(c); }

} // namespace

MaterialInstance::MaterialInstance() : m_Materials(), m_Texture(TextureFormat::eRGBA), m_pMaterial(nullptr) {}

MaterialInstance::~MaterialInstance() { m_Texture.Free(); }

void MaterialInstance::AddMaterial(Material* material) {
    // Tested before the record is added, so only the first one gets here; a failed texture load
    // still leaves the record held.
    if (m_Materials.empty()) {
        m_pMaterial = material;
        if (material && material->textureName[0] != '\0') LoadTexture(material->textureName);
    }
    for (MaterialEntry& entry : m_Materials) {
        if (entry.material == material) {
            ++entry.refCount;
            return;
        }
    }
    m_Materials.push_back(MaterialEntry{material, 1});
}

bool MaterialInstance::RemoveMaterial(Material* material) {
    std::vector<MaterialEntry>::iterator it = m_Materials.begin();
    while (it != m_Materials.end() && it->material != material) ++it;
    if (it == m_Materials.end()) return false;
    if (--it->refCount > 0) return true;
    m_Materials.erase(it);
    if (material != m_pMaterial) return true;
    if (m_Materials.empty()) {
        m_Texture.Free();
        m_pMaterial = nullptr;
        return false;
    }
    // erase keeps the order, so this is the longest-held record.
    m_pMaterial = m_Materials.front().material;
    return true;
}

std::uint32_t MaterialInstance::GetPriority() const {
    if (!m_pMaterial) return 0;
    // A plain material gives 3 and an alpha-tested decal 1 | 4 = 5; a transparent one gives at
    // least 9, after the rest, whose highest is 3 | 4 = 7.
    std::uint32_t priority = m_pMaterial->decal ? 1u : 3u;
    if (m_pMaterial->alphaTest) priority |= 4u;
    if (m_pMaterial->transparent) priority |= 8u;
    return priority;
}

void MaterialInstance::Apply() const {
    if (!m_pMaterial) return;
    const Material& m = *m_pMaterial;
    // With lighting off GL draws with the current colour and ignores the material, so diffuse is
    // set there too.
    glColor4x(m.diffuse[0].Raw(), m.diffuse[1].Raw(), m.diffuse[2].Raw(), m.diffuse[3].Raw());
    glMaterialxv(GL_FRONT_AND_BACK, GL_AMBIENT, Colour(m.ambient));
    glMaterialxv(GL_FRONT_AND_BACK, GL_DIFFUSE, Colour(m.diffuse));
    glMaterialxv(GL_FRONT_AND_BACK, GL_SPECULAR, Colour(m.specular));
    glMaterialxv(GL_FRONT_AND_BACK, GL_EMISSION, Colour(m.emission));
    glMaterialx(GL_FRONT_AND_BACK, GL_SHININESS, FixedPoint(8).Raw());
}

void MaterialInstance::LoadTexture(const char* name) {
    const PathRegistry* registry = PathRegistry::sm_pInstance;
    // With no registry there is no search list to consult, so the texture stays as it was.
    if (!registry || !name) return;
    const std::string fileName = std::string(name) + ".tex";
    std::string path;
    if (!registry->FindFile(registry->m_TexturePaths, fileName, path)) {
        AutomationPrintf("MaterialInstance::LoadTexture: Texture not found [%s]\n", fileName.c_str());
        return;
    }
    // Through the texture file, so that a packed or damaged file is inflated or refused
    // instead of being handed to GL as it stands.
    TextureFile file;
    if (!file.Load(path)) return;
    file.UpdateTexture(m_Texture);
}

} // namespace mw
