#ifndef MWFW_BUTTON_H
#define MWFW_BUTTON_H

#include <cstdint>
#include <string>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {
class AnimationEngine;
class TileAnimData;
class TileAnimation;
} // namespace mw

namespace mwfw {

// An on-screen button: one tile animation whose sequences are its looks, a state name that
// picks the sequence ("Active", "Inactive", "Select", "Trigger", "Activate"), an enabled
// flag, a lock and a hit test on the rectangle series "Hotspot0" of the frame shown. A
// button reads no input: its owner hit-tests it and sets its state. The owner deletes it
// before the engine its animation was added to.
class Button {
public:
    static const char* const kActive;
    static const char* const kInactive;
    static const char* const kSelect;
    static const char* const kTrigger;
    static const char* const kActivate;
    static const char* const kPrompt;

    // Adds an animation over the data to the engine at the position, anchored at "Origin".
    // No look is played until the owner gives the button its first state.
    Button(mw::TileAnimData* data, mw::AnimationEngine& engine, const mw::Vector3& position);
    virtual ~Button();

    // Enabled, "Active".
    virtual void Enable();
    // Disabled, "Inactive".
    virtual void Disable();
    // Starts the look "Prompt" without changing the state; a second call ends it.
    virtual void Prompt();
    // A hook for buttons that act when triggered; nothing here.
    virtual void Trigger();
    virtual bool IsActive() const;
    virtual bool IsTriggered() const;
    virtual bool IsEnabled() const;
    virtual void SetLocked(bool locked);
    virtual bool IsLocked() const;

    // Stores the name and plays its sequence from the first frame (again, when it is the
    // state already).
    void SetState(const char* state);
    void SetState(const std::string& state);
    const std::string& GetState() const { return m_State; }

    void SetVisible(bool visible);
    bool IsVisible() const;
    void SetPosition(const mw::Vector3& position);
    // The two-coordinate forms keep the depth.
    void SetPosition(const mw::Vector2& position);
    void SetPosition(mw::FixedPoint x, mw::FixedPoint y);
    mw::Vector3 GetPosition() const;
    void SetDepth(mw::FixedPoint z);
    // The animation advances with its engine.
    void Update(std::uint32_t ms);

    // Whether the point lies in "Hotspot0" of the frame shown, borders included. A hidden
    // button misses when onlyIfVisible, a locked one when respectLock; a frame without the
    // rectangle misses everywhere.
    bool HitTest(const mw::Vector2& point, bool onlyIfVisible, bool respectLock) const;

    mw::TileAnimation* GetAnimation() const { return m_pAnimation; }

    // Written by the owning menu, reported by its GetSelectedId.
    std::uint32_t m_Id;

private:
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    mw::AnimationEngine& m_Engine;
    mw::TileAnimation* m_pAnimation;
    bool m_bEnabled;
    bool m_bLocked;
    std::string m_State;
};

} // namespace mwfw

#endif
