// The sanitizer build checks for leaks when each test process exits. That check must
// survive what the graphics libraries do: a thread-local block taken from the heap that
// happens to start 16 bytes into a page. Whether it survives shows in the process's exit
// status, so ctest fails this test if it does not.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Chunks of the block's size class, kept so that none is reused.
void* g_held[1 << 17];

std::uintptr_t PageOffset(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 4096; }

} // namespace

TEST(LeakCheckAtExit, SurvivesAThreadLocalBlockSixteenBytesIntoAPage) {
#if !MW_SANITIZE_BUILD
    GTEST_SKIP() << "only the sanitizer build checks for leaks at exit";
#endif
    void* library = dlopen(MW_THREAD_LOCAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    auto block = reinterpret_cast<void* (*)()>(dlsym(library, "mw_thread_local_block"));
    ASSERT_NE(nullptr, block);

    // glibc takes the 24-byte block from malloc on its first use. Take chunks of that size
    // until two come one after the other and the next in line starts 16 bytes into a page.
    const std::size_t kSize = 3 * sizeof(long);
    char* previous = nullptr;
    for (void*& slot : g_held) {
        slot = std::malloc(kSize);
        char* const chunk = static_cast<char*>(slot);
        const std::ptrdiff_t stride = previous != nullptr ? chunk - previous : 0;
        if (stride > 0 && stride <= 64 && PageOffset(chunk + stride) == 16) break;
        previous = chunk;
    }
    void* placed = block();
    if (PageOffset(placed) != 16) GTEST_SKIP() << "the allocator put the block elsewhere";
}
