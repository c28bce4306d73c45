#include "tools/titlegen/Manifest.h"

#include <cerrno>
#include <cstdlib>
#include <set>
#include <sstream>

namespace titlegen {

namespace {

// Each entry kind with the options it takes; any other option is a typing error.
const struct {
    const char* kind;
    const char* options[6];
} kEntryKinds[] = {
    {"anim", {"size", "anchor", "folder"}},
    {"sound", {"ms", "hz", "folder"}},
    {"stream", {"ms", "hz", "folder"}},
    {"shared", {"ms", "hz", "folder"}},
    {"font", {"sizes", "folder"}},
    {"background", {"size", "folder"}},
    {"video", {"ms", "track", "size", "fps", "hz", "folder"}},
    {"model", {"material", "folder"}},
    {"text", {}},
};

bool IsEntryKind(const std::string& word) {
    for (const auto& entry : kEntryKinds)
        if (word == entry.kind) return true;
    return false;
}

bool TakesOption(const std::string& kind, const std::string& key) {
    for (const auto& entry : kEntryKinds) {
        if (kind != entry.kind) continue;
        for (const char* option : entry.options)
            if (option && key == option) return true;
    }
    return false;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

bool ParseInt(const std::string& text, long low, long high, long& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0' && value >= low && value <= high;
}

bool ParseInt(const std::string& text, int& value) {
    long v = 0;
    if (!ParseInt(text, -32768, 32767, v)) return false;
    value = static_cast<int>(v);
    return true;
}

// "0,23" into its frame numbers (0 to 239).
bool ParseFrameList(const std::string& text, std::vector<int>& frames) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        long frame = 0;
        if (!ParseInt(item, 0, 239, frame)) return false;
        frames.push_back(static_cast<int>(frame));
    }
    return !frames.empty();
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Builds the manifest line by line; every refusal goes through Fail.
class Parser {
public:
    Parser(const std::string& name, Manifest& out, std::string& error) : m_name(name), m_out(out), m_error(error) {}

    bool Line(const std::string& raw, int number) {
        m_line = number;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 5, "text ") == 0) return Text(line);
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) return true;
        if (IsEntryKind(words[0])) return NewEntry(words);
        if (words[0] == "seq") return Sequence(words);
        if (words[0] == "point") return Point(words);
        if (words[0] == "rect") return Rect(words);
        if (words[0] == "callback") return Callback(words);
        return Fail("unknown word \"" + words[0] + "\"");
    }

private:
    bool Fail(const std::string& fault) {
        m_error = m_name + ":" + std::to_string(m_line) + ": " + fault;
        return false;
    }

    bool NewEntry(const std::vector<std::string>& words) {
        if (words.size() < 2) return Fail(words[0] + " without a name");
        if (!m_names.insert(words[0] + "/" + words[1]).second) return Fail("\"" + words[1] + "\" listed twice");
        Entry entry;
        entry.kind = words[0];
        entry.name = words[1];
        entry.line = m_line;
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::size_t eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) return Fail("option \"" + words[i] + "\" is not key=value");
            if (!TakesOption(words[0], words[i].substr(0, eq)))
                return Fail("a " + words[0] + " entry has no option \"" + words[i].substr(0, eq) + "\"");
            entry.options.values.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
        }
        m_out.entries.push_back(entry);
        return true;
    }

    bool Text(const std::string& line) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        if (name.empty()) return Fail("text without a file name");
        if (name.find("..") != std::string::npos || name[0] == '/') return Fail("text file outside the title folder");
        if (!m_names.insert("text/" + name).second) return Fail("\"" + name + "\" listed twice");
        std::string rest;
        std::getline(in, rest);
        const std::size_t start = rest.find_first_not_of(" \t");
        Entry entry;
        entry.kind = kind;
        entry.name = name;
        entry.line = m_line;
        entry.text = Unescape(start == std::string::npos ? std::string() : rest.substr(start));
        m_out.entries.push_back(entry);
        return true;
    }

    Entry* CurrentAnim() {
        if (m_out.entries.empty() || m_out.entries.back().kind != "anim") return nullptr;
        return &m_out.entries.back();
    }

    SequenceEntry* CurrentSequence() {
        Entry* anim = CurrentAnim();
        return anim && !anim->sequences.empty() ? &anim->sequences.back() : nullptr;
    }

    bool Sequence(const std::vector<std::string>& words) {
        Entry* anim = CurrentAnim();
        if (!anim) return Fail("seq outside an anim entry");
        if (words.size() < 2) return Fail("seq without a name");
        SequenceEntry seq;
        seq.name = words[1];
        for (const SequenceEntry& other : anim->sequences)
            if (other.name == seq.name) return Fail("sequence \"" + seq.name + "\" listed twice");
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::size_t eq = words[i].find('=');
            const std::string key = words[i].substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : words[i].substr(eq + 1);
            long frames = 0;
            if (key == "frames" && ParseInt(value, 1, 240, frames)) {
                seq.frames = static_cast<int>(frames);
            } else if (key == "size" && ParseSize(value, seq.width, seq.height)) {
            } else if (key == "blank" && ParseFrameList(value, seq.blank)) {
            } else {
                return Fail("bad sequence option \"" + words[i] + "\"");
            }
        }
        for (int frame : seq.blank)
            if (frame >= seq.frames) return Fail("blank frame " + std::to_string(frame) + " is not in the sequence");
        anim->sequences.push_back(seq);
        return true;
    }

    bool Point(const std::vector<std::string>& words) {
        SequenceEntry* seq = CurrentSequence();
        if (!seq) return Fail("point outside a sequence");
        PointEntry p;
        if (words.size() != 4 || !ParseInt(words[2], p.x) || !ParseInt(words[3], p.y))
            return Fail("point needs a series name, x and y");
        p.series = words[1];
        seq->points.push_back(p);
        return true;
    }

    bool Rect(const std::vector<std::string>& words) {
        SequenceEntry* seq = CurrentSequence();
        if (!seq) return Fail("rect outside a sequence");
        RectEntry r;
        if (words.size() != 6 || !ParseInt(words[2], r.left) || !ParseInt(words[3], r.top) ||
            !ParseInt(words[4], r.right) || !ParseInt(words[5], r.bottom))
            return Fail("rect needs a series name, left, top, right and bottom");
        r.series = words[1];
        seq->rects.push_back(r);
        return true;
    }

    bool Callback(const std::vector<std::string>& words) {
        SequenceEntry* seq = CurrentSequence();
        if (!seq) return Fail("callback outside a sequence");
        if (words.size() < 3) return Fail("callback needs a series name and frame:value pairs");
        CallbackEntry c;
        c.series = words[1];
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::size_t colon = words[i].find(':');
            long frame = 0, value = 0;
            if (colon == std::string::npos || !ParseInt(words[i].substr(0, colon), 0, seq->frames - 1, frame) ||
                !ParseInt(words[i].substr(colon + 1), 0, 0x7FFFFFFF, value))
                return Fail("callback value \"" + words[i] + "\" is not frame:value within the sequence");
            c.values.emplace_back(static_cast<int>(frame), static_cast<std::uint32_t>(value));
        }
        seq->callbacks.push_back(c);
        return true;
    }

    const std::string& m_name;
    Manifest& m_out;
    std::string& m_error;
    std::set<std::string> m_names;
    int m_line = 0;
};

} // namespace

const std::string* Options::Find(const std::string& key) const {
    for (const auto& kv : values)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

bool ParseSize(const std::string& value, int& width, int& height) {
    const std::size_t x = value.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(value.substr(0, x), 1, 8192, w) ||
        !ParseInt(value.substr(x + 1), 1, 8192, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ParseManifest(const std::string& text, const std::string& name, Manifest& out, std::string& error) {
    Manifest manifest;
    Parser parser(name, manifest, error);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        if (!parser.Line(line, ++number)) return false;
    }
    out = manifest;
    return true;
}

} // namespace titlegen
