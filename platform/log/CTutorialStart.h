#ifndef PLATFORM_LOG_CTUTORIALSTART_H
#define PLATFORM_LOG_CTUTORIALSTART_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// A tutorial started. Written as "TutorialStart" and its fields in this order.
class CTutorialStart : public CLogData {
public:
    explicit CTutorialStart(const char* name);
};

} // namespace Corvel
} // namespace LogData

#endif
