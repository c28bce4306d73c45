#ifndef MWFW_RECORDCHECKSUM_H
#define MWFW_RECORDCHECKSUM_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace mwfw {

// A save record's checksum, for damage that no range check sees: the CRC-32 of the whole
// stored record with the checksum's own four bytes read as zero, kept in four spare bytes
// of the title's layout, low byte first. Four zero bytes are a record written before
// records carried one, so a CRC of 0 is stored as 0xFFFFFFFF.
class RecordChecksum {
public:
    // The four bytes, low byte first; each inside the record.
    typedef std::array<std::size_t, 4> Bytes;

    static std::uint32_t Compute(const unsigned char* image, std::size_t size, const Bytes& at);
    // 0: no checksum stored.
    static std::uint32_t Stored(const unsigned char* image, std::size_t size, const Bytes& at);
    static void Store(unsigned char* image, std::size_t size, const Bytes& at, std::uint32_t checksum);
};

} // namespace mwfw

#endif
