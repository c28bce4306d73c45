#ifndef MWFW_LOGGER_PF_H
#define MWFW_LOGGER_PF_H

#include <cstdint>

#include "engine/core/NoCopy.h"

namespace mwfw {

// Device half of the activity-log writer: builds the device's log records and appends
// them to the current player's log. A record that cannot be written is reported on the
// debug output by the device's log and otherwise ignored. A null text is logged empty.
class Logger_pf : public mw::NoCopy {
public:
    virtual ~Logger_pf();

protected:
    Logger_pf();

    // Whether the device has a player profile whose log keeps records.
    static bool IsProfileSet();

    static void AppendTitleStart(std::uint32_t productId, const char* partNumber, const char* packageVersion,
                                 std::uint8_t startFlag);
    static void AppendTitleExit(std::uint32_t exitCode);
    static void AppendActivityStart(const char* logCode, const char* mode, const char* level);
    static void AppendActivityExit(std::int32_t value, std::uint32_t exitCode);
    static void AppendAnswer(std::uint32_t logId, const char* question, const char* answer, bool correct);
    static void AppendHint(std::uint32_t logId, const char* question);
    static void AppendLevelUp(const char* level);
    static void AppendLevelDown(const char* level);
    static void AppendTutorialStart(const char* name);
    static void AppendCyoStart(const char* id, const char* level);
    static void AppendCyoExit(const char* id, const char* level);
    static void AppendAchievement(std::uint16_t id);
};

} // namespace mwfw

#endif
