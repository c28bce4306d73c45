// Seeds for fuzz_save_game. Input layout: byte 0 = 1 when the main file exists | 2 when the
// ".bak" copy exists | 4 to run without a player; byte 1 = the profile's grade; bytes 2-3 =
// the main file's length (little-endian); then the main file's bytes, then the copy's.
#include "tests/support/FuzzSeeds.h"
#include "tests/support/SaveGameWriter.h"

namespace {

using testsupport::MakeSaveFile;
using testsupport::SaveFileKind;
using testsupport::SaveRecord;
using Bytes = std::vector<unsigned char>;

Bytes Seed(unsigned flags, unsigned grade, const Bytes& main, const Bytes& bak) {
    Bytes s;
    s.push_back(static_cast<unsigned char>(flags));
    s.push_back(static_cast<unsigned char>(grade));
    s.push_back(static_cast<unsigned char>(main.size()));
    s.push_back(static_cast<unsigned char>(main.size() >> 8));
    s.insert(s.end(), main.begin(), main.end());
    s.insert(s.end(), bak.begin(), bak.end());
    return s;
}

} // namespace

MW_FUZZ_SEEDS(save_game) {
    const SaveRecord fresh = testsupport::FreshSaveRecord(3, 1765580000u);
    const SaveRecord busy = testsupport::BusySaveRecord(3);
    const Bytes good = MakeSaveFile(SaveFileKind::eValid, busy);
    testsupport::SeedList seeds = {
        Seed(1, 3, fresh.Bytes(), {}),
        Seed(1, 3, good, {}),
        Seed(1, 2, good, {}), // the grade changed since
        Seed(1, 255, SaveRecord(busy).FillGaps(0x77).Bytes(), {}),
        Seed(1, 3, MakeSaveFile(SaveFileKind::eOneByteShort, busy), {}),
        Seed(1, 3, MakeSaveFile(SaveFileKind::eOneByteLong, busy), {}),
        Seed(1, 3, MakeSaveFile(SaveFileKind::eWrongIdent, busy), {}),
        Seed(3, 3, MakeSaveFile(SaveFileKind::eWrongIdent, busy), good),
        Seed(3, 3, MakeSaveFile(SaveFileKind::eOneByteShort, busy), good),
        Seed(2, 3, {}, good),
        Seed(0, 3, {}, {}),
        Seed(5, 3, good, {}), // no player
    };
    // With a checksum: whole, damaged where only the checksum sees it, beside a whole copy.
    const Bytes sealed = SaveRecord(busy).Seal().Bytes();
    seeds.push_back(Seed(1, 3, sealed, {}));
    const Bytes older = SaveRecord(busy).Set("TripCount", 6).Seal().Bytes();
    seeds.push_back(Seed(3, 3, SaveRecord(busy).Seal().Flip(160, 7).Bytes(), older));
    seeds.push_back(Seed(3, 3, SaveRecord(busy).Set("FallbackSceneId", 0x800).Bytes(), good));
    // Zeros over the badges and the checksum beside a sealed copy; both without a checksum.
    seeds.push_back(Seed(3, 3, SaveRecord(busy).Seal().Zero(304, 40).Bytes(), older));
    seeds.push_back(Seed(3, 3, good, SaveRecord(busy).Set("TripCount", 6).Bytes()));
    for (const testsupport::SaveRangeFault& fault : testsupport::SaveRangeFaults())
        seeds.push_back(Seed(1, 3, SaveRecord(busy).Set(fault.field, fault.index, fault.value).Bytes(), {}));
    return seeds;
}
