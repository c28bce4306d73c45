#ifndef PLATFORM_LOG_CACTIVITYEXIT_H
#define PLATFORM_LOG_CACTIVITYEXIT_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// An activity ended with a value and an exit code. Written as "ActivityExit" and its fields in this order.
class CActivityExit : public CLogData {
public:
    CActivityExit(std::int32_t value, std::uint32_t exitCode);
};

} // namespace Corvel
} // namespace LogData

#endif
