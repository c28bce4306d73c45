#ifndef PLATFORM_PLAINTEXT_H
#define PLATFORM_PLAINTEXT_H

#include <cstdint>
#include <string>

// Helpers of the services' plain "Key=Value" text files.
namespace platform {

// s without the leading and trailing characters found in blanks.
std::string Trim(const std::string& s, const char* blanks);

// A plain decimal number of at most 32 bits: digits only, no sign, no blanks.
bool ParseU32(const std::string& text, std::uint32_t& value);

} // namespace platform

#endif
