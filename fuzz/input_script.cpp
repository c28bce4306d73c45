// The host's input script reader on arbitrary text: it either reads the script, with
// every event in frame order and in range, or refuses it with a line number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::input::InputScript script;
    std::string error;
    if (!script.Parse(text, error)) {
        if (error.compare(0, 5, "line ") != 0 || !script.Events().empty()) std::abort();
        return 0;
    }
    std::uint32_t frame = 0;
    for (const platform::input::ScriptEvent& e : script.Events()) {
        if (e.frame < frame || e.frame == 0) std::abort();
        frame = e.frame;
    }
    return 0;
}
