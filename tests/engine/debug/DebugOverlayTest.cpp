// The debug overlay: queueing, drawing and expiring screen and world items, text lines and
// their wrap, bounded formatting, read back from the headless GL context.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/files/PathRegistry.h"
#include "engine/view/Camera.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/text/Font.h"
#include "engine/text/FontManager.h"
#include "engine/screen/ScreenManager.h"
#include "tests/support/FontWriter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

using mw::DebugOverlay;
using mw::FixedPoint;
using mw::Vector3;
using testsupport::Image;
using testsupport::Rgba;

namespace {

const Vector3 kRed(FixedPoint(1), FixedPoint(), FixedPoint());
const Vector3 kGreen(FixedPoint(), FixedPoint(1), FixedPoint());
const Vector3 kBlue(FixedPoint(), FixedPoint(), FixedPoint(1));
const Rgba kRedPixel{255, 0, 0, 255};
const Rgba kGreenPixel{0, 255, 0, 255};
const Rgba kBluePixel{0, 0, 255, 255};
// The clear colour as it reads back: 0x8080 in 16.16 is about 0.502, and 0.502 * 255 = 128.
const Rgba kGrey{128, 128, 128, 255};
const int kLine = 8;

Vector3 P(double x, double y, double z = 0) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

// Every printable character a solid box 4 pixels wide with an advance of 5, line height 8.
testsupport::FontSpec BoxFont() {
    testsupport::FontSpec spec;
    spec.lineHeight = kLine;
    // A space has an advance but no box, so it moves the pen and covers nothing.
    spec.Box(' ', 0, 5);
    for (int c = 33; c < 127; ++c) spec.Box(static_cast<std::uint16_t>(c), 4, 5);
    return spec;
}

class DebugOverlayTest : public ::testing::Test {
protected:
    // Called by each test instead of being SetUp, as one test needs a lower screen. It must come
    // before Overlay(), which dereferences the instance unchecked.
    void Open(std::uint16_t width = 480, std::uint16_t height = 272) {
        m_profile->titlePath = m_dir / "Title";
        m_profile->screenWidth = width;
        m_profile->screenHeight = height;
        // The font file has to be in place before DebugOverlay::Create, after which the overlay
        // already holds this font at size 7.
        testsupport::SaveFont(m_dir / "Title/Fonts", "Debug", 7, BoxFont());
        mw::PathRegistry::Create();
        mw::ScreenManager::Create();
        mw::FontManager::Create();
        DebugOverlay::Create();
        ASSERT_NE(nullptr, DebugOverlay::sm_pInstance);
        mw::ScreenManager::GetPtr()->SetActiveScreen(0);
        // The backdrop behind the strings is translucent, and these factors mix it with the grey
        // already on the screen.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Clear();
    }
    void TearDown() override {
        // The overlay holds a reference to its font, so it goes while the font manager is still
        // there.
        DebugOverlay::Destroy();
        mw::FontManager::Destroy();
        mw::ScreenManager::Destroy();
        mw::PathRegistry::Destroy();
    }
    static void Clear() {
        glClearColorx(0x8080, 0x8080, 0x8080, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static DebugOverlay& Overlay() { return *DebugOverlay::sm_pInstance; }

    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
};

} // namespace

TEST_F(DebugOverlayTest, OneOverlayOnTheScreenWithTheDebugFont) {
    Open();
    DebugOverlay* first = DebugOverlay::sm_pInstance;
    // A second Create keeps the first instance and does not take the font again: the reference
    // count below is still 1.
    DebugOverlay::Create();
    EXPECT_EQ(first, DebugOverlay::sm_pInstance);
    EXPECT_STREQ("DebugOverlay", first->GetTypeInfo()->name);
    EXPECT_EQ(mw::HashString("DebugOverlay"), first->GetTypeInfo()->id);
    EXPECT_TRUE(mw::IsOfType<mw::Window>(first));
    EXPECT_EQ(mw::ScreenManager::Get(), first->GetScreen());
    EXPECT_EQ(mw::Vector2(FixedPoint(480), FixedPoint(272)), first->GetSize());

    ASSERT_NE(nullptr, first->GetFont());
    EXPECT_EQ(kLine, first->GetFont()->GetHeight());
    const mw::FontData* record = mw::FontManager::sm_pInstance->FindFontData(first->GetFont());
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(7u, record->size);
    EXPECT_EQ(1u, record->referenceCount);
    EXPECT_EQ(480u, first->GetTextSurface().GetWidth());
    // 24 pixels are three lines of the 8-pixel font. The 500 glyphs below are the limit that the
    // 511-character string of the formatting test runs into.
    EXPECT_EQ(24u, first->GetTextSurface().GetHeight());
    EXPECT_EQ(500u, first->GetTextSurface().GetGlyphCapacity());

    DebugOverlay::Destroy();
    EXPECT_EQ(nullptr, DebugOverlay::sm_pInstance);
    EXPECT_EQ(0u, mw::FontManager::sm_pInstance->GetFontCount());
    // Destroy with no instance must do nothing, and TearDown makes one more such call after this
    // one.
    DebugOverlay::Destroy();
}

TEST_F(DebugOverlayTest, ScreenStringsStackInQueueOrderAndOnlyPersistentOnesStay) {
    Open();
    Overlay().AddString(false, kRed, "A");
    Overlay().AddString(true, kGreen, "B%d", 2);
    Overlay().AddString(false, kBlue, "C");
    ASSERT_EQ(3u, Overlay().GetScreenStrings().size());
    // The format is applied when the string is queued: the item keeps the finished text, not the
    // format and its arguments.
    EXPECT_EQ("B2", Overlay().GetScreenStrings()[1].m_Text);
    Overlay().Draw();
    Image img = testsupport::ReadScreen();
    // A glyph's box covers 4 pixels from its left edge, so (1, 1) is inside the first glyph of row
    // 0 and (1, 9) inside that of row 1.
    EXPECT_EQ(kRedPixel, img.At(1, 1));
    EXPECT_EQ(kGreenPixel, img.At(1, kLine + 1));
    EXPECT_EQ(kBluePixel, img.At(1, 2 * kLine + 1));
    // The backdrop runs one pixel past the measured width and darkens what is behind.
    const Rgba backdrop = img.At(5, 1);
    // 77 is what black at 40 percent over the grey would leave: 128 * 0.6 = 76.8.
    EXPECT_NEAR(77, backdrop.r, 3);
    EXPECT_EQ(kGrey, img.At(7, 1));
    EXPECT_EQ(kGrey, img.At(1, 3 * kLine + 1));

    ASSERT_EQ(1u, Overlay().GetScreenStrings().size());
    EXPECT_EQ("B2", Overlay().GetScreenStrings()[0].m_Text);
    Clear();
    Overlay().Draw();
    img = testsupport::ReadScreen();
    // A string's row comes from its place in the queue at the time of Draw. With "A" gone, "B2"
    // moves up from row 1 to row 0.
    EXPECT_EQ(kGreenPixel, img.At(1, 1));
    EXPECT_EQ(kGrey, img.At(1, kLine + 1));
    EXPECT_EQ(1u, Overlay().GetScreenStrings().size());
}

TEST_F(DebugOverlayTest, LinesPastTheBottomStartAgainAtTheTop) {
    // A height of 40 pixels holds five lines, so the sixth string takes row 0 again and its blue
    // box covers the first red one.
    Open(480, 5 * kLine);
    const Vector3 colours[6] = {kRed, kRed, kRed, kRed, kRed, kBlue};
    for (const Vector3& c : colours) Overlay().AddString(false, c, "X");
    Overlay().Draw();
    const Image img = testsupport::ReadScreen();
    EXPECT_EQ(kBluePixel, img.At(1, 1));
    EXPECT_EQ(kRedPixel, img.At(1, 4 * kLine + 1));
}

TEST_F(DebugOverlayTest, FormattingIsBoundedAndEmptyTextShowsAsNull) {
    Open();
    Overlay().AddString(false, kRed, "%s", "");
    const std::string longText(2000, 'A');
    Overlay().AddString(false, kRed, "%s", longText.c_str());
    // Without a camera the position is in screen pixels, and its depth of 9 is dropped, as the
    // check of m_Position shows.
    Overlay().AddString(false, P(30, 40, 9), nullptr, kGreen, "at %d,%d", 30, 40);
    ASSERT_EQ(2u, Overlay().GetScreenStrings().size());
    EXPECT_EQ("<null>", Overlay().GetScreenStrings()[0].m_Text);
    EXPECT_EQ(std::string(DebugOverlay::kMaxText, 'A'), Overlay().GetScreenStrings()[1].m_Text);
    ASSERT_EQ(1u, Overlay().GetWorldStrings().size());
    EXPECT_EQ("at 30,40", Overlay().GetWorldStrings()[0].m_Text);
    EXPECT_EQ(P(30, 40, 0), Overlay().GetWorldStrings()[0].m_Position);

    Overlay().Draw();
    const Image img = testsupport::ReadScreen();
    EXPECT_EQ(kRedPixel, img.At(1, 1)); // "<null>"
    // 511 glyphs do not fit the surface's 500: the backdrop is drawn, the text is not.
    EXPECT_NEAR(77, img.At(1, kLine + 1).r, 3);
    EXPECT_NEAR(77, img.At(470, kLine + 1).r, 3);
    EXPECT_EQ(kGreenPixel, img.At(31, 41));
    // Draw also drops the one-frame string whose text did not fit the surface, so it is not tried
    // again in the next frame.
    EXPECT_TRUE(Overlay().GetScreenStrings().empty());
    EXPECT_TRUE(Overlay().GetWorldStrings().empty());
}

TEST_F(DebugOverlayTest, ClearingPersistentItemsKeepsToItsKind) {
    Open();
    // Each list gets one one-frame and one persistent item. Clearing the graphics leaves 1 line,
    // rectangle and point but both strings in each string list; clearing the strings gives the
    // reverse.
    const struct {
        const char* what;
        bool strings;
        std::size_t screenStrings, worldStrings, lines, rects, points;
    } cases[] = {
        {"graphics", false, 2, 2, 1, 1, 1},
        {"strings", true, 1, 1, 2, 2, 2},
    };
    for (const auto& c : cases) {
        for (bool persistent : {false, true}) {
            Overlay().AddString(persistent, kRed, "s");
            Overlay().AddString(persistent, P(1, 1), nullptr, kRed, "w");
            Overlay().AddLine(persistent, P(0, 0), P(1, 1), nullptr, kRed, 1);
            Overlay().AddRect(persistent, P(0, 0), P(1, 1), nullptr, kRed, 1);
            Overlay().AddPoint(persistent, P(0, 0), nullptr, kRed, 1);
        }
        if (c.strings)
            Overlay().ClearPersistentStrings();
        else
            Overlay().ClearPersistentGraphics();
        EXPECT_EQ(c.screenStrings, Overlay().GetScreenStrings().size()) << c.what;
        EXPECT_EQ(c.worldStrings, Overlay().GetWorldStrings().size()) << c.what;
        EXPECT_EQ(c.lines, Overlay().GetLines().size()) << c.what;
        EXPECT_EQ(c.rects, Overlay().GetRects().size()) << c.what;
        EXPECT_EQ(c.points, Overlay().GetPoints().size()) << c.what;
        // What is left of the cleared kind is the one-frame item; Draw takes it.
        Overlay().Draw();
        // Draw took the one-frame items, and these two calls take the persistent ones of the kind
        // not cleared above, so the next case starts from empty lists.
        Overlay().ClearPersistentStrings();
        Overlay().ClearPersistentGraphics();
        EXPECT_TRUE(Overlay().GetScreenStrings().empty() && Overlay().GetLines().empty() &&
                    Overlay().GetPoints().empty()) << c.what;
    }

    std::vector<mw::DebugPoint> points(4);
    points[1].m_bPersistent = 1;
    points[3].m_bPersistent = 1;
    points[3].m_Size = 9;
    // The flag names the kind to remove: false takes out the two elements not marked persistent.
    // The others keep their order, so the old points[3], of size 9, is now points[1].
    DebugOverlay::ClearListElements(points, false);
    ASSERT_EQ(2u, points.size());
    EXPECT_EQ(9u, points[1].m_Size);
}

TEST_F(DebugOverlayTest, DrawsLinesRectanglesAndPointsInScreenPixels) {
    Open();
    // A half coordinate is the middle of a pixel, so the line at y = 100.5 falls on row 100 and
    // not on the border between two rows.
    Overlay().AddLine(false, P(10, 100.5), P(60, 100.5), nullptr, kRed, 1);
    // Corners at different depths: drawn flat at the first corner's, so nothing is clipped.
    Overlay().AddRect(true, P(100.5, 100.5, 10), P(140.5, 130.5, 5000), nullptr, kGreen, 1);
    // Size 5 centred on 200.5 spans 198 to 203, which is columns 198 to 202; in the same way it
    // fills rows 48 to 52.
    Overlay().AddPoint(false, P(200.5, 50.5), nullptr, kBlue, 5);
    EXPECT_EQ(1, Overlay().GetPoints()[0].m_Active);
    Overlay().Draw();
    Image img = testsupport::ReadScreen();
    EXPECT_EQ(kRedPixel, img.At(30, 100));
    EXPECT_EQ(kGrey, img.At(30, 98));
    for (const auto& px : {std::make_pair(120, 100), std::make_pair(120, 130), std::make_pair(100, 115),
                           std::make_pair(140, 115)})
        EXPECT_EQ(kGreenPixel, img.At(px.first, px.second)) << px.first << "," << px.second;
    EXPECT_EQ(kGrey, img.At(120, 115));
    for (int y = 48; y < 53; ++y)
        for (int x = 198; x < 203; ++x) EXPECT_EQ(kBluePixel, img.At(x, y)) << x << "," << y;
    EXPECT_EQ(kGrey, img.At(203, 50));
    // Draw leaves GL's point size at that of the point it drew; 5 << 16 is 5 in 16.16.
    GLfixed size = 0;
    glGetFixedv(GL_POINT_SIZE, &size);
    EXPECT_EQ(5 << 16, size);

    EXPECT_TRUE(Overlay().GetLines().empty());
    EXPECT_TRUE(Overlay().GetPoints().empty());
    ASSERT_EQ(1u, Overlay().GetRects().size());
    Clear();
    Overlay().Draw();
    img = testsupport::ReadScreen();
    EXPECT_EQ(kGreenPixel, img.At(120, 100));
    EXPECT_EQ(kGrey, img.At(30, 100));

    // An item that is not active is skipped.
    mw::DebugPoint off;
    off.m_Active = 0;
    off.m_Position = P(300, 50);
    off.m_Color = kRed;
    off.m_Size = 4;
    // Called directly, past the queue, because an item queued by AddPoint has m_Active set to 1.
    Overlay().DrawPoint(off);
    EXPECT_EQ(kGrey, testsupport::ReadScreen().At(300, 50));
}

TEST_F(DebugOverlayTest, WorldItemsFollowTheCameraAndTheMatricesAreKept) {
    Open();
    mw::Camera camera;
    camera.SnapToPosition(P(300, 200));
    camera.Update(0);
    // The camera's position falls on the screen's centre (240, 136). (320, 210) is 20 right of and
    // 10 below (300, 200), which gives (260, 146).
    const Vector3 onScreen = camera.WorldToScreen(P(320, 210));
    ASSERT_EQ(P(260, 146), onScreen);

    Overlay().AddPoint(false, P(320.5, 210.5), &camera, kBlue, 3);
    Overlay().AddLine(false, P(300, 230.5), P(340, 230.5), &camera, kRed, 1);
    // World positions move by the same -60 and -64: (400, 100) becomes (340, 36), and the pixel
    // read below is one inside the glyph's box.
    Overlay().AddString(false, P(400, 100), &camera, kGreen, "W");

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With a plain identity here, a matrix reset by Draw could not be told from one put back.
    glTranslatex(7 << 16, 3 << 16, 0);
    GLfixed before[16], after[16];
    glGetFixedv(GL_MODELVIEW_MATRIX, before);
    Overlay().Draw();
    glGetFixedv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << i;

    const Image img = testsupport::ReadScreen();
    EXPECT_EQ(kBluePixel, img.At(260, 146));
    EXPECT_EQ(kRedPixel, img.At(250, 166));
    EXPECT_EQ(kGreenPixel, img.At(341, 37));
    // The "W" would show here if its world position had been used as screen pixels.
    EXPECT_EQ(kGrey, img.At(401, 101));
}
