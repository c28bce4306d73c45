/*
 * Builds the tutorial start record, whose only field is the name.
 */
#include "platform/log/CTutorialStart.h"

namespace LogData {
namespace Corvel {

CTutorialStart::CTutorialStart(const char* name) : CLogData("TutorialStart") {
    AddText(name);
}

} // namespace Corvel
} // namespace LogData
