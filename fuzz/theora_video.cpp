// Feeds arbitrary bytes to the video reader: the headers, every frame with its place in
// time, and the picture of the first frames and of the last; and to the search for gaps
// in the sound track, read a step at a time as the player reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/video/OggTheoraReader.h"
#include "platform/video/SoundGapFinder.h"

namespace {
volatile std::uint32_t g_sink;

void ReadPictures(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<platform::video::OggTheoraReader> reader =
        platform::video::OggTheoraReader::OpenMemory(data, size, "fuzz.ogg");
    if (!reader) return;
    std::vector<std::uint8_t> rgba;
    std::uint32_t sum = 0;
    auto take = [&] {
        if (!reader->ReadPicture(rgba)) return;
        for (std::size_t i = 0; i < rgba.size(); i += 61) sum += rgba[i];
    };
    for (;;) {
        // Frames keep their order in time, however the granule positions lie.
        std::uint64_t slot = 0;
        if (!reader->NextFrameSlot(slot)) break;
        if (slot < reader->EndSlot()) std::abort();
        if (!reader->NextFrame() || reader->EndSlot() != slot + 1) std::abort();
        // Turning every frame into RGB adds nothing the first few do not reach.
        if (reader->FramesRead() <= 3) take();
    }
    if (reader->NextFrame()) std::abort();
    take();
    g_sink = sum + reader->FramesRead();
}

void FindSoundGaps(const std::uint8_t* data, std::size_t size) {
    // The lead-in comes from the input too, so that the time line may start late.
    const std::uint64_t leadIn = size > 0 ? data[size - 1] * 997u : 0;
    std::unique_ptr<platform::video::SoundGapFinder> finder =
        platform::video::SoundGapFinder::OpenMemory(data, size, "fuzz.ogg", leadIn);
    if (!finder) return;
    if (finder->Rate() == 0) std::abort();
    std::uint64_t end = 0;
    // Every step reads a page or more unless the sound is known far enough: the input
    // runs out long before this many.
    for (std::size_t step = 0; !finder->Finished() && step < size + 16; ++step) {
        finder->ReadUntil(finder->KnownUntil() + finder->Rate() / 10 + 1, 512);
        platform::video::SoundGap gap;
        while (finder->TakeGap(gap)) {
            // Gaps come in time order, each no longer than a gap may be.
            if (gap.at < end || gap.length == 0 ||
                gap.length > static_cast<std::uint64_t>(finder->Rate()) * platform::video::SoundGapFinder::kMaxGapSeconds)
                std::abort();
            end = gap.at + gap.length;
        }
    }
    if (!finder->Finished()) std::abort();
    g_sink = static_cast<std::uint32_t>(end);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadPictures(data, size);
    FindSoundGaps(data, size);
    return 0;
}
