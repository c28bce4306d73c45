#ifndef MWFW_NISSCENE_H
#define MWFW_NISSCENE_H

#include <cstdint>

#include "framework/scene/CutScene.h"
#include "framework/scene/NisView.h"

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
class NisScene : public CutScene {
    MW_DECLARE_RTTI
public:
    // The second animation may be null.
    NisScene(const char* animData, const char* secondAnimData);
    ~NisScene() override;

    void Enter() override;
    void Play() override;
    // The view, whatever the index.
    mw::Window* GetView(std::uint32_t index) override;

    virtual void Draw(NisView& view);
    // Skips on a pressed A, B or shoulder button or a new touch while skippable; always
    // true.
    virtual bool HandleInput(NisView& view);

    mw::TileAnimation* GetAnimation() const { return m_pAnim; }
    mw::TileAnimation* GetSecondAnimation() const { return m_pSecondAnim; }

protected:
    NisView m_View;
    mw::TileAnimData* m_pAnimData;
    mw::TileAnimation* m_pAnim;
    mw::TileAnimData* m_pSecondAnimData;
    mw::TileAnimation* m_pSecondAnim;
};

} // namespace mwfw

#endif
