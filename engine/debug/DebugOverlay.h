#ifndef MW_DEBUGOVERLAY_H
#define MW_DEBUGOVERLAY_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/debug/DebugLine.h"
#include "engine/debug/DebugPoint.h"
#include "engine/debug/DebugRect.h"
#include "engine/debug/DebugString.h"
#include "engine/text/TextProperties.h"
#include "engine/text/TextSurface.h"
#include "engine/screen/Window.h"
#include "engine/math/Vector3.h"

namespace mw {

class Camera;
class Camera3D;
class Font;

// The window any part of the system queues debug graphics on: points, lines and
// rectangles in screen pixels, in a 2D scene's world (through its camera) or in a 3D world
// (through a 3D camera's view and projection), and text
// lines stacked down the left edge or placed in a world. Items live for the next Draw, or
// until cleared when persistent. The title draws it after every other window.
class DebugOverlay : public Window {
    MW_DECLARE_RTTI
public:
    // Longest formatted text kept, in characters.
    static const std::size_t kMaxText = 511;

    static DebugOverlay* sm_pInstance;
    // Creates the overlay on the screen manager's screen and loads its font; nothing when
    // it exists.
    static void Create();
    static void Destroy();

    DebugOverlay();
    ~DebugOverlay() override;

    // The font "Debug" at size 7 and the text surface; nothing once the font is set.
    void Initialize();

    void AddPoint(bool persistent, const Vector3& position, Camera* camera, const Vector3& colour, std::uint32_t size);
    void AddLine(bool persistent, const Vector3& from, const Vector3& to, Camera* camera, const Vector3& colour,
                 std::uint32_t width);
    void AddRect(bool persistent, const Vector3& corner, const Vector3& oppositeCorner, Camera* camera,
                 const Vector3& colour, std::uint32_t width);
    // The same items in the 3D world of a camera, which must outlive them.
    void AddPoint3D(bool persistent, const Vector3& position, Camera3D* camera, const Vector3& colour,
                    std::uint32_t size);
    void AddLine3D(bool persistent, const Vector3& from, const Vector3& to, Camera3D* camera, const Vector3& colour,
                   std::uint32_t width);
    void AddRect3D(bool persistent, const Vector3& corner, const Vector3& oppositeCorner, Camera3D* camera,
                   const Vector3& colour, std::uint32_t width);
    // A line of text down the left edge of the screen. Formatted text is cut to kMaxText
    // characters; an empty result shows as "<null>".
    void AddString(bool persistent, const Vector3& colour, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Text at a position in a 2D world (z set to 0).
    void AddString(bool persistent, const Vector3& position, Camera* camera, const Vector3& colour, const char* format,
                   ...) __attribute__((format(printf, 6, 7)));

    void ClearPersistentGraphics();
    void ClearPersistentStrings();

    void Update(std::uint32_t ms) override;
    // Draws everything queued, then drops the items that are not persistent.
    void Draw() override;

    // Removes, keeping the order of the rest, every item whose persistent flag is persistent.
    template <typename T>
    static void ClearListElements(std::vector<T>& items, bool persistent) {
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [persistent](const T& item) { return (item.m_bPersistent != 0) == persistent; }),
                    items.end());
    }

    void SetupCamera(const DebugItem& item) const;
    void TeardownCamera(const DebugItem& item) const;
    void DrawPoint(const DebugPoint& point);
    void DrawLine(const DebugLine& line);
    void DrawRect(const DebugRect& rect);
    void DrawTextElement(std::int16_t x, std::int16_t y, std::int16_t lineHeight, const DebugString& string);
    void DrawWorldString(std::int16_t lineHeight, const DebugString& string);

    const std::vector<DebugString>& GetScreenStrings() const { return m_ScreenStrings; }
    const std::vector<DebugString>& GetWorldStrings() const { return m_WorldStrings; }
    const std::vector<DebugLine>& GetLines() const { return m_Lines; }
    const std::vector<DebugRect>& GetRects() const { return m_Rects; }
    const std::vector<DebugPoint>& GetPoints() const { return m_Points; }
    Font* GetFont() const { return m_pFont; }
    const TextSurface& GetTextSurface() const { return m_TextSurface; }

private:
    TextProperties m_TextStyle;
    TextSurface m_TextSurface;
    std::vector<DebugString> m_ScreenStrings;
    std::vector<DebugString> m_WorldStrings;
    std::vector<DebugLine> m_Lines;
    std::vector<DebugRect> m_Rects;
    std::vector<DebugPoint> m_Points;
    Font* m_pFont;
};

} // namespace mw

#endif
