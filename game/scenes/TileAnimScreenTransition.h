#ifndef GAME_TILEANIMSCREENTRANSITION_H
#define GAME_TILEANIMSCREENTRANSITION_H

#include <cstdint>

#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimation.h"
#include "engine/screen/Window.h"

namespace game {

// The full-screen bubbles that cover most scene changes: a top window holding the one
// tile animation "BubbleTransition". The scene manager plays "FadeOut" before it leaves a
// scene (the bubbles cover the screen and stay on the last frame, the animation does not
// loop), "FadeIn" once the next scene is made, then hides it. Its sequencer items call
// Play and wait for IsAnimEnded, or call Hide.
class TileAnimScreenTransition : public mw::Window {
    MW_DECLARE_RTTI
public:
    static TileAnimScreenTransition* sm_pInstance;
    // Builds and initialises the one instance unless there is one.
    static void Create();
    static void Destroy();

    TileAnimScreenTransition();
    ~TileAnimScreenTransition() override;

    // The animation of "BubbleTransition", anchored at "Origin", hidden, not looping, at
    // the centre of the screen. Once; a second call changes nothing.
    void Initialize();
    // Shows the animation and plays that sequence from its first frame.
    void Play(const char* sequence);
    void Hide();
    // The sequence last played has shown its last frame; true as well when there is no
    // animation to wait for.
    bool IsAnimEnded() const;
    // Shown and still playing: the title handles no home or back key meanwhile.
    bool IsTransitioning() const;

    void Update(std::uint32_t ms) override;
    void Draw() override;

    mw::TileAnimation* GetAnimation() const { return m_pTransitionAnim; }

private:
    // The screen's centre in whole pixels, for whatever size the screen has.
    void CentreOnScreen();

    mw::TileAnimation* m_pTransitionAnim;
    mw::AnimationEngine m_AnimEngine;
    mw::AnimDataMap m_AnimDataMap;
};

} // namespace game

#endif
