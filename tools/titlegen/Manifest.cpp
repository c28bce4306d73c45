/*
 * Turns manifest text into a list of entries, and stops at the first line it cannot accept, with
 * the file, line number and fault in error. ReadManifestFile loads the top file, takes the include
 * lines out of it and hands the rest to ParseManifest, then does the same for the text of the
 * included files and joins the lists. ParseManifest feeds one Parser line by line. The Parser
 * keeps no state machine: a detail line attaches to the entry, or the sequence, added last, so the
 * order of lines carries meaning. Results are built in local objects and copied to the caller's
 * only on success.
 */
#include "tools/titlegen/Manifest.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "engine/core/HashString.h"
#include "platform/text/PlainText.h"

namespace titlegen {

namespace {

// Each entry kind with the options it takes; any other option is a typing error.
const struct {
    const char* kind;
    // Slots a kind does not fill are null. The array must stay at least as long as the longest
    // list, which is video's with seven.
    const char* options[8];
} kEntryKinds[] = {
    {"anim", {"size", "anchor", "textscale", "textat", "folder", "pack"}},
    {"sound", {"ms", "hz", "folder", "pack"}},
    {"stream", {"ms", "hz", "folder", "pack"}},
    {"shared", {"ms", "hz", "folder"}},
    {"font", {"sizes", "folder", "pack"}},
    {"background", {"size", "folder", "pack"}},
    {"texture", {"size", "format", "packed", "folder", "pack"}},
    {"level", {"bounds", "folder", "pack"}},
    {"video", {"ms", "track", "size", "fps", "hz", "folder", "pack"}},
    {"model", {"material", "folder", "pack"}},
    {"pack", {"id", "short"}},
    {"text", {}},
};

// Decides whether a line opens a new entry. A word missing from the table is either a detail line
// or refused as unknown.
bool IsEntryKind(const std::string& word) {
    for (const auto& entry : kEntryKinds)
        if (word == entry.kind) return true;
    return false;
}

bool TakesOption(const std::string& kind, const std::string& key) {
    for (const auto& entry : kEntryKinds) {
        if (kind != entry.kind) continue;
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined.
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

// Accepts the whole text or nothing: strtol must stop at the terminator, so "12a" fails. Base 0
// lets the prefix choose, so "0x10" is 16 and "010" is 8. The value may have been overwritten even
// when the result is false.
bool ParseInt(const std::string& text, long low, long high, long& value) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0' && value >= low && value <= high;
}

// Coordinates are held to the signed 16-bit range. Unlike the ranged form, this one leaves value
// alone on failure.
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
    // Frames are added to what the list already holds, so a sequence may carry several blank=
    // options. An empty item, as in "0,,3", fails in ParseInt. The upper limit is the last frame
    // of the longest sequence allowed, 240 frames; the sequence's real length is checked later, in
    // Sequence.
    while (std::getline(list, item, ',')) {
        long frame = 0;
        if (!ParseInt(item, 0, 239, frame)) return false;
        frames.push_back(static_cast<int>(frame));
    }
    return !frames.empty();
}

// "a,b,c,d" into exactly n whole numbers.
bool ParseInts(const std::string& text, std::size_t n, std::vector<int>& out) {
    std::stringstream list(text);
    std::string item;
    // Cleared first so that callers can reuse one vector for value after value.
    out.clear();
    while (std::getline(list, item, ',')) {
        int v = 0;
        if (!ParseInt(item, v)) return false;
        out.push_back(v);
    }
    return out.size() == n;
}

// "RRGGBB" or "RRGGBBAA" (an optional "0x" or "#" before it) into 0xRRGGBBAA.
bool ParseColour(std::string text, std::uint32_t& rgba) {
    if (text.compare(0, 2, "0x") == 0) text.erase(0, 2);
    else if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Every character is checked before the conversion, because strtoul would quietly stop at the
    // first bad one and also accept a sign or blanks.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    const unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    // Six digits get a full alpha byte: "FF8000" is read as 0xFF8000 and becomes 0xFF8000FF. Eight
    // digits already carry their alpha and are taken as they are.
    rgba = text.size() == 6 ? static_cast<std::uint32_t>(v << 8 | 0xFFu) : static_cast<std::uint32_t>(v);
    return true;
}

// Cuts the comment: a "#" at the start of the line or after a blank ("frame:#Name" is a value).
void StripComment(std::string& line) {
    // A "#" after any other character stays, which is what lets "id=#PlayerOne" and
    // "colour=#FF8000" through.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            line.erase(i);
            return;
        }
    }
}

// Only a backslash followed by "n" is changed; a backslash before anything else, or at the very
// end, is copied as it stands. There is no escape for the backslash itself: two of them and an "n"
// give one backslash and a newline.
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
    // Name, manifest and error are held by reference, so they must outlive the parser.
    Parser(const std::string& name, Manifest& out, std::string& error) : m_name(name), m_out(out), m_error(error) {}

    bool Line(const std::string& raw, int number) {
        // Set before anything can fail, since Fail and the new entries take their line number from
        // it.
        m_line = number;
        std::string line = raw;
        // getline leaves the carriage return of a CRLF line ending, which would otherwise end up
        // in the content of a text entry.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Must come before StripComment and the split into words: the content of a text entry
        // keeps its "#" signs and its runs of blanks.
        if (line.compare(0, 5, "text ") == 0) return Text(line);
        StripComment(line);
        const std::vector<std::string> words = Words(line);
        // Blank lines and lines holding only a comment are accepted and do not end the current
        // entry.
        if (words.empty()) return true;
        if (IsEntryKind(words[0])) return NewEntry(words);
        if (words[0] == "seq") return Sequence(words);
        if (words[0] == "point") return Point(words);
        if (words[0] == "rect") return Rect(words);
        if (words[0] == "callback") return Callback(words);
        if (words[0] == "spawn" || words[0] == "prop") return Spawn(words);
        if (words[0] == "wall") return Wall(words);
        return Fail("unknown word \"" + words[0] + "\"");
    }

private:
    // The result is always false, so that a caller can report and leave in one return statement.
    bool Fail(const std::string& fault) {
        m_error = m_name + ":" + std::to_string(m_line) + ": " + fault;
        return false;
    }

    bool NewEntry(const std::vector<std::string>& words) {
        if (words.size() < 2) return Fail(words[0] + " without a name");
        // The key joins kind and name, so a sound and a stream may share a name while two sounds
        // may not. The set lives as long as this Parser, which reads one file, so a name repeated
        // in an included file is not caught here; TitleWriter refuses two entries that write the
        // same file.
        if (!m_names.insert(words[0] + "/" + words[1]).second) return Fail("\"" + words[1] + "\" listed twice");
        Entry entry;
        entry.kind = words[0];
        entry.name = words[1];
        entry.file = m_name;
        entry.line = m_line;
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::size_t eq = words[i].find('=');
            // The key may not be empty but the value may: "folder=" is kept with an empty string.
            if (eq == std::string::npos || eq == 0) return Fail("option \"" + words[i] + "\" is not key=value");
            if (!TakesOption(words[0], words[i].substr(0, eq)))
                return Fail("a " + words[0] + " entry has no option \"" + words[i].substr(0, eq) + "\"");
            // Options stay in the order written. A key given twice is stored twice, and
            // Options::Find returns the first.
            entry.options.values.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
        }
        // From here on this is the current entry, the one that following detail lines describe. It
        // is added only after its whole line has passed.
        m_out.entries.push_back(entry);
        return true;
    }

    bool Text(const std::string& line) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        if (name.empty()) return Fail("text without a file name");
        // Any ".." is refused, even inside a longer name such as "a..b".
        if (name.find("..") != std::string::npos || name[0] == '/') return Fail("text file outside the title folder");
        // The same "kind/name" form as in NewEntry, so both share one set.
        if (!m_names.insert("text/" + name).second) return Fail("\"" + name + "\" listed twice");
        std::string rest;
        // Takes the remainder of the line, including the blanks between the name and the content.
        // Only those leading blanks are dropped below; inner and trailing ones belong to the
        // content.
        std::getline(in, rest);
        const std::size_t start = rest.find_first_not_of(" \t");
        Entry entry;
        entry.kind = kind;
        entry.name = name;
        entry.file = m_name;
        entry.line = m_line;
        // A line with a name and nothing after it makes an empty file. That case needs its own
        // branch because substr throws when started at npos.
        entry.text = Unescape(start == std::string::npos ? std::string() : rest.substr(start));
        m_out.entries.push_back(entry);
        return true;
    }

    // Null unless the entry added last is an anim, so a sound line between an anim and its seq
    // lines cuts them off. The pointer goes into the entries vector and holds only until the next
    // entry is added; fetch it anew for each line.
    Entry* CurrentAnim() {
        if (m_out.entries.empty() || m_out.entries.back().kind != "anim") return nullptr;
        return &m_out.entries.back();
    }

    // Null both outside an anim and before its first seq line. The pointer has the same short life
    // as CurrentAnim's, ending when another sequence is added.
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
        // Sequence names need to differ only within one anim.
        for (const SequenceEntry& other : anim->sequences)
            if (other.name == seq.name) return Fail("sequence \"" + seq.name + "\" listed twice");
        std::vector<int> box;
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::size_t eq = words[i].find('=');
            // Without a "=", eq is npos: the key is then the whole word and the value is empty.
            // Each parser below refuses an empty value, so the word ends at the Fail.
            const std::string key = words[i].substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : words[i].substr(eq + 1);
            long frames = 0;
            // Each branch tests the key and parses the value in one condition, so a known key with
            // a bad value falls through to the same Fail as an unknown key. Where a branch body is
            // empty, the parser has already stored its result in seq.
            if (key == "frames" && ParseInt(value, 1, 240, frames)) {
                seq.frames = static_cast<int>(frames);
            } else if (key == "size" && ParseSize(value, seq.width, seq.height)) {
            } else if (key == "blank" && ParseFrameList(value, seq.blank)) {
            } else if ((key == "colour" || key == "color") && ParseColour(value, seq.colour)) {
                seq.hasColour = true;
            } else if (key == "hole" && ParseInts(value, 4, box)) {
                // hole= may be repeated; each one adds a box, whereas a repeated at= or size=
                // replaces the one before.
                seq.holes.push_back(RectEntry::Box{box[0], box[1], box[2], box[3]});
            } else if (key == "at" && ParseInts(value, 2, box)) {
                seq.hasAt = true;
                seq.atX = box[0];
                seq.atY = box[1];
            } else {
                return Fail("bad sequence option \"" + words[i] + "\"");
            }
        }
        // Checked after the loop because blank= may stand before frames= on the line. Frames count
        // from 0, so "frames=4 blank=4" is refused and blank=3 is the last allowed.
        for (int frame : seq.blank)
            if (frame >= seq.frames) return Fail("blank frame " + std::to_string(frame) + " is not in the sequence");
        // Once this is added, Series sends point and rect lines to the sequence instead of to the
        // anim's defaults.
        anim->sequences.push_back(seq);
        return true;
    }

    // A point or rectangle line belongs to the sequence above it, or, before an
    // animation's first sequence, to every sequence of it.
    bool Series(const char* what, std::vector<PointEntry>** points, std::vector<RectEntry>** rects) {
        Entry* anim = CurrentAnim();
        if (anim && anim->sequences.empty()) {
            *points = &anim->defaultPoints;
            *rects = &anim->defaultRects;
            return true;
        }
        // With an anim that has sequences this cannot be null, so a null here means there is no
        // anim at all.
        SequenceEntry* seq = CurrentSequence();
        if (!seq) return Fail(std::string(what) + " outside an anim entry");
        *points = &seq->points;
        *rects = &seq->rects;
        return true;
    }

    bool Point(const std::vector<std::string>& words) {
        std::vector<PointEntry>* points = nullptr;
        std::vector<RectEntry>* rects = nullptr;
        if (!Series("point", &points, &rects)) return false;
        PointEntry p;
        if (words.size() < 3) return Fail("point needs a series name, x and y");
        p.series = words[1];
        // The first value decides the form of the whole line: no comma means a single x and y for
        // all frames, a comma means one pair per frame. The two cannot be mixed.
        if (words[2].find(',') == std::string::npos) {
            if (words.size() != 4 || !ParseInt(words[2], p.x) || !ParseInt(words[3], p.y))
                return Fail("point needs a series name, x and y");
        } else {
            std::vector<int> xy;
            for (std::size_t i = 2; i < words.size(); ++i) {
                if (!ParseInts(words[i], 2, xy)) return Fail("point \"" + words[i] + "\" is not x,y");
                // The number of pairs is not compared with the sequence's frames, since a default
                // point may serve sequences of different lengths. The title writer holds the last
                // pair: "4,20 6,18 8,16" over five frames gives 8,16 on frames 2, 3 and 4, and
                // pairs beyond the last frame go unused.
                p.perFrame.emplace_back(xy[0], xy[1]);
            }
            // At least one pair exists here, because the line has three words or more. The writer
            // reads perFrame whenever it is not empty, and x and y only otherwise.
            p.x = p.perFrame[0].first;
            p.y = p.perFrame[0].second;
        }
        points->push_back(p);
        return true;
    }

    bool Rect(const std::vector<std::string>& words) {
        std::vector<PointEntry>* points = nullptr;
        std::vector<RectEntry>* rects = nullptr;
        if (!Series("rect", &points, &rects)) return false;
        RectEntry r;
        if (words.size() < 3) return Fail("rect needs a series name, left, top, right and bottom");
        r.series = words[1];
        // The same choice of form as in Point, with four numbers to a frame instead of two.
        if (words[2].find(',') == std::string::npos) {
            if (words.size() != 6 || !ParseInt(words[2], r.left) || !ParseInt(words[3], r.top) ||
                !ParseInt(words[4], r.right) || !ParseInt(words[5], r.bottom))
                return Fail("rect needs a series name, left, top, right and bottom");
        } else {
            std::vector<int> box;
            for (std::size_t i = 2; i < words.size(); ++i) {
                if (!ParseInts(words[i], 4, box)) return Fail("rect \"" + words[i] + "\" is not left,top,right,bottom");
                r.perFrame.push_back(RectEntry::Box{box[0], box[1], box[2], box[3]});
            }
            r.left = r.perFrame[0].left;
            r.top = r.perFrame[0].top;
            r.right = r.perFrame[0].right;
            r.bottom = r.perFrame[0].bottom;
        }
        rects->push_back(r);
        return true;
    }

    // The counterpart of CurrentAnim for spawn, prop and wall lines, with the same limit on how
    // long the pointer holds.
    Entry* CurrentLevel() {
        if (m_out.entries.empty() || m_out.entries.back().kind != "level") return nullptr;
        return &m_out.entries.back();
    }

    bool Spawn(const std::vector<std::string>& words) {
        Entry* level = CurrentLevel();
        if (!level) return Fail(words[0] + " outside a level entry");
        SpawnEntry spawn;
        // The word count is tested first, so that words[2] and words[3] exist when they are read.
        if (words.size() < 4 || !ParseInt(words[2], spawn.x) || !ParseInt(words[3], spawn.y))
            return Fail(words[0] + " needs a type, x and y");
        spawn.type = words[1];
        for (std::size_t i = 4; i < words.size(); ++i) {
            const std::size_t eq = words[i].find('=');
            std::uint32_t value = 0;
            // ParseValue takes no minus sign, so a negative attribute is written as its 32-bit
            // pattern: r=0xFFFFFFFF is stored as -1 by the cast below.
            if (eq == std::string::npos || eq == 0 || !ParseValue(words[i].substr(eq + 1), value))
                return Fail(words[0] + " attribute \"" + words[i] + "\" is not name=value");
            // Compares the whole key with "style", so "styles" is an ordinary attribute. The style
            // has a field of its own, and the writer treats 0 there as none given.
            if (words[i].compare(0, eq, "style") == 0) spawn.style = value;
            else spawn.attributes.emplace_back(words[i].substr(0, eq), static_cast<std::int32_t>(value));
        }
        (words[0] == "prop" ? level->props : level->spawns).push_back(spawn);
        return true;
    }

    bool Wall(const std::vector<std::string>& words) {
        Entry* level = CurrentLevel();
        if (!level) return Fail("wall outside a level entry");
        RectEntry::Box box{0, 0, 0, 0};
        // Edges must be in order and apart, so a box of no width or height is refused.
        if (words.size() != 5 || !ParseInt(words[1], box.left) || !ParseInt(words[2], box.top) ||
            !ParseInt(words[3], box.right) || !ParseInt(words[4], box.bottom) || box.left >= box.right ||
            box.top >= box.bottom)
            return Fail("wall needs left, top, right and bottom of a box");
        level->walls.push_back(box);
        return true;
    }

    bool Callback(const std::vector<std::string>& words) {
        SequenceEntry* seq = CurrentSequence();
        if (!seq) return Fail("callback outside a sequence");
        if (words.size() < 3) return Fail("callback needs a series name and frame:value pairs");
        CallbackEntry c;
        c.series = words[1];
        for (std::size_t i = 2; i < words.size(); ++i) {
            // The split is at the first colon, so "5:#SFX_BottleDrop" gives frame 5 and the name
            // with its "#".
            const std::size_t colon = words[i].find(':');
            long frame = 0;
            std::uint32_t value = 0;
            // The range check matters beyond this file: the title writer uses the frame as an
            // index into an array of seq->frames values without testing it again. With frames=6
            // the frames 0 to 5 are allowed.
            if (colon == std::string::npos || !ParseInt(words[i].substr(0, colon), 0, seq->frames - 1, frame) ||
                !ParseValue(words[i].substr(colon + 1), value))
                return Fail("callback value \"" + words[i] + "\" is not frame:value within the sequence");
            // Only the frames given are stored, in the order written. The writer starts from zeros
            // and fills these in, so for a frame given twice the later value holds.
            c.values.emplace_back(static_cast<int>(frame), value);
        }
        seq->callbacks.push_back(c);
        return true;
    }

    const std::string& m_name;
    Manifest& m_out;
    std::string& m_error;
    // "kind/name" of each entry accepted so far.
    std::set<std::string> m_names;
    int m_line = 0;
};

} // namespace

// Null means the option was not given, which callers tell apart from one given with an empty
// value. The pointer goes into values and holds while they are unchanged.
const std::string* Options::Find(const std::string& key) const {
    for (const auto& kv : values)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

bool ParseSize(const std::string& value, int& width, int& height) {
    // Splits at the first "x": "480x272" gives "480" and "272". A width in hexadecimal therefore
    // cannot be written, as "0x40x32" splits into "0" and "40x32" and is refused. Width and height
    // are set only when both parts pass.
    const std::size_t x = value.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(value.substr(0, x), 1, 8192, w) ||
        !ParseInt(value.substr(x + 1), 1, 8192, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ParseValue(const std::string& text, std::uint32_t& value) {
    // A lone "#" skips this branch and fails below as a number.
    if (text.size() > 1 && text[0] == '#') {
        for (char c : text.substr(1))
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
        // The hash is taken of the name without its "#".
        value = mw::HashString(text.c_str() + 1);
        return true;
    }
    // strtoull would accept a sign and wrap a negative number round to a large positive one, so
    // signs are refused beforehand.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    // Read as 64 bits so that a value too large for 32 is noticed: 0x100000000 is refused instead
    // of being cut to 0.
    const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || !end || *end != '\0' || v > 0xFFFFFFFFull) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool ParseManifest(const std::string& text, const std::string& name, Manifest& out, std::string& error) {
    // Filled in place of out, so a fault on a late line leaves the caller's manifest as it was.
    // Text without entries gives an empty manifest and true; ReadManifestFile is where that is
    // refused.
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

namespace {

// Far past any manifest: a larger file is no manifest, told by its size without reading it.
const std::size_t kLargestManifest = 16u << 20;

// The whole text of a manifest; false with the fault, which names the file (the included
// one when included is set), when it cannot be read whole. A read that fails part-way is a
// fault, never the manifest's end: a title written from the lines before it would lack the
// rest and end in success.
bool ReadText(const std::string& path, std::string& text, std::string& fault, bool included = false) {
    platform::FileKind found = platform::FileKind::Missing;
    const platform::SmallFileResult result = platform::ReadSmallFile(path, kLargestManifest, text, &found);
    if (result == platform::SmallFileResult::Read) return true;
    // Saved at once, because building the strings below may change errno.
    const int cause = errno;
    const std::string named = (included ? "the included " : "") + path;
    // What the path is comes before why the read failed, as the more useful thing to say about a
    // folder or a device.
    if (found != platform::FileKind::Missing && found != platform::FileKind::Regular) {
        fault = named + (included ? " is " : ": ") + platform::KindWords(found) + ", not a manifest";
    } else if (result == platform::SmallFileResult::TooBig) {
        fault = named + (included ? " holds" : ": holds") + " more than " + std::to_string(kLargestManifest) +
                " bytes, not a manifest";
    } else {
        fault = "cannot read " + named + " (" + std::strerror(cause) + ")";
    }
    return false;
}

// With no "/" allowed and no leading ".", the name cannot lead out of the folder it is joined to.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

} // namespace

bool ReadManifestFile(const std::string& path, Manifest& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return false;
    const std::string::size_type slash = path.rfind('/');
    // Keeps its slash, so joining is plain addition: "data/title.txt" gives "data/". A path
    // without a slash gives an empty folder, and included names are then relative to the working
    // directory.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);

    // The include lines become blank lines, so that the top file's line numbers hold.
    std::vector<std::string> includes;
    std::istringstream in(text);
    std::ostringstream top;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string word, name, extra;
        words >> word;
        if (word == "include") {
            words >> name;
            // A second word is an error unless it starts a comment: "include a.txt # note" passes,
            // "include a.txt b.txt" does not. Clearing the name sends this case to the same
            // refusal as a missing or unfit name.
            if (words >> extra && extra[0] != '#') name.clear();
            if (!IsPlainFileName(name)) {
                error = path + ":" + std::to_string(number) + ": include takes one file name in the same folder";
                return false;
            }
            includes.push_back(name);
            top << '\n';
            continue;
        }
        top << line << '\n';
    }
    Manifest all;
    // The top file is parsed before any included file is opened, so its own faults are reported
    // first.
    if (!ParseManifest(top.str(), path, all, error)) return false;
    for (const std::string& name : includes) {
        std::string part;
        std::string fault;
        if (!ReadText(folder + name, part, fault, true)) {
            error = path + ": " + fault;
            return false;
        }
        Manifest more;
        // A fresh parse for each included file: its line numbers start at 1, its first lines
        // cannot attach to the top file's last entry, and an include line inside it is refused as
        // an unknown word.
        if (!ParseManifest(part, folder + name, more, error)) return false;
        // Entries are appended in include order after all of the top file's, wherever the include
        // line stood. The title writer wants a pack declared before its use, so an included file
        // may use a pack of the top file, but not the reverse.
        all.entries.insert(all.entries.end(), more.entries.begin(), more.entries.end());
    }
    // A title of no asset is no title: the file is not the manifest meant.
    if (all.entries.empty()) {
        error = path + ": holds no asset";
        return false;
    }
    out = all;
    return true;
}

} // namespace titlegen
