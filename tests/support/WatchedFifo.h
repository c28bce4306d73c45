#ifndef TESTS_SUPPORT_WATCHEDFIFO_H
#define TESTS_SUPPORT_WATCHEDFIFO_H

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

// A fifo made at a path, for code that must never open one. A reader's open of a fifo
// waits for a writer, for good when there is none; a thread here opens the writing end
// whenever someone holds the reading end, counts it and closes it at once, so that the
// reader's open returns (and its read ends) and the test fails on the count rather than
// hanging. Works across processes: a host run in a child is let go the same way. The
// watch ends with the object, or once something else stands at the path (the fifo was
// replaced); whatever stands there then is left.
class WatchedFifo {
public:
    explicit WatchedFifo(const std::string& path);
    ~WatchedFifo();
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    // False when the fifo could not be made (the reason in Fault()).
    bool Made() const { return m_made; }
    const std::string& Fault() const { return m_fault; }
    // How many times the fifo was found open for reading.
    unsigned Readers() const { return m_readers.load(); }
    const std::string& Path() const { return m_path; }

private:
    void Watch();
    bool IsThisFifo(const struct stat& st) const;

    std::string m_path;
    std::string m_fault;
    bool m_made = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::atomic<unsigned> m_readers{0};
    std::atomic<bool> m_stop{false};
    std::thread m_watch;
};

} // namespace testsupport

#endif
