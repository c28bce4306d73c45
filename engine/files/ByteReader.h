#ifndef MW_BYTEREADER_H
#define MW_BYTEREADER_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mw {

// The one way file bytes are read: little-endian, bounds-checked, never a struct cast.
// A read past the end yields zero and sets the failed flag, which stays set; callers
// check Ok() once after a group of reads. Offsets stay offsets: Seek and Offset deal
// in positions from the start of the buffer.
class ByteReader {
public:
    ByteReader() : m_data(nullptr), m_size(0), m_pos(0), m_failed(false) {}
    ByteReader(const void* data, std::size_t size)
        : m_data(static_cast<const unsigned char*>(data)), m_size(data ? size : 0), m_pos(0), m_failed(false) {}

    bool Ok() const { return !m_failed; }
    bool Failed() const { return m_failed; }
    std::size_t Size() const { return m_size; }
    std::size_t Offset() const { return m_pos; }
    std::size_t Remaining() const { return m_size - m_pos; }
    const unsigned char* Data() const { return m_data; }

    // True when [offset, offset + length) lies inside the buffer (no overflow).
    bool Has(std::size_t offset, std::size_t length) const {
        return offset <= m_size && length <= m_size - offset;
    }
    bool CanRead(std::size_t length) const { return Has(m_pos, length); }

    bool Seek(std::size_t offset) {
        if (offset > m_size) { m_failed = true; return false; }
        m_pos = offset;
        return true;
    }
    bool Skip(std::size_t length) {
        if (!CanRead(length)) { m_failed = true; m_pos = m_size; return false; }
        m_pos += length;
        return true;
    }

    std::uint8_t U8() { unsigned char b[1]; return Take(b, 1) ? b[0] : 0; }
    std::int8_t S8() { return static_cast<std::int8_t>(U8()); }
    std::uint16_t U16() {
        unsigned char b[2];
        if (!Take(b, 2)) return 0;
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        unsigned char b[4];
        if (!Take(b, 4)) return 0;
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t S32() { return static_cast<std::int32_t>(U32()); }
    float F32() {
        std::uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }

    // Copies length bytes out; on a short buffer zero-fills out and fails.
    bool Bytes(void* out, std::size_t length) {
        return Take(static_cast<unsigned char*>(out), length);
    }
    // Pointer to the next length bytes inside the buffer, or null (and failed).
    const unsigned char* View(std::size_t length) {
        if (!CanRead(length)) { m_failed = true; m_pos = m_size; return nullptr; }
        const unsigned char* p = m_data + m_pos;
        m_pos += length;
        return p;
    }

    // Reads at an absolute offset without moving the cursor.
    std::uint32_t U32At(std::size_t offset) {
        if (!Has(offset, 4)) { m_failed = true; return 0; }
        const unsigned char* b = m_data + offset;
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::uint16_t U16At(std::size_t offset) {
        if (!Has(offset, 2)) { m_failed = true; return 0; }
        const unsigned char* b = m_data + offset;
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }

private:
    bool Take(unsigned char* out, std::size_t length) {
        if (!CanRead(length)) {
            m_failed = true;
            m_pos = m_size;
            std::memset(out, 0, length);
            return false;
        }
        if (length) std::memcpy(out, m_data + m_pos, length);
        m_pos += length;
        return true;
    }

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos;
    bool m_failed;
};

} // namespace mw

#endif
