#ifndef MW_ANIMINFO_H
#define MW_ANIMINFO_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector3.h"

namespace mw {

class PointSeries;
class RectSeries;
class TileAnimData;

// A sequence argument meaning the sequence now playing (the hash of "CurrentSequence").
constexpr std::uint32_t CURRENT_SEQUENCE_HASH = 0xB88B88E1u;
// The rectangle series that bounds a frame; culling and picking use it.
constexpr std::uint32_t BOUNDS_RECT_SERIES_HASH = 0x8150602Fu;

// The data and geometry side of a tile animation, for code that needs its points,
// rectangles, layers and callbacks without knowing the class (collision rigs). Names are
// name hashes; a negative frame means the current frame. Not deleted through this type.
class AnimInfo {
public:
    virtual void SetAlpha(FixedPoint alpha) = 0;
    virtual std::uint32_t GetCallback(std::uint32_t hash) const = 0;
    virtual void ClearPendingCallback(std::uint32_t hash) = 0;
    virtual void SetAnchorHash(std::uint32_t hash) = 0;
    virtual bool HasPoint(std::uint32_t key, int frame, std::uint32_t sequence) const = 0;
    virtual bool HasPointSeries(std::uint32_t key, std::uint32_t sequence) const = 0;
    virtual const PointSeries* GetPointSeries(std::uint32_t key, std::uint32_t sequence) const = 0;
    virtual Vector3 GetPoint(std::uint32_t key, int frame, std::uint32_t sequence) const = 0;
    virtual Vector3 GetPoint(const PointSeries* series, int frame) const = 0;
    virtual bool HasSequence(std::uint32_t hash) const = 0;
    virtual bool HasRect(std::uint32_t key, int frame, std::uint32_t sequence) const = 0;
    virtual bool HasRectSeries(std::uint32_t key, std::uint32_t sequence) const = 0;
    virtual Rectangle GetRect(std::uint32_t key, int frame, std::uint32_t sequence) const = 0;
    virtual Rectangle GetRect(const RectSeries* series, int frame) const = 0;
    virtual bool AnimationHasLayer(std::uint32_t hash) const = 0;
    virtual void SetLayerEnabled(std::uint32_t hash, bool enabled) = 0;
    virtual bool GetLayerEnabled(std::uint32_t hash) const = 0;
    virtual void SetLayerDepth(std::uint32_t hash, FixedPoint depth) = 0;
    virtual FixedPoint GetLayerDepth(std::uint32_t hash) const = 0;
    virtual void EnableZFlip(std::uint32_t hash, bool enabled) = 0;
    virtual bool IsZFlipEnabled(std::uint32_t hash) const = 0;
    virtual void SetRelativeLayering(bool relative) = 0;
    virtual bool GetRelativeLayering() const = 0;
    virtual TileAnimData* GetTileAnimData() const = 0;

protected:
    AnimInfo() {}
    ~AnimInfo() {}
};

} // namespace mw

#endif
