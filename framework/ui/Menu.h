#ifndef MWFW_MENU_H
#define MWFW_MENU_H

#include <cstdint>
#include <map>
#include <vector>

#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/screen/Screen.h"
#include "engine/screen/Window.h"
#include "framework/scene/ExitReason.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/ui/MenuItem.h"

namespace mw {
class TileAnimData;
class TileAnimation;
} // namespace mw

namespace mwfw {

class Button;

// A menu screen: a window with its own animation engine, an optional background, a
// sequencer for the subclass's timed steps, and a graph of buttons in which every button
// names a neighbour for each direction. It turns the d-pad, shoulders, A, B, the menu key
// and the stylus into selection moves and into Select, Deselect, Trigger, Untrigger,
// Activate, Invalid and Back, which subclasses override to act. The subclass creates its
// buttons, adds them with AddButton and deletes them.
//
// A menu ends its scene once: after Back (or a subclass's own ending, through
// BeginLeaving) its input stays locked whatever unlocks it later, and a second Back asks
// nothing more of the scene manager.
class Menu : public mw::Window {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kControllerPlayer = 0;

    // The name of a tile-animation data file held for the subclass, and the name of the
    // background animation (played "Idle" at depth 900); either may be null.
    Menu(const char* dataFile, const char* background);
    ~Menu() override;

    // Nothing while paused; otherwise the buttons, the engine, then the sequencer.
    void Update(std::uint32_t ms) override;
    void Draw() override;
    // True when the menu consumed the frame's input.
    bool HandleInput() override;

    // The button and its neighbours for directions 0 to 5 (null: the button itself). A
    // button already added is left as it was.
    virtual void AddButton(Button* button, Button* up, Button* down, Button* left, Button* right,
                           Button* leftShoulder, Button* rightShoulder);
    // Moves the selection, passing over disabled buttons while fewer steps than there are
    // buttons were taken; otherwise the selection is selected again. Returns the selection.
    virtual Button* Navigate(eMenuDirection direction);
    virtual void Cancel();
    // Deselects, then the button becomes the selection and, when not null, shows "Select".
    virtual void Select(Button* button);
    // The selection shows "Active" and stays the selection.
    virtual void Deselect();
    virtual void Trigger();
    virtual void Untrigger();
    virtual void Activate();
    virtual void Enable(Button* button);
    virtual void Disable(Button* button);
    virtual void Prompt(Button* button);
    // A disabled button was touched.
    virtual void Invalid(Button* button);
    // Locks the input and ends the scene with eBack, once the scene manager has taken it.
    virtual void Back();
    virtual Button* GetSelected();
    // The selection's id, or -1.
    virtual int GetSelectedId();
    virtual void LockInput();
    // Unlocks unless the menu has asked for its scene's end.
    virtual void UnlockInput();
    virtual bool IsInputLocked();
    virtual void Pause();
    virtual void Resume();
    virtual bool IsPaused();
    // The visible, unlocked button whose "Hotspot0" holds the point, or null; where two
    // overlap, the front one (smaller depth), and at equal depths the one the menu's engine
    // draws in front (else the one added first).
    virtual Button* FindButton(const mw::Vector2& point);

    bool IsLeaving() const { return m_bLeaving; }
    bool IsNavigationEnabled() const { return m_bNavigationEnabled; }
    void SetNavigationEnabled(bool enabled) { m_bNavigationEnabled = enabled; }
    std::size_t GetButtonCount() const { return m_ButtonMap.size(); }
    // The item of a button added, or null.
    MenuItem* GetMenuItem(Button* button) const;
    mw::TileAnimation* GetBackground() const { return m_pBackground; }
    mw::AnimationEngine& GetAnimationEngine() { return m_AnimEngine; }
    mw::AnimDataMap& GetAnimDataMap() { return m_AnimDataMap; }
    Sequencer& GetSequencer() { return m_Sequencer; }

    // Half the screen's virtual width and height, each cut to a whole pixel.
    static mw::Vector2 GetScreenCentre();
    // The buttons the menu's player pressed this frame; none without input.
    static std::uint32_t PressedThisFrame();
    // A streamed sound of that name played at once, as a copy the category owns.
    static void PlayNow(const char* name, std::uint32_t category);

protected:
    typedef std::map<Button*, MenuItem*> ButtonMap;

    // Records that this menu asked for its scene's end and locks its input; false when it
    // had asked already, so the caller asks nothing again.
    bool BeginLeaving();
    // Asks the scene manager to end the scene with the reason; false when it refused the
    // request (the scene is being left already), so nothing of the menu may stay spent.
    static bool RequestSceneEnd(ExitReason::eExitReason reason);
    // Undoes BeginLeaving after a refused request: the input lock as it was before.
    void CancelLeaving(bool inputWasLocked);
    // For a menu window that outlives its scene and is opened again for the next one.
    void ClearLeaving() { m_bLeaving = false; }
    // The first touch of the menu's screen this frame; null when there is none.
    const mw::Screen::MultiTouchState* FirstTouch() const;
    // The background anchored at "Origin" and placed at the screen's centre.
    void CentreBackground();
    // The background's point of that name on the frame shown, at the depth given.
    mw::Vector3 GetBackgroundPoint(const char* name, mw::FixedPoint depth) const;

    mw::AnimationEngine m_AnimEngine;
    mw::AnimDataMap m_AnimDataMap;
    ButtonMap m_ButtonMap;
    // The buttons in the order added: walks go this way, never in the map's address order,
    // so that a run repeats whatever the allocator hands out.
    std::vector<Button*> m_ButtonOrder;
    mw::TileAnimData* m_pAnimData;
    mw::TileAnimation* m_pBackground;
    Sequencer m_Sequencer;
    bool m_bInputLocked;
    bool m_bPaused;
    Button* m_pSelected;
    bool m_bNavigationEnabled;

private:
    // Steps 2 to 4 of the input: the first touch pressed, released or held.
    void HandleTouch();

    bool m_bLeaving;
};

} // namespace mwfw

#endif
