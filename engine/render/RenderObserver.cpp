/*
 * Holds the shared observer pointer, null until somebody hangs an observer there.
 */
#include "engine/render/RenderObserver.h"

namespace mw {

RenderObserver* RenderObserver::sm_pInstance = nullptr;

} // namespace mw
