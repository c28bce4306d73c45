#ifndef HOST_WRITEWHOLE_H
#define HOST_WRITEWHOLE_H

#include <cstddef>

namespace host {

// Writes all size bytes to fd, going on after a short or interrupted write. False with the
// cause in err (an errno value) when a write fails or takes nothing.
bool WriteWhole(int fd, const void* bytes, std::size_t size, int& err);

} // namespace host

#endif
