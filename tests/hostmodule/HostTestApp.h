#ifndef TESTS_HOSTMODULE_HOSTTESTAPP_H
#define TESTS_HOSTMODULE_HOSTTESTAPP_H

#include <cstdint>

#include "platform/app/CAppInterface.h"

namespace hostmodule {

class FrameWindow;

// A small title for the host tests. It starts the engine's clock, screen and windows,
// draws a FrameWindow every frame and writes one line per event to standard output:
//   enter <width>x<height>      frame <n> <ms>      suspend      resume      exit
// With MW_HOSTMODULE_POP_AT=<n> in the environment it asks the host to pop it at
// frame n.
class HostTestApp : public CAppInterface {
public:
    HostTestApp();
    ~HostTestApp() override;

    void Enter() override;
    void Update() override;
    void Exit() override;
    void Suspend() override;
    void Resume() override;

private:
    FrameWindow* m_pWindow;
    std::uint32_t m_PopAt;
};

} // namespace hostmodule

#endif
