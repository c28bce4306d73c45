// Feeds arbitrary "SaveGame.bin" and ".bak" files to game::GameSaveGame::ReadAllData, then
// checks that the record in memory is one later code can use, that a whole copy read in
// place of the main file is still the backup after the next save, and that what is
// written reads back whole to the same bytes.
//
// Input: byte 0 says which files exist (bit 0 the main file, bit 1 the ".bak" copy) and
// bit 2 runs without a player; byte 1 is the profile's grade; bytes 2-3 (little-endian)
// are how many of the remaining bytes go to the main file; the rest is the copy.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/files/PathRegistry.h"
#include "game/save/GameSaveGame.h"
#include "platform/DeviceProfile.h"
#include "fuzz/support/Scratch.h"

namespace {

const std::string& Root() { return fuzzsupport::ScratchFolder(); }

void Put(const std::string& path, bool present, const std::uint8_t* data, std::size_t size) {
    std::remove(path.c_str());
    if (present) fuzzsupport::PutFile(path, data, size);
}

std::vector<unsigned char> Load(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

// What the rest of the game relies on after a read.
void CheckUsable(game::GameSaveGame& save, std::uint8_t grade) {
    const game::GameSaveGameData& d = save.GetData();
    Check(save.ValidateData());
    Check(d.Grade == grade);
    for (unsigned i = 0; i < game::GameSaveGameData::kActivities; ++i) {
        Check(d.ActivityLevel[i] >= 1 && d.ActivityLevel[i] <= game::GameSaveGame::kMaxLevel);
        Check(d.ActivitySublevel[i] >= 1);
        Check(d.ActivityPlayedTutorial[i] <= 1);
    }
    for (unsigned i = 0; i < game::GameSaveGameData::kScenes; ++i) Check(d.SceneUnlocked[i] <= 1 && d.SceneCompleted[i] <= 1);
    for (unsigned i = 0; i < game::GameSaveGameData::kBadges; ++i) Check(d.Badge[i] <= 1);
    for (unsigned i = 0; i < game::GameSaveGameData::kAchievements; ++i) Check(d.AchievementEarned[i] <= 1);
    Check(d.FirstActivation <= 1 && d.ModContentEnabled <= 1 && d.MainMenuTourDone <= 1);
    Check(d.FallbackSceneId < game::GameSaveGameData::kScenes);
    const std::uint32_t first[3] = {2, 20, 37};
    const std::uint32_t last[3] = {18, 35, 53};
    for (unsigned t = 0; t < 3; ++t) {
        Check(d.ThemeProgress[t] >= 1 && d.ThemeProgress[t] <= 4);
        for (unsigned l = 0; l < 3; ++l) {
            const std::uint32_t step = d.ThemeLevelStep[t][l];
            Check(step == 0 || (step >= first[t] && step <= last[t]));
        }
    }
    Check(d.A1BDeckCursor == 0 || d.A1BDeckCursor == 3 || d.A1BDeckCursor == 6);
    for (std::uint32_t place : d.A1BDeck) Check(place < 9);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const bool hasMain = (data[0] & 1) != 0;
    const bool hasBak = (data[0] & 2) != 0;
    const bool noPlayer = (data[0] & 4) != 0;
    const std::uint8_t grade = data[1];
    const std::size_t rest = size - 4;
    const std::size_t wanted = static_cast<std::size_t>(data[2]) | (static_cast<std::size_t>(data[3]) << 8);
    const std::size_t mainSize = wanted < rest ? wanted : rest;
    const std::uint8_t* mainBytes = data + 4;

    platform::DeviceProfile& profile = platform::Profile();
    profile.dataRoot = Root();
    profile.packageId = "LP-FUZZ";
    profile.playerId = 2;
    profile.grade = grade;
    mw::PathRegistry::Create();
    const std::string main = mw::PathRegistry::sm_pInstance->m_LocalDataPath + game::GameSaveGame::kFileName;
    Put(main, hasMain, mainBytes, mainSize);
    Put(main + ".bak", hasBak, mainBytes + mainSize, rest - mainSize);
    profile.playerId = noPlayer ? -1 : 2;

    game::GameSaveGame save;
    const bool read = save.ReadAllData();
    const mw::BackupFile* file = save.GetBackupFile();
    const bool wholeCopyTaken = file && file->BackupReadOk() && file->ReadImageState() == mw::BackupFile::eWhole;
    // The profile ignores a device grade past the highest (8), leaving the player without one.
    const std::uint8_t expectGrade = noPlayer || (grade > 8 && grade != 255) ? 255 : grade;
    CheckUsable(save, expectGrade);
    if (noPlayer) {
        Check(read);
        Check(save.WriteAllData());
        return 0;
    }
    // A main file of the right size and ident is always taken.
    if (hasMain && mainSize == game::GameSaveGameData::kSize && mainBytes[0] == 0xE0 && mainBytes[1] == 0xA1 &&
        mainBytes[2] == 0xBE && mainBytes[3] == 0xDC) {
        Check(read);
    }

    Check(save.WriteAllData());
    if (wholeCopyTaken) Check(Load(main + ".bak") == std::vector<unsigned char>(mainBytes + mainSize, data + size));
    std::vector<unsigned char> written = Load(main);
    Check(written.size() == game::GameSaveGameData::kSize);
    game::GameSaveGame again;
    Check(again.ReadAllData());
    Check(again.GetBackupFile()->PrimaryReadOk() && again.GetBackupFile()->ReadImageState() == mw::BackupFile::eWhole);
    CheckUsable(again, expectGrade);
    // Read back and written again, only the changed field's bytes and the checksum differ.
    again.SetData_PlayTime(again.GetData_PlayTime() ^ 0x80000001u);
    Check(again.WriteAllData());
    std::vector<unsigned char> rewritten = Load(main);
    Check(rewritten.size() == written.size());
    rewritten[344] ^= 0x01;
    rewritten[347] ^= 0x80;
    for (std::size_t at : game::GameSaveGameData::kChecksumBytes) rewritten[at] = written[at] = 0;
    Check(rewritten == written);
    return 0;
}
