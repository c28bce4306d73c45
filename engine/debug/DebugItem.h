#ifndef MW_DEBUGITEM_H
#define MW_DEBUGITEM_H

#include <cstdint>

namespace mw {

class Camera;
class Camera3D;

// The head of every item queued on the debug overlay. With neither camera the item is in
// screen pixels; with a 2D camera it is in that scene's world, with a 3D camera in the
// 3D world that camera sees.
struct DebugItem {
    DebugItem();

    std::uint8_t m_Active;     // 1 when queued; items with 0 are not drawn
    std::uint8_t m_bPersistent; // otherwise the item lives for one Draw
    Camera* m_pCamera;
    Camera3D* m_pCamera3D;
};

} // namespace mw

#endif
