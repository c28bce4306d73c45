#include "platform/text/PlainText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/RegularFile.h"

namespace platform {

std::string Trim(const std::string& s, const char* blanks) {
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    const std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

bool ParseU32(const std::string& text, std::uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFu) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

SmallFileResult ReadSmallFile(const std::string& path, std::size_t limit, std::string& text, FileKind* kind) {
    text.clear();
    FileKind found = FileKind::Missing;
    const int fd = OpenRegular(path.c_str(), O_RDONLY, 0, &found);
    if (kind) *kind = found;
    if (fd < 0) {
        if (found != FileKind::Missing) errno = EISDIR;
        return errno == ENOENT ? SmallFileResult::Missing : SmallFileResult::Failed;
    }
    int err = 0;
    struct stat st;
    if (fstat(fd, &st) != 0) err = errno;
    // Reads up to one byte past the limit, so an oversized file is told without reading it
    // all or sizing a buffer by the limit. The buffer starts at the size the file has (one
    // byte more, to see its end) and grows in pieces only when the file grew meanwhile.
    std::size_t got = 0;
    if (err == 0) {
        const std::size_t stated = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
        text.resize(std::min(limit, stated) + 1);
    }
    while (err == 0 && got <= limit) {
        if (got == text.size()) text.resize(std::min(limit + 1, got + 64 * 1024));
        const std::size_t want = text.size() - got;
        const ssize_t n = ::read(fd, &text[got], want);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
        } else if (n == 0) {
            break;
        } else {
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (err != 0) {
        text.clear();
        errno = err;
        return SmallFileResult::Failed;
    }
    if (got > limit) {
        text.clear();
        return SmallFileResult::TooBig;
    }
    text.resize(got);
    return SmallFileResult::Read;
}

} // namespace platform
