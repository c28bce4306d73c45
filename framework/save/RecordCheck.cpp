/*
 * Turns each fault into a text of at most 159 characters and passes it to Count, the one place
 * that counts, keeps and reports; Flag gets there through Reset.
 */
#include "framework/save/RecordCheck.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/AutomationPrintf.h"

namespace mwfw {

RecordCheck::RecordCheck(const std::string& file, bool report) : m_File(file), m_bReport(report), m_Faults(0) {}

void RecordCheck::Count(const char* fault) {
    // The test sees the count before the increment, so a later fault never replaces the first
    // text.
    if (m_Faults++ == 0) m_First = fault;
    if (m_bReport) mw::RefuseFile("SaveGame::ReadAllData", m_File.c_str(), "%s, reset", fault);
}

void RecordCheck::Reset(const char* field, int index, std::uint32_t value) {
    char fault[160];
    if (index < 0) std::snprintf(fault, sizeof fault, "%s out of range (%u)", field, value);
    else std::snprintf(fault, sizeof fault, "%s[%d] out of range (%u)", field, index, value);
    Count(fault);
}

void RecordCheck::Fault(const char* format, ...) {
    char fault[160];
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(fault, sizeof fault, format, args) < 0) fault[0] = '\0';
    va_end(args);
    Count(fault);
}

void RecordCheck::Flag(const char* field, int index, std::uint8_t& flag) {
    if (flag <= 1) return;
    // Reported before the repair, so that the line shows the value found: a flag of 7 is named as
    // 7, then becomes 1.
    Reset(field, index, flag);
    flag = 1;
}

} // namespace mwfw
