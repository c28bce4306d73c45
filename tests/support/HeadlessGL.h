#ifndef TESTS_SUPPORT_HEADLESSGL_H
#define TESTS_SUPPORT_HEADLESSGL_H

#include <cstdint>
#include <vector>

#include "platform/display/TaviOpenGLConfig.h"

namespace testsupport {

struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

// Pixels read back from the surface: RGBA, rows from the top.
struct Image {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return rgba.empty(); }
    // (0, 0) is the top-left pixel; outside the image gives {0, 0, 0, 0}.
    Rgba At(int x, int y) const;
    // Pixels equal to c.
    std::size_t Count(Rgba c) const;
};

// A current OpenGL ES 1.1 context on the platform's headless display (the same code the
// engine's screen set-up runs), sized like the device screen unless told otherwise.
// The device profile is switched to the headless backend and that size.
class HeadlessGL {
public:
    explicit HeadlessGL(std::uint16_t width = 480, std::uint16_t height = 272);
    ~HeadlessGL();
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    bool Ok() const;
    Image Read() const;
    Vornak::Tavi::TaviOpenGLConfig& Config() { return *m_pConfig; }

private:
    Vornak::Tavi::TaviOpenGLConfig* m_pConfig;
};

// The whole surface of the open display, read now.
Image ReadScreen();

// The 2D projection windows draw under on an upright screen: the viewport over
// width x height, virtual pixels with y down, depths 0 to 1000; model-view identity.
void UseWindowProjection(std::uint16_t width = 480, std::uint16_t height = 272);

} // namespace testsupport

#endif
