#ifndef PLATFORM_LOG_CLEVELUP_H
#define PLATFORM_LOG_CLEVELUP_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// The child moved up to a level, given as text ("2", "2.3"). Written as "LevelUp" and its fields in this order.
class CLevelUp : public CLogData {
public:
    explicit CLevelUp(const char* level);
};

} // namespace Corvel
} // namespace LogData

#endif
