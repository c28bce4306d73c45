#ifndef MWFW_RECORDWRITER_H
#define MWFW_RECORDWRITER_H

#include <cstddef>
#include <cstdint>

namespace mwfw {

// The writing half of mw::ByteReader for fixed-size records: little-endian values put at
// chosen offsets of a caller's buffer, never past its end. A write that does not fit
// changes nothing and sets the failed flag, which stays set; bytes not written to (the
// gaps between fields) keep what they held.
class RecordWriter {
public:
    RecordWriter(void* data, std::size_t size)
        : m_data(static_cast<unsigned char*>(data)), m_size(data ? size : 0), m_pos(0), m_failed(false) {}

    bool Ok() const { return !m_failed; }
    std::size_t Offset() const { return m_pos; }
    std::size_t Size() const { return m_size; }

    bool Seek(std::size_t offset) {
        if (offset > m_size) {
            m_failed = true;
            return false;
        }
        m_pos = offset;
        return true;
    }

    void U8(std::uint8_t v) {
        unsigned char* p = Take(1);
        if (p) p[0] = v;
    }
    void U16(std::uint16_t v) {
        unsigned char* p = Take(2);
        if (!p) return;
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
    }
    void U32(std::uint32_t v) {
        unsigned char* p = Take(4);
        if (!p) return;
        for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
    }

private:
    unsigned char* Take(std::size_t length) {
        if (m_pos > m_size || length > m_size - m_pos) {
            m_failed = true;
            m_pos = m_size;
            return nullptr;
        }
        unsigned char* p = m_data + m_pos;
        m_pos += length;
        return p;
    }

    unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos;
    bool m_failed;
};

} // namespace mwfw

#endif
