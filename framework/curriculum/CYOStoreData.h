#ifndef MWFW_CYOSTOREDATA_H
#define MWFW_CYOSTOREDATA_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mw {
class ByteReader;
}

namespace mwfw {

// One word of a curriculum word list and the child's progress with it: a 128-byte
// record, kept in "CYOData.bin" as
//
//   offset size
//        0   15  word: the first 15 bytes of the list's value, NUL-padded (no
//                terminator when the value has 15 bytes or more)
//       15  100  audio name: the first 100 bytes of the entry's clip name, NUL-padded
//      115    1  padding (written 0, never read)
//      116    4  index of the word in the list (u32, little endian)
//      120    4  correct answers counted, 0 up to the completion count (u32)
//      124    4  status: the list's status when it was read, 1 once mastered (u32)
struct CYOStoreData {
    static const std::size_t kWordSize = 15;
    static const std::size_t kAudioSize = 100;
    static const std::size_t kSize = 128;

    char m_Word[kWordSize];
    char m_AudioName[kAudioSize];
    std::uint8_t m_Pad;
    std::uint32_t m_Index;
    std::uint32_t m_CorrectCount;
    std::uint32_t m_Status;

    // A zeroed record.
    CYOStoreData();

    // The fields as texts: up to the first NUL, never past the field.
    std::string GetWord() const;
    std::string GetAudioName() const;
    // Keep the first 15 (100) bytes, NUL-padded.
    void SetWord(const std::string& word);
    void SetAudioName(const std::string& name);

    // Same word and same audio name, each compared up to its first NUL within its field.
    bool SameTexts(const CYOStoreData& other) const;

    // The file image of the record: exactly kSize bytes.
    void Encode(unsigned char* out) const;
    // Reads kSize bytes; false (and a zeroed record) when the reader runs short.
    bool Decode(mw::ByteReader& in);
};

} // namespace mwfw

#endif
