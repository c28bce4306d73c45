/*
 * Converts points between device pixels, the -1..1 range and virtual pixels, and keeps the touch
 * list and the orientation. Touch samples arrive in -1..1, are turned by the current orientation
 * and mapped onto the turned rectangle, then stored in a record found by touch id. The orientation
 * changes through SetOrientation, by direct writes, or through accelerometer events while
 * automatic orientation is on. That accelerometer pointer is shared by all screens.
 */
#include "engine/screen/Screen.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/screen/Accelerometer.h"
#include "engine/math/SnapToPixel.h"

namespace mw {

Accelerometer* Screen::s_pDeviceAccelerometer = nullptr;

// The out-of-class definitions give the constants storage, which older C++ standards need once one
// is bound to a reference.
const std::uint32_t Screen::kNoId;
const std::uint32_t Screen::kAllOrientations;

namespace {

// The sign is removed before the fraction, so -480.5 and 480.5 both give 480.
FixedPoint AbsWhole(FixedPoint v) {
    const FixedPoint a = v < FixedPoint() ? -v : v;
    return FixedPoint(a.ToInt());
}

// value x num / den with the product kept whole in 64 bits, rounded toward minus
// infinity like the 16.16 product. den must not be 0.
FixedPoint ScaleExact(FixedPoint value, FixedPoint num, FixedPoint den) {
    // Two raw 16.16 values multiply to 32 fraction bits, and dividing by a raw 16.16 value brings
    // that back to 16. Moving a negative sign from den to the product lets the rounding step test
    // p alone.
    std::int64_t p = static_cast<std::int64_t>(value.Raw()) * num.Raw();
    std::int64_t d = den.Raw();
    if (d < 0) {
        p = -p;
        d = -d;
    }
    std::int64_t q = p / d;
    // C++ division drops the fraction toward zero, so -7 / 2 gives -3 with a remainder; the step
    // down makes it -4.
    if (p % d != 0 && p < 0) --q;
    return FP_RAW(WrapTo32(q));
}

std::uint32_t Now() { return GameHost::s_pGameHost ? GameHost::s_pGameHost->m_CurrentTime : 0u; }

} // namespace

Screen::Screen() {
    m_TouchList.reserve(5);
}

// The mapping starts one-to-one with the device pixels; the virtual size is only stored and does
// not shape it.
Screen::Screen(std::uint32_t id, std::uint16_t width, std::uint16_t height, std::uint16_t virtualWidth,
               std::uint16_t virtualHeight)
    : m_VirtualPixelMapping(FixedPoint(), FixedPoint(), FixedPoint(static_cast<int>(width)),
                            FixedPoint(static_cast<int>(height))),
      m_Id(id), m_DeviceWidth(width), m_DeviceHeight(height), m_VirtualWidth(virtualWidth),
      m_VirtualHeight(virtualHeight) {
    m_TouchList.reserve(5);
}

// Switching off takes this screen out of the accelerometer's listeners, which would otherwise keep
// a pointer to a destroyed object.
Screen::~Screen() { EnableAutoOrientation(false); }

FixedPoint Screen::AutoOrientationInterval(FixedPoint saved) {
    return (saved == FixedPoint() || saved > FixedPoint(1)) ? FixedPoint(1) : saved;
}

// Switching on while already on first detaches and restores the interval, then attaches again. The
// saved value is therefore the accelerometer's own interval and not the one this screen asked for.
void Screen::EnableAutoOrientation(bool on) {
    Accelerometer* accelerometer = s_pDeviceAccelerometer;
    if (m_bAutoOrientation) {
        if (accelerometer) {
            accelerometer->RemoveListener(this);
            accelerometer->SetUpdateInterval(m_SavedUpdateInterval);
        }
        m_bAutoOrientation = false;
        if (!on) return;
    } else if (!on) {
        return;
    }
    if (!accelerometer) {
        AutomationPrintf("Screen::EnableAutoOrientation: no input to follow\n");
        return;
    }
    // Read before the interval is changed, since this is the value put back when following stops.
    m_SavedUpdateInterval = accelerometer->GetUpdateInterval();
    accelerometer->AddListener(this);
    const FixedPoint interval = AutoOrientationInterval(m_SavedUpdateInterval);
    if (interval != m_SavedUpdateInterval) accelerometer->SetUpdateInterval(interval);
    m_bAutoOrientation = true;
}

void Screen::OnEventOccurred(Accelerometer*, const EventData* data) {
    if (!data || data->type != Accelerometer::kOrientationEvent) return;
    const std::uint32_t n = data->value;
    // The range test comes first and keeps the shift within the mask's bits. With a mask of 9,
    // orientations 0 and 3 pass and 1 is ignored, as 9 & 2 is 0.
    if (n > 3 || (m_AllowedOrientations & (1u << n)) == 0) return;
    m_Orientation = n;
}

// Edges are scaled, not swapped: on a 480 x 272 extent a left edge of 48 becomes 27.2, the same
// share of the new width. Using magnitudes for the ratio keeps each edge's sign.
void Screen::GetVirtualPixelMapping(Rectangle& out) const {
    out = m_VirtualPixelMapping;
    if (m_Orientation != 1 && m_Orientation != 2) return;
    const FixedPoint w = AbsWhole(m_VirtualPixelMapping.right - m_VirtualPixelMapping.left);
    const FixedPoint h = AbsWhole(m_VirtualPixelMapping.bottom - m_VirtualPixelMapping.top);
    // A mapping without width or height has no turned form.
    if (w == FixedPoint() || h == FixedPoint()) return;
    // Scaled through one 64-bit product, so the 480 x 272 mapping turns to exactly 272 x 480
    // (a 16.16 ratio first would leave 271.9995).
    out.left = ScaleExact(m_VirtualPixelMapping.left, h, w);
    out.right = ScaleExact(m_VirtualPixelMapping.right, h, w);
    out.top = ScaleExact(m_VirtualPixelMapping.top, w, h);
    out.bottom = ScaleExact(m_VirtualPixelMapping.bottom, w, h);
}

FixedPoint Screen::GetVirtualPixelLeft() const {
    Rectangle r;
    GetVirtualPixelMapping(r);
    return r.left;
}

FixedPoint Screen::GetVirtualPixelTop() const {
    Rectangle r;
    GetVirtualPixelMapping(r);
    return r.top;
}

// Undoes the turn the projection applies, so a touch lands on what is drawn there. In orientation
// 1 the middle of the device's top edge, (0, 1), becomes (-1, 0), the left edge of the turned
// mapping.
Vector2 Screen::GetVirtualPixelFromDeviceNormalizedPixel(FixedPoint x, FixedPoint y) const {
    FixedPoint tx = x;
    FixedPoint ty = y;
    switch (m_Orientation) {
    case 1: tx = -y; ty = x; break;
    case 2: tx = y; ty = -x; break;
    case 3: tx = -x; ty = -y; break;
    default: break;
    }
    Rectangle r;
    GetVirtualPixelMapping(r);
    const FixedPoint one(1);
    // The shift halves 0..2 to 0..1. On an unturned 480 x 272 mapping, (0.5, 0.5) gives 0.75 of
    // the width, 360, and one minus 0.75 of the height, 68, as y changes from up to down.
    const FixedPoint halfX = FP_RAW((tx + one).Raw() >> 1);
    const FixedPoint halfY = FP_RAW((ty + one).Raw() >> 1);
    const FixedPoint vx = r.left + (r.right - r.left) * halfX;
    const FixedPoint vy = r.top + (r.bottom - r.top) * (one - halfY);
    return Vector2(SnapToPixel(vx), SnapToPixel(vy));
}

// Adding half a pixel aims at the centre: with a width of 480, x = 0 gives -239.5 / 240 and x =
// 479 gives 239.5 / 240, symmetrical about 0.
Vector2 Screen::NormalizeDevicePixel(FixedPoint x, FixedPoint y) const {
    const FixedPoint hw(static_cast<int>(m_DeviceWidth >> 1));
    const FixedPoint hh(static_cast<int>(m_DeviceHeight >> 1));
    const FixedPoint half = FP_RAW(0x8000);
    return Vector2((x + half - hw) / hw, (hh - y - half) / hh);
}

Vector2 Screen::GetVirtualPixelFromDevicePixel(FixedPoint x, FixedPoint y) const {
    const Vector2 n = NormalizeDevicePixel(x, y);
    return GetVirtualPixelFromDeviceNormalizedPixel(n.x, n.y);
}

Vector2 Screen::GetDevicePixelFromVirtualPixel(FixedPoint x, FixedPoint y) const {
    const Rectangle& r = m_VirtualPixelMapping;
    // One 64-bit product before the division: a 16.16 ratio first would put virtual
    // pixel 100 of a one-to-one mapping on device pixel 99.
    const FixedPoint spanX = r.right - r.left;
    const FixedPoint spanY = r.bottom - r.top;
    // An empty span yields 0, which keeps a zero divisor out of ScaleExact.
    const FixedPoint dx = spanX == FixedPoint() ? FixedPoint()
                                                : ScaleExact(x - r.left, FixedPoint(static_cast<int>(m_DeviceWidth)), spanX);
    const FixedPoint dy = spanY == FixedPoint() ? FixedPoint()
                                                : ScaleExact(y - r.top, FixedPoint(static_cast<int>(m_DeviceHeight)), spanY);
    return Vector2(SnapToPixel(dx), SnapToPixel(dy));
}

// Old released records go before the lookup, because erasing shifts the vector and an id used
// again must get a fresh record. Pointers into the list, such as FirstTouch's, do not outlast this
// call.
void Screen::UpdateTouchState(const TouchStateData& sample) {
    // A released record lasts until the call after the one that released it.
    for (TouchList::iterator it = m_TouchList.begin(); it != m_TouchList.end();) {
        if (it->m_bReleased) {
            it = m_TouchList.erase(it);
        } else {
            ++it;
        }
    }
    MultiTouchState* touch = nullptr;
    for (MultiTouchState& t : m_TouchList) {
        if (t.m_Id == sample.m_Id) {
            touch = &t;
            break;
        }
    }
    if (!touch) {
        m_TouchList.push_back(MultiTouchState(sample.m_Id));
        touch = &m_TouchList.back();
    }
    // Read before m_bDown is overwritten, since press and release are changes between samples:
    // down, down, up gives pressed, held, released. A new record starts as not down, so its first
    // down sample counts as a press.
    const bool wasDown = touch->m_bDown;
    touch->m_bReleased = !sample.m_bDown && wasDown;
    touch->m_bCancelled = touch->m_bReleased && sample.m_bCancelled;
    touch->m_bPressed = sample.m_bDown && !wasDown;
    touch->m_bDown = sample.m_bDown;
    touch->m_TapCount = sample.m_TapCount;
    touch->m_Value = sample.m_Value;

    const Vector2 p = GetVirtualPixelFromDeviceNormalizedPixel(sample.x, sample.y);
    const std::uint32_t now = Now();
    if (touch->m_bPressed) {
        touch->m_DownPosition = p;
        touch->m_LastPosition = p;
        touch->m_Time = now;
    }
    // A press runs this block too. Later samples move only the current and last positions, so
    // m_DownPosition keeps the start of the touch.
    if (touch->m_bDown) {
        touch->m_CurrentPosition = p;
        touch->m_LastPosition = p;
        touch->m_Time = now;
    }
    if (touch->m_bReleased) {
        touch->m_UpPosition = p;
        touch->m_LastPosition = p;
        touch->m_Time = now;
    }
}

// No release is reported; a finger still down counts as a new press at its next sample.
void Screen::ResetTouchState() { m_TouchList.clear(); }

bool Screen::WasTouchDoubleTap() const {
    const MultiTouchState* first = FirstTouch(this);
    return first && first->m_TapCount == 2;
}

} // namespace mw
