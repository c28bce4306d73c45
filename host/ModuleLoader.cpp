#include "host/ModuleLoader.h"

#include <dlfcn.h>

namespace host {

bool ModuleLoader::Load(const std::string& path, std::string& error) {
    Unload();
    // RTLD_LOCAL: two modules could carry the same engine symbols.
    // A name without a slash is the file in the working folder, as for any other file
    // given: dlopen would look for it among the system's libraries instead.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        error = why ? why : "dlopen failed";
        return false;
    }
    dlerror();
    void* symbol = dlsym(m_handle, "CreateApp");
    if (!symbol) {
        const char* why = dlerror();
        error = why ? why : "no CreateApp";
        Unload();
        return false;
    }
    m_create = reinterpret_cast<CreateAppFunction>(symbol);
    return true;
}

boost::shared_ptr<CAppInterface> ModuleLoader::CreateApp() {
    if (!m_create) return boost::shared_ptr<CAppInterface>();
    return m_create(nullptr);
}

void ModuleLoader::Unload() {
    m_create = nullptr;
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

} // namespace host
