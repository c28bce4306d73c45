/*
 * Computes, reads and writes a checksum that lies inside the bytes it covers. Compute zeroes the
 * four places in a copy, so the caller's image stays unchanged and the result is the same before
 * and after Store.
 */
#include "framework/save/RecordChecksum.h"

#include <cassert>
#include <vector>

#include <zlib.h>

namespace mwfw {

namespace {

bool Inside(std::size_t size, const RecordChecksum::Bytes& at) {
    for (std::size_t offset : at)
        if (offset >= size) return false;
    return true;
}

} // namespace

std::uint32_t RecordChecksum::Compute(const unsigned char* image, std::size_t size, const Bytes& at) {
    assert(Inside(size, at));
    // Where asserts are compiled out, an offset outside the record gives 0, which no computed
    // checksum can be.
    if (!Inside(size, at)) return 0;
    std::vector<unsigned char> bytes(image, image + size);
    for (std::size_t offset : at) bytes[offset] = 0;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    const std::uint32_t checksum = static_cast<std::uint32_t>(crc);
    return checksum ? checksum : 0xFFFFFFFFu;
}

std::uint32_t RecordChecksum::Stored(const unsigned char* image, std::size_t size, const Bytes& at) {
    if (!Inside(size, at)) return 0;
    std::uint32_t checksum = 0;
    for (std::size_t i = 0; i < at.size(); ++i) checksum |= static_cast<std::uint32_t>(image[at[i]]) << (8 * i);
    return checksum;
}

void RecordChecksum::Store(unsigned char* image, std::size_t size, const Bytes& at, std::uint32_t checksum) {
    assert(Inside(size, at));
    if (!Inside(size, at)) return;
    // Byte i takes bits 8 * i and up: 0x12345678 goes out as 78 56 34 12, the order Stored reads.
    for (std::size_t i = 0; i < at.size(); ++i) image[at[i]] = static_cast<unsigned char>(checksum >> (8 * i));
}

} // namespace mwfw
