#include "tests/support/WatchedFifo.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

WatchedFifo::WatchedFifo(const std::string& path) : m_path(path) {
    struct stat st;
    if (mkfifo(path.c_str(), 0600) != 0 || lstat(path.c_str(), &st) != 0) {
        m_fault = std::string("Cannot make a fifo at ") + path + ": " + std::strerror(errno);
        return;
    }
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_made = true;
    m_watch = std::thread([this] { Watch(); });
}

WatchedFifo::~WatchedFifo() {
    m_stop = true;
    if (m_watch.joinable()) m_watch.join();
}

bool WatchedFifo::IsThisFifo(const struct stat& st) const {
    return S_ISFIFO(st.st_mode) && st.st_dev == m_device && st.st_ino == m_inode;
}

void WatchedFifo::Watch() {
    while (!m_stop) {
        struct stat st;
        // Replaced (or removed): nothing can open this fifo by its name any more. The kind is
        // checked too: a file system may give the fifo's inode number to the file that
        // replaces it once the fifo is gone.
        if (lstat(m_path.c_str(), &st) != 0 || !IsThisFifo(st)) return;
        // Opens only while a reader holds the other end, or waits in its open for a writer;
        // the name may lead to a replacement by now, which opens as any file does.
        const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            if (fstat(fd, &st) == 0 && IsThisFifo(st)) ++m_readers;
            close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace testsupport
