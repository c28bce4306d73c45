/*
 * Keeps one shared instance: repeated Create calls reuse it, and Destroy allows a new one.
 */
#include "engine/gl/OpenGLWrapper.h"

namespace mw {

OpenGLWrapper* OpenGLWrapper::sm_pInstance = nullptr;

void OpenGLWrapper::Create() {
    if (!sm_pInstance) sm_pInstance = new OpenGLWrapper;
}

void OpenGLWrapper::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

} // namespace mw
