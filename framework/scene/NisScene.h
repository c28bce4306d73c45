#ifndef MWFW_NISSCENE_H
#define MWFW_NISSCENE_H

#include <cstdint>
#include <string>

#include "engine/anim/AnimationEngine.h"
#include "engine/scene/Scene.h"
#include "framework/scene/NisView.h"
#include "framework/sequencer/Sequencer.h"

namespace mw {
class TileAnimData;
class TileAnimation;
}

namespace mwfw {

// A cut-scene: one tile animation (and optionally a second in front of it) and a script
// of animation sequences, waits and sounds, after which the scene reports itself complete
// to the scene manager (eCompleted), once. While skippable, A, B, a shoulder button or
// a new touch skips to the end. The scene takes all input while it is in front. The
// default script plays "Page1", waits 2000 ms and completes; start-up scenes write their
// own in Play.
class NisScene : public mw::Scene {
    MW_DECLARE_RTTI
public:
    // The second animation may be null.
    NisScene(const char* animData, const char* secondAnimData);
    ~NisScene() override;

    void Update(std::uint32_t ms) override;
    void Enter() override;
    void Leave() override;
    void Play() override;
    std::uint32_t GetNumViews() override;
    // The view, whatever the index.
    mw::Window* GetView(std::uint32_t index) override;

    virtual void Skip();
    virtual void Draw(NisView& view);
    // Skips on a pressed A, B or shoulder button or a new touch while skippable; always
    // true.
    virtual bool HandleInput(NisView& view);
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

    mw::TileAnimation* GetAnimation() const { return m_pAnim; }
    mw::TileAnimation* GetSecondAnimation() const { return m_pSecondAnim; }
    mw::AnimationEngine& GetAnimationEngine() { return m_Engine; }
    Sequencer& GetSequencer() { return m_Sequencer; }

protected:
    NisView m_View;
    mw::AnimationEngine m_Engine;
    mw::TileAnimData* m_pAnimData;
    mw::TileAnimation* m_pAnim;
    mw::TileAnimData* m_pSecondAnimData;
    mw::TileAnimation* m_pSecondAnim;
    bool m_bSkippable;
    bool m_bComplete;
    Sequencer m_Sequencer;
};

} // namespace mwfw

#endif
