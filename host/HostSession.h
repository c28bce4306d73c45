#ifndef HOST_HOSTSESSION_H
#define HOST_HOSTSESSION_H

#include <string>

#include "host/HostOptions.h"
#include "host/ModuleLoader.h"
#include "platform/input/ScriptPlayer.h"

namespace host {

// What one run sets up around the title, and takes down again however the run ends.
// Building it fills the device profile, names the window, clears the application
// manager, starts the manual clock (headless) and the input service; destroying it lets
// go of the title (application object first, then its module), then clears the
// application manager, stops the input service and gives the clock back.
class HostSession {
public:
    explicit HostSession(const HostOptions& options);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // The --input script, when one is given; false with the reason in error.
    bool LoadScript(std::string& error);
    // Opens the window, or the headless surface, that the title will draw on, so that a
    // run with nothing to show is refused before the title starts; false with the reason.
    // The session holds it until LetGoOfDisplay (once the title has entered and holds it
    // too) or its end.
    bool OpenDisplay(std::string& error);
    void LetGoOfDisplay();
    // Loads the module and creates its application object; false with the reason.
    bool LoadTitle(std::string& error);
    // Releases the application object and unloads its module (Exit is the caller's).
    void ReleaseTitle();

    CAppInterface& App() { return *m_app; }
    platform::input::ScriptPlayer& Script() { return m_script; }

private:
    void FillProfile() const;

    const HostOptions& m_options;
    platform::input::ScriptPlayer m_script;
    ModuleLoader m_module;
    boost::shared_ptr<CAppInterface> m_app;
    bool m_displayHeld = false;
};

} // namespace host

#endif
