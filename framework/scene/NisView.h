#ifndef MWFW_NISVIEW_H
#define MWFW_NISVIEW_H

#include "engine/screen/Window.h"

namespace mwfw {

class NisScene;

// The cut-scene's one window: hands drawing and input to its scene.
class NisView : public mw::Window {
public:
    explicit NisView(NisScene& scene);
    ~NisView() override;

    void Draw() override;
    bool HandleInput() override;

    NisScene& GetScene() const { return m_Scene; }

private:
    NisScene& m_Scene;
};

} // namespace mwfw

#endif
