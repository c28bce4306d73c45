// Feeds arbitrary log contents and record texts to the activity log's appending: the
// record must land whole on one line at the end, after whole lines of the old log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/log/CCorrectAnswer.h"
#include "platform/log/CLogFile.h"

namespace {

// Undoes the field escapes of a record line.
std::string Unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) std::abort();
        switch (field[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            std::abort();
        }
    }
    return out;
}

} // namespace

// Input: one byte for the size limit, the old log, a NUL, then the two texts of an answer
// record separated by a NUL.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t limit = 8 + static_cast<std::size_t>(data[0]) * 4;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = rest.find('\0');
    const std::string old = rest.substr(0, split);
    const std::string texts = split == std::string::npos ? std::string() : rest.substr(split + 1);
    const std::size_t split2 = texts.find('\0');
    const std::string question = texts.substr(0, split2);
    const std::string answer = split2 == std::string::npos ? std::string() : texts.substr(split2 + 1);

    const LogData::Corvel::CCorrectAnswer record(7, question.c_str(), answer.c_str());
    const std::string line = record.ToLine();
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) std::abort();
    const std::string head = "CorrectAnswer\t7\t";
    if (line.compare(0, head.size(), head) != 0) std::abort();
    const std::size_t tab = line.find('\t', head.size());
    if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) std::abort();
    if (Unescaped(line.substr(head.size(), tab - head.size())) != question.c_str()) std::abort();
    if (Unescaped(line.substr(tab + 1)) != answer.c_str()) std::abort();

    bool trimmed = false;
    const std::string text = CLogFile::AppendLine(old, line, limit, trimmed);
    const std::string tail = line + "\n";
    if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0) std::abort();
    std::string whole = old;
    if (!whole.empty() && whole.back() != '\n') whole += '\n';
    whole += tail;
    if (trimmed != (whole.size() > limit)) std::abort();
    if (!trimmed && text != whole) std::abort();
    if (trimmed) {
        // A suffix of the whole that starts on a line, within three quarters of the limit
        // unless only the record is left.
        if (whole.compare(whole.size() - text.size(), text.size(), text) != 0) std::abort();
        const std::size_t start = whole.size() - text.size();
        if (start != 0 && whole[start - 1] != '\n') std::abort();
        if (text.size() > limit / 4 * 3 && text != tail) std::abort();
    }
    return 0;
}
