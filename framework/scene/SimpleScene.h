#ifndef MWFW_SIMPLESCENE_H
#define MWFW_SIMPLESCENE_H

#include <cstdint>

#include "engine/scene/Scene.h"

namespace mwfw {

// The smallest scene: one view window and nothing else (a menu window inside a scene).
// The view is not owned: whoever made the window deletes it.
class SimpleScene : public mw::Scene {
public:
    SimpleScene();
    ~SimpleScene() override;

    std::uint32_t GetNumViews() override;
    // The one view, whatever the index.
    mw::Window* GetView(std::uint32_t index) override;
    virtual mw::Window* SetView(mw::Window* window);

private:
    mw::Window* m_pView;
};

} // namespace mwfw

#endif
