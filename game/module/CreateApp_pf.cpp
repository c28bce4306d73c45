// The module's one export: the host calls it once and drives what it returns.
#include "game/app/GameApp.h"
#include "platform/app/CAppInterface.h"

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" __attribute__((visibility("default"))) boost::shared_ptr<CAppInterface> CreateApp(void*) {
    // An empty pointer, never an exception, when the application cannot be made.
    return game::GameApp_pf::ShareWithHost([]() -> CAppInterface* { return new game::GameApp(); });
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
