// The main of every test binary: headless defaults that hold however the binary is
// started (ctest, by hand, under a debugger), then GoogleTest.
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Leaks inside system libraries that the tests cannot free: libdbus keeps a buffer when
// SDL looks for a session bus under X and finds none.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    // Never a sound card; never a session bus.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // llvmpipe draws on the calling thread: the pictures are the same, and the leak
    // checker has no renderer threads to stop at exit (it has crashed doing so).
    setenv("LP_NUM_THREADS", "0", 0);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
