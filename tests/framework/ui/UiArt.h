#ifndef TESTS_FRAMEWORK_UI_UIART_H
#define TESTS_FRAMEWORK_UI_UIART_H

#include <cstdint>
#include <string>

#include "tests/support/HeadlessGL.h"
#include "tests/support/SceneKit.h"
#include "tests/support/TileAnimWriter.h"

namespace uitest {

// Every look of a button, each in a colour of its own.
struct Look {
    const char* name;
    std::uint32_t rgba;
};
const Look kLooks[] = {{"Active", 0x20C020FFu},  {"Inactive", 0x808080FFu}, {"Select", 0x2060FFFFu},
                       {"Trigger", 0xFFC000FFu}, {"Activate", 0xFF2020FFu},  {"Prompt", 0xFF00FFFFu}};
const std::uint32_t kBackgroundRgba = 0x102030FFu;

inline testsupport::Rgba ToRgba(std::uint32_t c) {
    return testsupport::Rgba{std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
}

inline std::uint32_t LookRgba(const std::string& name) {
    for (const Look& look : kLooks)
        if (name == look.name) return look.rgba;
    return 0;
}

// A width x height button of three frames per look, anchored at its centre ("Origin"),
// hit on its whole picture ("Hotspot0").
inline testsupport::TileAnimSpec ButtonSpec(int width = 40, int height = 20) {
    testsupport::TileAnimSpec spec;
    for (const Look& look : kLooks) {
        testsupport::TileAnimSequenceSpec& seq = spec.Sequence(look.name);
        for (int f = 0; f < 3; ++f) seq.Frame(testsupport::TileAnimImage::Solid(width, height, look.rgba));
        seq.PointOnAllFrames("Origin", {std::int16_t(width / 2), std::int16_t(height / 2)})
            .RectOnAllFrames("Hotspot0", {0, 0, std::int16_t(width), std::int16_t(height)})
            .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, std::int16_t(width), std::int16_t(height)});
    }
    return spec;
}

// A full-screen 480 x 272 background "Idle" anchored at its centre, with the points
// "B0" to "B3" in a row at y 136, x 100, 180, 260, 340.
inline testsupport::TileAnimSpec BackgroundSpec() {
    testsupport::TileAnimSpec spec;
    testsupport::TileAnimSequenceSpec& idle = spec.Sequence("Idle");
    idle.Frame(testsupport::TileAnimImage::Solid(480, 272, kBackgroundRgba));
    idle.PointOnAllFrames("Origin", {240, 136}).RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 272});
    for (int i = 0; i < 4; ++i) idle.PointOnAllFrames("B" + std::to_string(i), {std::int16_t(100 + 80 * i), 136});
    return spec;
}

} // namespace uitest

#endif
