/*
 * Turns an exception thrown while the application is made into a debug line and an empty shared
 * pointer, and passes the allocator switch on to the platform.
 */
#include "game/app/GameApp_pf.h"

#include <exception>

#include "engine/core/AutomationPrintf.h"
#include "platform/app/AllocOverideEnable.h"

namespace game {

boost::shared_ptr<CAppInterface> GameApp_pf::ShareWithHost(const std::function<CAppInterface*()>& make) {
    try {
        return boost::shared_ptr<CAppInterface>(make());
    } catch (const std::exception& e) {
        mw::AutomationPrintf("CreateApp: the application could not be made: %s\n", e.what());
    } catch (...) {
        mw::AutomationPrintf("CreateApp: the application could not be made: an unknown exception\n");
    }
    // Reached only after one of the handlers, since success returns inside the try.
    return boost::shared_ptr<CAppInterface>();
}

void GameApp_pf::EnableTitleAllocator() { AllocOverideEnable(); }

} // namespace game
