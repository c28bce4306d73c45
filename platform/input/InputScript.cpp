/*
 * Reads a text script of button, stylus and suspend commands into a list of events sorted by
 * frame. Load fetches the file and passes its text to Parse, which splits each line into words,
 * checks them with the small number and button parsers, and appends one event, or two for a tap.
 * Both clear the old events first, and Parse hands over the new list only when the whole text was
 * read, so a failure leaves the script empty.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/text/PlainText.h"

namespace platform {
namespace input {

namespace {

// Scripts are small; a longer file is not one.
const std::size_t kMaxScriptBytes = 16u << 20;

struct ButtonName {
    const char* name;
    std::uint32_t bit;
};

// Names must be lower case, since ParseButtons lowers its text before comparing. "none" is a known
// name that adds no bit.
const ButtonName kButtonNames[] = {
    {"up", 0x1},   {"down", 0x2},  {"right", 0x4},  {"left", 0x8},    {"a", 0x10},     {"b", 0x20},
    {"l", 0x40},   {"r", 0x80},    {"home", 0x100}, {"hint", 0x200},  {"pause", 0x400}, {"x12", 0x800},
    {"none", 0x0},
};

// Reads decimal or 0x-prefixed hexadecimal up to limit, and leaves value alone on failure. A bare
// "0x" is taken as decimal and fails at the x.
bool ParseUnsigned(const std::string& text, std::uint64_t limit, std::uint64_t& value) {
    if (text.empty()) return false;
    std::size_t i = 0;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    }
    std::uint64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return false;
        }
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so v is within limit before the next multiplication; with the
        // 32-bit limits used here the 64-bit sum cannot overflow.
        if (v > limit) return false;
    }
    value = v;
    return true;
}

bool ParseCoordinate(const std::string& text, std::int16_t& value) {
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t magnitude = 0;
    // The negative side reaches one further, as int16_t does: "-32768" passes and "32768" fails. A
    // lone "-" leaves an empty text, which ParseUnsigned refuses.
    if (!ParseUnsigned(negative ? text.substr(1) : text, negative ? 32768u : 32767u, magnitude)) return false;
    value = static_cast<std::int16_t>(negative ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude));
    return true;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool InputScript::ParseButtons(const std::string& text, std::uint32_t& bits) {
    if (text.empty()) return false;
    std::uint32_t result = 0;
    std::size_t start = 0;
    // Equality is let in so that a trailing '+' is seen as an empty last part and refused: "a+"
    // fails, while "a+0x20" gives 0x30.
    while (start <= text.size()) {
        std::size_t end = text.find('+', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = Lower(text.substr(start, end - start));
        bool known = false;
        for (const ButtonName& b : kButtonNames) {
            if (part == b.name) {
                result |= b.bit;
                known = true;
                break;
            }
        }
        std::uint64_t number = 0;
        if (!known) {
            if (!ParseUnsigned(part, 0xFFFFFFFFu, number)) return false;
            result |= static_cast<std::uint32_t>(number);
        }
        start = end + 1;
    }
    bits = result;
    return true;
}

bool InputScript::Parse(const std::string& text, std::string& error) {
    m_events.clear();
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    unsigned lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the text.
        ++lineNumber;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) w.push_back(word);
        if (w.empty()) continue;

        std::uint64_t frame = 0;
        // The limit is one below the 32-bit maximum so that a tap's second event, one frame later,
        // still fits.
        if (!ParseUnsigned(w[0], 0xFFFFFFFEu, frame) || frame == 0) return fail("bad frame '" + w[0] + "'");
        if (w.size() < 2) return fail("no command");
        ScriptEvent e = {static_cast<std::uint32_t>(frame), ScriptEvent::kPress, 0, 0, 0};
        const std::string command = Lower(w[1]);
        const std::size_t args = w.size() - 2;
        if (command == "press" || command == "release" || command == "buttons") {
            if (args != 1) return fail(command + " takes one button list");
            if (!ParseButtons(w[2], e.buttons)) return fail("bad buttons '" + w[2] + "'");
            e.kind = command == "press" ? ScriptEvent::kPress
                                        : command == "release" ? ScriptEvent::kRelease : ScriptEvent::kButtons;
            events.push_back(e);
        } else if (command == "down" || command == "move" || command == "tap" ||
                   (command == "up" && args == 2)) {
            if (args != 2) return fail(command + " takes x and y");
            if (!ParseCoordinate(w[2], e.x) || !ParseCoordinate(w[3], e.y)) return fail("bad position");
            if (command == "tap") {
                e.kind = ScriptEvent::kDown;
                events.push_back(e);
                e.kind = ScriptEvent::kUp;
                // The lift reuses the event with the same position: "5 tap 10 20" gives a down in
                // frame 5 and an up in frame 6.
                e.frame += 1;
            } else {
                e.kind = command == "down" ? ScriptEvent::kDown
                                           : command == "move" ? ScriptEvent::kMove : ScriptEvent::kUp;
            }
            events.push_back(e);
        } else if (command == "up") {
            if (args != 0) return fail("up takes x and y, or nothing");
            e.kind = ScriptEvent::kUpHere;
            events.push_back(e);
        } else if (command == "suspend" || command == "resume") {
            if (args != 0) return fail(command + " takes nothing");
            e.kind = command == "suspend" ? ScriptEvent::kSuspend : ScriptEvent::kResume;
            events.push_back(e);
        } else {
            return fail("unknown command '" + w[1] + "'");
        }
    }
    // Frame order; lines of one frame stay in the order written.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    m_events.swap(events);
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    m_events.clear();
    std::string text;
    switch (ReadSmallFile(path, kMaxScriptBytes, text)) {
    case SmallFileResult::Read:
        break;
    case SmallFileResult::Missing:
        // ENOENT is named outright, so the message does not depend on errno here.
        error = "cannot open " + path + " (" + std::strerror(ENOENT) + ")";
        return false;
    case SmallFileResult::TooBig:
        error = path + " is too long for an input script";
        return false;
    case SmallFileResult::Failed:
        // A folder opens, and would read as nothing: it would pass for an empty script.
        error = errno == EISDIR ? path + " is not a file"
                                : "cannot read " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (!Parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace input
} // namespace platform
