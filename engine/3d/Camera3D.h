#ifndef MW_CAMERA3D_H
#define MW_CAMERA3D_H

namespace mw {

// A 3D camera. Only the two calls the 2D debug overlay makes are declared here; the
// camera's state and the definitions come with the 3D model code.
class Camera3D {
public:
    // Replaces the current GL matrix with the camera's projection, then turns it about z
    // by the screen orientation (1: -90, 2: +90, 3: 180 degrees).
    void ApplyProjection();
    // Multiplies the current GL matrix by the camera's view matrix.
    void ApplyView();
};

} // namespace mw

#endif
