#ifndef PLATFORM_LOG_CCYOSTART_H
#define PLATFORM_LOG_CCYOSTART_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// A curriculum word list started. Written as "CyoStart" and its fields in this order.
class CCyoStart : public CLogData {
public:
    CCyoStart(const char* id, const char* level);
};

} // namespace Corvel
} // namespace LogData

#endif
