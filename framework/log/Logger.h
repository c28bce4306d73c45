#ifndef MWFW_LOGGER_H
#define MWFW_LOGGER_H

#include <cstdint>
#include <string>
#include <vector>

#include "framework/log/DebugData.h"
#include "framework/log/EnterData.h"
#include "framework/log/ErrorData.h"
#include "framework/log/LeaveData.h"
#include "framework/log/Logger_pf.h"

namespace mwfw {

// The one writer of the device's activity log: turns the title's events (title and
// activity start and end, answers, hints, level changes, tutorials, word lists,
// achievements) into the device's log records, and keeps the stack of contexts
// ("Title", "Activity", ...) entered and not yet left. Host thread only.
class Logger : public Logger_pf {
public:
    static Logger* sm_pInstance;

    // Makes the singleton unless there is one.
    static void Create();
    // Deletes the singleton (if any) and clears sm_pInstance.
    static void Destroy();

    Logger();
    virtual ~Logger();

    // Pushes the context. "Title" and "Activity" write their start record when the device
    // has a player profile; other contexts write nothing.
    void LogEnter(const std::string& context, const EnterData& data);
    // Pops the newest context, whatever it is. "Title" and "Activity" write their exit
    // record with the exit code of data's reason (no profile test: the device's log
    // drops records without a player). On an empty stack nothing happens but a debug line.
    void LogLeave(const std::string& context, const LeaveData& data);

    void LogAnswer(std::uint32_t logId, const std::string& question, const std::string& answer, bool correct);
    void LogHint(std::uint32_t logId, const std::string& question);
    // The achievement id is kept to its low 16 bits.
    void LogBadge(std::uint32_t id);
    void LogLevelUp(unsigned char level, unsigned char sublevel);
    void LogLevelDown(unsigned char level, unsigned char sublevel);
    void LogLevelUp(unsigned char level, const std::string& sublevel);
    void LogLevelDown(unsigned char level, const std::string& sublevel);
    void LogCYOStart(const std::string& id, const std::string& level);
    void LogCYOExit(const std::string& id, const std::string& level);
    void LogTutorialStart(const std::string& name);

    // The device's log keeps none of these.
    void LogPause() {}
    void LogResume() {}
    void LogPowerStatus(const std::string&) {}
    void LogDebug(const DebugData&) {}
    void LogError(const ErrorData&) {}

    // The contexts entered and not yet left, the newest at the back.
    const std::vector<std::string>& GetContexts() const { return m_Contexts; }

    // The device's exit codes: "Title" gives 1 for reason 0, 2 for reason 4 and 3 for any
    // other; "Activity" gives 1 for reasons 2 and 3, 4 for 4, 5 for 7 and 3 for any other.
    static std::uint32_t TitleExitCode(std::uint32_t reason);
    static std::uint32_t ActivityExitCode(std::uint32_t reason);

    // Level texts of the level-change records: the level alone when the sublevel is 0
    // (or the text "0"), else level, a point and the sublevel ("2", "2.3", "100.100").
    static std::string LevelText(unsigned char level, unsigned char sublevel);
    static std::string LevelText(unsigned char level, const std::string& sublevel);

private:
    std::vector<std::string> m_Contexts;
};

} // namespace mwfw

#endif
