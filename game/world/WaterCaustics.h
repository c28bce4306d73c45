#ifndef GAME_WATERCAUSTICS_H
#define GAME_WATERCAUSTICS_H

#include <cstdint>
#include <memory>

#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"

namespace mw {
class GLTexture;
}

namespace game {

// The moving light pattern laid additively over the whole underwater world: the texture
// "water.tex" repeated over one screen quad whose texture coordinates drift, sway and
// breathe with a clock, and whose brightness swings between 0.1 and 0.2. The quad follows
// the camera at half the rate of the world. Without the texture (missing, unreadable or
// without pixels) the overlay is off.
class WaterCaustics {
public:
    static constexpr const char* kTextureName = "water.tex";
    // The clock wraps at 200 pi seconds, a whole number of periods of both sways, so the
    // pattern runs on without a jump and its angles stay inside 16.16.
    static const mw::FixedPoint kPeriod;

    WaterCaustics();
    ~WaterCaustics();
    WaterCaustics(const WaterCaustics&) = delete;
    WaterCaustics& operator=(const WaterCaustics&) = delete;

    // The texture from the Textures search list; false (and off) without one.
    bool Load(const char* name = kTextureName);
    // One frame of ms milliseconds.
    void Advance(std::uint32_t ms);
    // Over whatever was drawn, in screen space; view is the camera's view rectangle.
    void Draw(const mw::Rectangle& view);

    // b = (1 - (sin + 1) / 2) x 0.1 + 0.1 at the clock's angle.
    static mw::FixedPoint Brightness(mw::FixedPoint time);

    bool IsOn() const { return m_bOn; }
    void SetOn(bool on) { m_bOn = on && m_pTexture; }
    mw::FixedPoint GetTime() const { return m_Time; }
    void SetTime(mw::FixedPoint time) { m_Time = time; }
    mw::FixedPoint GetScroll() const { return m_Scroll; }
    mw::FixedPoint GetWave() const { return m_Wave; }
    const mw::Vector2& GetScale() const { return m_Scale; }
    const mw::GLTexture* GetTexture() const { return m_pTexture.get(); }

private:
    std::unique_ptr<mw::GLTexture> m_pTexture;
    mw::FixedPoint m_Time;
    mw::FixedPoint m_Scroll;
    mw::FixedPoint m_Wave;
    mw::Vector2 m_Scale;
    bool m_bOn;
    // The screen quad (16.16), built at the first draw with the screen's size of then.
    std::int32_t m_QuadVertices[8];
    bool m_bQuadBuilt;
};

} // namespace game

#endif
