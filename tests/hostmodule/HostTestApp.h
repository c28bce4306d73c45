#ifndef TESTS_HOSTMODULE_HOSTTESTAPP_H
#define TESTS_HOSTMODULE_HOSTTESTAPP_H

#include <cstdint>

#include "platform/app/CAppInterface.h"

namespace hostmodule {

class FrameWindow;

// A small title for the host tests. It starts the engine's clock, screen, windows and
// input, draws a FrameWindow every frame and writes one line per event to standard
// output:
//   enter <width>x<height>        frame <n> <ms>          suspend   resume   exit
//   pressed <bits>                released <bits>         (player 1's controller, hex)
//   stylus down <x> <y>           stylus up <x> <y> taps <n>   (virtual pixels)
// Home asks the host to pop the title. With MW_HOSTMODULE_POP_AT=<n> in the environment
// it pops itself at frame n; with MW_HOSTMODULE_POP_ON_TAP set, at the first stylus up.
// MW_HOSTMODULE_THROW=enter makes Enter throw a std::runtime_error, update:<n> makes
// the Update of frame n throw one, and update-int:<n> makes it throw an int. A title
// released without Exit (after it threw) takes the engine down in its destructor.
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
    void ReportInput();
    // With MW_HOSTMODULE_REPORT_DEVICE set, at Enter: two draws of the generator, the time
    // of day and the current player's content packs.
    void ReportDevice();
    void ThrowIfAsked(const char* where, std::uint32_t frame) const;
    void TearDown();

    FrameWindow* m_pWindow;
    std::uint32_t m_PopAt;
    bool m_bPopOnTap;
    bool m_bEntered = false;
    std::uint32_t m_Updates = 0;
};

} // namespace hostmodule

#endif
