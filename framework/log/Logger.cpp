/*
 * Translates title events into the device half's Append calls, turning strings into C texts and
 * reasons into exit codes on the way. LogEnter and LogLeave maintain the context stack and have to
 * be called in pairs; the other log calls neither read nor change it. Level changes pass through
 * LevelText, so the numeric and text overloads write the same format.
 */
#include "framework/log/Logger.h"

#include "engine/core/AutomationPrintf.h"

namespace mwfw {

Logger* Logger::sm_pInstance = nullptr;

void Logger::Create() {
    if (sm_pInstance == nullptr) sm_pInstance = new Logger();
}

void Logger::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

Logger::Logger() {}

Logger::~Logger() {}

void Logger::LogEnter(const std::string& context, const EnterData& data) {
    // Pushed before the profile test, so the matching LogLeave finds a context even when no start
    // record was written.
    m_Contexts.push_back(context);
    if (context == "Title") {
        if (IsProfileSet()) AppendTitleStart(data.m_ProductId, data.m_pText1, data.m_pText2, data.m_StartFlag);
    } else if (context == "Activity") {
        if (IsProfileSet()) AppendActivityStart(data.m_pName, data.m_pText1, data.m_pText2);
    }
}

void Logger::LogLeave(const std::string& context, const LeaveData& data) {
    if (m_Contexts.empty()) {
        mw::AutomationPrintf("Logger::LogLeave: No context entered, [%s] not logged\n", context.c_str());
        return;
    }
    // The popped name is not compared with the argument; the argument alone picks the exit record
    // below.
    m_Contexts.pop_back();
    if (context == "Title") {
        AppendTitleExit(TitleExitCode(data.m_Reason));
    } else if (context == "Activity") {
        AppendActivityExit(data.m_Value, ActivityExitCode(data.m_Reason));
    }
}

void Logger::LogAnswer(std::uint32_t logId, const std::string& question, const std::string& answer, bool correct) {
    AppendAnswer(logId, question.c_str(), answer.c_str(), correct);
}

void Logger::LogHint(std::uint32_t logId, const std::string& question) {
    AppendHint(logId, question.c_str());
}

void Logger::LogBadge(std::uint32_t id) {
    AppendAchievement(static_cast<std::uint16_t>(id & 0xFFFFu));
}

void Logger::LogLevelUp(unsigned char level, unsigned char sublevel) {
    // The temporary string lives until the whole statement ends, so the pointer stays valid during
    // the append.
    AppendLevelUp(LevelText(level, sublevel).c_str());
}

void Logger::LogLevelDown(unsigned char level, unsigned char sublevel) {
    AppendLevelDown(LevelText(level, sublevel).c_str());
}

void Logger::LogLevelUp(unsigned char level, const std::string& sublevel) {
    AppendLevelUp(LevelText(level, sublevel).c_str());
}

void Logger::LogLevelDown(unsigned char level, const std::string& sublevel) {
    AppendLevelDown(LevelText(level, sublevel).c_str());
}

void Logger::LogCYOStart(const std::string& id, const std::string& level) {
    mw::AutomationPrintf("Logging CCyoStart ID:%s Level:%s", id.c_str(), level.c_str());
    AppendCyoStart(id.c_str(), level.c_str());
}

void Logger::LogCYOExit(const std::string& id, const std::string& level) {
    mw::AutomationPrintf("Logging LogCYOExit ID:%s Level:%s", id.c_str(), level.c_str());
    AppendCyoExit(id.c_str(), level.c_str());
}

void Logger::LogTutorialStart(const std::string& name) {
    AppendTutorialStart(name.c_str());
}

// The reasons are mwfw::ExitReason's values, written as numbers because the log sits
// below the scene framework and may not include it.
std::uint32_t Logger::TitleExitCode(std::uint32_t reason) {
    switch (reason) {
    case 0: // eExitConfirmed
        return 1;
    case 4: // eUnused
        return 2;
    default:
        return 3;
    }
}

std::uint32_t Logger::ActivityExitCode(std::uint32_t reason) {
    // The codes are not those of TitleExitCode: reason 4 gives 4 here but 2 for a title, and
    // reason 0 falls to the default 3 here but gives 1 there.
    switch (reason) {
    case 2: // eCompleted
    case 3: // eNoCorrectAnswer
        return 1;
    case 4: // eUnused
        return 4;
    case 7: // eLeaveTitle
        return 5;
    default:
        return 3;
    }
}

std::string Logger::LevelText(unsigned char level, unsigned char sublevel) {
    // The unsigned char is promoted to an integer, so level 2 becomes the digit "2" and not the
    // character with code 2.
    std::string text = std::to_string(level);
    if (sublevel != 0) text += "." + std::to_string(sublevel);
    return text;
}

std::string Logger::LevelText(unsigned char level, const std::string& sublevel) {
    std::string text = std::to_string(level);
    // Only the exact text "0" is left out: level 3 with "00" gives "3.00".
    if (sublevel != "0") text += "." + sublevel;
    return text;
}

} // namespace mwfw
