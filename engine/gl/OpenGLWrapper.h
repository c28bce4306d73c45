#ifndef MW_OPENGLWRAPPER_H
#define MW_OPENGLWRAPPER_H

namespace mw {

// The place for device-specific GL set-up and tear-down that must live exactly as long
// as the GL context; on this device it only exists.
class OpenGLWrapper {
public:
    static OpenGLWrapper* sm_pInstance;
    static void Create();
    static void Destroy();
};

} // namespace mw

#endif
