#ifndef TOOLS_CMDLINE_WRITEWHOLE_H
#define TOOLS_CMDLINE_WRITEWHOLE_H

#include <cstddef>

namespace cmdline {

// Writes all size bytes to fd, going on after a short or interrupted write. False with the
// cause in err (an errno value) when a write fails or takes nothing: the one write loop of
// the programs (the host's captures and frame hashes, the title writer, the soak, the
// bench programs' figures).
// written, when given, gets the bytes that went out before it stopped.
bool WriteWhole(int fd, const void* bytes, std::size_t size, int& err, std::size_t* written = nullptr);

} // namespace cmdline

#endif
