#ifndef MW_MODELMANAGER_H
#define MW_MODELMANAGER_H

#include <cstdint>
#include <map>
#include <string>

#include "engine/model/ModelFile.h"

namespace mw {

// The engine's owner of loaded model files, cached by the hash of the name they were
// loaded with (the name is also the path opened, so pass the path the search found).
// Users take a reference with GetModel and give it back with ReleaseModel; a file is
// freed only by UnLoad of its name or when the manager goes, whatever its count. An
// instance must not outlive its file.
class ModelManager {
public:
    static ModelManager* sm_pInstance;
    static void Create();
    static void Destroy();

    ModelManager();
    ~ModelManager();
    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

    // Loads the file unless its name is cached (a later slot count is then ignored). A file
    // that cannot be read or is refused is not cached: GetModel gives null for it.
    void Load(const std::string& name, std::uint32_t slotCount);
    // The cached file with one more reference; null when none is cached.
    ModelFile* GetModel(const std::string& name);
    void ReleaseModel(ModelFile* model);
    // Deletes the cached file of that name, whatever its count.
    void UnLoad(const std::string& name);

    std::size_t GetModelCount() const { return m_Models.size(); }

private:
    std::map<std::uint32_t, ModelFile*> m_Models;
};

} // namespace mw

#endif
