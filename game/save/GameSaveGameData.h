#ifndef GAME_GAMESAVEGAMEDATA_H
#define GAME_GAMESAVEGAMEDATA_H

#include <cstddef>
#include <cstdint>

#include "engine/files/ByteReader.h"
#include "framework/save/RecordChecksum.h"
#include "framework/save/RecordWriter.h"
#include "framework/save/SaveGameData.h"
#include "game/save/Theme.h"

namespace game {

// The title's whole save record: the framework's part for 17 activities, 25 badges, 36
// scenes and one random slot, then the title's own fields, which scenes, menus,
// activities and the world read and write directly. Stored as 600 bytes, little-endian,
// each field at the offset beside it. Arrays of theme x level are indexed
// [theme][level - 1].
struct GameSaveGameData : public mwfw::SaveGameData<17, 25, 36, 1> {
    typedef mwfw::SaveGameData<17, 25, 36, 1> Framework;

    static constexpr unsigned int kActivities = 17;
    static constexpr unsigned int kBadges = 25;
    static constexpr unsigned int kScenes = 36;
    static constexpr unsigned int kRandomSlots = 1;
    static constexpr unsigned int kThemes = Theme::kCount;
    static constexpr unsigned int kLevels = 3;
    static constexpr unsigned int kAchievements = 10;
    static constexpr unsigned int kDeckSize = 9;

    static constexpr std::size_t kFallbackSceneId = 352;
    static constexpr std::size_t kPathHandOver = 356;
    static constexpr std::uint32_t kPathHandOverSet = 0x80000000u;
    // The theme sits in PathHandOver's second byte, the level in its first.
    static constexpr unsigned int kHandOverThemeShift = 8;
    static constexpr std::uint32_t kHandOverByte = 0xFFu;
    static constexpr std::uint32_t HandOver(std::uint32_t theme, std::uint32_t level) {
        return kPathHandOverSet | theme << kHandOverThemeShift | level;
    }
    static constexpr std::uint32_t HandOverTheme(std::uint32_t handOver) {
        return handOver >> kHandOverThemeShift & kHandOverByte;
    }
    static constexpr std::uint32_t HandOverLevel(std::uint32_t handOver) { return handOver & kHandOverByte; }
    static constexpr std::size_t kModContentEnabled = 360;
    static constexpr std::size_t kMainMenuTourDone = 361;
    static constexpr std::size_t kReserved362 = 362;
    static constexpr std::size_t kThemeProgress = 364;
    static constexpr std::size_t kAchievementEarned = 376;
    static constexpr std::size_t kWorldReentryX = 388;
    static constexpr std::size_t kThemeTripCount = 392;
    static constexpr std::size_t kShellSpecialWins = 404;
    static constexpr std::size_t kReserved408 = 408;
    static constexpr std::size_t kFireworksPops = 412;
    static constexpr std::size_t kTripCount = 416;
    static constexpr std::size_t kThemeLevelStep = 420;
    static constexpr std::size_t kParkItemsSorted = 456;
    static constexpr std::size_t kFossilsSorted = 460;
    static constexpr std::size_t kFossilPairsGames = 464;
    static constexpr std::size_t kFoamNibTally = 468;
    static constexpr std::size_t kCollectibleTally = 504;
    static constexpr std::size_t kSectionsCollected = 540;
    static constexpr std::size_t kSectionsFoamNibs = 544;
    static constexpr std::size_t kA1BDeckCursor = 548;
    static constexpr std::size_t kA1BDeck = 552;
    static constexpr std::size_t kSouvenir1Count = 588;
    static constexpr std::size_t kCollectedItems = 592;
    static constexpr std::size_t kCollectedFoamNibs = 596;
    static constexpr std::size_t kSize = 600;
    // The record's checksum (mwfw::RecordChecksum) in spare bytes of the framework's
    // part: the three after the badges and the one before PlayTime.
    static constexpr mwfw::RecordChecksum::Bytes kChecksumBytes = {{329, 330, 331, 343}};

    std::uint32_t FallbackSceneId;
    // A finished trip's hand-over to the theme menu, kept until the menu has opened the
    // next level, so that a title stopped in between still opens it: 0 none, else
    // HandOver(theme, level).
    std::uint32_t PathHandOver;
    std::uint8_t ModContentEnabled;
    std::uint8_t MainMenuTourDone;
    std::uint8_t Reserved362;
    std::uint32_t ThemeProgress[kThemes];
    std::uint8_t AchievementEarned[kAchievements];
    std::uint32_t WorldReentryX;
    std::uint32_t ThemeTripCount[kThemes];
    std::uint32_t ShellSpecialWins;
    // Kept as read: nothing reads, writes or resets it.
    std::uint32_t Reserved408;
    std::uint32_t FireworksPops;
    std::uint32_t TripCount;
    std::uint32_t ThemeLevelStep[kThemes][kLevels];
    std::uint32_t ParkItemsSorted;
    std::uint32_t FossilsSorted;
    std::uint32_t FossilPairsGames;
    std::uint32_t FoamNibTally[kThemes][kLevels];
    std::uint32_t CollectibleTally[kThemes][kLevels];
    std::uint32_t SectionsCollected;
    std::uint32_t SectionsFoamNibs;
    std::uint32_t A1BDeckCursor;
    std::uint32_t A1BDeck[kDeckSize];
    std::uint32_t Souvenir1Count;
    std::uint32_t CollectedItems;
    std::uint32_t CollectedFoamNibs;

    // The title's fields from a stored record (600 bytes) and back; the framework's part
    // is Framework::ReadFrom and WriteTo.
    void ReadTitlePart(mw::ByteReader& in);
    void WriteTitlePart(mwfw::RecordWriter& out) const;
    // The title's fields of a new game; Reserved408 keeps its value.
    void ResetTitlePart();
};

// The framework's offsets for this title's parameters.
static_assert(GameSaveGameData::Framework::kIdent == 0, "Ident");
static_assert(GameSaveGameData::Framework::kGrade == 4, "Grade");
static_assert(GameSaveGameData::Framework::kActivityLevel == 5, "ActivityLevel");
static_assert(GameSaveGameData::Framework::kActivitySublevel == 22, "ActivitySublevel");
static_assert(GameSaveGameData::Framework::kActivityRound == 40, "ActivityRound");
static_assert(GameSaveGameData::Framework::kActivityCa == 74, "ActivityCa");
static_assert(GameSaveGameData::Framework::kActivityWa == 108, "ActivityWa");
static_assert(GameSaveGameData::Framework::kActivityPlayedTutorial == 142, "ActivityPlayedTutorial");
static_assert(GameSaveGameData::Framework::kSceneCount == 160, "SceneCount");
static_assert(GameSaveGameData::Framework::kSceneUnlocked == 232, "SceneUnlocked");
static_assert(GameSaveGameData::Framework::kSceneCompleted == 268, "SceneCompleted");
static_assert(GameSaveGameData::Framework::kBadge == 304, "Badge");
static_assert(GameSaveGameData::Framework::kRandomExhaustSeed == 332, "RandomExhaustSeed");
static_assert(GameSaveGameData::Framework::kRandomExhaustIndex == 336, "RandomExhaustIndex");
static_assert(GameSaveGameData::Framework::kUnlockedCount == 340, "UnlockedCount");
static_assert(GameSaveGameData::Framework::kLastSeenUnlockedCount == 341, "LastSeenUnlockedCount");
static_assert(GameSaveGameData::Framework::kFirstActivation == 342, "FirstActivation");
static_assert(GameSaveGameData::Framework::kPlayTime == 344, "PlayTime");
static_assert(GameSaveGameData::Framework::kModCount == 348, "ModCount");
static_assert(GameSaveGameData::Framework::kSize == 352, "framework part");
// The checksum's bytes are alignment gaps that no field covers.
static_assert(GameSaveGameData::kChecksumBytes[0] == GameSaveGameData::Framework::kBadge + GameSaveGameData::kBadges &&
                  GameSaveGameData::kChecksumBytes[1] == GameSaveGameData::kChecksumBytes[0] + 1 &&
                  GameSaveGameData::kChecksumBytes[2] == GameSaveGameData::kChecksumBytes[1] + 1 &&
                  GameSaveGameData::kChecksumBytes[2] + 1 == GameSaveGameData::Framework::kRandomExhaustSeed,
              "checksum after the badges");
static_assert(GameSaveGameData::kChecksumBytes[3] == GameSaveGameData::Framework::kFirstActivation + 1 &&
                  GameSaveGameData::kChecksumBytes[3] + 1 == GameSaveGameData::Framework::kPlayTime,
              "checksum before PlayTime");

// The title's fields follow each other at their natural alignment, with no overlap.
static_assert(GameSaveGameData::kFallbackSceneId == GameSaveGameData::Framework::kSize, "FallbackSceneId");
static_assert(GameSaveGameData::kPathHandOver == GameSaveGameData::kFallbackSceneId + 4, "PathHandOver");
static_assert(GameSaveGameData::kModContentEnabled == GameSaveGameData::kPathHandOver + 4, "ModContentEnabled");
static_assert(GameSaveGameData::kMainMenuTourDone == GameSaveGameData::kModContentEnabled + 1, "MainMenuTourDone");
static_assert(GameSaveGameData::kReserved362 == GameSaveGameData::kMainMenuTourDone + 1, "Reserved362");
static_assert(GameSaveGameData::kThemeProgress == mwfw::savedata::AlignUp(GameSaveGameData::kReserved362 + 1, 4),
              "ThemeProgress");
static_assert(GameSaveGameData::kAchievementEarned == GameSaveGameData::kThemeProgress + 4 * 3, "AchievementEarned");
static_assert(GameSaveGameData::kWorldReentryX == mwfw::savedata::AlignUp(GameSaveGameData::kAchievementEarned + 10, 4),
              "WorldReentryX");
static_assert(GameSaveGameData::kThemeTripCount == GameSaveGameData::kWorldReentryX + 4, "ThemeTripCount");
static_assert(GameSaveGameData::kShellSpecialWins == GameSaveGameData::kThemeTripCount + 4 * 3, "ShellSpecialWins");
static_assert(GameSaveGameData::kReserved408 == GameSaveGameData::kShellSpecialWins + 4, "Reserved408");
static_assert(GameSaveGameData::kFireworksPops == GameSaveGameData::kReserved408 + 4, "FireworksPops");
static_assert(GameSaveGameData::kTripCount == GameSaveGameData::kFireworksPops + 4, "TripCount");
static_assert(GameSaveGameData::kThemeLevelStep == GameSaveGameData::kTripCount + 4, "ThemeLevelStep");
static_assert(GameSaveGameData::kParkItemsSorted == GameSaveGameData::kThemeLevelStep + 4 * 9, "ParkItemsSorted");
static_assert(GameSaveGameData::kFossilsSorted == GameSaveGameData::kParkItemsSorted + 4, "FossilsSorted");
static_assert(GameSaveGameData::kFossilPairsGames == GameSaveGameData::kFossilsSorted + 4, "FossilPairsGames");
static_assert(GameSaveGameData::kFoamNibTally == GameSaveGameData::kFossilPairsGames + 4, "FoamNibTally");
static_assert(GameSaveGameData::kCollectibleTally == GameSaveGameData::kFoamNibTally + 4 * 9, "CollectibleTally");
static_assert(GameSaveGameData::kSectionsCollected == GameSaveGameData::kCollectibleTally + 4 * 9, "SectionsCollected");
static_assert(GameSaveGameData::kSectionsFoamNibs == GameSaveGameData::kSectionsCollected + 4, "SectionsFoamNibs");
static_assert(GameSaveGameData::kA1BDeckCursor == GameSaveGameData::kSectionsFoamNibs + 4, "A1BDeckCursor");
static_assert(GameSaveGameData::kA1BDeck == GameSaveGameData::kA1BDeckCursor + 4, "A1BDeck");
static_assert(GameSaveGameData::kSouvenir1Count == GameSaveGameData::kA1BDeck + 4 * 9, "Souvenir1Count");
static_assert(GameSaveGameData::kCollectedItems == GameSaveGameData::kSouvenir1Count + 4, "CollectedItems");
static_assert(GameSaveGameData::kCollectedFoamNibs == GameSaveGameData::kCollectedItems + 4, "CollectedFoamNibs");
static_assert(GameSaveGameData::kSize == GameSaveGameData::kCollectedFoamNibs + 4, "record size");

} // namespace game

#endif
