/*
 * Fills the title start record on construction; the order of the Add calls is the order of the
 * written fields.
 */
#include "platform/log/CTitleStart.h"

namespace LogData {
namespace Corvel {

CTitleStart::CTitleStart(std::uint32_t productId, const char* partNumber, const char* packageVersion,
                         std::uint8_t startFlag)
    : CLogData("TitleStart") {
    AddNumber(productId);
    AddText(partNumber);
    AddText(packageVersion);
    AddNumber(startFlag);
}

} // namespace Corvel
} // namespace LogData
