#ifndef HOST_SCENEMEMORY_H
#define HOST_SCENEMEMORY_H

#include <cstdint>

#include "platform/debug/DebugSink.h"

namespace host {

// The process's memory as the kernel and the heap see it, in kB (-1 where unreadable):
// resident (VmRSS), the heap's bytes in use and the bytes it holds from the system, in
// use or free. Under the address sanitizer the heap figures are its allocator's.
struct MemoryFigures {
    long rssKb = -1;
    long heapInUseKb = -1;
    long heapHeldKb = -1;
};

MemoryFigures ReadMemoryFigures();

// On stderr, read in the host's own thread once the frame has ended (mwhost --memory-every):
//   mwhost: memory at frame <n>: rss <kB> kB, heap in use <kB> kB, heap held <kB> kB
void WriteFrameMemory(std::uint32_t frame);

// While it lives, each "scene <id> entered at frame <n>" debug line is followed on stderr by
//   mwhost: memory at scene <id> frame <n>: rss <kB> kB, heap in use <kB> kB, heap held <kB> kB
// sampled as the line is written, with the scene just loaded (mwhost --scene-memory).
class SceneMemory {
public:
    SceneMemory();
    ~SceneMemory();
    SceneMemory(const SceneMemory&) = delete;
    SceneMemory& operator=(const SceneMemory&) = delete;

private:
    static void Take(void* self, const char* line);

    platform::DebugSink m_previous;
};

} // namespace host

#endif
