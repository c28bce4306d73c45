#include "tools/cmdline/WriteWhole.h"

#include <cerrno>

#include <unistd.h>

namespace cmdline {

bool WriteWhole(int fd, const void* bytes, std::size_t size, int& err) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace cmdline
