#ifndef PLATFORM_LOG_CTITLEEXIT_H
#define PLATFORM_LOG_CTITLEEXIT_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// The title ended; the exit code says how. Written as "TitleExit" and its fields in this order.
class CTitleExit : public CLogData {
public:
    explicit CTitleExit(std::uint32_t exitCode);
};

} // namespace Corvel
} // namespace LogData

#endif
