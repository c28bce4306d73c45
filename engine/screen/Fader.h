#ifndef MW_FADER_H
#define MW_FADER_H

#include <cstdint>

#include "engine/screen/Window.h"
#include "engine/math/FixedPoint.h"

namespace mw {

// Darkens the whole screen with one screen-sized quad whose alpha (the level) moves over
// time: a fade out raises it to 1.0 (covered), a fade in lowers it to 0 (clear). Drawn
// in the projection current at the time, from the virtual screen's top-left corner.
class Fader : public Window {
public:
    Fader();
    virtual ~Fader();

    // Builds the quad for the screen's current orientation.
    void SetupVertices();
    // To 1.0 over ms (0: at once).
    void FadeOut(std::uint16_t ms);
    // To 0 over ms (0: at once).
    void FadeIn(std::uint16_t ms);
    void Update(std::uint32_t ms) override;
    void Draw() override;

    bool IsFadeComplete() const { return m_Rate == FixedPoint(); }
    FixedPoint GetLevel() const { return m_Level; }
    // A running fade overwrites it at the next Update.
    void SetLevel(FixedPoint level) { m_Level = level; }

    FixedPoint GetRate() const { return m_Rate; }
    FixedPoint GetTargetLevel() const { return m_TargetLevel; }
    std::uint32_t GetQuadOrientation() const { return m_QuadOrientation; }
    const std::int16_t* GetQuad() const { return m_Quad; }

private:
    void StartFade(FixedPoint target, std::uint16_t ms);

    std::uint32_t m_QuadOrientation;
    std::int16_t m_Quad[18];
    FixedPoint m_Rate;        // level change per millisecond; 0 when no fade runs
    FixedPoint m_Level;
    FixedPoint m_TargetLevel;
    FixedPoint m_StartLevel;
    std::uint32_t m_StartTime;
    FixedPoint m_Red;
    FixedPoint m_Green;
    FixedPoint m_Blue;
};

} // namespace mw

#endif
