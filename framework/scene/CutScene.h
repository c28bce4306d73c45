#ifndef MWFW_CUTSCENE_H
#define MWFW_CUTSCENE_H

#include <cstdint>
#include <string>

#include "engine/anim/AnimationEngine.h"
#include "engine/scene/Scene.h"
#include "framework/sequencer/Sequencer.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

// What the tile-animation and the video cut-scene share: a script on the scene's own
// sequencer beside an animation engine, the skip rule (A, B, a shoulder or a new touch
// while skippable) and the one report of completion (eCompleted) to the scene manager.
// Each subclass owns its one view and what it shows.
class CutScene : public mw::Scene {
public:
    ~CutScene() override;

    // The script, then the animations.
    void Update(std::uint32_t ms) override;
    void Leave() override;
    std::uint32_t GetNumViews() override;

    virtual void Skip();
    virtual bool IsComplete();
    // DoneScene(eCompleted) on the scene manager, until the manager has taken it once.
    virtual void Complete();
    virtual bool IsSkippable() const;
    virtual void SetSkippable(bool skippable);

    // Script builders: each appends one untagged step.
    void SeqAnim(mw::TileAnimation* animation, std::uint32_t sequence, bool noWait);
    void SeqWait(int ms);
    void SeqSound(const std::string& name, bool noWait, std::uint32_t category);
    void SeqStreamingSound(const std::string& name, bool noWait, std::uint32_t category);
    void SeqMemorySound(const std::string& name, bool noWait, std::uint32_t category);
    void SeqComplete();

    mw::AnimationEngine& GetAnimationEngine() { return m_Engine; }
    Sequencer& GetSequencer() { return m_Sequencer; }

protected:
    CutScene();

    // The view's input: skips on a pressed A, B or shoulder button or a new touch while
    // skippable. Always true: the scene in front takes all input.
    bool TakeSkipInput();

    mw::AnimationEngine m_Engine;
    bool m_bSkippable;
    bool m_bComplete;
    Sequencer m_Sequencer;
};

} // namespace mwfw

#endif
