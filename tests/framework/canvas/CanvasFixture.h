/*
 * Opens a headless screen for canvas tests and turns the drawn pixels into values a test can
 * compare. SetUp opens the screen before the test body, Make builds the one canvas the fixture
 * owns, and TearDown takes it all down. Results can be checked along two routes: Value reads the
 * canvas's packed buffer, while Show draws a texture to the screen and returns a copy of it. Value
 * needs a canvas from Make first; Show needs only the open screen and a texture.
 */
#ifndef TESTS_FRAMEWORK_CANVAS_CANVASFIXTURE_H
#define TESTS_FRAMEWORK_CANVAS_CANVASFIXTURE_H

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/PathRegistry.h"
#include "engine/gl/GLTexture.h"
#include "engine/screen/RenderTarget.h"
#include "engine/screen/ScreenManager.h"
#include "framework/canvas/Canvas.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace canvastest {

using mw::FixedPoint;
using mw::Vector3;
using testsupport::Rgba;

inline Vector3 V(double x, double y, double z = 0) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }
inline Vector3 Colour(double r, double g, double b) { return V(r, g, b); }

const Vector3 kRed = V(1, 0, 0);
const Vector3 kGreen = V(0, 1, 0);
const Vector3 kBlue = V(0, 0, 1);
const Vector3 kWhite = V(1, 1, 1);
const FixedPoint kOpaque = FixedPoint(1);

// The screen manager's headless screen, the path registry on a temporary title folder,
// and the window projection a frame draws under.
class CanvasFixture : public ::testing::Test {
protected:
    void OpenScreen(std::uint16_t width = 480, std::uint16_t height = 272) {
        // Size and title path go into the profile before the managers are created, so both start
        // with them in place. If the assert fails it leaves only OpenScreen; gtest then skips the
        // test body but still calls TearDown.
        m_profile->screenWidth = width;
        m_profile->screenHeight = height;
        m_profile->titlePath = m_dir / "Title";
        mw::ScreenManager::Create();
        ASSERT_NE(nullptr, mw::ScreenManager::Get());
        mw::PathRegistry::Create();
        mw::GLTexture::UnBind();
        mw::ScreenManager::GetPtr()->SetActiveScreen(0);
        testsupport::UseWindowProjection(width, height);
        m_screenW = width;
        m_screenH = height;
    }
    void SetUp() override { OpenScreen(); }
    void TearDown() override {
        // The canvas goes first, while the registry and screen manager it was made under still
        // exist.
        m_canvas.reset();
        mw::PathRegistry::Destroy();
        mw::ScreenManager::Destroy();
    }

    // Each call destroys the canvas made before it, so a reference from an earlier Make must not
    // be used again.
    mwfw::Canvas& Make(mw::PixelFormat::ePixelFormat format, std::uint16_t width = 480, std::uint16_t height = 272) {
        const mw::TextureFormat::eTextureFormat layout =
            format == mw::PixelFormat::eRGB565 ? mw::TextureFormat::eRGB : mw::TextureFormat::eRGBA;
        m_canvas.reset(new mwfw::Canvas(format, layout));
        m_canvas->Initialize(width, height);
        return *m_canvas;
    }

    // A texture as the screen shows it through a render target: canvas pixel (x, y), y
    // up from the bottom row.
    struct Shown {
        testsupport::Image image;
        std::uint16_t screenH = 0;
        // Image rows count from the top: with 272 rows, canvas row 0 is image row 271.
        Rgba At(int x, int y) const { return image.At(x, screenH - 1 - y); }
    };
    Shown Show(mw::GLTexture& texture) {
        glClearColorx(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        testsupport::UseWindowProjection(m_screenW, m_screenH);
        mw::RenderTarget target(0);
        target.Bind(&texture, false);
        target.UnBind();
        Shown s;
        s.image = testsupport::ReadScreen();
        s.screenH = m_screenH;
        return s;
    }

    // The packed buffer value at (x, y) after bringing the buffer up to date.
    std::uint32_t Value(int x, int y) {
        m_canvas->CaptureBuffer();
        return m_canvas->GetBuffer().Get(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    }

    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
    std::unique_ptr<mwfw::Canvas> m_canvas;
    std::uint16_t m_screenW = 0;
    std::uint16_t m_screenH = 0;
};

} // namespace canvastest

#endif
