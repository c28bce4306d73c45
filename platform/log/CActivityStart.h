#ifndef PLATFORM_LOG_CACTIVITYSTART_H
#define PLATFORM_LOG_CACTIVITYSTART_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// An activity started: its log code, the mode text and the level text. Written as "ActivityStart" and its fields in
// this order.
class CActivityStart : public CLogData {
public:
    CActivityStart(const char* activity, const char* mode, const char* level);
};

} // namespace Corvel
} // namespace LogData

#endif
