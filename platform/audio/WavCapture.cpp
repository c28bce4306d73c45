/*
 * Streams sound into a RIFF/WAVE file whose length is not known in advance. Start leaves both size
 * fields zero, Write appends samples and counts their bytes, and Finish seeks back to set the
 * sizes from that count. The first failed write sets m_failed, which stops further writing and
 * makes Finish return false.
 */
#include "platform/audio/WavCapture.h"

#include <vector>

namespace platform {
namespace audio {

namespace {

// The size at offset 4 counts the 36 header bytes after it plus the data and must fit 32 bits, so
// the data may reach 4294967259 bytes.
const std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void PutU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

WavCapture::WavCapture() {}

WavCapture::~WavCapture() {
    Finish();
}

bool WavCapture::Start(const std::string& path, std::uint32_t rate) {
    Finish();
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) return false;
    m_dataBytes = 0;
    m_failed = false;
    unsigned char header[44] = {};
    header[0] = 'R'; header[1] = 'I'; header[2] = 'F'; header[3] = 'F';
    header[8] = 'W'; header[9] = 'A'; header[10] = 'V'; header[11] = 'E';
    header[12] = 'f'; header[13] = 'm'; header[14] = 't'; header[15] = ' ';
    PutU32(header + 16, 16);
    PutU16(header + 20, 1);        // PCM
    PutU16(header + 22, 2);        // stereo
    PutU32(header + 24, rate);
    PutU32(header + 28, rate * 4); // byte rate
    PutU16(header + 32, 4);        // block align
    PutU16(header + 34, 16);       // bits per sample
    header[36] = 'd'; header[37] = 'a'; header[38] = 't'; header[39] = 'a';
    // A header that could not be written still returns true here; the failure shows when Finish
    // returns false.
    if (std::fwrite(header, 1, sizeof header, m_file) != sizeof header) m_failed = true;
    return true;
}

void WavCapture::Write(const std::int16_t* frames, std::size_t count) {
    if (!m_file || m_failed) return;
    const std::size_t bytes = count * 4;
    // A block that would pass the limit is dropped whole, never cut in the middle.
    if (m_dataBytes + bytes > kMaxDataBytes) {
        m_failed = true;
        return;
    }
    std::vector<unsigned char> out(bytes);
    for (std::size_t i = 0; i < count * 2; ++i) PutU16(&out[2 * i], static_cast<std::uint16_t>(frames[i]));
    if (std::fwrite(out.data(), 1, bytes, m_file) != bytes) m_failed = true;
    m_dataBytes += bytes;
}

bool WavCapture::Finish() {
    if (!m_file) return false;
    bool ok = !m_failed;
    unsigned char size[4];
    PutU32(size, static_cast<std::uint32_t>(36 + m_dataBytes));
    // After a failure the sizes stay as they are, but the file is still closed below.
    ok = ok && std::fseek(m_file, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, m_file) == 4;
    PutU32(size, static_cast<std::uint32_t>(m_dataBytes));
    ok = ok && std::fseek(m_file, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, m_file) == 4;
    if (std::fclose(m_file) != 0) ok = false;
    m_file = nullptr;
    return ok;
}

} // namespace audio
} // namespace platform
