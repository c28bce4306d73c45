#ifndef PLATFORM_LOG_CLEVELDOWN_H
#define PLATFORM_LOG_CLEVELDOWN_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// The child moved down to a level, given as text ("2", "2.3"). Written as "LevelDown" and its fields in this order.
class CLevelDown : public CLogData {
public:
    explicit CLevelDown(const char* level);
};

} // namespace Corvel
} // namespace LogData

#endif
