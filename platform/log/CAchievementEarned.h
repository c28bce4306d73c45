#ifndef PLATFORM_LOG_CACHIEVEMENTEARNED_H
#define PLATFORM_LOG_CACHIEVEMENTEARNED_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// An achievement earned. Written as "AchievementEarned" and its fields in this order.
class CAchievementEarned : public CLogData {
public:
    explicit CAchievementEarned(std::uint16_t id);
};

} // namespace Corvel
} // namespace LogData

#endif
