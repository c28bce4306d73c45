#ifndef MWFW_BRUSH_H
#define MWFW_BRUSH_H

#include <cstdint>
#include <memory>

#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector3.h"
#include "framework/canvas/BrushParam.h"
#include "framework/canvas/Stroke.h"

namespace mwfw {

// The stamp brush. It walks a Stroke one segment per call, visits every pixel of the
// segment on a digital line and stamps there through DrawBrush. Five stamp parameters
// (scale, alpha, rotation, frame, colour) each follow a law chosen by a setter, evaluated
// against the stroke's progress under the pixel being stamped: stroke time (domain 0) or
// stroke distance (any other domain). Concrete brushes draw with GL into whatever target
// is bound, normally a canvas between BeginPaint and EndPaint.
//
// Use: set the laws, depth, domain and taper lengths; BeginBrushing at pen down;
// UpdateBrushOnStroke on every update while the stroke grows and after it ends, until
// IsEnded; EndBrushing when done.
class Brush {
public:
    Brush();
    virtual ~Brush();
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    // Every law off, time domain, no tapers, stamps everywhere.
    void Init();
    // Init and the concrete brush's own reset.
    void Reset();

    void SetScale(mw::FixedPoint value);
    // Random laws take at least two values; with fewer they give the minimum.
    void SetRandomScale(mw::FixedPoint min, mw::FixedPoint max, std::uint16_t steps);
    void SetTaperedScale(mw::FixedPoint start, mw::FixedPoint middle, mw::FixedPoint end);
    void SetAlpha(mw::FixedPoint value);
    void SetTaperedAlpha(mw::FixedPoint start, mw::FixedPoint middle, mw::FixedPoint end);
    void SetRotation(mw::FixedPoint degrees);
    void SetRandomRotation(mw::FixedPoint min, mw::FixedPoint max, std::uint16_t steps);
    // The stroke's direction, taken again every interval of progress.
    void SetStrokeDirectionRotation(mw::FixedPoint interval);
    void SetFrame(std::uint16_t frame);
    void SetLoopingFrames(std::uint16_t first, std::uint16_t last, std::uint16_t step);
    void SetRandomFrame(std::uint16_t first, std::uint16_t last, std::uint16_t steps);
    void SetSigmaFrames(mw::FixedPoint sigma, std::uint16_t first, std::uint16_t last, std::uint16_t step);
    void SetColor(const mw::Vector3& colour);
    void SetRandomColor(const mw::Vector3& a, const mw::Vector3& b, std::uint16_t steps);
    // Hue laws take the base colour as (hue in degrees, saturation, value).
    void SetRandomHue(const mw::Vector3& hsv, mw::FixedPoint min, mw::FixedPoint max, std::uint16_t steps);
    void SetLoopingRainbow(const mw::Vector3& hsv, mw::FixedPoint step);
    void SetSigmaRainbow(const mw::Vector3& hsv, mw::FixedPoint sigma, mw::FixedPoint first, mw::FixedPoint last,
                         mw::FixedPoint step);
    // Stamp only where the stroke has left the last stamp's exit rectangle.
    void SetDrawOnExitRectMode(bool on);

    // What the owner sets before brushing: the stamps' z, the laws' domain (0 time, else
    // distance) and the taper lengths in the domain's unit.
    void SetDepth(mw::FixedPoint depth) { m_Depth = depth; }
    void SetDomain(std::uint32_t domain) { m_iDomain = domain; }
    void SetTaper(mw::FixedPoint taperIn, mw::FixedPoint taperOut);

    // The laws for the pixel being stamped (random, looping and sigma laws advance).
    mw::FixedPoint GetScale();
    mw::FixedPoint GetAlpha();
    mw::FixedPoint GetRotation();
    std::uint16_t GetFrame();
    const mw::Vector3& GetColor();
    mw::FixedPoint GetDepth() const { return m_Depth; }

    void BeginBrushing();
    void EndBrushing();
    // Draws at most one segment of the stroke.
    void UpdateBrushOnStroke(Stroke* stroke);
    // Grows the rectangle the stamps of the segment in progress cover.
    void Invalidate(const mw::Rectangle& rect);

    bool IsEnded() const { return m_bEnded; }
    std::uint16_t GetSegment() const { return m_iSegment; }
    const mw::Rectangle& GetDirtyRect() const { return m_tDirtyRect; }
    const mw::Rectangle& GetExitRect() const { return m_tExitRect; }
    const Stroke::Accumulation& GetProgress() const { return m_tProgress; }
    const BrushParam& GetScaleParam() const { return *m_pScaleParam; }
    const BrushParam& GetAlphaParam() const { return *m_pAlphaParam; }
    const BrushParam& GetRotationParam() const { return *m_pRotationParam; }
    const BrushParam& GetFrameParam() const { return *m_pFrameParam; }
    const BrushParam& GetColorParam() const { return *m_pColorParam; }

protected:
    virtual void ResetImpl() {}
    virtual void BeginBrushingImpl() {}
    virtual void EndBrushingImpl() {}
    // Once around each segment's stamps.
    virtual void PushBrushContext() {}
    virtual void PopBrushContext() {}
    // One stamp at the pixel (x, y).
    virtual void DrawBrush(mw::FixedPoint x, mw::FixedPoint y) = 0;

    // The stamp values for a concrete brush, laws in mode eNone giving 0, evaluated in
    // the order scale, rotation, alpha, colour, frame.
    struct StampValues {
        mw::FixedPoint scale;
        mw::FixedPoint rotation;
        mw::FixedPoint alpha;
        mw::Vector3 colour;
        std::uint16_t frame = 0;
    };
    StampValues EvaluateStamp();

    mw::FixedPoint m_Depth;
    mw::Rectangle m_tDirtyRect;
    std::uint32_t m_iDomain = 0;
    mw::FixedPoint m_TaperIn;
    mw::FixedPoint m_TaperInInv;
    mw::FixedPoint m_TaperOut;
    mw::FixedPoint m_TaperOutInv;
    bool m_bDrawOnExitRect = false;
    mw::Rectangle m_tExitRect;
    std::unique_ptr<BrushParam> m_pScaleParam;
    std::unique_ptr<BrushParam> m_pAlphaParam;
    std::unique_ptr<BrushParam> m_pRotationParam;
    std::unique_ptr<BrushParam> m_pFrameParam;
    std::unique_ptr<BrushParam> m_pColorParam;
    mw::Vector3 m_vColor;
    bool m_bEnded = false;
    std::uint16_t m_iSegment = 0;
    bool m_bStrokeSizeKnown = false;
    Stroke::Point m_tPrevPoint;
    Stroke::Point m_tPointA;
    Stroke::Point m_tPointB;
    Stroke::Accumulation m_tProgress;
    Stroke::Accumulation m_tStrokeSize;

private:
    mw::FixedPoint Position() const;
    mw::FixedPoint Total() const;
    mw::FixedPoint RandomLaw(const BrushParam& p, mw::FixedPoint min, mw::FixedPoint max) const;
    mw::FixedPoint TaperedLaw(const BrushParam& p) const;
    static mw::FixedPoint LoopingStep(BrushParam& p);
    // Advances the sigma counter; true when a step is due.
    bool SigmaDue(BrushParam& p);
    // The walk of one segment's pixels from A to B.
    void StampSegment();
};

} // namespace mwfw

#endif
