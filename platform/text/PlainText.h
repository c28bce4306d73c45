#ifndef PLATFORM_PLAINTEXT_H
#define PLATFORM_PLAINTEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/RegularFile.h"

// Helpers of the services' plain "Key=Value" text files.
namespace platform {

// s without the leading and trailing characters found in blanks.
std::string Trim(const std::string& s, const char* blanks);

// A plain decimal number of at most 32 bits: digits only, no sign, no blanks.
bool ParseU32(const std::string& text, std::uint32_t& value);

enum class SmallFileResult { Read, Missing, TooBig, Failed };

// The whole of a small regular file, at most limit bytes. Missing: no such file. Failed:
// not a regular file (errno EISDIR) or an open or read error (errno says which). TooBig:
// the file holds more than limit bytes. text is empty unless the file was read. found, when
// given, gets what stood at the path (a folder, a fifo...) as OpenRegular tells it.
SmallFileResult ReadSmallFile(const std::string& path, std::size_t limit, std::string& text,
                              FileKind* found = nullptr);

} // namespace platform

#endif
