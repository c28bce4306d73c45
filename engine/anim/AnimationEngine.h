#ifndef MW_ANIMATIONENGINE_H
#define MW_ANIMATIONENGINE_H

#include <cstdint>
#include <list>

#include "engine/gl/RenderBuffer2D.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"

namespace mw {

class Animation;

// A scene's draw list: animations kept in ascending depth, updated every frame and drawn
// back to front (largest z first, so a smaller z is in front) through one quad batch.
// The animations belong to their creators, who remove them before deleting them.
class AnimationEngine {
public:
    AnimationEngine();
    virtual ~AnimationEngine();
    AnimationEngine(const AnimationEngine&) = delete;
    AnimationEngine& operator=(const AnimationEngine&) = delete;

    void Init() {}

    // Linked in before the first entry deeper than its whole-number depth; no duplicate
    // check, so an animation added twice is updated and drawn twice.
    void AddAnimation(Animation* animation);
    // Unlinks the first entry; nothing when absent.
    void RemoveAnimation(Animation* animation);
    bool HasAnimation(Animation* animation) const;

    // Stable depth sort, then every animation from the front-most to the back-most.
    void Update(std::uint32_t ms);
    void Draw();
    // The front-most animation hit by the point (visible or not), or null.
    Animation* FindAnimation(const Vector2& point, bool useBounds);

    const std::list<Animation*>& GetAnimations() const { return m_Animations; }
    RenderBuffer2D& GetRenderBuffer() { return m_Batch; }

    bool m_bDepthTest;
    bool m_bAlphaTest;
    Rectangle m_visibleBounds;

private:
    void Sort();

    std::list<Animation*> m_Animations;
    RenderBuffer2D m_Batch;
};

} // namespace mw

#endif
