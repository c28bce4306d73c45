#include "game/save/GameSaveGameData.h"

#include <algorithm>
#include <iterator>

namespace game {

namespace {

void ReadU32(mw::ByteReader& in, std::size_t offset, std::uint32_t& value) {
    in.Seek(offset);
    value = in.U32();
}

void WriteU32(mwfw::RecordWriter& out, std::size_t offset, std::uint32_t value) {
    out.Seek(offset);
    out.U32(value);
}

// A theme x level table, stored by theme, then level.
void ReadTable(mw::ByteReader& in, std::size_t offset, std::uint32_t (&table)[3][3]) {
    for (unsigned int theme = 0; theme < 3; ++theme) mwfw::savedata::ReadArray(in, offset + 12 * theme, table[theme]);
}

void WriteTable(mwfw::RecordWriter& out, std::size_t offset, const std::uint32_t (&table)[3][3]) {
    for (unsigned int theme = 0; theme < 3; ++theme) mwfw::savedata::WriteArray(out, offset + 12 * theme, table[theme]);
}

void Zero(std::uint32_t (&table)[3][3]) {
    for (auto& row : table) std::fill(std::begin(row), std::end(row), 0u);
}

} // namespace

void GameSaveGameData::ReadTitlePart(mw::ByteReader& in) {
    ReadU32(in, kFallbackSceneId, FallbackSceneId);
    ReadU32(in, kReserved356, Reserved356);
    in.Seek(kModContentEnabled);
    ModContentEnabled = in.U8();
    MainMenuTourDone = in.U8();
    Reserved362 = in.U8();
    mwfw::savedata::ReadArray(in, kThemeProgress, ThemeProgress);
    mwfw::savedata::ReadArray(in, kAchievementEarned, AchievementEarned);
    ReadU32(in, kWorldReentryX, WorldReentryX);
    mwfw::savedata::ReadArray(in, kThemeTripCount, ThemeTripCount);
    ReadU32(in, kShellSpecialWins, ShellSpecialWins);
    ReadU32(in, kReserved408, Reserved408);
    ReadU32(in, kFireworksPops, FireworksPops);
    ReadU32(in, kTripCount, TripCount);
    ReadTable(in, kThemeLevelStep, ThemeLevelStep);
    ReadU32(in, kParkItemsSorted, ParkItemsSorted);
    ReadU32(in, kFossilsSorted, FossilsSorted);
    ReadU32(in, kFossilPairsGames, FossilPairsGames);
    ReadTable(in, kFoamNibTally, FoamNibTally);
    ReadTable(in, kCollectibleTally, CollectibleTally);
    ReadU32(in, kSectionsCollected, SectionsCollected);
    ReadU32(in, kSectionsFoamNibs, SectionsFoamNibs);
    ReadU32(in, kA1BDeckCursor, A1BDeckCursor);
    mwfw::savedata::ReadArray(in, kA1BDeck, A1BDeck);
    ReadU32(in, kSouvenir1Count, Souvenir1Count);
    ReadU32(in, kCollectedItems, CollectedItems);
    ReadU32(in, kCollectedFoamNibs, CollectedFoamNibs);
}

void GameSaveGameData::WriteTitlePart(mwfw::RecordWriter& out) const {
    WriteU32(out, kFallbackSceneId, FallbackSceneId);
    WriteU32(out, kReserved356, Reserved356);
    out.Seek(kModContentEnabled);
    out.U8(ModContentEnabled);
    out.U8(MainMenuTourDone);
    out.U8(Reserved362);
    mwfw::savedata::WriteArray(out, kThemeProgress, ThemeProgress);
    mwfw::savedata::WriteArray(out, kAchievementEarned, AchievementEarned);
    WriteU32(out, kWorldReentryX, WorldReentryX);
    mwfw::savedata::WriteArray(out, kThemeTripCount, ThemeTripCount);
    WriteU32(out, kShellSpecialWins, ShellSpecialWins);
    WriteU32(out, kReserved408, Reserved408);
    WriteU32(out, kFireworksPops, FireworksPops);
    WriteU32(out, kTripCount, TripCount);
    WriteTable(out, kThemeLevelStep, ThemeLevelStep);
    WriteU32(out, kParkItemsSorted, ParkItemsSorted);
    WriteU32(out, kFossilsSorted, FossilsSorted);
    WriteU32(out, kFossilPairsGames, FossilPairsGames);
    WriteTable(out, kFoamNibTally, FoamNibTally);
    WriteTable(out, kCollectibleTally, CollectibleTally);
    WriteU32(out, kSectionsCollected, SectionsCollected);
    WriteU32(out, kSectionsFoamNibs, SectionsFoamNibs);
    WriteU32(out, kA1BDeckCursor, A1BDeckCursor);
    mwfw::savedata::WriteArray(out, kA1BDeck, A1BDeck);
    WriteU32(out, kSouvenir1Count, Souvenir1Count);
    WriteU32(out, kCollectedItems, CollectedItems);
    WriteU32(out, kCollectedFoamNibs, CollectedFoamNibs);
}

void GameSaveGameData::ResetTitlePart() {
    FallbackSceneId = 0;
    Reserved356 = 0;
    ModContentEnabled = 0;
    MainMenuTourDone = 0;
    Reserved362 = 0;
    std::fill(std::begin(ThemeProgress), std::end(ThemeProgress), 1u);
    std::fill(std::begin(AchievementEarned), std::end(AchievementEarned), 0);
    WorldReentryX = 0;
    std::fill(std::begin(ThemeTripCount), std::end(ThemeTripCount), 0u);
    ShellSpecialWins = 0;
    FireworksPops = 0;
    TripCount = 0;
    Zero(ThemeLevelStep);
    ParkItemsSorted = 0;
    FossilsSorted = 0;
    FossilPairsGames = 0;
    Zero(FoamNibTally);
    Zero(CollectibleTally);
    SectionsCollected = 0;
    SectionsFoamNibs = 0;
    A1BDeckCursor = 0;
    for (unsigned int i = 0; i < kDeckSize; ++i) A1BDeck[i] = i;
    Souvenir1Count = 0;
    CollectedItems = 0;
    CollectedFoamNibs = 0;
}

} // namespace game
