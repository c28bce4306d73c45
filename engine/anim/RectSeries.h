#ifndef MW_RECTSERIES_H
#define MW_RECTSERIES_H

#include <cstdint>

namespace mw {

// One named rectangle per frame of a sequence, in whole animation pixels (bounds, hot
// spots, collision boxes). The rectangles live in the animation data's decoded tables.
class RectSeries {
public:
    struct Rect {
        std::int16_t left;
        std::int16_t top;
        std::int16_t right;
        std::int16_t bottom;
    };
    // A frame without a rectangle: all four coordinates -32768.
    static const Rect NIL;

    RectSeries() : m_Hash(0), m_FrameCount(0), m_pRects(nullptr) {}
    RectSeries(std::uint32_t hash, std::uint32_t frameCount, const Rect* rects)
        : m_Hash(hash), m_FrameCount(frameCount), m_pRects(rects) {}

    std::uint32_t GetHash() const { return m_Hash; }
    std::uint32_t GetFrameCount() const { return m_FrameCount; }
    // The rectangle of a frame; a frame beyond the series answers NIL.
    Rect GetRect(std::uint32_t frame) const { return frame < m_FrameCount ? m_pRects[frame] : NIL; }
    static bool IsNil(const Rect& r) {
        return r.left == NIL.left && r.top == NIL.top && r.right == NIL.right && r.bottom == NIL.bottom;
    }

private:
    std::uint32_t m_Hash;
    std::uint32_t m_FrameCount;
    const Rect* m_pRects;
};

} // namespace mw

#endif
