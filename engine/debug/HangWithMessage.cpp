/*
 * Formats a message, lays it out once on a text surface, then runs its own loop until button A
 * ends it. Each pass updates the host, pumps device events and polls input before it draws and
 * swaps, so the clock and button test at its end follows that pass's poll. The caller gets control
 * back only when the loop breaks, or at once when there is nothing to show the message with.
 */
#include "engine/debug/HangWithMessage.h"

#include <GLES/gl.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/input/Controller.h"
#include "engine/text/Font.h"
#include "engine/text/FontManager.h"
#include "engine/input/Input.h"
#include "engine/screen/ScreenManager.h"
#include "engine/text/TextProperties.h"
#include "engine/text/TextSurface.h"
#include "engine/screen/WindowManager.h"

namespace mw {

namespace {

const std::uint32_t kMinimumShowMs = 5000;
const FixedPoint kWrapWidth(318);

// Each line is the shortest piece from its start that is wider than the wrap width, so
// the character that crosses the limit stays on the line; the last line takes the rest.
void LayOutLines(const char* text, Font& font, TextSurface& surface, const TextProperties& style) {
    const std::size_t length = std::strlen(text);
    std::size_t start = 0;
    std::size_t count = 0;
    std::int32_t y = 0;
    // Each pass adds one character and measures the piece again from its start. If "abc" is the
    // first piece of "abcd" to be too wide, "abc" is drawn, start becomes 3 and "d" follows as the
    // last line. Empty text draws one empty piece and returns.
    for (;;) {
        const std::string piece(text + start, count);
        const bool wide = font.MeasureText(piece.c_str(), nullptr).x > kWrapWidth;
        const bool last = start + count >= length;
        if (wide || last) {
            surface.DrawText(piece.c_str(), &font, Rectangle(FixedPoint(), FixedPoint(y), FixedPoint(), FixedPoint()),
                             style);
            if (last) return;
            start += count;
            // One, not zero: text remains here, so the next piece holds a character and still ends
            // within it.
            count = 1;
            y += font.GetHeight();
        } else {
            ++count;
        }
    }
}

} // namespace

void HangWithMessage(const char* format, ...) {
    // A limit of 255 keeps at most 254 characters.
    char text[256] = {};
    if (format) {
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(text, 255, format, args);
        va_end(args);
        // After a formatting failure the buffer's contents can't be relied on.
        if (n < 0) text[0] = '\0';
    }

    GameHost* host = GameHost::s_pGameHost;
    Input* input = Input::s_pInput;
    ScreenManager* screens = ScreenManager::GetPtr();
    // Nothing could show the message or ever end the wait.
    if (!host || !input || !screens || !input->GetController(0)) {
        AutomationPrintf("HangWithMessage: %s", text);
        return;
    }

    FontManager* fonts = FontManager::sm_pInstance;
    Font* font = fonts ? fonts->GetFont("VKCurry", 12) : nullptr;
    TextProperties style;
    style.colour = Vector3(FixedPoint(), FixedPoint(1), FixedPoint());
    style.alpha = FixedPoint(1);
    style.shadowColour = Vector3(FixedPoint(0.5), FixedPoint(0.5), FixedPoint(0.5));
    style.shadowAlpha = FixedPoint(0.75);
    style.horizontalAlign = TextProperties::eAlignLeft;
    style.verticalAlign = TextProperties::eAlignTop;
    style.shadowOffsetX = 2;
    style.shadowOffsetY = 2;
    style.shadow = 0;
    TextSurface surface;
    surface.Initialise(320, 240, 200);
    // Without a font the backdrop still shows and the wait still runs.
    if (font) LayOutLines(text, *font, surface, style);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom 240 and top 0 make y grow downwards, as LayOutLines counts it.
    glOrthox(0, FixedPoint(320).Raw(), FixedPoint(240).Raw(), 0, 0, FixedPoint(-1000).Raw());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    static const GLshort kBackdrop[18] = {0, 0, 0, 320, 0, 0, 0, 240, 0, 0, 240, 0, 320, 0, 0, 320, 240, 0};
    const GLfixed one = FixedPoint(1).Raw();
    const std::uint32_t start = host->m_CurrentTime;
    for (;;) {
        host->Update();
        HangWithMessage_pf::PumpDeviceEvents();
        input->Update(0);
        if (WindowManager::sm_pInstance) WindowManager::sm_pInstance->Clear();

        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_SHORT, 0, kBackdrop);
        glColor4x(0, 0, 0, one);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        // The current colour persists in GL, so the backdrop's black is replaced before the text
        // is drawn.
        glColor4x(one, one, one, one);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        surface.Draw();
        screens->SwapBuffers(0);

        // Presses of A during the first five seconds are ignored.
        Controller* controller = input->GetController(0);
        // Unsigned subtraction stays right when the clock wraps: from 4294967000 to 5000 gives
        // 5296, which passes. Exactly 5000 does not.
        if (host->m_CurrentTime - start > kMinimumShowMs && controller &&
            controller->GetTriggeredButtons(BUTTON_A) != 0)
            break;
    }

    // Released only after the last draw; a font implies that fonts is set.
    if (font) fonts->ReleaseFont(font);
}

} // namespace mw
