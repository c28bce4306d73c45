/*
 * Holds the game's one save record and supplies the base class with what is particular to it: its
 * layout, a blank record, its checksum bytes and its value checks. Create and Destroy manage the
 * shared instance, while JudgeStoredRecord works on a separate one. CheckDataRanges repairs values
 * one by one, so a single bad field does not cost the player the rest.
 */
#include "game/save/GameSaveGame.h"

#include <algorithm>
#include <iterator>

#include "game/save/GameFlowStep.h"

namespace game {

GameSaveGame* GameSaveGame::s_pSaveGame = nullptr;

namespace {

static_assert(GameFlowStep::kThemes == GameSaveGameData::kThemes, "a story path per theme");

// The cursor may only stand at the start of a group of three. Each place sets its bit in seen: for
// 0, 2, 2 the mask goes from 1 to 5, and the second 2 finds its bit set and fails. The range test
// comes first, so an oversized place is never used as a shift count.
bool IsDeckUsable(const GameSaveGameData& d) {
    if (d.A1BDeckCursor != 0 && d.A1BDeckCursor != 3 && d.A1BDeckCursor != 6) return false;
    // Each place once: a deck with a place twice would ask it twice in three plays and
    // never ask another.
    std::uint32_t seen = 0;
    for (std::uint32_t place : d.A1BDeck) {
        if (place >= GameSaveGameData::kDeckSize || (seen & (1u << place))) return false;
        seen |= 1u << place;
    }
    return true;
}

} // namespace

void GameSaveGame::Create() {
    if (!s_pSaveGame) s_pSaveGame = new GameSaveGame();
}

void GameSaveGame::Destroy() {
    delete s_pSaveGame;
    // Cleared so that a later Create makes a new instance.
    s_pSaveGame = nullptr;
}

GameSaveGame::GameSaveGame() : Base(&m_Record, GameSaveGameData::kSize, kFileName), m_Record() {}

// Gives the base no file name, unlike the constructor above.
GameSaveGame::GameSaveGame(OffDisk) : Base(&m_Record, GameSaveGameData::kSize), m_Record() {}

GameSaveGame::~GameSaveGame() {}

mw::BackupFile::eImage GameSaveGame::JudgeStoredRecord(const unsigned char* image, std::string& fault) {
    // A temporary instance with its own m_Record, so judging an image leaves the shared record as
    // it is.
    GameSaveGame judge{OffDisk()};
    return judge.JudgeStoredImage(image, fault);
}

std::uint32_t GameSaveGame::GetSaveGameDataIdent() { return kIdent; }

void GameSaveGame::InitializeData(Data* record, bool reset, bool noSave) {
    static_cast<GameSaveGameData*>(record)->ResetTitlePart();
    Base::InitializeData(record, reset, noSave);
}

// Reads the two parts in the order WriteRecord writes them; changing one without the other would
// misread both.
void GameSaveGame::ReadRecord(mw::ByteReader& image, Data& record) {
    GameSaveGameData& d = static_cast<GameSaveGameData&>(record);
    d.ReadFrom(image);
    d.ReadTitlePart(image);
}

void GameSaveGame::WriteRecord(mwfw::RecordWriter& image, const Data& record) const {
    const GameSaveGameData& d = static_cast<const GameSaveGameData&>(record);
    d.WriteTo(image);
    d.WriteTitlePart(image);
}

// The casts in this class rely on records being GameSaveGameData, as made here.
std::shared_ptr<GameSaveGame::Data> GameSaveGame::NewRecord() const { return std::make_shared<GameSaveGameData>(); }

const mwfw::RecordChecksum::Bytes* GameSaveGame::ChecksumBytes() const { return &GameSaveGameData::kChecksumBytes; }

void GameSaveGame::CheckDataRanges(Data& record, mwfw::RecordCheck& check) {
    GameSaveGameData& d = static_cast<GameSaveGameData&>(record);
    // The scene table's row when the table yields scene 0.
    if (d.FallbackSceneId >= GameSaveGameData::kScenes) {
        check.Reset("FallbackSceneId", -1, d.FallbackSceneId);
        d.FallbackSceneId = 0;
    }
    check.Flag("ModContentEnabled", -1, d.ModContentEnabled);
    check.Flag("MainMenuTourDone", -1, d.MainMenuTourDone);
    check.Flags("AchievementEarned", d.AchievementEarned);
    for (unsigned int theme = 0; theme < GameSaveGameData::kThemes; ++theme) {
        // Levels 1 to 3 unlocked, 4 once the third is finished.
        std::uint32_t& progress = d.ThemeProgress[theme];
        // Both 0 and 5 fall back to 1, which leaves the first level open.
        if (progress < 1 || progress > GameSaveGameData::kLevels + 1) {
            check.Reset("ThemeProgress", static_cast<int>(theme), progress);
            progress = 1;
        }
        for (unsigned int level = 0; level < GameSaveGameData::kLevels; ++level) {
            std::uint32_t& step = d.ThemeLevelStep[theme][level];
            // A step of the theme's own path, or none (the path's start).
            if (step == GameFlowStep::eNoStep ||
                (step >= GameFlowStep::kThemeFirstStep[theme] && step <= GameFlowStep::kThemeLastStep[theme]))
                continue;
            // The index is flat: theme 1, level 2 is reported as 1 * 3 + 2 = 5. A saved step 40
            // there lies outside the city's 20 to 35 and becomes eNoStep.
            check.Reset("ThemeLevelStep", static_cast<int>(theme * GameSaveGameData::kLevels + level), step);
            step = GameFlowStep::eNoStep;
        }
    }
    // The deck and its cursor go together: a new deck starts at 0 and is shuffled there.
    if (!IsDeckUsable(d)) {
        check.Fault("A1BDeck out of range or not each place once (cursor %u)", d.A1BDeckCursor);
        d.A1BDeckCursor = 0;
        for (unsigned int i = 0; i < GameSaveGameData::kDeckSize; ++i) d.A1BDeck[i] = i;
    }
    Base::CheckDataRanges(record, check);
}

} // namespace game
