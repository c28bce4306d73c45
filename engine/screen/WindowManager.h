#ifndef MW_WINDOWMANAGER_H
#define MW_WINDOWMANAGER_H

#include <cstdint>
#include <list>

#include "engine/core/Profiler.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mw {

class Window;

// Keeps the open windows in two lists, normal and top (top windows are drawn after, and
// offered input before, all normal windows), and runs them once per frame. It never
// creates or deletes windows.
class WindowManager {
public:
    typedef std::list<Window*> WindowList;

    static WindowManager* sm_pInstance;
    static void Create();
    // The windows still open are neither closed nor deleted.
    static void Destroy();

    WindowManager();
    virtual ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Device set-up hook; nothing on this device.
    void Initialize();

    // Appends to the end of its list (again, if it is there already) and opens it.
    void OpenWindow(Window* window, bool top);
    // Removes the first occurrence (normal list first, then top) and closes it.
    void CloseWindow(Window* window);

    // Offers the frame's input to the top windows, newest first, then to the normal
    // windows, until one consumes it. Walks copies, so windows may open and close
    // windows (themselves included) meanwhile; one closed meanwhile is passed over.
    void HandleInput();
    // Updates every window, normal list then top list, oldest first; a window may close
    // itself or any other window, and one opened meanwhile is updated in the same pass.
    void Update(std::uint32_t ms);
    // Clears colour and depth to the clear colour.
    void Clear();
    // Draws the visible windows, normal list then top list, oldest first, each on an
    // empty depth buffer.
    void Draw();

    const WindowList& GetNormalWindows() const { return m_NormalWindows; }
    const WindowList& GetTopWindows() const { return m_TopWindows; }

    Vector3 m_Translation;
    FixedPoint m_ClearColor[4];
    Profiler m_Profiler;

private:
    bool IsInList(const Window* window) const;
    void UpdateList(WindowList& list);
    void DrawList(const WindowList& list);

    WindowList m_NormalWindows;
    WindowList m_TopWindows;
};

} // namespace mw

#endif
