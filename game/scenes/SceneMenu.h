#ifndef GAME_SCENEMENU_H
#define GAME_SCENEMENU_H

#include <cstdint>

namespace mw {
class Window;
}

namespace game {

// What the game's scene manager asks of a menu screen (scenes 29 to 35): the window it
// hosts in a simple scene, the button the child chose, pause and resume, and whether the
// menu takes input. A menu window class that has these operations becomes one through
// MakeSceneMenu, without deriving from this.
class SceneMenu {
public:
    virtual ~SceneMenu() {}

    virtual mw::Window* GetWindow() = 0;
    // The id of the chosen button; -1 for none.
    virtual std::int32_t GetSelectedId() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsInputLocked() = 0;
};

// A menu window of class M as a SceneMenu. Owns the menu; the window must be closed
// before this is deleted (the scene manager closes it with the scene's view).
template <class M>
class SceneMenuOf : public SceneMenu {
public:
    explicit SceneMenuOf(M* menu) : m_pMenu(menu) {}
    ~SceneMenuOf() override { delete m_pMenu; }
    SceneMenuOf(const SceneMenuOf&) = delete;
    SceneMenuOf& operator=(const SceneMenuOf&) = delete;

    mw::Window* GetWindow() override { return m_pMenu; }
    std::int32_t GetSelectedId() override { return static_cast<std::int32_t>(m_pMenu->GetSelectedId()); }
    void Pause() override { m_pMenu->Pause(); }
    void Resume() override { m_pMenu->Resume(); }
    bool IsPaused() override { return m_pMenu->IsPaused(); }
    bool IsInputLocked() override { return m_pMenu->IsInputLocked(); }

    M* GetMenu() const { return m_pMenu; }

private:
    M* m_pMenu;
};

// Null for no menu (a creation that failed).
template <class M>
SceneMenu* MakeSceneMenu(M* menu) {
    return menu ? new SceneMenuOf<M>(menu) : nullptr;
}

} // namespace game

#endif
