#ifndef MW_GAMEHOST_PF_H
#define MW_GAMEHOST_PF_H

#include <cstdint>

#include "engine/core/NoCopy.h"
#include "platform/kernel/CKernelKiv.h"

namespace mw {

// Device half of the host clock: owns the kernel service.
class GameHost_pf : public NoCopy {
public:
    GameHost_pf();
    virtual ~GameHost_pf();

protected:
    std::uint32_t GetKernelMilliseconds() const;
    void KernelSleep(std::uint32_t ms) const;
    // The device's calendar clock in whole seconds since 1970.
    static std::uint32_t GetTimeOfDaySeconds();

private:
    Vornak::Tavi::CKernelKiv m_Kernel;
};

} // namespace mw

#endif
