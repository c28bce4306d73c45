#ifndef TESTS_SUPPORT_SAVEGAMEWRITER_H
#define TESTS_SUPPORT_SAVEGAMEWRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Save-game files ("SaveGame.bin", 600 bytes, little-endian) written byte by byte from the
// record's field table, independently of the game's own code, so tests can compare what
// the game writes with what it should write.
//
//   SaveRecord rec = FreshSaveRecord(3, 1234);     // a new game for a grade-3 profile
//   rec.Set("ThemeLevelStep", 4, 26).Set("Badge", 7, 1).Seal();
//   dir.Write("Data/2/LP-TITLE-0001/SaveGame.bin", rec.Bytes());
//
// A record carries a checksum once the game has written it (Seal); one without (the four
// checksum bytes zero, as every record written before had them) is read by its values.

constexpr std::size_t kSaveRecordSize = 600;
constexpr std::uint32_t kSaveRecordIdent = 0xDCBEA1E0u; // the stored bytes E0 A1 BE DC
// The checksum's four bytes, low byte first: alignment gaps of the field table.
constexpr std::size_t kSaveChecksumBytes[4] = {329, 330, 331, 343};

// One field of the record: width in bytes (1, 2 or 4) and element count; tables of theme
// x level are flat, element = 3 x theme + (level - 1).
struct SaveFieldInfo {
    const char* name;
    std::size_t offset;
    unsigned width;
    unsigned count;
};

// Every field in record order; the bytes no field covers are alignment gaps.
const std::vector<SaveFieldInfo>& SaveRecordFields();
const SaveFieldInfo& SaveField(const std::string& name);

class SaveRecord {
public:
    // 600 zero bytes.
    SaveRecord();
    explicit SaveRecord(std::vector<unsigned char> bytes);

    SaveRecord& Set(const std::string& field, unsigned index, std::uint32_t value);
    SaveRecord& Set(const std::string& field, std::uint32_t value) { return Set(field, 0, value); }
    // Every element of the field.
    SaveRecord& Fill(const std::string& field, std::uint32_t value);
    std::uint32_t Get(const std::string& field, unsigned index = 0) const;
    // Every gap byte but the checksum's.
    SaveRecord& FillGaps(unsigned char value);
    // Stores the checksum: the CRC-32 (zlib's) of the 600 bytes with the checksum's four
    // read as zero; a CRC of 0 is stored as 0xFFFFFFFF. Call it after the last change.
    SaveRecord& Seal();
    std::uint32_t Checksum() const;
    // Bit (0 to 7) of a byte flipped, as damage on the way to or on the disk does.
    SaveRecord& Flip(std::size_t offset, unsigned bit);
    // count bytes from offset zeroed, as zeros written over the file do.
    SaveRecord& Zero(std::size_t offset, std::size_t count);

    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

// What a new game holds for a profile of that grade (255 for none) and random seed: level
// data from the grade (2 to 10 for grades 0 to 8, else 1), sublevels 1, first activation,
// theme progress 1, 1, 1, the place deck 0 to 8, everything else 0, gaps 0.
SaveRecord FreshSaveRecord(std::uint8_t grade, std::uint32_t seed);

// The same record with every field holding a value of its own (counts, flags of 1, levels
// and steps in range), for round trips that must move every byte.
SaveRecord BusySaveRecord(std::uint8_t grade);

// Files the reader must cope with, made from a record.
enum class SaveFileKind {
    eValid,
    eOneByteShort,
    eOneByteLong,
    eWrongIdent,
};
std::vector<unsigned char> MakeSaveFile(SaveFileKind kind, const SaveRecord& record);

// Values outside what the game can have stored, one per field that later code uses as a
// level, a step, a cursor, a theme's progress or an index, on an otherwise valid record.
struct SaveRangeFault {
    const char* field;
    unsigned index;
    std::uint32_t value;
};
const std::vector<SaveRangeFault>& SaveRangeFaults();

} // namespace testsupport

#endif
