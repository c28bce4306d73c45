#ifndef PLATFORM_CAPPMANAGER_H
#define PLATFORM_CAPPMANAGER_H

#include <glibmm/ustring.h>

#include <string>
#include <vector>

// The application manager: a title asks it to hand control back to the device
// (PopApp) or to start another application (PushApp). The host reads the requests
// after each frame: a pop ends the title with Exit.
class CAppManager {
public:
    struct PushedApp {
        std::string path;
        std::string arguments;
    };

    static CAppManager* Instance();
    // Drops the instance and every request (the host and tests, between runs).
    static void Destroy();

    void PopApp();
    // Records the request; the desktop starts no other application. Always true.
    bool PushApp(const Glib::ustring& path, const char* arguments);

    // Host side.
    bool IsPopRequested() const { return m_bPopRequested; }
    void ClearPopRequest() { m_bPopRequested = false; }
    const std::vector<PushedApp>& GetPushedApps() const { return m_pushedApps; }

private:
    CAppManager();

    static CAppManager* sm_pInstance;
    bool m_bPopRequested;
    std::vector<PushedApp> m_pushedApps;
};

#endif
