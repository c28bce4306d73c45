#ifndef TESTS_SUPPORT_CYOPROGRESSWRITER_H
#define TESTS_SUPPORT_CYOPROGRESSWRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Writes a word list's progress file ("CYOData.bin"): one 128-byte record per word,
// little endian: word (15 bytes, NUL-padded or cut), audio name (100 bytes), a padding
// byte, then index, correct answers and status as u32. Texts are written byte for byte,
// so a text with a NUL inside puts whatever follows it behind the terminator.
class CyoProgressWriter {
public:
    CyoProgressWriter& Record(const std::string& word, const std::string& audio, std::uint32_t index,
                              std::uint32_t correct, std::uint32_t status);
    // Raw bytes at the end (damaged files).
    CyoProgressWriter& Raw(const std::vector<unsigned char>& bytes);

    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    // Writes the file (creating its folder); returns path.
    std::string WriteTo(const std::string& path) const;

private:
    std::vector<unsigned char> m_bytes;
};

} // namespace testsupport

#endif
