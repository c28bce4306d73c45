#ifndef PLATFORM_LOG_CTITLESTART_H
#define PLATFORM_LOG_CTITLESTART_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// The running title started for the current player. Written as "TitleStart" and its fields in this order.
class CTitleStart : public CLogData {
public:
    CTitleStart(std::uint32_t productId, const char* partNumber, const char* packageVersion, std::uint8_t startFlag);
};

} // namespace Corvel
} // namespace LogData

#endif
