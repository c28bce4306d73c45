// The address sanitizer's options of every fuzz target, linked into each of them. A target
// that needs more defines FuzzTargetAsanOptions() returning its own, which follow these
// (a later option wins); ASAN_OPTIONS from the environment still overrides both.
//
// Most of a run's time went to the sanitizer's own work on memory rather than to the
// parsers:
//   - quarantine_size_mb=16: freed blocks are held back 16 MiB deep instead of 256, more
//     than a typical input frees, so a use after free within an input is still caught;
//     the default kept handing out untouched memory, whose page faults cost more than the
//     input, and every leak check steps through every block ever carved, held back or not.
//   - max_malloc_fill_size=256: a new block gets the marker byte in its first 256 bytes
//     instead of 4 KiB. A field read before it is written still reads the marker (an
//     unlikely size, a bool the undefined-behaviour check refuses), while the big buffers
//     a reader allocates for a file no longer cost a 4 KiB write each.
// Leak detection stays on: libFuzzer checks an input that leaves more blocks than it
// found, and the whole process at its end.

#include <cstddef>

extern "C" const char* FuzzTargetAsanOptions() __attribute__((weak));

namespace {

const char kCommon[] = "quarantine_size_mb=16:max_malloc_fill_size=256";

// The sanitizer asks before its own start, when neither the heap nor the C library may be
// used: the text is put together by hand, in a buffer of the program's own.
char s_options[1024];

} // namespace

extern "C" const char* __asan_default_options() {
    std::size_t n = 0;
    for (const char* c = kCommon; *c && n + 1 < sizeof s_options; ++c) s_options[n++] = *c;
    const char* extra = FuzzTargetAsanOptions ? FuzzTargetAsanOptions() : nullptr;
    if (extra && *extra && n + 2 < sizeof s_options) {
        s_options[n++] = ':';
        for (const char* c = extra; *c && n + 1 < sizeof s_options; ++c) s_options[n++] = *c;
    }
    s_options[n] = '\0';
    return s_options;
}
