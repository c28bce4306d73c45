/*
 * Turns a game save record held in memory into the fixture writer's record, so that a test can
 * compare what the game decoded with the bytes it was given. A static table pairs each listed
 * member's name with a lambda that reads it as a 32-bit number. RecordOf walks that table, asks
 * the writer's field list how many elements a name has, and copies them one at a time.
 */
#include "tests/game/save/SaveGameFixture.h"

namespace savetest {

using game::GameSaveGameData;

const std::vector<std::pair<std::string, FieldGetter>>& FieldGetters() {
    typedef const GameSaveGameData& D;
// The text is stringized from the member itself, so the name and the value read cannot drift
// apart. A scalar ignores the index.
#define MW_FIELD(name) {#name, [](D d, unsigned) -> std::uint32_t { return d.name; }}
#define MW_ARRAY(name) {#name, [](D d, unsigned i) -> std::uint32_t { return d.name[i]; }}
// Flattens a table of three columns row by row: element 7 is read from [7 / 3][7 % 3], which is
// [2][1].
#define MW_TABLE(name) {#name, [](D d, unsigned i) -> std::uint32_t { return d.name[i / 3][i % 3]; }}
    static const std::vector<std::pair<std::string, FieldGetter>> s_getters = {
        MW_FIELD(Ident),
        MW_FIELD(Grade),
        MW_ARRAY(ActivityLevel),
        MW_ARRAY(ActivitySublevel),
        MW_ARRAY(ActivityRound),
        MW_ARRAY(ActivityCa),
        MW_ARRAY(ActivityWa),
        MW_ARRAY(ActivityPlayedTutorial),
        MW_ARRAY(SceneCount),
        MW_ARRAY(SceneUnlocked),
        MW_ARRAY(SceneCompleted),
        MW_ARRAY(Badge),
        MW_ARRAY(RandomExhaustSeed),
        MW_ARRAY(RandomExhaustIndex),
        MW_FIELD(UnlockedCount),
        MW_FIELD(LastSeenUnlockedCount),
        MW_FIELD(FirstActivation),
        MW_FIELD(PlayTime),
        MW_FIELD(ModCount),
        MW_FIELD(FallbackSceneId),
        MW_FIELD(PathHandOver),
        MW_FIELD(ModContentEnabled),
        MW_FIELD(MainMenuTourDone),
        MW_FIELD(Reserved362),
        MW_ARRAY(ThemeProgress),
        MW_ARRAY(AchievementEarned),
        MW_FIELD(WorldReentryX),
        MW_ARRAY(ThemeTripCount),
        MW_FIELD(ShellSpecialWins),
        MW_FIELD(Reserved408),
        MW_FIELD(FireworksPops),
        MW_FIELD(TripCount),
        MW_TABLE(ThemeLevelStep),
        MW_FIELD(ParkItemsSorted),
        MW_FIELD(FossilsSorted),
        MW_FIELD(FossilPairsGames),
        MW_TABLE(FoamNibTally),
        MW_TABLE(CollectibleTally),
        MW_FIELD(SectionsCollected),
        MW_FIELD(SectionsFoamNibs),
        MW_FIELD(A1BDeckCursor),
        MW_ARRAY(A1BDeck),
        MW_FIELD(Souvenir1Count),
        MW_FIELD(CollectedItems),
        MW_FIELD(CollectedFoamNibs),
    };
#undef MW_FIELD
#undef MW_ARRAY
#undef MW_TABLE
    return s_getters;
}

testsupport::SaveRecord RecordOf(const GameSaveGameData& d) {
    testsupport::SaveRecord rec;
    for (const auto& getter : FieldGetters()) {
        // The count comes from the writer's side, so it must not exceed the member's real length,
        // or the getter would read past its end.
        const testsupport::SaveFieldInfo& field = testsupport::SaveField(getter.first);
        for (unsigned i = 0; i < field.count; ++i) rec.Set(getter.first, i, getter.second(d, i));
    }
    return rec;
}

} // namespace savetest
