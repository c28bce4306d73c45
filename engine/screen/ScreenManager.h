#ifndef MW_SCREENMANAGER_H
#define MW_SCREENMANAGER_H

#include <cstdint>

#include "engine/screen/ScreenManager_pf.h"

namespace mw {

// Owns the device's one screen, sets up the GL ES context through the display service,
// selects the viewport and presents each frame.
class ScreenManager : public ScreenManager_pf {
public:
    static ScreenManager* sm_pInstance;

    // Creates the manager (a default screen, then Initialize) unless it exists.
    static void Create();
    // Destroys the GL configuration, then the screen; always ends the GL wrapper.
    static void Destroy();
    static ScreenManager* GetPtr() { return sm_pInstance; }
    // The manager's screen; null before Create.
    static Screen* Get();

    // The GL configuration (2, 14), the wrapper, one vertical blank per swap, then the
    // screen at the display's size.
    void Initialize();
    // The viewport of the one screen; the id is not used.
    void SetActiveScreen(std::uint32_t id);
    // Presents the frame; the id is not used.
    void SwapBuffers(std::uint32_t id);
    // The one screen and the point unchanged; always true.
    bool GlobalToScreen(const Vector2& point, Screen*& screen, Vector2& local);

    std::uint32_t GetSwapIntervalSet() const { return m_SwapIntervalSet; }

private:
    ScreenManager();

    std::uint32_t m_SwapIntervalSet;
};

} // namespace mw

#endif
