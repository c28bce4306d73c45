/*
 * Collects a record's fields as raw text and escapes them only when ToLine joins them, so
 * GetFields gives the text unescaped.
 */
#include "platform/log/CLogData.h"

namespace LogData {

namespace {

std::string Escaped(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        switch (c) {
        // Escaped too, so a typed backslash and t stays distinct from a real tab.
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

// Keeps the pointer, not a copy, so the text must outlive the record.
CLogData::CLogData(const char* kind) : m_pKind(kind) {}

CLogData::~CLogData() {}

std::string CLogData::ToLine() const {
    std::string line(m_pKind);
    for (const std::string& field : m_Fields) {
        line += '\t';
        line += Escaped(field);
    }
    return line;
}

void CLogData::AddNumber(std::uint64_t value) {
    m_Fields.push_back(std::to_string(value));
}

void CLogData::AddSigned(std::int64_t value) {
    m_Fields.push_back(std::to_string(value));
}

void CLogData::AddText(const char* text) {
    // A std::string must not be built from null; the empty field keeps later fields in position.
    m_Fields.push_back(text ? std::string(text) : std::string());
}

} // namespace LogData
