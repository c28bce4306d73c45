#ifndef MWFW_DIRECTOR_H
#define MWFW_DIRECTOR_H

#include <cstdint>

namespace mw {
class Camera3D;
}

namespace mwfw {

// Steers one camera from input or from a followed object. The owner gives it the camera
// (and the kind's sources), then calls HandleInput and Update once a frame. A director
// owns nothing it points at and does nothing until it has a camera.
class Director {
public:
    Director();
    virtual ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Nothing here; the kinds override them.
    virtual void HandleInput();
    virtual void Update(std::uint32_t ms);
    virtual void SetCamera(mw::Camera3D* camera);

    mw::Camera3D* GetCamera() const { return m_pCamera; }

protected:
    mw::Camera3D* m_pCamera;
};

} // namespace mwfw

#endif
