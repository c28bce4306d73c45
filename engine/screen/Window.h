#ifndef MW_WINDOW_H
#define MW_WINDOW_H

#include <cstdint>

#include "engine/core/NoCopy.h"
#include "engine/core/RTTIBase.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"

namespace mw {

class Screen;

// The unit of input, update and drawing: scene views, overlays, pop-ups, transitions and
// the fader are windows. Owners create and delete them and open and close them through
// the window manager; a window must be closed before it is deleted.
class Window : public NoCopy, public RTTIBase {
    MW_DECLARE_RTTI
public:
    enum eWindowState { eClosed = 0, eOpening = 1, eOpen = 2 };

    Window();
    virtual ~Window();

    virtual void Update(std::uint32_t ms);
    virtual void Draw() = 0;
    // Closed becomes open; states 1 and 2 stay.
    virtual void Open();
    // States 1 and 2 become closed.
    virtual void Close();
    virtual std::uint32_t GetWindowState();
    virtual void SetSize(const Vector2& size);
    virtual Vector2 GetSize() const;
    virtual void SetPosition(const Vector2& position);
    virtual Vector2 GetPosition() const;
    virtual void SetDepth(FixedPoint depth);
    virtual FixedPoint GetDepth() const;
    virtual void SetVisible(bool visible);
    virtual bool GetVisible() const;
    // Takes the screen; a window still without size takes the screen's virtual size.
    virtual void SetScreen(Screen* screen);
    virtual Screen* GetScreen() const;
    // True when the window consumed the frame's input.
    virtual bool HandleInput();

    // The window's own projection puts the origin at its centre instead of its top-left.
    void SetCentredOrigin(bool centred) { m_bCentredOrigin = centred; }
    bool GetCentredOrigin() const { return m_bCentredOrigin; }

protected:
    std::uint32_t m_WindowState;
    Vector2 m_Position;
    Vector2 m_Size;
    FixedPoint m_Depth;
    Screen* m_pScreen;
    bool m_bVisible;
    bool m_bCentredOrigin;
};

} // namespace mw

#endif
