#ifndef GAME_GAMESAVEGAME_H
#define GAME_GAMESAVEGAME_H

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/HashString.h"
#include "framework/save/SaveGame.h"
#include "game/save/GameSaveGameData.h"

namespace game {

// The title's save game: the one record of GameSaveGameData, kept as "/SaveGame.bin" in
// the current player's data folder. Read once when the title starts, written on every
// scene leave and at exit. The title's own fields have no accessors: game code reads and
// writes them in GetData().
class GameSaveGame : public mwfw::SaveGame<17, 25, 36, 1> {
public:
    typedef mwfw::SaveGame<17, 25, 36, 1> Base;

    // The record's version: the hash of "$Rev: 3018 $".
    static constexpr std::uint32_t kIdent = 0xDCBEA1E0u;
    static constexpr const char* kFileName = "/SaveGame.bin";

    static GameSaveGame* s_pSaveGame;
    // Builds the instance unless there is one. ReadAllData must run before the record is used.
    static void Create();
    static void Destroy();

    GameSaveGame();
    ~GameSaveGame() override;

    std::uint32_t GetSaveGameDataIdent() override;
    // The title's fields of a new game, then the framework's part. The record must be a
    // GameSaveGameData (this object's own, as ResetData passes it).
    void InitializeData(Data* record, bool reset, bool noSave) override;

    GameSaveGameData& GetData() { return m_Record; }
    const GameSaveGameData& GetData() const { return m_Record; }

    // What the bytes of a stored record (GameSaveGameData::kSize of them) are worth by every
    // check the game's read of the file makes; fault gets the words of an unusable or a
    // damaged one. Judged without a player or a file, for a program that edits a player's
    // save outside the game.
    static mw::BackupFile::eImage JudgeStoredRecord(const unsigned char* image, std::string& fault);

protected:
    // The record passed is always a GameSaveGameData: this object's own or NewRecord's.
    void ReadRecord(mw::ByteReader& image, Data& record) override;
    void WriteRecord(mwfw::RecordWriter& image, const Data& record) const override;
    std::shared_ptr<Data> NewRecord() const override;
    const mwfw::RecordChecksum::Bytes* ChecksumBytes() const override;
    void CheckDataRanges(Data& record, mwfw::RecordCheck& check) override;

private:
    struct OffDisk {};
    explicit GameSaveGame(OffDisk);

    GameSaveGameData m_Record;
};

static_assert(mw::HashConst("$Rev: 3018 $") == GameSaveGame::kIdent, "record ident");

} // namespace game

#endif
