#ifndef MWFW_DECORATIONPLAYINGSTATE_H
#define MWFW_DECORATIONPLAYINGSTATE_H

#include <cstdint>

#include "framework/level/DecorationState.h"

namespace mwfw {

// A decoration state that plays one animation (its state id unless told another) with an
// optional horizontal flip. Setting the animation enters the state again, so a subclass
// starts the new animation in its OnEnter.
class DecorationPlayingState : public DecorationState {
public:
    DecorationPlayingState(DecorationBase& decoration, std::uint32_t stateId);
    ~DecorationPlayingState() override;

    void OnEnter() override;
    void OnExit() override;
    void OnUpdate(std::uint32_t ms) override;
    void OnAnimationEnded() override;
    virtual void SetAnimation(std::uint32_t animation);
    virtual void SetHorizontalFlip(bool flip);
    virtual bool GetHorizontalFlip() const;

    std::uint32_t GetAnimation() const { return m_Animation; }

protected:
    std::uint32_t m_Animation;
    bool m_bHorizontalFlip;
};

} // namespace mwfw

#endif
