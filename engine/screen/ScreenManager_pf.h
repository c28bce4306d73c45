#ifndef MW_SCREENMANAGER_PF_H
#define MW_SCREENMANAGER_PF_H

#include "engine/screen/Screen.h"

namespace Vornak {
namespace Tavi {
class TaviOpenGLConfig;
} // namespace Tavi
} // namespace Vornak

namespace mw {

// Device half of the screen manager: the one screen and the device's GL configuration
// (owned). The set-up, viewport, swap and point lookup are in ScreenManager_pf.cpp.
class ScreenManager_pf {
public:
    ScreenManager_pf();
    ~ScreenManager_pf();
    ScreenManager_pf(const ScreenManager_pf&) = delete;
    ScreenManager_pf& operator=(const ScreenManager_pf&) = delete;

protected:
    Screen m_Screen;
    Vornak::Tavi::TaviOpenGLConfig* m_pGLConfig;
};

} // namespace mw

#endif
