#ifndef TESTS_GAME_SAVE_SAVEGAMEFIXTURE_H
#define TESTS_GAME_SAVE_SAVEGAMEFIXTURE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/PathRegistry.h"
#include "game/save/GameSaveGame.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/SaveGameWriter.h"
#include "tests/support/TempDir.h"

namespace savetest {

// A player (id 2, grade 3) with a data folder, and the path registry the title builds,
// so the save game finds "<data>/2/LP-TITLE-0001/SaveGame.bin".
class SaveGameFixture : public ::testing::Test {
protected:
    SaveGameFixture() {
        profile->dataRoot = dir / "Players";
        profile->packageId = "LP-TITLE-0001";
        profile->playerId = 2;
        profile->grade = 3;
        mw::PathRegistry::Create();
    }
    ~SaveGameFixture() override {
        game::GameSaveGame::Destroy();
        mw::PathRegistry::Destroy();
    }

    // Player and grade are read when the save game is built: set them first.
    static std::unique_ptr<game::GameSaveGame> Make() { return std::unique_ptr<game::GameSaveGame>(new game::GameSaveGame()); }

    std::string Folder() const { return dir / "Players/2/LP-TITLE-0001"; }
    std::string Main() const { return Folder() + "/SaveGame.bin"; }
    std::string Bak() const { return Main() + ".bak"; }
    void WriteMain(const std::vector<unsigned char>& bytes) const { dir.Write("Players/2/LP-TITLE-0001/SaveGame.bin", bytes); }
    void WriteBak(const std::vector<unsigned char>& bytes) const {
        dir.Write("Players/2/LP-TITLE-0001/SaveGame.bin.bak", bytes);
    }
    std::vector<unsigned char> MainBytes() const { return testsupport::ReadFileBytes(Main()); }

    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
};

// Every field of the record as the game holds it, by the fixture writer's field names,
// to compare a decoded record with the bytes it came from.
typedef std::function<std::uint32_t(const game::GameSaveGameData&, unsigned)> FieldGetter;
const std::vector<std::pair<std::string, FieldGetter>>& FieldGetters();

// The record in memory, as the fixture writer's record.
testsupport::SaveRecord RecordOf(const game::GameSaveGameData& d);

} // namespace savetest

#endif
