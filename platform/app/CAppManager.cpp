/*
 * Keeps a title's requests in one object, made on first use, for the host to poll.
 */
#include "platform/app/CAppManager.h"

#include "platform/debug/Report.h"

CAppManager* CAppManager::sm_pInstance = nullptr;

CAppManager::CAppManager() : m_bPopRequested(false) {}

CAppManager* CAppManager::Instance() {
    if (!sm_pInstance) sm_pInstance = new CAppManager;
    return sm_pInstance;
}

void CAppManager::Destroy() {
    delete sm_pInstance;
    // Nulled so that the next Instance() makes a fresh manager; pointers taken earlier are
    // dangling.
    sm_pInstance = nullptr;
}

void CAppManager::PopApp() { m_bPopRequested = true; }

bool CAppManager::PushApp(const Glib::ustring& path, const char* arguments) {
    PushedApp app;
    app.path = path.raw();
    // A std::string cannot be assigned from null, so null is kept as empty.
    app.arguments = arguments ? arguments : "";
    m_pushedApps.push_back(app);
    platform::Report("CAppManager::PushApp: %s %s", app.path.c_str(), app.arguments.c_str());
    return true;
}
