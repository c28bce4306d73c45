#include "host/SceneMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own figures (its allocator_interface.h; not every compiler ships it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_heap_size();
#endif

namespace host {

namespace {

long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Both memory lines end with the figures; stderr is flushed at once, so that a line is out
// before whatever the host does next.
void WriteMemoryLine(const char* where) {
    const MemoryFigures figures = ReadMemoryFigures();
    std::fprintf(stderr, "mwhost: memory at %s: rss %ld kB, heap in use %ld kB, heap held %ld kB\n", where,
                 figures.rssKb, figures.heapInUseKb, figures.heapHeldKb);
    std::fflush(stderr);
}

} // namespace

MemoryFigures ReadMemoryFigures() {
    MemoryFigures figures;
    figures.rssKb = ResidentKb();
#if defined(__SANITIZE_ADDRESS__)
    // glibc's heap is idle under the sanitizer; its own allocator holds the blocks, and
    // its quarantine of freed ones counts as held.
    figures.heapInUseKb = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    figures.heapHeldKb = static_cast<long>(__sanitizer_get_heap_size() / 1024);
#else
    // Over every arena: uordblks are the bytes of the chunks in use, arena the bytes the
    // arenas took from the system; big blocks are mapped on their own (hblkhd) and count
    // in both.
    const struct mallinfo2 heap = mallinfo2();
    figures.heapInUseKb = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
    figures.heapHeldKb = static_cast<long>((heap.arena + heap.hblkhd) / 1024);
#endif
    return figures;
}

SceneMemory::SceneMemory() : m_previous(platform::SetDebugSink({&SceneMemory::Take, this})) {}

SceneMemory::~SceneMemory() { platform::SetDebugSink(m_previous); }

void SceneMemory::Take(void* self, const char* line) {
    const SceneMemory& memory = *static_cast<const SceneMemory*>(self);
    if (memory.m_previous.func) memory.m_previous.func(memory.m_previous.context, line);
    unsigned scene = 0;
    unsigned frame = 0;
    char end = 0;
    if (std::sscanf(line, "scene %u entered at frame %u%c", &scene, &frame, &end) != 3 || end != '\n') return;
    char where[48];
    std::snprintf(where, sizeof where, "scene %u frame %u", scene, frame);
    // Straight to stderr: the debug service is writing this line and holds its lock.
    WriteMemoryLine(where);
}

void WriteFrameMemory(std::uint32_t frame) {
    char where[24];
    std::snprintf(where, sizeof where, "frame %u", frame);
    WriteMemoryLine(where);
}

} // namespace host
