#ifndef HOST_PNGWRITER_H
#define HOST_PNGWRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Writes RGBA pixels (rows from the top) as a PNG file, put in place whole by a rename (a
// link at path is replaced, not written through; a folder or a device there is refused).
// On failure no file is left at path and err holds the cause (an errno value).
bool WritePng(const std::string& path, std::uint16_t width, std::uint16_t height,
              const std::vector<std::uint8_t>& rgba, int& err);

} // namespace host

#endif
