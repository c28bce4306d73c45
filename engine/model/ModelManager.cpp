/*
 * Keeps loaded model files in a map from name hash to file. Load fills the map, GetModel looks an
 * entry up and adds a reference, and UnLoad or the destructor deletes the file. Create has to run
 * before sm_pInstance is used, and does nothing while a manager exists.
 */
#include "engine/model/ModelManager.h"

#include "engine/core/HashString.h"

namespace mw {

ModelManager* ModelManager::sm_pInstance = nullptr;

void ModelManager::Create() {
    if (!sm_pInstance) sm_pInstance = new ModelManager();
}

void ModelManager::Destroy() {
    delete sm_pInstance;
    // Nulling the pointer lets Create build a new manager later and makes a repeated Destroy
    // harmless.
    sm_pInstance = nullptr;
}

ModelManager::ModelManager() : m_Models() {}

ModelManager::~ModelManager() {
    for (std::map<std::uint32_t, ModelFile*>::value_type& entry : m_Models) delete entry.second;
    m_Models.clear();
}

void ModelManager::Load(const std::string& name, std::uint32_t slotCount) {
    const std::uint32_t key = HashString(name.c_str());
    if (m_Models.count(key)) return;
    ModelFile* file = new ModelFile(name, slotCount);
    // Kept out so that nothing builds an instance on it; the file said why.
    if (!file->IsLoaded()) {
        delete file;
        return;
    }
    m_Models[key] = file;
}

ModelFile* ModelManager::GetModel(const std::string& name) {
    std::map<std::uint32_t, ModelFile*>::iterator it = m_Models.find(HashString(name.c_str()));
    return it == m_Models.end() ? nullptr : it->second->AddRef();
}

void ModelManager::ReleaseModel(ModelFile* model) {
    if (model) model->Release();
}

void ModelManager::UnLoad(const std::string& name) {
    std::map<std::uint32_t, ModelFile*>::iterator it = m_Models.find(HashString(name.c_str()));
    if (it == m_Models.end()) return;
    // Deleted before the erase, because the map entry holds the pointer being freed.
    delete it->second;
    m_Models.erase(it);
}

} // namespace mw
