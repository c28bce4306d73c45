/*
 * Puts something other than a regular file at a path and can later check that its kind still
 * stands there. The constructor makes it, through WatchedFifo for fifos and plain system calls for
 * the rest. Any failure leaves its reason in m_fault, and an empty m_fault is what counts as made.
 */
#include "tests/support/NotRegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

const NotRegular kNotRegularKinds[6] = {NotRegular::Fifo,         NotRegular::LinkToFifo, NotRegular::Socket,
                                        NotRegular::LinkToDevice, NotRegular::Folder,     NotRegular::DeviceNode};

namespace {

const char* const kDevice = "/dev/null";

// Reads errno, so call it right after the failing call, before another one can change it.
std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

// A local socket bound at path, left there when the socket itself is closed.
std::string BindSocket(const std::string& path) {
    sockaddr_un address{};
    // The terminating zero must fit too: with the 108 bytes Linux gives sun_path, a path of 107
    // characters passes and one of 108 is refused.
    if (path.size() >= sizeof address.sun_path) return "Path too long for a socket: " + path;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Why("socket");
    std::string fault;
    // The reason is taken before close, which could overwrite errno.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) fault = Why("bind " + path);
    close(fd);
    return fault;
}

} // namespace

const char* Describe(NotRegular kind) {
    switch (kind) {
    case NotRegular::Fifo: return "a fifo";
    case NotRegular::LinkToFifo: return "a link to a fifo";
    case NotRegular::Socket: return "a socket";
    case NotRegular::LinkToDevice: return "a link to a device";
    case NotRegular::Folder: return "a folder";
    case NotRegular::DeviceNode: return "a device node";
    }
    // Reached only by a value outside the enum.
    return "?";
}

NotRegularFile::NotRegularFile(NotRegular kind, const std::string& path) : m_kind(kind), m_path(path) {
    switch (kind) {
    case NotRegular::Fifo:
        m_fifo.reset(new WatchedFifo(path));
        m_fault = m_fifo->Fault();
        break;
    case NotRegular::LinkToFifo:
        m_fifo.reset(new WatchedFifo(path + ".fifo"));
        m_fault = m_fifo->Fault();
        // The link is tried only once the fifo exists, so the first failure's reason is kept. The
        // link holds the path as given, and a relative one would be resolved from the link's own
        // folder.
        if (m_fault.empty() && symlink((path + ".fifo").c_str(), path.c_str()) != 0) m_fault = Why("symlink " + path);
        break;
    case NotRegular::Socket: m_fault = BindSocket(path); break;
    case NotRegular::LinkToDevice:
        if (symlink(kDevice, path.c_str()) != 0) m_fault = Why("symlink " + path);
        break;
    case NotRegular::Folder:
        if (mkdir(path.c_str(), 0700) != 0) {
            m_fault = Why("mkdir " + path);
        } else {
            // With a file inside, the folder cannot be removed by a plain rmdir, and StillThere
            // can tell it from an empty folder put in its place.
            const int fd = open((path + "/inside").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0) m_fault = Why("a file in " + path);
            else close(fd);
        }
        break;
    case NotRegular::DeviceNode:
        if (mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) m_fault = Why("mknod " + path);
        break;
    }
}

bool NotRegularFile::StillThere() const {
    struct stat st;
    // lstat looks at the name itself; stat would follow a link and report the fifo or device
    // behind it.
    if (lstat(m_path.c_str(), &st) != 0) return false;
    switch (m_kind) {
    case NotRegular::Fifo: return S_ISFIFO(st.st_mode);
    case NotRegular::Socket: return S_ISSOCK(st.st_mode);
    case NotRegular::DeviceNode: return S_ISCHR(st.st_mode);
    case NotRegular::Folder: return S_ISDIR(st.st_mode) && lstat((m_path + "/inside").c_str(), &st) == 0;
    case NotRegular::LinkToFifo:
    case NotRegular::LinkToDevice: return S_ISLNK(st.st_mode);
    }
    return false;
}

} // namespace testsupport
