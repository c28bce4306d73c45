#include "game/save/GameSaveGame.h"

#include <algorithm>
#include <iterator>

#include "engine/core/AutomationPrintf.h"
#include "game/save/GameFlowStep.h"

namespace game {

GameSaveGame* GameSaveGame::s_pSaveGame = nullptr;

namespace {

static_assert(GameFlowStep::kThemes == GameSaveGameData::kThemes, "a story path per theme");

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
    s_pSaveGame = nullptr;
}

GameSaveGame::GameSaveGame() : Base(&m_Record, GameSaveGameData::kSize, kFileName), m_Record() {}

GameSaveGame::~GameSaveGame() {}

std::uint32_t GameSaveGame::GetSaveGameDataIdent() { return kIdent; }

void GameSaveGame::InitializeData(Data* record, bool reset, bool noSave) {
    static_cast<GameSaveGameData*>(record)->ResetTitlePart();
    Base::InitializeData(record, reset, noSave);
}

void GameSaveGame::ReadRecord(mw::ByteReader& image) {
    m_Record.ReadFrom(image);
    m_Record.ReadTitlePart(image);
}

void GameSaveGame::WriteRecord(mwfw::RecordWriter& image) const {
    m_Record.WriteTo(image);
    m_Record.WriteTitlePart(image);
}

void GameSaveGame::CheckDataRanges() {
    GameSaveGameData& d = m_Record;
    // The scene table's row when the table yields scene 0.
    if (d.FallbackSceneId >= GameSaveGameData::kScenes) {
        ReportReset("FallbackSceneId", -1, d.FallbackSceneId);
        d.FallbackSceneId = 0;
    }
    CheckFlag("ModContentEnabled", -1, d.ModContentEnabled);
    CheckFlag("MainMenuTourDone", -1, d.MainMenuTourDone);
    CheckFlags("AchievementEarned", d.AchievementEarned);
    for (unsigned int theme = 0; theme < GameSaveGameData::kThemes; ++theme) {
        // Levels 1 to 3 unlocked, 4 once the third is finished.
        std::uint32_t& progress = d.ThemeProgress[theme];
        if (progress < 1 || progress > GameSaveGameData::kLevels + 1) {
            ReportReset("ThemeProgress", static_cast<int>(theme), progress);
            progress = 1;
        }
        for (unsigned int level = 0; level < GameSaveGameData::kLevels; ++level) {
            std::uint32_t& step = d.ThemeLevelStep[theme][level];
            // A step of the theme's own path, or none (the path's start).
            if (step == GameFlowStep::eNoStep ||
                (step >= GameFlowStep::kThemeFirstStep[theme] && step <= GameFlowStep::kThemeLastStep[theme]))
                continue;
            ReportReset("ThemeLevelStep", static_cast<int>(theme * GameSaveGameData::kLevels + level), step);
            step = GameFlowStep::eNoStep;
        }
    }
    // The deck and its cursor go together: a new deck starts at 0 and is shuffled there.
    if (!IsDeckUsable(d)) {
        mw::AutomationPrintf("SaveGame::ReadAllData: A1BDeck out of range or not each place once (cursor %u), reset [%s]", d.A1BDeckCursor,
                             GetPath().c_str());
        d.A1BDeckCursor = 0;
        for (unsigned int i = 0; i < GameSaveGameData::kDeckSize; ++i) d.A1BDeck[i] = i;
    }
    Base::CheckDataRanges();
}

} // namespace game
