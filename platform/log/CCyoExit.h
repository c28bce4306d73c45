#ifndef PLATFORM_LOG_CCYOEXIT_H
#define PLATFORM_LOG_CCYOEXIT_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// A curriculum word list ended. Written as "CyoExit" and its fields in this order.
class CCyoExit : public CLogData {
public:
    CCyoExit(const char* id, const char* level);
};

} // namespace Corvel
} // namespace LogData

#endif
