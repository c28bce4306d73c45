#ifndef TESTS_SUPPORT_NOTREGULARFILE_H
#define TESTS_SUPPORT_NOTREGULARFILE_H

#include <memory>
#include <string>

#include "tests/support/WatchedFifo.h"

namespace testsupport {

// What can stand at a file's name instead of the regular file a reader expects.
enum class NotRegular {
    Fifo,
    LinkToFifo,   // a link to a fifo beside it, "<name>.fifo"
    Socket,       // a bound local socket
    LinkToDevice, // a link to /dev/null
    Folder,       // a folder with a file in it
    DeviceNode,   // a character device node (/dev/null's); only where one may be made
};

// "a fifo", "a link to a fifo", ... for a test's trace.
const char* Describe(NotRegular kind);
// The kinds the tests put at a player file's name, in the order above.
extern const NotRegular kNotRegularKinds[6];

// One of them made at path; a fifo, linked or not, is watched (WatchedFifo), so that a
// reader that opens it is let go and counted. The object leaves what it made.
class NotRegularFile {
public:
    NotRegularFile(NotRegular kind, const std::string& path);

    NotRegular Kind() const { return m_kind; }
    // False with the reason when it could not be made (a device node needs the right).
    bool Made() const { return m_fault.empty(); }
    const std::string& Fault() const { return m_fault; }
    // How many times the fifo, linked or not, was found open for reading; 0 for the others.
    unsigned Readers() const { return m_fifo ? m_fifo->Readers() : 0; }
    // Whether the name still holds what was made (a folder with its file, the same link);
    // false once something else was put in its place.
    bool StillThere() const;

private:
    NotRegular m_kind;
    std::string m_path;
    std::string m_fault;
    std::unique_ptr<WatchedFifo> m_fifo;
};

} // namespace testsupport

#endif
