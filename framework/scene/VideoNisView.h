#ifndef MWFW_VIDEONISVIEW_H
#define MWFW_VIDEONISVIEW_H

#include "engine/screen/Window.h"

namespace mwfw {

class VideoNisScene;

// The video cut-scene's one window: hands drawing and input to its scene.
class VideoNisView : public mw::Window {
public:
    explicit VideoNisView(VideoNisScene& scene);
    ~VideoNisView() override;

    void Draw() override;
    bool HandleInput() override;

    VideoNisScene& GetScene() const { return m_Scene; }

private:
    VideoNisScene& m_Scene;
};

} // namespace mwfw

#endif
