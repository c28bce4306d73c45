/*
 * Turns the host's command line into an options record, checking values as they are read and
 * combinations once all the words are in. Parse walks the words in order, hands numbers, sizes and
 * frame lists to helpers, and stops at the first error with its reason in the caller's string.
 * Fields are written during the walk, so a failed parse can leave the record partly filled.
 */
#include "host/HostOptions.h"

#include <vector>

#include "tools/cmdline/CommandLine.h"

namespace host {

namespace {

using cmdline::ParseU32;

// Takes off one leading minus, parses the rest as unsigned, then checks the range; value is
// written only on success.
bool ParseS32(const std::string& text, std::int32_t& value) {
    const bool negative = !text.empty() && text[0] == '-';
    std::uint32_t magnitude = 0;
    if (!ParseU32(negative ? text.substr(1) : text, magnitude)) return false;
    // The negative side reaches one further: 2147483648 is accepted only with a minus sign.
    if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) return false;
    // Negating as unsigned avoids signed overflow at the lowest value: 0u - 0x80000000u is
    // 0x80000000u, which becomes -2147483648.
    value = negative ? static_cast<std::int32_t>(0u - magnitude) : static_cast<std::int32_t>(magnitude);
    return true;
}

} // namespace

// Splits at the first x and writes the outputs only after both halves pass, so a bad size leaves
// the defaults in place.
bool ParseSize(const std::string& text, std::uint16_t& width, std::uint16_t& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (!ParseU32(text.substr(0, x), w) || !ParseU32(text.substr(x + 1), h)) return false;
    // The upper limit also keeps both numbers within 16 bits, so the casts below lose nothing.
    if (w < 1 || h < 1 || w > 4096 || h > 4096) return false;
    width = static_cast<std::uint16_t>(w);
    height = static_cast<std::uint16_t>(h);
    return true;
}

// Parses into a list of its own first, so frames is unchanged when an entry is rejected. The
// insert merges: "3,5" followed by a second call with "5,9" leaves 3, 5 and 9.
bool ParseFrameList(const std::string& text, std::set<std::uint32_t>& frames) {
    std::vector<std::uint32_t> list;
    if (!cmdline::ParseNumberList(text, 100000u, list)) return false;
    // Frames count from 1.
    for (std::uint32_t f : list)
        if (f < 1) return false;
    frames.insert(list.begin(), list.end());
    return true;
}

const char* HostOptions::Usage() {
    return "usage: mwhost --module <library.so> [options]\n"
           "  --title <folder>       the title's installation folder\n"
           "  --data <folder>        root of the player data folders\n"
           "  --shared-audio <folder> the device's shared sounds (h_TROM_*.ogg)\n"
           "  --player <id>          current player id (default 0)\n"
           "  --cheats on|off        debug features (default off)\n"
           "  --size <W>x<H>         screen size in pixels (default 480x272)\n"
           "  --headless             no window: EGL pbuffer, scripted input, manual clock\n"
           "  --scale <n>            the window n times the screen size, 1-8 (default 2 when the\n"
           "                         desktop has room, else 1); ignored with --headless\n"
           "  --manual-clock         the window runs on the manual clock, as headless runs do:\n"
           "                         no waiting between frames, sound mixed silently to the clock\n"
           "  --frames <n>           stop after n frames (default: until the title ends)\n"
           "  --fps <n>              frame rate the host paces to (default 30)\n"
           "  --input <script>       buttons and touches per frame (in the window, as its own\n"
           "                         key and mouse events)\n"
           "  --capture <frames>     frames to save as PNG, e.g. 1,10,20-25\n"
           "  --capture-dir <folder> where captures go (default .): frame_<nnnn>.png\n"
           "  --frame-hashes <file>  one line per frame: its number and a hash of its pixels\n"
           "  --draw all|captures    captures: only the captured frames are drawn (headless);\n"
           "                         the others' --frame-hashes lines read \"undrawn\"\n"
           "  --content-pack <folder> a downloaded-content pack of the player (repeatable)\n"
           "  --seed <n>             the device's time of day at the start, in seconds, which\n"
           "                         seeds the title's random numbers (headless default 1)\n"
           "  --scene-memory         a line of the host's memory at each scene's entry: resident,\n"
           "                         heap in use and heap held, in kB\n"
           "  --memory-every <n>     the same figures once every nth frame has ended\n"
           "  F9 suspends and resumes the title in the window.\n";
}

bool HostOptions::Parse(int argc, const char* const* argv, std::string& error) {
    // Starts at 1 because argv[0] is the program's name. A repeated option overwrites its earlier
    // value, except that captures and content packs accumulate.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Returns before the final checks, so help needs no --module. Words after it are not
        // looked at, but an error in a word before it still fails.
        if (option == "--help" || option == "-h") {
            help = true;
            return true;
        }
        if (option == "--headless") {
            headless = true;
            continue;
        }
        if (option == "--manual-clock") {
            manualClock = true;
            continue;
        }
        if (option == "--scene-memory") {
            sceneMemory = true;
            continue;
        }
        // Every other option takes the next word. Whether there is one is asked once the
        // option is known, so that an unknown one given last is told as unknown (a known one
        // given last meets an empty value first, and the parse fails all the same).
        const bool last = i + 1 >= argc;
        const std::string value = last ? std::string() : argv[i + 1];
        bool ok = true;
        if (option == "--module") {
            // An empty path is let through here and caught by the --module check after the loop.
            modulePath = value;
        } else if (option == "--title" || option == "--data" || option == "--shared-audio") {
            // An empty word names no folder: left as it is, the option would read as not
            // given, and the title would play without its folder (or save nowhere).
            if (value.empty() && !last) return cmdline::EmptyPath(option, "folder", error);
            std::string& path = option == "--title" ? titlePath : option == "--data" ? dataPath : sharedAudioPath;
            path = value;
        } else if (option == "--player") {
            ok = ParseS32(value, playerId);
        } else if (option == "--cheats") {
            ok = value == "on" || value == "off";
            cheats = value == "on";
        } else if (option == "--size") {
            ok = ParseSize(value, width, height);
        } else if (option == "--scale") {
            // The range tests read what ParseU32 has just stored, so they must come after it. Zero
            // is refused, which keeps 0 free to mean that no scale was given.
            ok = ParseU32(value, scale) && scale >= 1 && scale <= kMaxScale;
        } else if (option == "--frames") {
            // Not given is until the title ends; given, at least one frame is played.
            ok = ParseU32(value, frames) && frames > 0;
        } else if (option == "--fps") {
            ok = ParseU32(value, fps) && fps >= 1 && fps <= 1000;
        } else if (option == "--input") {
            // Taken, an empty word would play no script and say nothing of it.
            if (value.empty() && !last) return cmdline::EmptyPath(option, "file", error);
            inputScriptPath = value;
        } else if (option == "--capture") {
            ok = ParseFrameList(value, captureFrames);
        } else if (option == "--capture-dir") {
            // Taken, an empty word would put the captures at the root ("/frame_0002.png").
            if (value.empty() && !last) return cmdline::EmptyPath(option, "folder", error);
            captureDir = value;
        } else if (option == "--frame-hashes") {
            ok = !value.empty();
            frameHashesPath = value;
        } else if (option == "--content-pack") {
            ok = !value.empty();
            contentPacks.push_back(value);
        } else if (option == "--draw") {
            ok = value == "all" || value == "captures";
            drawCapturesOnly = value == "captures";
        } else if (option == "--memory-every") {
            ok = ParseU32(value, memoryEvery) && memoryEvery > 0;
        } else if (option == "--seed") {
            ok = ParseU32(value, seed);
            // Zero can be a seed, so a flag rather than the number itself records that one was
            // given.
            seedGiven = ok;
        } else {
            return cmdline::UnknownOption(option, error);
        }
        // Tested before ok, so that a missing word is reported as missing and not as a bad empty
        // value.
        if (last) return cmdline::MissingValue(option, error);
        ++i;
        if (!ok) return cmdline::BadValue(option, value, error);
    }
    // The remaining checks concern the options as a whole, so they wait for the end of the loop
    // and the order of the options does not matter.
    if (modulePath.empty()) {
        error = "--module is required";
        return false;
    }
    if (drawCapturesOnly && !headless) {
        error = "--draw captures needs --headless";
        return false;
    }
    // The set is sorted, so its last element is the highest frame wanted. With --frames 10,
    // captures 1,10 pass and 1,11 fail; frames at 0 sets no limit and skips the test.
    if (frames != 0 && !captureFrames.empty() && *captureFrames.rbegin() > frames) {
        error = "capture frame " + std::to_string(*captureFrames.rbegin()) + " is beyond --frames " +
                std::to_string(frames);
        return false;
    }
    return true;
}

} // namespace host
