#ifndef MW_SCREEN_H
#define MW_SCREEN_H

#include <cstdint>
#include <vector>

#include "engine/core/EventSource.h"
#include "engine/screen/Screen_pf.h"
#include "engine/screen/TouchStateData.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"

namespace mw {

class Accelerometer;

// One display as the game sees it: its size in device pixels, the rectangle of virtual
// pixels the game draws and hit-tests in, the orientation the device is held in (0
// upright, 3 the half turn, 1 and 2 the quarter turns that exchange width and height),
// and the touches with their pressed, held and released states.
class Screen : public Screen_pf, public EventListener<Accelerometer> {
public:
    // One touch.
    struct MultiTouchState {
        std::int32_t m_Id;
        Vector2 m_DownPosition;    // virtual pixels where it went down
        Vector2 m_CurrentPosition; // latest sample while down
        Vector2 m_UpPosition;      // where it was released
        Vector2 m_LastPosition;    // written with each of the three above
        std::uint32_t m_Time;      // GameHost's m_CurrentTime at the last of those writes
        std::uint16_t m_TapCount;
        FixedPoint m_Value;
        bool m_bDown;
        bool m_bPressed;           // went down with the latest sample
        bool m_bReleased;          // went up with the latest sample
        bool m_bCancelled;         // released by the device's wake, not lifted by the child

        explicit MultiTouchState(std::int32_t id = 0)
            : m_Id(id), m_Time(0), m_TapCount(0), m_Value(), m_bDown(false), m_bPressed(false),
              m_bReleased(false), m_bCancelled(false) {}
        bool IsTouchReleased() const { return m_bReleased; }
    };
    typedef std::vector<MultiTouchState> TouchList;

    static const std::uint32_t kNoId = 0xFFFFFFFFu;
    static const std::uint32_t kAllOrientations = 15;

    Screen();
    Screen(std::uint32_t id, std::uint16_t width, std::uint16_t height, std::uint16_t virtualWidth,
           std::uint16_t virtualHeight);
    virtual ~Screen();

    // Type 1 with an allowed orientation 0..3 turns the screen; anything else is ignored.
    void OnEventOccurred(Accelerometer* source, const EventData* data) override;

    // The mapping as the orientation shows it: 1 and 2 exchange its width and height.
    void GetVirtualPixelMapping(Rectangle& out) const;
    FixedPoint GetVirtualPixelLeft() const;
    FixedPoint GetVirtualPixelTop() const;

    // A point in -1..1 (y up) as whole virtual pixels, through the orientation.
    Vector2 GetVirtualPixelFromDeviceNormalizedPixel(FixedPoint x, FixedPoint y) const;
    // A device pixel (y down) as whole virtual pixels.
    Vector2 GetVirtualPixelFromDevicePixel(FixedPoint x, FixedPoint y) const;
    // A virtual pixel as a whole device pixel over the stored mapping (no orientation).
    Vector2 GetDevicePixelFromVirtualPixel(FixedPoint x, FixedPoint y) const;
    // The centre of a device pixel in -1..1 with y up, as touch records are read.
    Vector2 NormalizeDevicePixel(FixedPoint x, FixedPoint y) const;

    // Folds one sample into the touch list; a released record goes at the next call.
    void UpdateTouchState(const TouchStateData& sample);
    void ResetTouchState();
    bool WasTouchDoubleTap() const;

    // Follows the orientation events of the device's accelerometer, or stops (putting the
    // accelerometer's update interval back). Switching on needs one: the input singleton
    // hands its accelerometer in while it exists.
    void EnableAutoOrientation(bool on);
    static void SetDeviceAccelerometer(Accelerometer* accelerometer) { s_pDeviceAccelerometer = accelerometer; }
    static Accelerometer* GetDeviceAccelerometer() { return s_pDeviceAccelerometer; }
    bool IsAutoOrientationEnabled() const { return m_bAutoOrientation; }
    // The interval automatic orientation asks of the accelerometer: the saved one, or
    // 1.0 when that is 0 or above 1.0.
    static FixedPoint AutoOrientationInterval(FixedPoint saved);

    std::uint32_t GetId() const { return m_Id; }
    std::uint16_t GetDeviceWidth() const { return m_DeviceWidth; }
    std::uint16_t GetDeviceHeight() const { return m_DeviceHeight; }
    std::uint16_t GetVirtualWidth() const { return m_VirtualWidth; }
    std::uint16_t GetVirtualHeight() const { return m_VirtualHeight; }
    const TouchList& GetTouchList() const { return m_TouchList; }
    std::uint32_t GetOrientation() const { return m_Orientation; }
    void SetOrientation(std::uint32_t orientation) { m_Orientation = orientation; }

    // Read and set directly by their owners.
    Rectangle m_VirtualPixelMapping;   // stored (unturned) mapping, 16.16 virtual pixels
    std::uint32_t m_Orientation = 0;
    std::uint32_t m_AllowedOrientations = kAllOrientations; // bit n allows orientation n

private:
    static Accelerometer* s_pDeviceAccelerometer;
    std::uint32_t m_Id = kNoId;
    std::uint16_t m_DeviceWidth = 0;
    std::uint16_t m_DeviceHeight = 0;
    std::uint16_t m_VirtualWidth = 0;
    std::uint16_t m_VirtualHeight = 0;
    TouchList m_TouchList;
    FixedPoint m_SavedUpdateInterval;
    bool m_bAutoOrientation = false;
};

// The touch the game reads: the screen's first; null without a screen or a touch.
inline const Screen::MultiTouchState* FirstTouch(const Screen* screen) {
    if (!screen || screen->GetTouchList().empty()) return nullptr;
    return &screen->GetTouchList().front();
}

} // namespace mw

#endif
