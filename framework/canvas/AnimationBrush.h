#ifndef MWFW_ANIMATIONBRUSH_H
#define MWFW_ANIMATIONBRUSH_H

#include <cstdint>
#include <memory>

#include "engine/math/FixedPoint.h"
#include "framework/canvas/Brush.h"

namespace mw {
class TileAnimData;
class TileAnimation;
} // namespace mw

namespace mwfw {

// Stamps frames of a tile animation, scaled, turned and tinted by the brush's laws. The
// exit rectangle is the last stamp's frame grown to twice its size, so that in
// draw-on-exit-rect mode stamps keep apart. A frame law picks the frame shown at the next
// stamp.
class AnimationBrush : public Brush {
public:
    AnimationBrush();
    ~AnimationBrush() override;

    // The animation name (".anim" and ".tex" from the animation search list) held on the
    // first frame of the sequence, anchored at the named point. Replaces an earlier one.
    void SetAnimFromFile(const char* name, std::uint32_t anchorHash, std::uint32_t sequenceHash);

    mw::TileAnimation* GetAnimation() const { return m_pAnimation.get(); }

protected:
    // Releases the animation and its data.
    void ResetImpl() override;
    void BeginBrushingImpl() override;
    void EndBrushingImpl() override {}
    void DrawBrush(mw::FixedPoint x, mw::FixedPoint y) override;

private:
    void Release();

    // The player goes before its data.
    std::unique_ptr<mw::TileAnimData> m_pAnimationData;
    std::unique_ptr<mw::TileAnimation> m_pAnimation;
};

} // namespace mwfw

#endif
