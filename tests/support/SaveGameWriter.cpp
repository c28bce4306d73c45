/*
 * Builds and alters save records as plain bytes, driven by one table of field names, offsets,
 * widths and counts. Set, Fill and Get find their bytes through that table; Seal, Flip and Zero
 * work on byte positions instead. FreshSaveRecord sets up a starting state that BusySaveRecord
 * then overwrites with more telling values. Changes after Seal leave the stored checksum as it
 * was, which lets a test make a damaged record on purpose. A wrong field name, index or byte range
 * aborts the test program.
 */
#include "tests/support/SaveGameWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <zlib.h>

namespace testsupport {

const std::vector<SaveFieldInfo>& SaveRecordFields() {
    // Each row is name, offset, width, count, and a field ends at offset + width x count.
    // ActivitySublevel ends at 22 + 17 = 39 while ActivityRound starts at 40, so byte 39 is a gap.
    // The last row ends at 596 + 4 = 600, the record's size.
    static const std::vector<SaveFieldInfo> s_fields = {
        {"Ident", 0, 4, 1},
        {"Grade", 4, 1, 1},
        {"ActivityLevel", 5, 1, 17},
        {"ActivitySublevel", 22, 1, 17},
        {"ActivityRound", 40, 2, 17},
        {"ActivityCa", 74, 2, 17},
        {"ActivityWa", 108, 2, 17},
        {"ActivityPlayedTutorial", 142, 1, 17},
        {"SceneCount", 160, 2, 36},
        {"SceneUnlocked", 232, 1, 36},
        {"SceneCompleted", 268, 1, 36},
        {"Badge", 304, 1, 25},
        {"RandomExhaustSeed", 332, 4, 1},
        {"RandomExhaustIndex", 336, 4, 1},
        {"UnlockedCount", 340, 1, 1},
        {"LastSeenUnlockedCount", 341, 1, 1},
        {"FirstActivation", 342, 1, 1},
        {"PlayTime", 344, 4, 1},
        {"ModCount", 348, 4, 1},
        {"FallbackSceneId", 352, 4, 1},
        {"PathHandOver", 356, 4, 1},
        {"ModContentEnabled", 360, 1, 1},
        {"MainMenuTourDone", 361, 1, 1},
        {"Reserved362", 362, 1, 1},
        {"ThemeProgress", 364, 4, 3},
        {"AchievementEarned", 376, 1, 10},
        {"WorldReentryX", 388, 4, 1},
        {"ThemeTripCount", 392, 4, 3},
        {"ShellSpecialWins", 404, 4, 1},
        {"Reserved408", 408, 4, 1},
        {"FireworksPops", 412, 4, 1},
        {"TripCount", 416, 4, 1},
        {"ThemeLevelStep", 420, 4, 9},
        {"ParkItemsSorted", 456, 4, 1},
        {"FossilsSorted", 460, 4, 1},
        {"FossilPairsGames", 464, 4, 1},
        {"FoamNibTally", 468, 4, 9},
        {"CollectibleTally", 504, 4, 9},
        {"SectionsCollected", 540, 4, 1},
        {"SectionsFoamNibs", 544, 4, 1},
        {"A1BDeckCursor", 548, 4, 1},
        {"A1BDeck", 552, 4, 9},
        {"Souvenir1Count", 588, 4, 1},
        {"CollectedItems", 592, 4, 1},
        {"CollectedFoamNibs", 596, 4, 1},
    };
    return s_fields;
}

// The reference leads into the static table and stays valid for the rest of the process.
const SaveFieldInfo& SaveField(const std::string& name) {
    for (const SaveFieldInfo& f : SaveRecordFields())
        if (name == f.name) return f;
    std::fprintf(stderr, "SaveGameWriter: no field %s\n", name.c_str());
    std::abort();
}

SaveRecord::SaveRecord() : m_bytes(kSaveRecordSize, 0) {}

// Other lengths are brought to 600 bytes: a shorter input gets zeros at its end, a longer one is
// cut.
SaveRecord::SaveRecord(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) { m_bytes.resize(kSaveRecordSize); }

SaveRecord& SaveRecord::Set(const std::string& field, unsigned index, std::uint32_t value) {
    const SaveFieldInfo& f = SaveField(field);
    if (index >= f.count) {
        std::fprintf(stderr, "SaveGameWriter: %s has no element %u\n", field.c_str(), index);
        std::abort();
    }
    // ActivityRound element 3 lies at 40 + 3 x 2 = 46.
    const std::size_t at = f.offset + static_cast<std::size_t>(index) * f.width;
    // Low byte first, and bits beyond the field's width are dropped: 0x1234 stores 34 12 in a
    // two-byte field and just 34 in a one-byte field.
    for (unsigned i = 0; i < f.width; ++i) m_bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    return *this;
}

SaveRecord& SaveRecord::Fill(const std::string& field, std::uint32_t value) {
    for (unsigned i = 0; i < SaveField(field).count; ++i) Set(field, i, value);
    return *this;
}

std::uint32_t SaveRecord::Get(const std::string& field, unsigned index) const {
    const SaveFieldInfo& f = SaveField(field);
    if (index >= f.count) std::abort();
    const std::size_t at = f.offset + static_cast<std::size_t>(index) * f.width;
    std::uint32_t value = 0;
    for (unsigned i = 0; i < f.width; ++i) value |= static_cast<std::uint32_t>(m_bytes[at + i]) << (8 * i);
    return value;
}

// Marks the bytes that fields or the checksum own and writes the others: 39, 159, 363, 386 and
// 387. They count towards the CRC, so call this before Seal.
SaveRecord& SaveRecord::FillGaps(unsigned char value) {
    std::vector<bool> covered(kSaveRecordSize, false);
    for (const SaveFieldInfo& f : SaveRecordFields())
        for (std::size_t i = 0; i < std::size_t(f.width) * f.count; ++i) covered[f.offset + i] = true;
    for (std::size_t at : kSaveChecksumBytes) covered[at] = true;
    for (std::size_t i = 0; i < kSaveRecordSize; ++i)
        if (!covered[i]) m_bytes[i] = value;
    return *this;
}

SaveRecord& SaveRecord::Seal() {
    // The checksum bytes are cleared in a copy, so sealing a sealed record again gives the same
    // result.
    std::vector<unsigned char> bytes = m_bytes;
    for (std::size_t at : kSaveChecksumBytes) bytes[at] = 0;
    const uLong start = crc32(0L, Z_NULL, 0);
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(start, bytes.data(), static_cast<uInt>(bytes.size())));
    // Zero in these bytes means a record without a checksum, so a real CRC of 0 needs another
    // value.
    if (crc == 0) crc = 0xFFFFFFFFu;
    // The four bytes are not adjacent: the low three go to 329, 330 and 331, the highest to 343.
    for (unsigned i = 0; i < 4; ++i) m_bytes[kSaveChecksumBytes[i]] = static_cast<unsigned char>(crc >> (8 * i));
    return *this;
}

// Reads what is stored without computing anything; 0 means the record has not been sealed.
std::uint32_t SaveRecord::Checksum() const {
    std::uint32_t value = 0;
    for (unsigned i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(m_bytes[kSaveChecksumBytes[i]]) << (8 * i);
    return value;
}

// Flipping the same bit twice restores the byte. The checksum's own bytes can be hit too.
SaveRecord& SaveRecord::Flip(std::size_t offset, unsigned bit) {
    if (offset >= m_bytes.size() || bit > 7) {
        std::fprintf(stderr, "SaveGameWriter: no bit %u of byte %zu\n", bit, offset);
        std::abort();
    }
    m_bytes[offset] ^= static_cast<unsigned char>(1u << bit);
    return *this;
}

SaveRecord& SaveRecord::Zero(std::size_t offset, std::size_t count) {
    // Compared by subtraction so that a huge count cannot wrap round: at offset 598 a count of 2
    // passes and 3 aborts. A count of 0 at offset 600 is allowed.
    if (offset > m_bytes.size() || count > m_bytes.size() - offset) {
        std::fprintf(stderr, "SaveGameWriter: no bytes %zu to %zu\n", offset, offset + count);
        std::abort();
    }
    std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset),
              m_bytes.begin() + static_cast<std::ptrdiff_t>(offset + count), 0);
    return *this;
}

SaveRecord FreshSaveRecord(std::uint8_t grade, std::uint32_t seed) {
    // Grade 3 gives level 5 and grade 8 gives 10; grade 9 and above, 255 included, give 1.
    const std::uint32_t level = grade <= 8 ? grade + 2u : 1u;
    SaveRecord rec;
    rec.Set("Ident", kSaveRecordIdent)
        .Set("Grade", grade)
        .Fill("ActivityLevel", level)
        .Fill("ActivitySublevel", 1)
        .Set("RandomExhaustSeed", seed)
        .Set("FirstActivation", 1)
        .Fill("ThemeProgress", 1);
    for (unsigned i = 0; i < 9; ++i) rec.Set("A1BDeck", i, i);
    // Returned unsealed, so a caller who wants a checksum makes its changes and then calls Seal.
    return rec;
}

SaveRecord BusySaveRecord(std::uint8_t grade) {
    // Ident, grade and seed stay as the fresh record has them.
    SaveRecord rec = FreshSaveRecord(grade, 0x5EED5EEDu);
    for (unsigned i = 0; i < 17; ++i) {
        rec.Set("ActivityLevel", i, 1 + i)
            .Set("ActivitySublevel", i, 1 + i % 3)
            .Set("ActivityRound", i, 100 + i)
            .Set("ActivityCa", i, 0x1200 + i)
            .Set("ActivityWa", i, 0x3400 + i)
            .Set("ActivityPlayedTutorial", i, i % 2);
    }
    for (unsigned i = 0; i < 36; ++i) {
        // The two flags run through their four combinations every four scenes (0 0, 1 0, 0 1, 1
        // 1), so mixing up the two tables is noticed.
        rec.Set("SceneCount", i, 0x0100 * i + 7).Set("SceneUnlocked", i, i % 2).Set("SceneCompleted", i, (i / 2) % 2);
    }
    for (unsigned i = 0; i < 25; ++i) rec.Set("Badge", i, i % 3 == 0);
    rec.Set("RandomExhaustIndex", 5)
        .Set("UnlockedCount", 254)
        .Set("LastSeenUnlockedCount", 250)
        .Set("FirstActivation", 0)
        .Set("PlayTime", 86400 + 59)
        .Set("ModCount", 3)
        .Set("FallbackSceneId", 29)
        .Set("PathHandOver", 0xA5A5A5A5u)
        .Set("ModContentEnabled", 1)
        .Set("MainMenuTourDone", 1)
        .Set("Reserved362", 0x5A)
        .Set("ThemeProgress", 0, 2)
        .Set("ThemeProgress", 1, 4)
        .Set("ThemeProgress", 2, 3)
        .Set("WorldReentryX", 1234)
        .Set("ShellSpecialWins", 5)
        .Set("Reserved408", 0xDEADBEEFu)
        .Set("FireworksPops", 26)
        .Set("TripCount", 7)
        .Set("ParkItemsSorted", 15)
        .Set("FossilsSorted", 16)
        .Set("FossilPairsGames", 10)
        .Set("SectionsCollected", 0x1F)
        .Set("SectionsFoamNibs", 0x0B)
        .Set("A1BDeckCursor", 3)
        .Set("Souvenir1Count", 5)
        .Set("CollectedItems", 0x80000001u)
        .Set("CollectedFoamNibs", 0x00FF00FFu);
    for (unsigned i = 0; i < 10; ++i) rec.Set("AchievementEarned", i, i >= 6);
    for (unsigned i = 0; i < 3; ++i) rec.Set("ThemeTripCount", i, 10 + i);
    // A step of each theme's own path, per level.
    const std::uint32_t steps[9] = {2, 9, 18, 20, 26, 35, 37, 45, 53};
    // Elements are 3 x theme + (level - 1): element 4, theme 1 at level 2, gets step 26.
    for (unsigned i = 0; i < 9; ++i) {
        rec.Set("ThemeLevelStep", i, steps[i]).Set("FoamNibTally", i, 30 + i).Set("CollectibleTally", i, 40 + i);
    }
    // Each of 0 to 8 once, in another order than the fresh record's deck.
    const std::uint32_t deck[9] = {4, 7, 1, 0, 8, 3, 6, 2, 5};
    for (unsigned i = 0; i < 9; ++i) rec.Set("A1BDeck", i, deck[i]);
    return rec;
}

std::vector<unsigned char> MakeSaveFile(SaveFileKind kind, const SaveRecord& record) {
    // Works on a copy, so one record can serve for several kinds of file.
    std::vector<unsigned char> bytes = record.Bytes();
    switch (kind) {
    case SaveFileKind::eValid:
        break;
    case SaveFileKind::eOneByteShort:
        bytes.pop_back();
        break;
    case SaveFileKind::eOneByteLong:
        bytes.push_back(0);
        break;
    // The checksum is not renewed, so a sealed record ends up with one that no longer fits its
    // bytes.
    case SaveFileKind::eWrongIdent:
        // The ident of another version of the record: one bit off.
        bytes[0] ^= 0x01;
        break;
    }
    return bytes;
}

// Each row is meant to be set alone on a good record. Some rows use a table's last element
// (ActivityLevel 16, SceneCompleted 35, A1BDeck 8), which a check that stops one short would miss.
// 0xFFFFFFFF and 0x80000000 are negative when read as signed, so testing just the upper end of a
// signed value would let them through.
const std::vector<SaveRangeFault>& SaveRangeFaults() {
    static const std::vector<SaveRangeFault> s_faults = {
        {"ActivityLevel", 3, 0},
        {"ActivityLevel", 16, 41},
        {"ActivitySublevel", 5, 0},
        {"ActivityPlayedTutorial", 0, 2},
        {"SceneUnlocked", 20, 3},
        {"SceneCompleted", 35, 0x80},
        {"Badge", 2, 2},
        {"FirstActivation", 0, 7},
        {"FallbackSceneId", 0, 36},
        {"FallbackSceneId", 0, 0xFFFFFFFFu},
        {"ModContentEnabled", 0, 2},
        {"MainMenuTourDone", 0, 0xFF},
        {"ThemeProgress", 0, 0},
        {"ThemeProgress", 2, 5},
        {"ThemeProgress", 1, 0x80000000u},
        {"AchievementEarned", 9, 0xFF},
        {"ThemeLevelStep", 0, 54},          // park, level 1: past the last step
        {"ThemeLevelStep", 4, 5},           // city, level 2: a park step
        {"ThemeLevelStep", 8, 1},           // dinosaur dig, level 3: no scene
        {"ThemeLevelStep", 2, 19},          // park, level 3: between two paths
        {"A1BDeckCursor", 0, 1},
        {"A1BDeckCursor", 0, 9},
        {"A1BDeck", 4, 9},
        {"A1BDeck", 8, 0xFFFFFFFFu},
    };
    return s_faults;
}

} // namespace testsupport
