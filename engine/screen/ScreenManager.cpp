/*
 * Creates, hands out and destroys the single screen manager.
 */
#include "engine/screen/ScreenManager.h"

#include "engine/gl/OpenGLWrapper.h"

namespace mw {

ScreenManager* ScreenManager::sm_pInstance = nullptr;

ScreenManager::ScreenManager() : m_SwapIntervalSet(0) {}

void ScreenManager::Create() {
    if (sm_pInstance) return;
    sm_pInstance = new ScreenManager;
    sm_pInstance->Initialize();
}

void ScreenManager::Destroy() {
    if (sm_pInstance) {
        // Frees the GL configuration through the base destructor, before the wrapper is ended
        // below.
        delete sm_pInstance;
        sm_pInstance = nullptr;
    }
    OpenGLWrapper::Destroy();
}

Screen* ScreenManager::Get() { return sm_pInstance ? &sm_pInstance->m_Screen : nullptr; }

} // namespace mw
