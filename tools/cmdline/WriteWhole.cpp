#include "tools/cmdline/WriteWhole.h"

#include <cerrno>

#include <unistd.h>

namespace cmdline {

bool WriteWhole(int fd, const void* bytes, std::size_t size, int& err, std::size_t* written) {
    const char* const start = static_cast<const char*>(bytes);
    const char* at = start;
    bool whole = true;
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            whole = false;
            break;
        }
        // A short write goes on with the rest: the next write meets the cause, if any.
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    if (written) *written = static_cast<std::size_t>(at - start);
    return whole;
}

} // namespace cmdline
