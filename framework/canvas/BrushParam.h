#ifndef MWFW_BRUSHPARAM_H
#define MWFW_BRUSHPARAM_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mwfw {

// The law one stamp parameter of a brush follows along a stroke, and the state that law
// keeps. Which fields a law reads is set out at each mode; the brush's setters fill them.
struct BrushParam {
    enum eMode {
        eNone = 0,           // not evaluated (its value counts as 0)
        eConstant = 1,       // m_Value, or m_vBaseColor for a colour
        eRandom = 2,         // one of m_Steps evenly spaced values from m_Min to m_Max
        eRandomHue = 3,      // colour: a random hue over m_Min..m_Max on the HSV m_vBaseColor
        eTapered = 4,        // m_Start, m_Middle, m_End over the brush's taper lengths
        eLooping = 5,        // m_Value steps by m_Steps, wrapping within m_Min..m_Max
        eSigma = 6,          // a looping step every m_Interval of stroke progress
        eStrokeDirection = 7 // rotation: the segment's direction, every m_Interval of progress
    };

    std::uint32_t m_eMode = eNone;
    mw::FixedPoint m_Value;
    mw::FixedPoint m_Accum;    // progress since the last step (sigma, direction)
    mw::FixedPoint m_Interval; // progress between steps (sigma, direction)
    mw::FixedPoint m_Min;
    mw::FixedPoint m_Max;
    mw::FixedPoint m_Steps;    // random: the number of values (whole); looping: the step
    mw::FixedPoint m_LastPos;  // progress at the previous evaluation (sigma, direction)
    mw::FixedPoint m_Start;
    mw::FixedPoint m_Middle;
    mw::FixedPoint m_End;
    mw::Vector3 m_vBaseColor;  // constant colour, or the (hue, saturation, value) of the hue laws
    mw::Vector3 m_vColorMin;
    mw::Vector3 m_vColorMax;
};

} // namespace mwfw

#endif
