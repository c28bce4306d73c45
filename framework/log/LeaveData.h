#ifndef MWFW_LEAVEDATA_H
#define MWFW_LEAVEDATA_H

#include <cstdint>

namespace mwfw {

// What Logger::LogLeave records: the exit reason (a mwfw::ExitReason::eExitReason value,
// 0 to 7) and, for "Activity", a value passed through to the record unchanged.
struct LeaveData {
    std::uint32_t m_Reason = 0;
    std::int32_t m_Value = 0;
};

} // namespace mwfw

#endif
