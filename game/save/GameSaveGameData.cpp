#include "game/save/GameSaveGameData.h"

#include <algorithm>
#include <iterator>

namespace game {

namespace {

// Every title field with its offset, in record order: the one list that reading, writing
// and resetting walk. A table of theme x level is stored by theme, then level.
template <typename Data, typename Visit>
void ForEachTitleField(Data& d, Visit&& visit) {
    visit(GameSaveGameData::kFallbackSceneId, d.FallbackSceneId);
    visit(GameSaveGameData::kPathHandOver, d.PathHandOver);
    visit(GameSaveGameData::kModContentEnabled, d.ModContentEnabled);
    visit(GameSaveGameData::kMainMenuTourDone, d.MainMenuTourDone);
    visit(GameSaveGameData::kReserved362, d.Reserved362);
    visit(GameSaveGameData::kThemeProgress, d.ThemeProgress);
    visit(GameSaveGameData::kAchievementEarned, d.AchievementEarned);
    visit(GameSaveGameData::kWorldReentryX, d.WorldReentryX);
    visit(GameSaveGameData::kThemeTripCount, d.ThemeTripCount);
    visit(GameSaveGameData::kShellSpecialWins, d.ShellSpecialWins);
    visit(GameSaveGameData::kReserved408, d.Reserved408);
    visit(GameSaveGameData::kFireworksPops, d.FireworksPops);
    visit(GameSaveGameData::kTripCount, d.TripCount);
    visit(GameSaveGameData::kThemeLevelStep, d.ThemeLevelStep);
    visit(GameSaveGameData::kParkItemsSorted, d.ParkItemsSorted);
    visit(GameSaveGameData::kFossilsSorted, d.FossilsSorted);
    visit(GameSaveGameData::kFossilPairsGames, d.FossilPairsGames);
    visit(GameSaveGameData::kFoamNibTally, d.FoamNibTally);
    visit(GameSaveGameData::kCollectibleTally, d.CollectibleTally);
    visit(GameSaveGameData::kSectionsCollected, d.SectionsCollected);
    visit(GameSaveGameData::kSectionsFoamNibs, d.SectionsFoamNibs);
    visit(GameSaveGameData::kA1BDeckCursor, d.A1BDeckCursor);
    visit(GameSaveGameData::kA1BDeck, d.A1BDeck);
    visit(GameSaveGameData::kSouvenir1Count, d.Souvenir1Count);
    visit(GameSaveGameData::kCollectedItems, d.CollectedItems);
    visit(GameSaveGameData::kCollectedFoamNibs, d.CollectedFoamNibs);
}

struct FieldReader {
    mw::ByteReader& in;

    void operator()(std::size_t offset, std::uint32_t& value) const {
        in.Seek(offset);
        value = in.U32();
    }
    void operator()(std::size_t offset, std::uint8_t& value) const {
        in.Seek(offset);
        value = in.U8();
    }
    template <typename T, std::size_t N>
    void operator()(std::size_t offset, T (&values)[N]) const {
        mwfw::savedata::ReadArray(in, offset, values);
    }
    template <std::size_t Rows, std::size_t Columns>
    void operator()(std::size_t offset, std::uint32_t (&table)[Rows][Columns]) const {
        for (std::size_t row = 0; row < Rows; ++row) (*this)(offset + 4 * Columns * row, table[row]);
    }
};

struct FieldWriter {
    mwfw::RecordWriter& out;

    void operator()(std::size_t offset, std::uint32_t value) const {
        out.Seek(offset);
        out.U32(value);
    }
    void operator()(std::size_t offset, std::uint8_t value) const {
        out.Seek(offset);
        out.U8(value);
    }
    template <typename T, std::size_t N>
    void operator()(std::size_t offset, const T (&values)[N]) const {
        mwfw::savedata::WriteArray(out, offset, values);
    }
    template <std::size_t Rows, std::size_t Columns>
    void operator()(std::size_t offset, const std::uint32_t (&table)[Rows][Columns]) const {
        for (std::size_t row = 0; row < Rows; ++row) (*this)(offset + 4 * Columns * row, table[row]);
    }
};

struct FieldZeroer {
    template <typename T>
    void operator()(std::size_t, T& value) const {
        value = 0;
    }
    template <typename T, std::size_t N>
    void operator()(std::size_t offset, T (&values)[N]) const {
        for (T& value : values) (*this)(offset, value);
    }
};

} // namespace

void GameSaveGameData::ReadTitlePart(mw::ByteReader& in) {
    ForEachTitleField(*this, FieldReader{in});
}

void GameSaveGameData::WriteTitlePart(mwfw::RecordWriter& out) const {
    ForEachTitleField(*this, FieldWriter{out});
}

void GameSaveGameData::ResetTitlePart() {
    const std::uint32_t reserved408 = Reserved408;
    ForEachTitleField(*this, FieldZeroer{});
    Reserved408 = reserved408;
    std::fill(std::begin(ThemeProgress), std::end(ThemeProgress), 1u);
    for (unsigned int i = 0; i < kDeckSize; ++i) A1BDeck[i] = i;
}

} // namespace game
