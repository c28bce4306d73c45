#ifndef MW_CUBICSPLINE_H
#define MW_CUBICSPLINE_H

#include <cstdint>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mw {

// A 3D cubic curve through a list of points, open or closed, in Hermite form: each
// segment passes through its two points with the tangents (next - previous) / 3.
class CubicSpline {
public:
    // The segment starting at a point: p(f) = a + b f + c f^2 + d f^3, f in 0..1.
    struct Coefficients {
        Vector3 a; // the point
        Vector3 b; // its tangent
        Vector3 c;
        Vector3 d;
    };

    CubicSpline();
    ~CubicSpline();
    CubicSpline(const CubicSpline&) = delete;
    CubicSpline& operator=(const CubicSpline&) = delete;

    // Builds the coefficients; nothing when already initialised. A curve needs two points:
    // fewer (or none) leave it uninitialised.
    void Initialize(const Vector3* points, std::uint32_t count, bool closed);
    // Frees the coefficients; the spline can be initialised again.
    void Reset();

    // The point at t: segment floor(t) (modulo the segment count when closed), fraction
    // t - floor(t). An open spline reads its first or last record for t outside
    // 0..point count; an uninitialised one gives the origin.
    Vector3 GetSample(FixedPoint t) const;

    // Debug drawing: the curve as a red line strip of samplesPerSegment + 1 samples per
    // segment, the points in white and their tangent handles in green.
    void Draw(std::uint32_t samplesPerSegment);

    bool IsInitialized() const { return !m_Coefficients.empty(); }
    bool IsClosed() const { return m_bClosed; }
    std::uint32_t GetSegmentCount() const { return m_SegmentCount; }
    std::uint32_t GetPointCount() const { return m_PointCount; }
    // Record i (below the point count) of an initialised spline.
    const Coefficients& GetCoefficients(std::uint32_t i) const { return m_Coefficients[i]; }

private:
    std::uint32_t m_SegmentCount = 0;
    std::uint32_t m_PointCount = 0;
    // One record per point; empty while uninitialised.
    std::vector<Coefficients> m_Coefficients;
    bool m_bClosed = false;
};

} // namespace mw

#endif
