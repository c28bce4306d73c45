/*
 * Converts one word record between its in-memory fields and its fixed 128-byte file image. Text
 * enters through setters that cut and pad it, and is read back up to the first NUL, so a
 * completely filled field needs no terminator. Encode and Decode have to walk the fields in the
 * same order and widths, and the asserts at the end tie the struct's own layout to the same
 * offsets.
 */
#include "framework/curriculum/CYOStoreData.h"

#include <cstddef>
#include <cstring>

#include "engine/files/ByteReader.h"

namespace mwfw {

namespace {

// The search is bounded by size, so a field filled to its last byte yields size instead of running
// on into the next field.
std::size_t FieldLength(const char* field, std::size_t size) {
    const void* nul = std::memchr(field, '\0', size);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : size;
}

void SetField(char* field, std::size_t size, const std::string& text) {
    // Clearing the whole field first keeps the tail of a longer earlier text from surviving behind
    // a shorter new one.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size() < size ? text.size() : size);
}

bool SameField(const char* a, const char* b, std::size_t size) {
    const std::size_t length = FieldLength(a, size);
    return length == FieldLength(b, size) && std::memcmp(a, b, length) == 0;
}

void PutU32(unsigned char* out, std::uint32_t v) {
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
    out[2] = static_cast<unsigned char>(v >> 16);
    out[3] = static_cast<unsigned char>(v >> 24);
}

} // namespace

CYOStoreData::CYOStoreData() : m_Pad(0), m_Index(0), m_CorrectCount(0), m_Status(0) {
    std::memset(m_Word, 0, sizeof m_Word);
    std::memset(m_AudioName, 0, sizeof m_AudioName);
}

std::string CYOStoreData::GetWord() const { return std::string(m_Word, FieldLength(m_Word, kWordSize)); }

std::string CYOStoreData::GetAudioName() const {
    return std::string(m_AudioName, FieldLength(m_AudioName, kAudioSize));
}

void CYOStoreData::SetWord(const std::string& word) { SetField(m_Word, kWordSize, word); }

void CYOStoreData::SetAudioName(const std::string& name) { SetField(m_AudioName, kAudioSize, name); }

bool CYOStoreData::SameTexts(const CYOStoreData& other) const {
    return SameField(m_Word, other.m_Word, kWordSize) && SameField(m_AudioName, other.m_AudioName, kAudioSize);
}

void CYOStoreData::Encode(unsigned char* out) const {
    std::memcpy(out, m_Word, kWordSize);
    // The texts take 15 + 100 bytes and end at 115; one pad byte brings the integers to 116, a
    // multiple of 4.
    std::memcpy(out + 15, m_AudioName, kAudioSize);
    out[115] = 0;
    PutU32(out + 116, m_Index);
    PutU32(out + 120, m_CorrectCount);
    PutU32(out + 124, m_Status);
}

bool CYOStoreData::Decode(mw::ByteReader& in) {
    *this = CYOStoreData();
    // Checked for the whole record before any field is read, so a short reader cannot leave a
    // half-filled record.
    if (!in.CanRead(kSize)) {
        in.Skip(kSize);
        return false;
    }
    in.Bytes(m_Word, kWordSize);
    in.Bytes(m_AudioName, kAudioSize);
    in.Skip(1);
    m_Index = in.U32();
    m_CorrectCount = in.U32();
    m_Status = in.U32();
    return true;
}

} // namespace mwfw

// The record is also kept in memory in its file layout.
static_assert(sizeof(mwfw::CYOStoreData) == mwfw::CYOStoreData::kSize, "CYOStoreData is 128 bytes");
static_assert(offsetof(mwfw::CYOStoreData, m_Index) == 116, "index at 116");
static_assert(offsetof(mwfw::CYOStoreData, m_Status) == 124, "status at 124");
