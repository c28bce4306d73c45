/*
 * Turns a growing stroke into stamps whose look varies along it. The law setters only store a mode
 * and its numbers in a BrushParam; the getters work out the values, the taper and sigma laws from
 * m_tProgress, which StampSegment moves on pixel by pixel. UpdateBrushOnStroke chooses the
 * segment, loads its ends into m_tPointA and m_tPointB and has StampSegment call the concrete
 * brush's DrawBrush along it. m_iSegment remembers the place between calls, so a stroke needs
 * repeated updates to be drawn in full.
 */
#include "framework/canvas/Brush.h"

#include "engine/core/GameHost.h"
#include "engine/math/Real.h"
#include "engine/math/Vector2.h"
#include "framework/canvas/Color.h"

namespace mwfw {

namespace {

using mw::FixedPoint;

const FixedPoint kOne = FixedPoint(1);
const FixedPoint kHalf = FixedPoint::FromRaw(0x8000);
// 57.2959, radians to degrees.
const FixedPoint kDegreesPerRadian = FixedPoint::FromRaw(0x394BBF);

// 1 / length, and 0 for no length: a taper of 0 has no ramp to scale.
FixedPoint Inverse(FixedPoint length) { return length == FixedPoint() ? FixedPoint() : kOne / length; }

} // namespace

Brush::Brush()
    : m_pScaleParam(new BrushParam()), m_pAlphaParam(new BrushParam()), m_pRotationParam(new BrushParam()),
      m_pFrameParam(new BrushParam()), m_pColorParam(new BrushParam()) {
    Init();
}

Brush::~Brush() {}

// Clears the modes but not the numbers behind them; EvaluateStamp skips a parameter in mode eNone,
// so old numbers have no effect there. Depth, exit rectangle and stroke position are left as they
// are.
void Brush::Init() {
    for (BrushParam* p : {m_pScaleParam.get(), m_pAlphaParam.get(), m_pRotationParam.get(), m_pFrameParam.get(),
                          m_pColorParam.get()})
        p->m_eMode = BrushParam::eNone;
    m_iDomain = 0;
    m_TaperIn = m_TaperInInv = m_TaperOut = m_TaperOutInv = FixedPoint();
    m_bDrawOnExitRect = false;
}

void Brush::Reset() {
    Init();
    // Called here and not in Init, because Init also runs in the constructor, when the concrete
    // brush does not exist yet and its override could not be reached.
    ResetImpl();
}

void Brush::SetScale(FixedPoint value) {
    m_pScaleParam->m_eMode = BrushParam::eConstant;
    m_pScaleParam->m_Value = value;
}

void Brush::SetRandomScale(FixedPoint min, FixedPoint max, std::uint16_t steps) {
    BrushParam& p = *m_pScaleParam;
    p.m_eMode = BrushParam::eRandom;
    p.m_Min = min;
    p.m_Max = max;
    p.m_Steps = FixedPoint(steps);
}

void Brush::SetTaperedScale(FixedPoint start, FixedPoint middle, FixedPoint end) {
    BrushParam& p = *m_pScaleParam;
    p.m_eMode = BrushParam::eTapered;
    p.m_Start = start;
    p.m_Middle = middle;
    p.m_End = end;
}

void Brush::SetAlpha(FixedPoint value) {
    m_pAlphaParam->m_eMode = BrushParam::eConstant;
    m_pAlphaParam->m_Value = value;
}

void Brush::SetTaperedAlpha(FixedPoint start, FixedPoint middle, FixedPoint end) {
    BrushParam& p = *m_pAlphaParam;
    p.m_eMode = BrushParam::eTapered;
    p.m_Start = start;
    p.m_Middle = middle;
    p.m_End = end;
}

void Brush::SetRotation(FixedPoint degrees) {
    m_pRotationParam->m_eMode = BrushParam::eConstant;
    m_pRotationParam->m_Value = degrees;
}

void Brush::SetRandomRotation(FixedPoint min, FixedPoint max, std::uint16_t steps) {
    BrushParam& p = *m_pRotationParam;
    p.m_eMode = BrushParam::eRandom;
    p.m_Min = min;
    p.m_Max = max;
    p.m_Steps = FixedPoint(steps);
}

void Brush::SetStrokeDirectionRotation(FixedPoint interval) {
    m_pRotationParam->m_eMode = BrushParam::eStrokeDirection;
    m_pRotationParam->m_Interval = interval;
}

void Brush::SetFrame(std::uint16_t frame) {
    m_pFrameParam->m_eMode = BrushParam::eConstant;
    m_pFrameParam->m_Value = FixedPoint(frame);
}

void Brush::SetLoopingFrames(std::uint16_t first, std::uint16_t last, std::uint16_t step) {
    BrushParam& p = *m_pFrameParam;
    p.m_eMode = BrushParam::eLooping;
    p.m_Min = FixedPoint(first);
    p.m_Max = FixedPoint(last);
    p.m_Steps = FixedPoint(step);
}

void Brush::SetRandomFrame(std::uint16_t first, std::uint16_t last, std::uint16_t steps) {
    BrushParam& p = *m_pFrameParam;
    p.m_eMode = BrushParam::eRandom;
    p.m_Min = FixedPoint(first);
    p.m_Max = FixedPoint(last);
    p.m_Steps = FixedPoint(steps);
}

// The interval is kept in m_Interval and the frame in m_Value. A stroke's first pixel steps at
// once, so with first 0 and step 1 the first frame given is 1.
void Brush::SetSigmaFrames(FixedPoint sigma, std::uint16_t first, std::uint16_t last, std::uint16_t step) {
    BrushParam& p = *m_pFrameParam;
    p.m_eMode = BrushParam::eSigma;
    p.m_Interval = sigma;
    p.m_Value = p.m_Min = FixedPoint(first);
    p.m_Max = FixedPoint(last);
    p.m_Steps = FixedPoint(step);
}

void Brush::SetColor(const mw::Vector3& colour) {
    m_pColorParam->m_eMode = BrushParam::eConstant;
    m_pColorParam->m_vBaseColor = colour;
}

void Brush::SetRandomColor(const mw::Vector3& a, const mw::Vector3& b, std::uint16_t steps) {
    BrushParam& p = *m_pColorParam;
    p.m_eMode = BrushParam::eRandom;
    p.m_vColorMin = a;
    p.m_vColorMax = b;
    p.m_Steps = FixedPoint(steps);
}

void Brush::SetRandomHue(const mw::Vector3& hsv, FixedPoint min, FixedPoint max, std::uint16_t steps) {
    BrushParam& p = *m_pColorParam;
    p.m_eMode = BrushParam::eRandomHue;
    p.m_vBaseColor = hsv;
    p.m_Min = min;
    p.m_Max = max;
    p.m_Steps = FixedPoint(steps);
}

void Brush::SetLoopingRainbow(const mw::Vector3& hsv, FixedPoint step) {
    BrushParam& p = *m_pColorParam;
    p.m_eMode = BrushParam::eLooping;
    p.m_vBaseColor = hsv;
    p.m_Value = FixedPoint();
    p.m_Steps = step;
    p.m_Min = FixedPoint();
    p.m_Max = FixedPoint(360);
}

void Brush::SetSigmaRainbow(const mw::Vector3& hsv, FixedPoint sigma, FixedPoint first, FixedPoint last,
                            FixedPoint step) {
    BrushParam& p = *m_pColorParam;
    p.m_eMode = BrushParam::eSigma;
    p.m_vBaseColor = hsv;
    p.m_Interval = sigma;
    p.m_Value = p.m_Min = first;
    p.m_Max = last;
    p.m_Steps = step;
}

void Brush::SetDrawOnExitRectMode(bool on) { m_bDrawOnExitRect = on; }

// Stores the lengths only. BeginBrushing derives their inverses, so set the taper before it or the
// ramps use the old slopes.
void Brush::SetTaper(FixedPoint taperIn, FixedPoint taperOut) {
    m_TaperIn = taperIn;
    m_TaperOut = taperOut;
}

FixedPoint Brush::Position() const { return m_iDomain == 0 ? m_tProgress.m_Time : m_tProgress.m_Distance; }

FixedPoint Brush::Total() const { return m_iDomain == 0 ? m_tStrokeSize.m_Time : m_tStrokeSize.m_Distance; }

// Picks one of n evenly spaced values, both ends included: from 0 to 10 in 5 steps, k = 3 gives 3
// * 10 / 4 = 7.5. The product is formed before the division, so (steps - 1) times the span must
// stay below 32768 to fit 16.16; a span of 360 allows up to 92 steps.
FixedPoint Brush::RandomLaw(const BrushParam& p, FixedPoint min, FixedPoint max) const {
    const int n = p.m_Steps.ToInt();
    if (n < 2) return min;
    const int k = static_cast<int>(mw::GameHost::GetRandomU32(static_cast<std::uint32_t>(n)));
    return min + (FixedPoint(k) * (max - min)) / FixedPoint(n - 1);
}

FixedPoint Brush::TaperedLaw(const BrushParam& p) const {
    const FixedPoint pos = Position();
    // Until the stroke has ended its total is unknown, so only the opening ramp and the middle
    // value can be given. On a short stroke where the two zones overlap, the opening ramp wins.
    if (!m_bStrokeSizeKnown || pos < m_TaperIn) {
        if (pos <= FixedPoint()) return p.m_Start;
        if (pos > m_TaperIn) return p.m_Middle;
        return p.m_Start + (p.m_Middle - p.m_Start) * (pos * m_TaperInInv);
    }
    // Distance into the closing zone: with a total of 100 and a taper of 20, position 90 gives 10,
    // and 10 / 20 puts the value halfway from middle to end.
    const FixedPoint over = pos - (Total() - m_TaperOut);
    if (over <= FixedPoint()) return p.m_Middle;
    if (over > m_TaperOut) return p.m_End;
    return p.m_Middle + (p.m_End - p.m_Middle) * (over * m_TaperOutInv);
}

// Steps first, then returns. It wraps by the span, so both ends count as one place in the cycle,
// as hues 0 and 360 do: from 0 to 4 by 1, 4 is followed by 5 - 4 = 1. A negative step runs
// backwards. There is one wrap per call, so the step must not exceed the span.
FixedPoint Brush::LoopingStep(BrushParam& p) {
    p.m_Value += p.m_Steps;
    if (p.m_Value > p.m_Max)
        p.m_Value -= p.m_Max - p.m_Min;
    else if (p.m_Value < p.m_Min)
        p.m_Value += p.m_Max - p.m_Min;
    return p.m_Value;
}

bool Brush::SigmaDue(BrushParam& p) {
    const FixedPoint pos = Position();
    // The first pixel of a stroke starts the count and steps at once.
    if (m_tProgress.m_Time == FixedPoint()) {
        p.m_LastPos = FixedPoint();
        p.m_Accum = p.m_Interval;
    }
    // Collects the progress made since the last call and spends one interval when due, keeping the
    // rest so that spacing does not drift. With an interval of 3 and 1 per pixel, it is due at
    // pixels 0, 3 and 6. A long gap still gives one step per call.
    p.m_Accum += pos - p.m_LastPos;
    p.m_LastPos = pos;
    if (p.m_Accum < p.m_Interval) return false;
    p.m_Accum -= p.m_Interval;
    return true;
}

FixedPoint Brush::GetScale() {
    const BrushParam& p = *m_pScaleParam;
    if (p.m_eMode == BrushParam::eRandom) return RandomLaw(p, p.m_Min, p.m_Max);
    if (p.m_eMode == BrushParam::eTapered) return TaperedLaw(p);
    return p.m_Value;
}

FixedPoint Brush::GetAlpha() {
    const BrushParam& p = *m_pAlphaParam;
    if (p.m_eMode == BrushParam::eRandom) return RandomLaw(p, p.m_Min, p.m_Max);
    if (p.m_eMode == BrushParam::eTapered) return TaperedLaw(p);
    return p.m_Value;
}

FixedPoint Brush::GetRotation() {
    BrushParam& p = *m_pRotationParam;
    if (p.m_eMode == BrushParam::eRandom) return RandomLaw(p, p.m_Min, p.m_Max);
    if (p.m_eMode == BrushParam::eStrokeDirection && SigmaDue(p)) {
        const mw::Vector2 v = m_tPointB.m_vPosition - m_tPointA.m_vPosition;
        // y grows downwards, so it is negated for the angle, and 90 is taken off so that an upward
        // stroke gives 0 and a rightward one -90. A segment of one pixel or less has no dependable
        // direction and keeps the last angle.
        if (v.magnitude() > kOne) p.m_Value = mw::atan2(-v.y, v.x) * kDegreesPerRadian - FixedPoint(90);
    }
    return p.m_Value;
}

std::uint16_t Brush::GetFrame() {
    BrushParam& p = *m_pFrameParam;
    switch (p.m_eMode) {
    case BrushParam::eLooping: LoopingStep(p); break;
    case BrushParam::eSigma:
        if (SigmaDue(p)) LoopingStep(p);
        break;
    case BrushParam::eRandom: return static_cast<std::uint16_t>(RandomLaw(p, p.m_Min, p.m_Max).ToInt());
    default: break;
    }
    return static_cast<std::uint16_t>(p.m_Value.ToInt());
}

// The returned reference points at a member that a later call may overwrite, so copy the colour to
// keep it.
const mw::Vector3& Brush::GetColor() {
    BrushParam& p = *m_pColorParam;
    switch (p.m_eMode) {
    // Each channel draws its own number, so the result can mix the two colours freely and need not
    // lie on the line between them.
    case BrushParam::eRandom:
        m_vColor.x = RandomLaw(p, p.m_vColorMin.x, p.m_vColorMax.x);
        m_vColor.y = RandomLaw(p, p.m_vColorMin.y, p.m_vColorMax.y);
        m_vColor.z = RandomLaw(p, p.m_vColorMin.z, p.m_vColorMax.z);
        return m_vColor;
    case BrushParam::eRandomHue:
        p.m_vBaseColor.x = RandomLaw(p, p.m_Min, p.m_Max);
        color::hsv_to_rgb(p.m_vBaseColor, m_vColor);
        return m_vColor;
    case BrushParam::eLooping:
        p.m_vBaseColor.x = LoopingStep(p);
        color::hsv_to_rgb(p.m_vBaseColor, m_vColor);
        return m_vColor;
    // Between steps m_vColor still holds the last converted colour, so the conversion runs only
    // when the hue moves.
    case BrushParam::eSigma:
        if (SigmaDue(p)) {
            p.m_vBaseColor.x = LoopingStep(p);
            color::hsv_to_rgb(p.m_vBaseColor, m_vColor);
        }
        return m_vColor;
    default: return p.m_vBaseColor;
    }
}

// Asks each active law once. A second call in the same stamp would draw another random number or
// move a loop on twice, and a changed order would hand the random numbers to different laws.
Brush::StampValues Brush::EvaluateStamp() {
    StampValues v;
    if (m_pScaleParam->m_eMode != BrushParam::eNone) v.scale = GetScale();
    if (m_pRotationParam->m_eMode != BrushParam::eNone) v.rotation = GetRotation();
    if (m_pAlphaParam->m_eMode != BrushParam::eNone) v.alpha = GetAlpha();
    if (m_pColorParam->m_eMode != BrushParam::eNone) v.colour = GetColor();
    if (m_pFrameParam->m_eMode != BrushParam::eNone) v.frame = GetFrame();
    return v;
}

// Restarts the walk, but leaves the laws' running values alone, so a looping hue goes on from
// where the last stroke left it.
void Brush::BeginBrushing() {
    m_bEnded = false;
    m_tStrokeSize = Stroke::Accumulation();
    m_iSegment = 0;
    m_bStrokeSizeKnown = false;
    m_TaperInInv = Inverse(m_TaperIn);
    m_TaperOutInv = Inverse(m_TaperOut);
    BeginBrushingImpl();
}

void Brush::EndBrushing() {
    m_bEnded = true;
    m_iSegment = 0;
    EndBrushingImpl();
}

void Brush::Invalidate(const mw::Rectangle& r) {
    mw::Rectangle& d = m_tDirtyRect;
    // A rectangle without area counts as empty and is replaced, since joining it would stretch the
    // result to wherever the empty one lies.
    if (d.left == d.right || d.top == d.bottom) {
        d = r;
        return;
    }
    if (r.left < d.left) d.left = r.left;
    if (r.top < d.top) d.top = r.top;
    if (r.right > d.right) d.right = r.right;
    if (r.bottom > d.bottom) d.bottom = r.bottom;
}

void Brush::UpdateBrushOnStroke(Stroke* stroke) {
    if (m_bEnded || !stroke) return;
    const std::uint16_t n = stroke->GetPointCount();
    if (n <= 1 || m_iSegment + 1 >= n) {
        // The segment's end is not there yet, or, the stroke being over, never will be.
        if (stroke->IsFinished()) {
            m_bEnded = true;
            m_iSegment = 0;
        }
        return;
    }
    // Taken once, on the first update that finds the stroke finished with a segment left; from
    // then on TaperedLaw can place the closing ramp.
    if (!m_bStrokeSizeKnown && stroke->IsFinished()) {
        m_bStrokeSizeKnown = true;
        stroke->GetStrokeSize(m_tStrokeSize);
    }
    if (m_iSegment == 0) {
        stroke->GetStrokePoint(0, m_tPointA);
        m_tPrevPoint = m_tPointA;
    } else {
        m_tPrevPoint = m_tPointA;
        stroke->GetStrokePoint(m_iSegment, m_tPointA);
    }
    if (m_tPointA.m_iType == Stroke::eLast) {
        m_bEnded = true;
        m_iSegment = 0;
        return;
    }
    stroke->GetStrokePoint(static_cast<std::uint16_t>(m_iSegment + 1), m_tPointB);

    // While the stroke grows, a segment that may fall into the taper-out zone waits: the
    // zone is placed only when the stroke ends.
    if (!m_bStrokeSizeKnown && m_TaperOut > FixedPoint()) {
        Stroke::Accumulation soFar;
        stroke->GetStrokeSize(soFar);
        const FixedPoint total = m_iDomain == 0 ? soFar.m_Time : soFar.m_Distance;
        const FixedPoint at = m_iDomain == 0 ? m_tPointA.m_AccumTime : m_tPointA.m_Distance;
        // Returns without moving m_iSegment, so the same segment is tried again next time. With 50
        // so far, taper-out 20 and taper-in 10, a start at 35 waits because it is past 30, while
        // one at 25 is drawn. A start within the taper-in does not wait, as the opening ramp needs
        // no total.
        if (total - m_TaperOut < at && m_TaperIn < at) return;
    }

    StampSegment();

    // n points make n - 1 segments: with 4 points, finishing segment 2 sets this to 3, and 3 + 1
    // >= 4 ends a finished stroke.
    m_iSegment = static_cast<std::uint16_t>(m_iSegment + 1);
    // Every segment of the finished stroke done: nothing more to draw.
    if (stroke->IsFinished() && m_iSegment + 1 >= n) {
        m_bEnded = true;
        m_iSegment = 0;
    }
}

void Brush::StampSegment() {
    const Stroke::Point& a = m_tPointA;
    const Stroke::Point& b = m_tPointB;
    const FixedPoint separation = a.m_vPosition.separation(b.m_vPosition);
    FixedPoint distanceStep, timeStep;
    // Spreads the segment's time over its length. Under half a pixel the division would give a
    // huge rate, so the whole time goes into one step and the distance stands still.
    if (separation >= kHalf) {
        distanceStep = kOne;
        timeStep = (b.m_Time - a.m_Time) / separation;
    } else {
        timeStep = b.m_Time - a.m_Time;
    }

    // Pixel coordinates are 16-bit; the walk's counters are wider so that no segment
    // across the 16-bit range can overflow them and miss its end.
    std::int32_t x = static_cast<std::int16_t>(a.m_vPosition.x.ToInt());
    std::int32_t y = static_cast<std::int16_t>(a.m_vPosition.y.ToInt());
    const std::int32_t x1 = static_cast<std::int16_t>(b.m_vPosition.x.ToInt());
    const std::int32_t y1 = static_cast<std::int16_t>(b.m_vPosition.y.ToInt());
    const std::int32_t sx = x < x1 ? 1 : -1;
    const std::int32_t sy = y < y1 ? 1 : -1;

    // Progress restarts from the point's own totals, so walking errors do not build up. From (0,
    // 0) to (4, 3) the length is 5 but the walk takes 4 steps of 1, ending 1 short; the next
    // segment begins at the right value.
    m_tProgress.m_Distance = a.m_Distance;
    m_tProgress.m_Time = a.m_AccumTime;
    m_tDirtyRect = mw::Rectangle();
    // By distance, a segment inside one pixel makes no progress and is skipped. By time it is
    // still stamped, so a resting pen goes on drawing. The return stands before PushBrushContext,
    // which keeps push and pop paired.
    if (m_iDomain != 0 && x == x1 && y == y1) return;

    const std::int32_t dx = x1 > x ? x1 - x : x - x1;
    const std::int32_t dy = y1 > y ? y1 - y : y - y1;
    std::int32_t err = dx - dy;
    PushBrushContext();
    for (;;) {
        const FixedPoint px(x), py(y);
        // The rectangle's edges count as inside. A skipped pixel still moves the progress on, but
        // DrawBrush is not called, so laws evaluated there advance per stamp and not per pixel.
        const bool outside = px < m_tExitRect.left || px > m_tExitRect.right || py < m_tExitRect.top ||
                             py > m_tExitRect.bottom;
        if (!m_bDrawOnExitRect || outside) DrawBrush(px, py);
        // Tested after the stamp so that the end pixel is included; the next segment visits it
        // again as its first.
        if (x == x1 && y == y1) break;
        // Both tests use this one value, taken before err changes, so one pass can step in x and y
        // together. From (0, 0) to (4, 2) err starts at 2 and the walk visits (0, 0), (1, 0), (2,
        // 1), (3, 1) and (4, 2).
        const std::int32_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
        m_tProgress.m_Distance += distanceStep;
        m_tProgress.m_Time += timeStep;
    }
    PopBrushContext();
}

} // namespace mwfw
