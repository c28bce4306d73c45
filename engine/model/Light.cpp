/*
 * Holds one light's colours in memory and hands them to GL on request. Construction makes no GL
 * call, so the defaults reach GL only when Apply runs.
 */
#include "engine/model/Light.h"

#include <GLES/gl.h>

namespace mw {

Light::Light(std::uint32_t id) : m_iLight(GL_LIGHT0 + id), m_bEnabled(true) {
    // 0x1999, just under 0.1, is the ambient the lighting was tuned with.
    const FixedPoint ambient = FP_RAW(0x1999);
    const FixedPoint one(1);
    const FixedPoint values[3][4] = {
        {ambient, ambient, ambient, one}, {one, one, one, one}, {FixedPoint(), FixedPoint(), FixedPoint(), FixedPoint()}};
    for (int i = 0; i < 4; ++i) {
        m_Ambient[i] = values[0][i];
        m_Diffuse[i] = values[1][i];
        m_Specular[i] = values[2][i];
    }
}

std::uint32_t Light::GetId() const { return m_iLight - GL_LIGHT0; }

void Light::Apply() {
    if (!m_bEnabled) {
        glDisable(m_iLight);
        return;
    }
    // The casts rely on each FixedPoint being laid out as one raw 16.16 value, so that four in a
    // row read as a GLfixed array.
    glLightxv(m_iLight, GL_AMBIENT, reinterpret_cast<const GLfixed*>(m_Ambient));
    glLightxv(m_iLight, GL_DIFFUSE, reinterpret_cast<const GLfixed*>(m_Diffuse));
    glLightxv(m_iLight, GL_SPECULAR, reinterpret_cast<const GLfixed*>(m_Specular));
    glEnable(m_iLight);
}

} // namespace mw
