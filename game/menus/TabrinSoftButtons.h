#ifndef GAME_TABRINSOFTBUTTONS_H
#define GAME_TABRINSOFTBUTTONS_H

#include <cstdint>

#include "engine/anim/AnimationEngine.h"
#include "engine/screen/Window.h"

namespace mw {
class TileAnimData;
}

namespace mwfw {
class Button;
}

namespace game {

// On-screen home and hint keys for devices without them: a home button in the screen's
// top-left corner and a hint button in its top-right corner, in a window of their own. It
// records which of the two the stylus went down on until the stylus is lifted; its owner
// reads that, and highlights, triggers, shows, hides and locks them.
class TabrinSoftButtons : public mw::Window {
public:
    static const char* const kHighlight;

    // The names of the home button's and the hint button's animation data. Both buttons
    // stand at depth 1 and are enabled.
    TabrinSoftButtons(const char* homeData, const char* hintData);
    ~TabrinSoftButtons() override;

    void Update(std::uint32_t ms) override;
    void Draw() override;
    // Consumes a touch that went down on a visible button this frame.
    bool HandleInput() override;
    // Both buttons "Active" and neither pressed.
    virtual void Untrigger();

    void HighlightHomeButton();
    void HighlightHintButton();
    void UnHighlightHomeButton();
    void UnHighlightHintButton();
    // "Trigger", and that button no longer counts as pressed.
    void TriggerHomeButton();
    void TriggerHintButton();
    void SetHomeButtonVisible(bool visible);
    void SetHintButtonVisible(bool visible);
    void SetButtonsVisible(bool visible);
    void SetLocked(bool locked) { m_bLocked = locked; }
    bool GetLocked() const { return m_bLocked; }

    bool IsHomeButtonPressed() const { return m_bHomePressed; }
    bool IsHintButtonPressed() const { return m_bHintPressed; }
    mwfw::Button* GetHomeButton() const { return m_pHomeButton; }
    mwfw::Button* GetHintButton() const { return m_pHintButton; }

private:
    mw::AnimationEngine m_AnimEngine;
    mw::TileAnimData* m_pHomeData;
    mw::TileAnimData* m_pHintData;
    mwfw::Button* m_pHomeButton;
    mwfw::Button* m_pHintButton;
    bool m_bHomePressed;
    bool m_bHintPressed;
    bool m_bLocked;
};

} // namespace game

#endif
