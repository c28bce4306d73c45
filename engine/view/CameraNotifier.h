#ifndef MW_CAMERANOTIFIER_H
#define MW_CAMERANOTIFIER_H

#include <cstdint>

namespace mw {

// Who hears that a pan ended: function(object, event) with event 0 when the camera
// arrived by itself and 1 when a snap or a new track cut the pan short. The camera
// keeps a pointer to the record and does not own it; nothing is called while object is
// null.
struct CameraNotifier {
    void* object;
    void (*function)(void* object, std::uint32_t& event);
};

} // namespace mw

#endif
