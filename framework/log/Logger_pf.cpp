/*
 * Each Append function with a name of its own builds one record from its arguments and hands it to
 * the file-local Append, which passes it to the shared log file. The record is a temporary that is
 * gone once the statement ends. Nothing is returned, so a caller cannot learn from these functions
 * whether a record was kept.
 */
#include "framework/log/Logger_pf.h"

#include "platform/log/CAchievementEarned.h"
#include "platform/log/CActivityExit.h"
#include "platform/log/CActivityStart.h"
#include "platform/log/CCorrectAnswer.h"
#include "platform/log/CCyoExit.h"
#include "platform/log/CCyoStart.h"
#include "platform/log/CHintRequest.h"
#include "platform/log/CLevelDown.h"
#include "platform/log/CLevelUp.h"
#include "platform/log/CLogFile.h"
#include "platform/log/CTitleExit.h"
#include "platform/log/CTitleStart.h"
#include "platform/log/CTutorialStart.h"
#include "platform/log/CWrongAnswer.h"

namespace mwfw {

namespace {

// The device's log reports its own failures on the debug output.
void Append(const LogData::CLogData& record) {
    // The instance is fetched again for each record, so no pointer to it is held here.
    CLogFile::Instance()->Append(record);
}

} // namespace

Logger_pf::Logger_pf() {}

Logger_pf::~Logger_pf() {}

bool Logger_pf::IsProfileSet() {
    // Logger asks this before writing start records; exit records are appended without asking.
    return CLogFile::Instance()->IsProfileSet();
}

void Logger_pf::AppendTitleStart(std::uint32_t productId, const char* partNumber, const char* packageVersion,
                                 std::uint8_t startFlag) {
    Append(LogData::Corvel::CTitleStart(productId, partNumber, packageVersion, startFlag));
}

void Logger_pf::AppendTitleExit(std::uint32_t exitCode) {
    Append(LogData::Corvel::CTitleExit(exitCode));
}

void Logger_pf::AppendActivityStart(const char* logCode, const char* mode, const char* level) {
    // All three are plain texts, so only their order tells code, mode and level apart.
    Append(LogData::Corvel::CActivityStart(logCode, mode, level));
}

void Logger_pf::AppendActivityExit(std::int32_t value, std::uint32_t exitCode) {
    // The value comes before the exit code; both are integers, so swapped arguments would still
    // compile.
    Append(LogData::Corvel::CActivityExit(value, exitCode));
}

void Logger_pf::AppendAnswer(std::uint32_t logId, const char* question, const char* answer, bool correct) {
    // Right and wrong answers are separate record types built from the same three values, so the
    // flag only selects the type.
    if (correct) {
        Append(LogData::Corvel::CCorrectAnswer(logId, question, answer));
    } else {
        Append(LogData::Corvel::CWrongAnswer(logId, question, answer));
    }
}

void Logger_pf::AppendHint(std::uint32_t logId, const char* question) {
    Append(LogData::Corvel::CHintRequest(logId, question));
}

void Logger_pf::AppendLevelUp(const char* level) {
    Append(LogData::Corvel::CLevelUp(level));
}

void Logger_pf::AppendLevelDown(const char* level) {
    Append(LogData::Corvel::CLevelDown(level));
}

void Logger_pf::AppendTutorialStart(const char* name) {
    Append(LogData::Corvel::CTutorialStart(name));
}

void Logger_pf::AppendCyoStart(const char* id, const char* level) {
    Append(LogData::Corvel::CCyoStart(id, level));
}

void Logger_pf::AppendCyoExit(const char* id, const char* level) {
    Append(LogData::Corvel::CCyoExit(id, level));
}

void Logger_pf::AppendAchievement(std::uint16_t id) {
    // The id arrives already cut to 16 bits; Logger::LogBadge does that.
    Append(LogData::Corvel::CAchievementEarned(id));
}

} // namespace mwfw
