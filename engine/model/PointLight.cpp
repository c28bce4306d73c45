/*
 * Sends an enabled light's position to GL, then runs Light::Apply whether it is enabled or not.
 */
#include "engine/model/PointLight.h"

#include <GLES/gl.h>

namespace mw {

PointLight::PointLight(std::uint32_t id) : Light(id) {
    m_Position[0] = m_Position[1] = m_Position[2] = FixedPoint();
    // With w at 0 GL would treat the light as directional.
    m_Position[3] = FixedPoint(1);
}

void PointLight::Apply() {
    if (m_bEnabled) glLightxv(m_iLight, GL_POSITION, reinterpret_cast<const GLfixed*>(m_Position));
    Light::Apply();
}

} // namespace mw
