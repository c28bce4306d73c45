#ifndef PLATFORM_LOG_CLOGDATA_H
#define PLATFORM_LOG_CLOGDATA_H

#include <cstdint>
#include <string>
#include <vector>

namespace LogData {

// One activity-log record: its kind and its fields as text, in the order its constructor
// takes them. The kinds themselves are the classes of LogData::Corvel.
class CLogData {
public:
    virtual ~CLogData();

    const char* GetKind() const { return m_pKind; }
    const std::vector<std::string>& GetFields() const { return m_Fields; }

    // The record as one line of the log file, without the newline: the kind, then each
    // field, separated by tabs. Inside a field a backslash, tab, line feed or carriage
    // return is written as \\, \t, \n or \r, so a record never spans two lines.
    std::string ToLine() const;

protected:
    // kind is a string literal.
    explicit CLogData(const char* kind);

    void AddNumber(std::uint64_t value);
    void AddSigned(std::int64_t value);
    // A null text is written as an empty field.
    void AddText(const char* text);

private:
    CLogData(const CLogData&) = delete;
    CLogData& operator=(const CLogData&) = delete;

    const char* m_pKind;
    std::vector<std::string> m_Fields;
};

} // namespace LogData

#endif
