// The device half of the 2D camera: the GL transform of the view.
#include <GLES/gl.h>

#include "engine/view/Camera.h"
#include "engine/math/SnapToPixel.h"

namespace mw {

void Camera::Apply() {
    // The zoom is only eased here; the transform does not scale by it.
    if (m_ZoomCurrent != m_ZoomTarget) {
        if (m_ZoomTarget > m_ZoomCurrent) {
            m_ZoomCurrent += m_ZoomStep;
            if (m_ZoomCurrent > m_ZoomTarget) m_ZoomCurrent = m_ZoomTarget;
        } else {
            m_ZoomCurrent -= m_ZoomStep;
            if (m_ZoomCurrent < m_ZoomTarget) m_ZoomCurrent = m_ZoomTarget;
        }
    }
    // Snapping the negated offset keeps the world on the same pixels as the sprites,
    // which snap their own negative coordinates the same way.
    glTranslatex((-SnapToPixel(-m_ScreenOffset.x)).Raw(), (-SnapToPixel(-m_ScreenOffset.y)).Raw(), m_ScreenOffset.z.Raw());
}

} // namespace mw
