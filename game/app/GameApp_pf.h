#ifndef GAME_GAMEAPP_PF_H
#define GAME_GAMEAPP_PF_H

#include <functional>

#include "platform/app/CAppInterface.h"

namespace game {

// Device half of the application object: the host's application interface it derives
// from, and what the module does with the host directly.
class GameApp_pf : public CAppInterface {
public:
    // Builds an application through make and hands it to the host in a shared pointer.
    // Nothing thrown while it is made (by make, or by the shared pointer's counter
    // record, which deletes the object again) crosses the module's boundary: the result
    // is then empty, with a debug line saying why.
    static boost::shared_ptr<CAppInterface> ShareWithHost(const std::function<CAppInterface*()>& make);

protected:
    // The device's title allocator, switched on once the title is entered.
    static void EnableTitleAllocator();
};

} // namespace game

#endif
