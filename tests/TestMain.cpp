// The main of every test binary: headless defaults that hold however the binary is
// started (ctest, by hand, under a debugger), then GoogleTest.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Leaks inside system libraries that the tests cannot free: libdbus keeps a buffer when
// SDL looks for a session bus under X and finds none.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

#if MW_SANITIZE_BUILD
// The address sanitizer tracks libraries' thread-local blocks itself, and for a block that
// starts 16 bytes into a page it reads the 16 bytes before it as the block's bounds. glibc
// takes those blocks from malloc, so those bytes are a heap chunk header: the leak check at
// exit then scans a wild range and crashes. The leak check reaches the blocks through the
// thread's own pointers to them anyway, so the tracking is not needed.
#define MW_TLS_OPTION "intercept_tls_get_addr=0"
extern "C" const char* __asan_default_options() {
    return MW_TLS_OPTION;
}
#endif

int main(int argc, char** argv) {
    // Never a sound card; never a session bus.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // llvmpipe draws on the calling thread: the pictures are the same, and no renderer
    // threads are started for every context.
    setenv("LP_NUM_THREADS", "0", 0);
#if MW_SANITIZE_BUILD
    // Programs the tests start (the host) get the same sanitizer option.
    const char* options = getenv("ASAN_OPTIONS");
    if (options == nullptr || std::strstr(options, "intercept_tls_get_addr") == nullptr) {
        std::string merged = options != nullptr && *options != '\0' ? std::string(options) + ":" : std::string();
        setenv("ASAN_OPTIONS", (merged + MW_TLS_OPTION).c_str(), 1);
    }
#endif
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
