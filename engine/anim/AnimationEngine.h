#ifndef MW_ANIMATIONENGINE_H
#define MW_ANIMATIONENGINE_H

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "engine/gl/RenderBuffer2D.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"

namespace mw {

class Animation;

// A scene's draw list: animations kept in ascending depth, updated every frame and drawn
// back to front (largest z first, so a smaller z is in front) through one quad batch.
// The animations belong to their creators, who remove them before deleting them.
//
// The list stays sorted: an animation is filed at its place when it is added, and one
// whose depth has changed since is filed again before the next update or pick, as a
// stable sort of the list would place it. An index of the first entry of every depth
// present finds places without walking the list. The walks of every frame (the depth
// check, the update, the draw) go over an array copy of the list, made again only after
// the list changed, so a frame does not chase list links.
class AnimationEngine {
public:
    AnimationEngine();
    virtual ~AnimationEngine();
    AnimationEngine(const AnimationEngine&) = delete;
    AnimationEngine& operator=(const AnimationEngine&) = delete;

    void Init() {}

    // Filed among the animations of equal depth after them when its depth is a whole
    // number and before them otherwise; no duplicate check, so an animation added twice is
    // updated and drawn twice.
    void AddAnimation(Animation* animation);
    // Unlinks the first entry; nothing when absent.
    void RemoveAnimation(Animation* animation);
    bool HasAnimation(Animation* animation) const;

    // Files again the animations whose depth changed, then updates every animation from
    // the front-most to the back-most.
    void Update(std::uint32_t ms);
    void Draw();
    // The front-most animation hit by the point (visible or not), or null; depth changes
    // since the last update count.
    Animation* FindAnimation(const Vector2& point, bool useBounds);

    // The animations in list order (front-most first), as filed.
    std::vector<Animation*> GetAnimations() const;
    RenderBuffer2D& GetRenderBuffer() { return m_Batch; }

    bool m_bDepthTest;
    bool m_bAlphaTest;
    Rectangle m_visibleBounds;

private:
    struct Entry {
        Animation* animation;
        FixedPoint depth;      // the depth it is filed under
        std::uint32_t ordinal; // its place in the last settling walk
    };
    typedef std::list<Entry> EntryList;

    // Files again every entry whose animation's depth is no longer the one it is filed under.
    void Settle();
    // Makes the array copy of the list again if the list changed since it was made.
    void RefreshOrder();
    // Moves node from its list to before pos in the draw list, keeping the index.
    void Link(EntryList& from, EntryList::iterator node, EntryList::iterator pos);
    // Moves node from the draw list to the end of to, keeping the index.
    void Unlink(EntryList& to, EntryList::iterator node);
    // The first entry deeper than depth (or at it, too, with orEqual), or the end.
    EntryList::iterator FirstDeeper(FixedPoint depth, bool orEqual);

    EntryList m_Entries;
    std::map<std::int32_t, EntryList::iterator> m_FirstAtDepth; // raw depth -> its first entry
    EntryList m_Refiling;                                       // nodes between two places
    // The list in order with the depth each entry is filed under; stale after a change.
    struct Filed {
        Animation* animation;
        FixedPoint depth;
    };
    std::vector<Filed> m_Order;
    bool m_bOrderStale = false;
    RenderBuffer2D m_Batch;
};

} // namespace mw

#endif
