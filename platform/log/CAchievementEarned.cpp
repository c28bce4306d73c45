/*
 * Builds a record with one field, the id in decimal.
 */
#include "platform/log/CAchievementEarned.h"

namespace LogData {
namespace Corvel {

CAchievementEarned::CAchievementEarned(std::uint16_t id) : CLogData("AchievementEarned") {
    AddNumber(id);
}

} // namespace Corvel
} // namespace LogData
