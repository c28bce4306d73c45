#ifndef MWFW_CYODATA_PF_H
#define MWFW_CYODATA_PF_H

#include <cstdint>

namespace mwfw {

// Device half of the curriculum progress store: who is playing.
class CYOData_pf {
public:
    virtual ~CYOData_pf();

protected:
    CYOData_pf() {}

    // True when the device has no current player profile (id -1 or 3).
    static bool IsNoPlayer();
};

} // namespace mwfw

#endif
