#ifndef MW_ANIMATIONCOMPARER_H
#define MW_ANIMATIONCOMPARER_H

namespace mw {

class Animation;

// Draw-list order: a before b when a's z is smaller (signed 16.16). Used with a stable
// sort, so animations of equal depth keep the order they were added in.
struct AnimationComparer {
    bool operator()(const Animation* a, const Animation* b) const;
};

} // namespace mw

#endif
