#ifndef TOOLS_WRITERS_BYTEWRITER_H
#define TOOLS_WRITERS_BYTEWRITER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// Little-endian byte builder used by every fixture writer.
class ByteWriter {
public:
    std::vector<unsigned char>& Bytes() { return m_bytes; }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }

    ByteWriter& U8(std::uint8_t v) { m_bytes.push_back(v); return *this; }
    ByteWriter& U16(std::uint16_t v) { U8(v & 0xFF); return U8(v >> 8); }
    ByteWriter& S16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
    ByteWriter& U32(std::uint32_t v) { U16(v & 0xFFFF); return U16(v >> 16); }
    ByteWriter& S32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    ByteWriter& F32(float f) { std::uint32_t u; std::memcpy(&u, &f, 4); return U32(u); }
    ByteWriter& Raw(const void* p, std::size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
    ByteWriter& Raw(const std::vector<unsigned char>& v) { return Raw(v.data(), v.size()); }
    // Text padded with NULs (or cut) to exactly n bytes.
    ByteWriter& FixedString(const std::string& s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) U8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
        return *this;
    }
    ByteWriter& Zeros(std::size_t n) { m_bytes.insert(m_bytes.end(), n, 0); return *this; }
    ByteWriter& AlignTo(std::size_t a) { while (m_bytes.size() % a) U8(0); return *this; }

    // Patches a u32 already written at offset (for offsets known only later).
    void PatchU32(std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes.at(offset + i) = static_cast<unsigned char>(v >> (8 * i));
    }
    void PatchU16(std::size_t offset, std::uint16_t v) {
        m_bytes.at(offset) = static_cast<unsigned char>(v);
        m_bytes.at(offset + 1) = static_cast<unsigned char>(v >> 8);
    }

private:
    std::vector<unsigned char> m_bytes;
};

} // namespace testsupport

#endif
