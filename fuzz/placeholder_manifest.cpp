// Feeds arbitrary bytes to the placeholder title generator's manifest reader: it must end,
// and a manifest it accepts must hold only entries of a known kind with sane sequences.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/titlegen/Manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    titlegen::Manifest manifest;
    std::string error;
    if (!titlegen::ParseManifest(text, "fuzz", manifest, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const titlegen::Entry& entry : manifest.entries) {
        if (entry.name.empty()) std::abort();
        for (const titlegen::SequenceEntry& seq : entry.sequences) {
            if (seq.frames < 1 || seq.frames > 240) std::abort();
            for (const titlegen::CallbackEntry& c : seq.callbacks)
                for (const auto& fv : c.values)
                    if (fv.first < 0 || fv.first >= seq.frames) std::abort();
        }
    }
    return 0;
}
