#ifndef HOST_MODULELOADER_H
#define HOST_MODULELOADER_H

#include <string>

#include "platform/app/CAppInterface.h"

namespace host {

// One loaded title module. The application object it creates must be released before
// the module is unloaded (its code lives in the module).
class ModuleLoader {
public:
    ModuleLoader() : m_handle(nullptr), m_create(nullptr) {}
    ~ModuleLoader() { Unload(); }
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // False, with the loader's reason in error, when the library or its CreateApp
    // cannot be found.
    bool Load(const std::string& path, std::string& error);
    // CreateApp(nullptr); null when the module is not loaded or made nothing.
    boost::shared_ptr<CAppInterface> CreateApp();
    void Unload();

private:
    void* m_handle;
    CreateAppFunction m_create;
};

} // namespace host

#endif
