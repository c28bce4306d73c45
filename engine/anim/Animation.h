#ifndef MW_ANIMATION_H
#define MW_ANIMATION_H

#include <cstdint>

#include "engine/core/NoCopy.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {

class RenderBuffer2D;

// Anything an animation engine can hold: placed at a position whose z is its draw depth,
// updated and drawn every frame, culled against the view and hit-tested.
class Animation : public NoCopy {
public:
    Animation();
    ~Animation() override;

    virtual void Update(std::uint32_t ms) = 0;
    virtual void Draw() = 0;
    // Drawables outside the batch release it first (RenderBuffer2D::Release), so what was
    // batched before stays behind and the GL state is theirs to set.
    virtual void DrawBuffered(RenderBuffer2D& buffer);
    virtual void UnloadOffscreenResources() {}
    virtual bool IsOnScreen(const Rectangle& view) const;
    // An engine's per-frame call: DrawBuffered when IsOnScreen(view), else
    // UnloadOffscreenResources. One call per animation, so a drawable that knows none of
    // those three is overridden can cull and draw without going through the table again.
    virtual void DrawIfOnScreen(const Rectangle& view, RenderBuffer2D& buffer);
    virtual bool HitTest(const Vector2& point) const;
    virtual bool HitTestBounds(const Vector2& point) const;

    void SetVisible(bool visible) { m_bVisible = visible; }
    bool GetVisible() const { return m_bVisible; }
    const Vector3& GetPosition() const { return m_Position; }
    FixedPoint GetDepth() const { return m_Position.z; }

    // Memory apart from the object that drawing it reads (a tile animation's frame
    // holder and its layer settings), or null: an engine's walk asks for it early.
    const void* GetDrawMemory() const { return m_pDrawMemory; }
    const void* GetMoreDrawMemory() const { return m_pMoreDrawMemory; }

protected:
    Vector3 m_Position;
    bool m_bVisible;
    const void* m_pDrawMemory = nullptr;
    const void* m_pMoreDrawMemory = nullptr;
};

} // namespace mw

#endif
