/*
 * Opens a headless GL display for tests and copies its pixels into an Image that can be probed or
 * counted. The profile must be set before the config is built, and the read functions work on the
 * display open at that moment.
 */
#include "tests/support/HeadlessGL.h"

#include "platform/DeviceProfile.h"
#include "platform/display/Display.h"

#include <GLES/gl.h>

namespace testsupport {

Rgba Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgba{0, 0, 0, 0};
    // Four bytes per pixel, row by row: in a 480-wide image (2, 1) starts at byte (480 + 2) * 4 =
    // 1928.
    const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4u;
    return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::size_t Image::Count(Rgba c) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i] == c.r && rgba[i + 1] == c.g && rgba[i + 2] == c.b && rgba[i + 3] == c.a) ++n;
    }
    return n;
}

HeadlessGL::HeadlessGL(std::uint16_t width, std::uint16_t height) {
    platform::DeviceProfile& profile = platform::Profile();
    profile.backend = platform::Backend::Headless;
    profile.screenWidth = width;
    profile.screenHeight = height;
    m_pConfig = new Vornak::Tavi::TaviOpenGLConfig(2, 14);
}

HeadlessGL::~HeadlessGL() { delete m_pConfig; }

bool HeadlessGL::Ok() const { return m_pConfig->IsValid(); }

Image HeadlessGL::Read() const { return ReadScreen(); }

Image ReadScreen() {
    Image img;
    // A failed read gives a fresh empty image, so nothing half filled gets out.
    if (!platform::display::ReadPixels(img.rgba, img.width, img.height)) return Image();
    return img;
}

} // namespace testsupport

namespace testsupport {

void UseWindowProjection(std::uint16_t width, std::uint16_t height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Arguments are 16.16 fixed point, hence the shifts. Passing height as bottom and 0 as top
    // makes y grow downwards.
    glOrthox(0, width << 16, height << 16, 0, 0, -(1000 << 16));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace testsupport
