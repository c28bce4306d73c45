// Feeds arbitrary bytes to the streamed-sound reader as a file: opened with its first
// sample placed by the granule positions (the scan of the first pages, then libvorbisfile,
// seekable or front to back, the sound after a lost page placed by its positions too),
// read for a while, rewound and read again; a file whose rate may change is then read
// once more through the streamed clips' rate conversion.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/audio/OggClipSource.h"
#include "platform/audio/ResampledSource.h"
#include "fuzz/support/Scratch.h"

namespace {

volatile std::int32_t g_sink;

const std::string& FilePath() {
    static const std::string s_path = fuzzsupport::ScratchPath("input.ogg");
    return s_path;
}


} // namespace

// libvorbisfile's seekable open loses its list of stream serial numbers (16 bytes), and
// for a damaged chain the headers of the link it was reading, when it gives up with a
// read error; that is the library's, not ours. Both libraries are built without frame
// pointers, so the sanitizer's fast unwinder sees only the allocating library: the list is
// libvorbisfile's, the headers libvorbis's (vorbis_info_init, vorbis_synthesis_headerin).
// Our own libvorbis calls (the granule scan) are held to their frees by the sanitizer
// build's tests, which suppress nothing of these libraries.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\nleak:libvorbis.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::PutFile(FilePath(), data, size);
    std::unique_ptr<platform::audio::OggClipSource> source =
        platform::audio::OggClipSource::Open(FilePath(), platform::audio::OggClipSource::kByGranule);
    if (!source) return 0;
    std::int32_t sum = static_cast<std::int32_t>(source->Rate());
    // Past any lead-in the seeds have, not the whole of a long one.
    const std::uint64_t limit = source->LeadIn() + 20000;
    for (int pass = 0; pass < 2; ++pass) {
        std::int32_t left = 0, right = 0;
        for (std::uint64_t i = 0; i < limit && source->Next(left, right); ++i) sum ^= left + 3 * right;
        if (!source->Rewind()) break;
    }
    // A chain (or a file whose links are not known ahead) as the mixer plays it: converted
    // stretch by stretch wherever its rate changes.
    if (source->RateMayChange()) {
        platform::audio::ResampledSource resampled(std::move(source), 44100);
        platform::audio::FrameRun run;
        for (std::uint64_t done = 0; done < limit;) {
            const std::size_t n = resampled.Read(run, 1024);
            if (n == 0) break;
            for (std::size_t i = 0; i < 2 * n; ++i) sum ^= run.samples ? run.samples[i] : run.wideSamples[i];
            done += n;
        }
    }
    g_sink = sum;
    return 0;
}
