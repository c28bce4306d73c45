/*
 * Gathers progress records as bytes in memory and writes them out in one go. Record and Raw append
 * in call order, so damage lands wherever Raw is called.
 */
#include "tests/support/CyoProgressWriter.h"

#include <filesystem>
#include <fstream>

#include "tools/writers/ByteWriter.h"

namespace testsupport {

CyoProgressWriter& CyoProgressWriter::Record(const std::string& word, const std::string& audio, std::uint32_t index,
                                             std::uint32_t correct, std::uint32_t status) {
    ByteWriter w;
    // 15 + 100 + 1 + 3 x 4 = 128 bytes; the single zero byte brings the numbers to offset 116, a
    // multiple of four.
    w.FixedString(word, 15).FixedString(audio, 100).U8(0).U32(index).U32(correct).U32(status);
    m_bytes.insert(m_bytes.end(), w.Bytes().begin(), w.Bytes().end());
    return *this;
}

CyoProgressWriter& CyoProgressWriter::Raw(const std::vector<unsigned char>& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

std::string CyoProgressWriter::WriteTo(const std::string& path) const {
    const std::filesystem::path p(path);
    // A bare file name has no folder to create.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
    return path;
}

} // namespace testsupport
