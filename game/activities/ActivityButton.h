#ifndef GAME_ACTIVITYBUTTON_H
#define GAME_ACTIVITYBUTTON_H

#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {
class AnimationEngine;
class TileAnimData;
class TileAnimation;
} // namespace mw

namespace game {

// The activity shell's on-screen buttons (back, hint, pause) until the framework's
// button class is available here; it offers the same operations under the same names,
// so the shell switches by changing the type. One tile animation whose sequences are
// the looks ("Active", "Trigger", ...), anchored at "Origin"; the hit test is the
// rectangle "Hotspot0" of the frame shown, borders included. The owner hit-tests it and
// sets its state; it deletes the button before the engine the animation is in.
class ActivityButton {
public:
    static const char* const kActive;
    static const char* const kTrigger;

    ActivityButton(mw::TileAnimData* data, mw::AnimationEngine& engine, const mw::Vector3& position);
    ~ActivityButton();

    // Enabled, "Active".
    void Enable();
    bool IsEnabled() const { return m_bEnabled; }
    void SetLocked(bool locked) { m_bLocked = locked; }
    bool IsLocked() const { return m_bLocked; }
    // Stores the name and plays its sequence from the first frame.
    void SetState(const char* state);
    const std::string& GetState() const { return m_State; }
    void SetVisible(bool visible);
    bool IsVisible() const;
    // A hidden button misses when onlyIfVisible, a locked one when respectLock; a frame
    // without the rectangle misses everywhere.
    bool HitTest(const mw::Vector2& point, bool onlyIfVisible, bool respectLock) const;
    mw::TileAnimation* GetAnimation() const { return m_pAnimation; }

private:
    ActivityButton(const ActivityButton&) = delete;
    ActivityButton& operator=(const ActivityButton&) = delete;

    mw::AnimationEngine& m_Engine;
    mw::TileAnimation* m_pAnimation;
    bool m_bEnabled;
    bool m_bLocked;
    std::string m_State;
};

} // namespace game

#endif
