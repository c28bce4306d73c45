/*
 * Drives a save record through reading, changing and writing, and compares the outcome field by
 * field in memory and byte by byte on disk. A typical test lays out the main file and its backup
 * with SaveRecord, builds a save with Make(), calls ReadAllData(), and checks the values, both
 * files and the captured debug lines; many then change a field and call WriteAllData(). The read
 * comes first because it picks the main file, the backup or a new game, applies the profile's
 * grade and refreshes the backup. A sealed record carries a checksum; an unsealed one has zero
 * there and is judged by its values alone. Cases of one table share a folder, so files left by one
 * case belong to the next one's start unless removed.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "game/save/GameFlowStep.h"
#include "tests/game/save/SaveGameFixture.h"
#include "platform/kernel/ManualClock.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ManualClock.h"

namespace {

using game::GameSaveGame;
using game::GameSaveGameData;
using savetest::RecordOf;
using testsupport::BusySaveRecord;
using testsupport::FreshSaveRecord;
using testsupport::MakeSaveFile;
using testsupport::SaveFileKind;
using testsupport::SaveRecord;
using Bytes = std::vector<unsigned char>;

// Adds comparison helpers to the shared fixture, which supplies the folder, the player profile and
// Make(). Expected records are built independently of the game's own write path, so a layout
// mistake there shows up as a difference.
class GameSaveGameTest : public savetest::SaveGameFixture {
protected:
    // A record that went through the game matches the expected one field by field.
    static ::testing::AssertionResult SameFields(const SaveRecord& want, const GameSaveGameData& got) {
        // Turns the live data back into a SaveRecord so that both sides can be read by the same
        // field name and index.
        const SaveRecord have = RecordOf(got);
        // Only named fields are compared. Bytes in the gaps between them don't count, so a record
        // read from a file with filled gaps can still match one without.
        for (const auto& f : testsupport::SaveRecordFields()) {
            for (unsigned i = 0; i < f.count; ++i) {
                // Stops at the first difference, so a failure names one field and index even when
                // several differ.
                if (want.Get(f.name, i) != have.Get(f.name, i))
                    return ::testing::AssertionFailure() << f.name << "[" << i << "]: want " << want.Get(f.name, i)
                                                         << " got " << have.Get(f.name, i);
            }
        }
        return ::testing::AssertionSuccess();
    }
    // The table of file pairs below expects a missing file to read as an empty vector, so "no
    // file" can be compared like any other content.
    std::vector<unsigned char> BakBytes() const { return testsupport::ReadFileBytes(Bak()); }
    // A debug line holding what and naming the file, as "... [file]".
    static bool Said(const testsupport::DebugCapture& lines, const std::string& what, const std::string& file) {
        // Both parts must be in the same line. The closing bracket matters: the backup's name is
        // the main file's name plus ".bak", so without it a line about the backup would also match
        // the main file.
        for (const std::string& line : lines.Lines())
            if (line.find(what) != std::string::npos && line.find("[" + file + "]") != std::string::npos) return true;
        return false;
    }
    // The files under the data root, with their sizes.
    std::set<std::string> FilesOnDisk() const {
        std::set<std::string> files;
        // The set holds paths, so it shows files that appear or vanish; a test that cares about
        // content compares the bytes as well.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "Players"))
            if (e.is_regular_file()) files.insert(e.path().string());
        return files;
    }
};

// Guards SameFields: a field known to the record table but not to the fixture's getters would
// otherwise go unchecked. Both lists must also be in the same order, since they are compared index
// by index.
TEST_F(GameSaveGameTest, TheFixtureKnowsEveryFieldOfTheRecord) {
    // The field-by-field comparisons below cover the whole record.
    const auto& getters = savetest::FieldGetters();
    const auto& fields = testsupport::SaveRecordFields();
    // Fatal on purpose: the loop below indexes both lists by the size of one, so unequal sizes
    // would run past the end of the shorter.
    ASSERT_EQ(fields.size(), getters.size());
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].name, getters[i].first);
}

TEST_F(GameSaveGameTest, ANewGameForGradeThreeIsTheGoldenRecord) {
    // The shuffle seeds of a new game are the device's time of day: pinned, they repeat.
    testsupport::ManualClockScope clock(0);
    // Must come before the read, because it is the read that finds no file and fills in the new
    // game, seed included.
    platform::PinCalendarClock(1765584000u);
    auto save = Make();
    // False means that no record was found, not that the data is unusable: the checks below use
    // the new game this call set up.
    EXPECT_FALSE(save->ReadAllData()) << "nothing stored yet";
    platform::UseRealCalendarClock();
    // The expected record is built from the seed the save really holds, so the byte comparison
    // further down also works as a check of everything but the seed.
    const std::uint32_t seed = save->GetData_RandomExhaustSeed(0);
    EXPECT_EQ(1765584000u, seed);
    EXPECT_FALSE(testsupport::FileExists(Main())) << "only the next write replaces the file";

    ASSERT_TRUE(save->WriteAllData());
    EXPECT_EQ(FreshSaveRecord(3, seed).Seal().Bytes(), MainBytes());
    EXPECT_TRUE(save->IsNewGame());
    // The starting level is the grade plus 2, here 3 + 2 = 5, and the same for each activity.
    EXPECT_EQ(5u, save->GetData_ActivityLevel(16));
    EXPECT_EQ(1u, save->GetData_ActivitySublevel(0));
    EXPECT_EQ(1u, save->GetData_FirstActivation());
}

TEST_F(GameSaveGameTest, EveryFieldIsReadFromItsOffset) {
    const SaveRecord busy = BusySaveRecord(3);
    // The gaps are filled on a copy, so busy stays the clean expectation. A getter reading from a
    // wrong offset would pick up 0x77 bytes or a neighbour's value.
    WriteMain(SaveRecord(busy).FillGaps(0x77).Bytes());
    auto save = Make();
    ASSERT_TRUE(save->ReadAllData());
    EXPECT_TRUE(SameFields(busy, save->GetData()));
    EXPECT_FALSE(save->IsNewGame());
    // Through the accessors too: widened without sign.
    EXPECT_EQ(0x1200u + 16, save->GetData_ActivityCa(16));
    // 256 * 35 + 7 = 8967 needs both bytes of the entry, so a read of the low byte alone would
    // give 7.
    EXPECT_EQ(0x0100u * 35 + 7, save->GetData_SceneCount(35));
    // The top bit of the byte is set: widened with sign, 254 would come back as -2.
    EXPECT_EQ(254u, save->GetData_UnlockedCount());
    EXPECT_EQ(86459u, save->GetData_PlayTime());
    EXPECT_EQ(game::GameFlowStep::eCityWorld2, save->GetData().ThemeLevelStep[1][1]);
}

TEST_F(GameSaveGameTest, AGoldenFileRoundTripsByteForByte) {
    // The seal comes last because the checksum covers the gaps too; filling them afterwards would
    // make the record count as damaged.
    const Bytes golden = SaveRecord(BusySaveRecord(3)).FillGaps(0x77).Seal().Bytes();
    WriteMain(golden);
    auto save = Make();
    ASSERT_TRUE(save->ReadAllData());
    ASSERT_EQ(golden, testsupport::ReadFileBytes(Bak())) << "reading refreshes the copy";

    // Unchanged: nothing is written (the copy would be rewritten with the main file).
    std::filesystem::remove(Bak());
    // True although nothing reached the disk: a record that matches what is stored counts as
    // written. The missing backup is the evidence, since a real write would have put the main file
    // there.
    EXPECT_TRUE(save->WriteAllData());
    EXPECT_FALSE(testsupport::FileExists(Bak()));
    EXPECT_EQ(golden, MainBytes());

    // One field changed: exactly its bytes and the checksum change, gaps and the reserved
    // words included.
    save->SetData_PlayTime(0x01020304u);
    ASSERT_TRUE(save->WriteAllData());
    // The expectation starts from the golden bytes, so a gap or reserved word that the save
    // cleared or rebuilt would show as a difference.
    EXPECT_EQ(SaveRecord(golden).Set("PlayTime", 0x01020304u).Seal().Bytes(), MainBytes());
    EXPECT_EQ(golden, testsupport::ReadFileBytes(Bak())) << "the copy keeps the record it replaced";

    // A second instance has only the file to go by, which shows that the new value was stored and
    // is not just held in memory.
    auto again = Make();
    ASSERT_TRUE(again->ReadAllData());
    EXPECT_EQ(0x01020304u, again->GetData_PlayTime());
}

// On reading, a stored grade that differs from the profile's restarts the activities at the new
// grade's level, and an equal one leaves them alone. The level is grade + 2, or 1 without a grade:
// stored 2 with profile 3 gives 5, and stored 255 with profile 0 gives 2.
TEST_F(GameSaveGameTest, TheGradeDecidesTheLevelData) {
    struct Case {
        std::uint8_t stored;
        std::uint32_t profileGrade;
        bool reset;
        std::uint32_t level;
    } cases[] = {
        {2, 3, true, 5}, {3, 3, false, 0}, {3, 255, true, 1}, {255, 0, true, 2}, {8, 8, false, 0}, {0, 8, true, 10},
        {4, 9, true, 1}, // not a grade: the profile reports none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << int(c.stored) << " profile " << c.profileGrade);
        profile->grade = c.profileGrade;
        const SaveRecord stored = BusySaveRecord(3).Set("Grade", c.stored);
        // The backup from the previous case is still there, but it is unsealed like this file.
        // Between two unsealed records the main file wins, so the old copy doesn't interfere.
        WriteMain(stored.Bytes());
        auto save = Make();
        ASSERT_TRUE(save->ReadAllData());
        // Grades run from 0 to 8 and 255 stands for none. In the last case the profile's 9 is over
        // the limit, so 255 is expected and the level falls to 1.
        SaveRecord want = SaveRecord(stored).Set("Grade", c.profileGrade <= 8 ? c.profileGrade : 255);
        if (c.reset) {
            // Just the activity fields restart; every other field of the stored record must come
            // through unchanged, which SameFields confirms.
            want.Fill("ActivityLevel", c.level).Fill("ActivitySublevel", 1).Fill("ActivityRound", 0);
            want.Fill("ActivityCa", 0).Fill("ActivityWa", 0).Fill("ActivityPlayedTutorial", 0);
        }
        EXPECT_TRUE(SameFields(want, save->GetData()));
    }
}

// The grade is the player profile's: its file's when the device names none.
TEST_F(GameSaveGameTest, TheGradeComesFromThePlayersProfile) {
    // With no grade from the device, the one in the profile file has to be used. Grade 4 then
    // shows in the level as 4 + 2 = 6.
    profile->grade = 255;
    dir.Write("Players/2/LP-TITLE-0001/PlayerProfile.txt", std::string("Grade=4\n"));
    auto save = Make();
    EXPECT_FALSE(save->ReadAllData());
    EXPECT_EQ(4u, save->GetData_Grade());
    EXPECT_EQ(6u, save->GetData_ActivityLevel(0));
}

// The same reset as at reading, but on a loaded record: it compares the record's grade with the
// profile's current one and acts only on a difference.
TEST_F(GameSaveGameTest, ResetLevelDataFollowsAGradeChangeDuringTheRun) {
    WriteMain(BusySaveRecord(3).Bytes());
    auto save = Make();
    ASSERT_TRUE(save->ReadAllData());
    // The busy record's activities hold progress, so a reset that ignored the equal grade would
    // change them and fail the comparison.
    save->ResetLevelData();
    EXPECT_TRUE(SameFields(BusySaveRecord(3), save->GetData())) << "same grade: nothing changes";
    profile->grade = 1;
    save->ResetLevelData();
    EXPECT_EQ(1u, save->GetData_Grade());
    // Grade 1 starts at level 1 + 2 = 3.
    EXPECT_EQ(3u, save->GetData_ActivityLevel(9));
    EXPECT_EQ(0u, save->GetData_ActivityCa(9));
    EXPECT_EQ(1u, save->GetData_Badge(0)) << "badges stay";
    EXPECT_EQ(4u, save->GetData().ThemeProgress[1]) << "the title's part stays";
}

TEST_F(GameSaveGameTest, WithoutAPlayerTheRecordLivesInMemoryOnly) {
    WriteMain(BusySaveRecord(3).Bytes());
    // Taken after the main file is written and before any save exists, so a file created by either
    // player case shows up as an extra path.
    const std::set<std::string> filesBefore = FilesOnDisk();
    // Two player numbers that have no save of their own: the save then runs without a path.
    for (std::int32_t player : {-1, 3}) {
        SCOPED_TRACE(player);
        profile->playerId = player;
        auto save = Make();
        EXPECT_TRUE(save->IsNoSave());
        EXPECT_TRUE(save->GetPath().empty());
        // True here, unlike for a player whose file is missing: without a player there is nothing
        // to find, so a new game is no failure.
        EXPECT_TRUE(save->ReadAllData());
        // Grade 255 is "none", which is why the new game starts at level 1 and not at a level from
        // the profile's grade.
        SaveRecord want = FreshSaveRecord(255, save->GetData_RandomExhaustSeed(0));
        EXPECT_TRUE(SameFields(want, save->GetData())) << "a new game at level 1";
        // A real change, so that the write below can't succeed merely because the record is
        // unchanged.
        save->SetData_ActivityRound(3, 9);
        EXPECT_TRUE(save->WriteAllData());
        EXPECT_EQ(filesBefore, FilesOnDisk());
        EXPECT_EQ(BusySaveRecord(3).Bytes(), MainBytes());
    }
}

// With no usable file and no backup, the read gives a new game and returns false, but leaves the
// bad file in place. It is replaced only when the game saves.
TEST_F(GameSaveGameTest, UnusableFilesGiveANewGame) {
    const SaveRecord stored = BusySaveRecord(3);
    struct Case {
        const char* what;
        bool present;
        SaveFileKind kind;
        const char* line;
    } cases[] = {
        {"missing", false, SaveFileKind::eValid, "SaveGame::ReadAllData: No stored record"},
        {"one byte short", true, SaveFileKind::eOneByteShort, "File has 599 bytes, expected 600"},
        {"one byte long", true, SaveFileKind::eOneByteLong, "File has 601 bytes, expected 600"},
        {"wrong ident", true, SaveFileKind::eWrongIdent, "SaveGame::ReadAllData: Unknown record ident 0xDCBEA1E1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ends with a write, which leaves a good main file; both files must go or the
        // next case would find a usable record.
        std::filesystem::remove(Main());
        std::filesystem::remove(Bak());
        const Bytes file = MakeSaveFile(c.kind, stored);
        if (c.present) WriteMain(file);
        // Set up before Make(), so that lines from building the save are counted too.
        testsupport::DebugCapture lines;
        auto save = Make();
        EXPECT_FALSE(save->ReadAllData());
        EXPECT_TRUE(lines.Contains(c.line));
        // The clock isn't pinned here, so the seed is taken from the save and the rest of the
        // record is checked around it.
        const SaveRecord fresh = FreshSaveRecord(3, save->GetData_RandomExhaustSeed(0));
        EXPECT_TRUE(SameFields(fresh, save->GetData()));
        if (c.present) {
            EXPECT_EQ(file, MainBytes()) << "the file stays until the next write";
        }
        ASSERT_TRUE(save->WriteAllData());
        EXPECT_EQ(SaveRecord(fresh).Seal().Bytes(), MainBytes());
        // Files there that hold no record are no record never stored; each fault is said
        // once, though the first save meets the file again.
        EXPECT_EQ(c.present, lines.Contains("No record of this game in either file; a new game"));
        // A missing file gives one line. A bad one gives two: its own fault, such as "File has 599
        // bytes, expected 600", and the new-game line. The write that meets the same file again
        // must not add a third.
        EXPECT_EQ(c.present ? 2u : 1u, lines.Lines().size()) << lines.Lines().back();
    }
}

// The same faults as in the test above, but with a good copy beside the file: the read now
// succeeds and no new game is made.
TEST_F(GameSaveGameTest, TheCopyStandsInForAnUnusableMainFile) {
    const SaveRecord good = BusySaveRecord(3);
    struct Case {
        const char* what;
        bool present;
        SaveFileKind kind;
    } cases[] = {
        {"missing", false, SaveFileKind::eValid},
        {"one byte short", true, SaveFileKind::eOneByteShort},
        {"one byte long", true, SaveFileKind::eOneByteLong},
        {"wrong ident", true, SaveFileKind::eWrongIdent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Main());
        if (c.present) WriteMain(MakeSaveFile(c.kind, good));
        // The copy is unsealed, which shows that a record without a checksum is still good enough
        // to replace a file that is missing or unusable.
        WriteBak(good.Bytes());
        auto save = Make();
        EXPECT_TRUE(save->ReadAllData());
        EXPECT_TRUE(SameFields(good, save->GetData()));
        // No write has been called yet: the read itself puts the main file back.
        EXPECT_EQ(good.Bytes(), MainBytes()) << "the main file is rebuilt from the copy";
    }
}

// Damage to a record whose size and ident are right: found by a range check or, where no
// range check can see it, by the checksum. The whole copy is read instead, the main file
// goes back to it, and the next save keeps it as the backup.
TEST_F(GameSaveGameTest, ADamagedRecordGivesWayToTheWholeCopyAndTheNextSaveKeepsIt) {
    // The unsealed cases can be caught only by range checks. The sealed ones flip a bit after
    // sealing: byte 160 + 2 * 11 = 182 is in SceneCount[11], and bit 7 changes it by 128, which is
    // still a legal count, so only the checksum tells. The last case seals again after setting a
    // badge to 2, so its checksum is right and only the range check can object.
    const struct Case {
        const char* what;
        bool sealed; // written with a checksum; false: as records were before they had one
        std::function<void(SaveRecord&)> damage;
        const char* line;
    } cases[] = {
        {"FallbackSceneId 2048", false, [](SaveRecord& r) { r.Set("FallbackSceneId", 0x800); },
         "Damaged record (1 value out of range): FallbackSceneId out of range (2048)"},
        {"theme progress 0", false, [](SaveRecord& r) { r.Set("ThemeProgress", 1, 0); },
         "ThemeProgress[1] out of range (0)"},
        {"an activity level 0", false, [](SaveRecord& r) { r.Set("ActivityLevel", 4, 0); },
         "Activity 4 level 0 sublevel"},
        {"a scene count 128 higher", true, [](SaveRecord& r) { r.Flip(160 + 2 * 11, 7); }, "Damaged record: checksum"},
        {"a bit of byte 21", true, [](SaveRecord& r) { r.Flip(21, 1); }, "Damaged record: checksum"},
        {"a bit of byte 54", true, [](SaveRecord& r) { r.Flip(54, 3); }, "Damaged record: checksum"},
        {"a bit of byte 88", true, [](SaveRecord& r) { r.Flip(88, 0); }, "Damaged record: checksum"},
        {"a bit of an alignment gap", true, [](SaveRecord& r) { r.Flip(39, 6); }, "Damaged record: checksum"},
        {"a bit of the checksum", true, [](SaveRecord& r) { r.Flip(343, 5); }, "Damaged record: checksum"},
        {"a badge of 2 under its own checksum", true, [](SaveRecord& r) { r.Set("Badge", 2, 2).Seal(); },
         "): Badge[2] out of range (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveRecord good = BusySaveRecord(3);
        // Saved after the copy: one more trip and badge, which the damage costs.
        SaveRecord newer = SaveRecord(good).Set("TripCount", 8).Set("Badge", 1, 1);
        // Both records are sealed or neither is. An unsealed main file loses to a sealed copy even
        // when undamaged, and the test would then pass for the wrong reason. Sealing also has to
        // come before the damage, or the checksum would match the damaged bytes.
        if (c.sealed) {
            good.Seal();
            newer.Seal();
        }
        c.damage(newer);
        WriteMain(newer.Bytes());
        WriteBak(good.Bytes());

        testsupport::DebugCapture lines;
        auto save = Make();
        EXPECT_TRUE(save->ReadAllData());
        // newer differs from good in TripCount and one badge, so a match with good proves that the
        // copy was taken whole, with nothing merged in from the damaged file.
        EXPECT_TRUE(SameFields(good, save->GetData()));
        EXPECT_TRUE(Said(lines, c.line, Main()));
        EXPECT_TRUE(Said(lines, "Using the backup copy", Bak()));
        // Repairing field by field is the last resort, for when neither file holds a whole record.
        EXPECT_FALSE(lines.Contains(", reset")) << "nothing was repaired";
        EXPECT_EQ(good.Bytes(), MainBytes()) << "the main file goes back to the copy";
        EXPECT_EQ(good.Bytes(), BakBytes());

        save->SetData_PlayTime(123);
        ASSERT_TRUE(save->WriteAllData());
        // The save moves the main file to the backup first. That file was restored from the copy
        // by the read, so the good record ends up there again and not the damaged one.
        EXPECT_EQ(good.Bytes(), BakBytes()) << "the whole record stays the backup";
        EXPECT_EQ(SaveRecord(good).Set("PlayTime", 123).Seal().Bytes(), MainBytes());
    }
}

// Which file is read for each pair of main file and copy, what the read leaves on disk,
// and what the next save moves to the copy: always what the main file held after the
// read, so that a whole copy is never lost to a damaged file.
TEST_F(GameSaveGameTest, EachPairOfFilesIsReadFromTheBestOne) {
    // How a file is made: whole is sealed, old has no checksum, damaged is sealed and then has a
    // bit flipped, foreign has a changed ident, missing isn't written.
    enum Kind { eWhole, eOld, eDamaged, eForeign, eMissing };
    // The order of choice: a whole main file wins, then a whole copy, then an old main file, then
    // an old copy. If only damaged records are left, the main file is repaired before the copy. A
    // foreign file is never taken. So old with whole takes the copy, while old with old takes the
    // main file.
    const struct Case {
        Kind main, bak;
        char taken;    // 'M' main file, 'B' copy, '-' a new game
        bool repaired; // taken though damaged, and repaired field by field
        char mainAfter, bakAfter; // what each file holds after the read: 'M', 'B', '-' none
    } cases[] = {
        {eWhole, eWhole, 'M', false, 'M', 'M'},       {eWhole, eDamaged, 'M', false, 'M', 'M'},
        {eWhole, eMissing, 'M', false, 'M', 'M'},     {eOld, eWhole, 'B', false, 'B', 'B'},
        {eWhole, eOld, 'M', false, 'M', 'M'},         {eOld, eOld, 'M', false, 'M', 'M'},
        {eOld, eDamaged, 'M', false, 'M', 'M'},       {eOld, eMissing, 'M', false, 'M', 'M'},
        {eForeign, eOld, 'B', false, 'B', 'B'},
        {eDamaged, eWhole, 'B', false, 'B', 'B'},     {eDamaged, eOld, 'B', false, 'B', 'B'},
        {eForeign, eWhole, 'B', false, 'B', 'B'},     {eMissing, eWhole, 'B', false, 'B', 'B'},
        {eDamaged, eDamaged, 'M', true, 'M', 'M'},    {eDamaged, eMissing, 'M', true, 'M', 'M'},
        {eDamaged, eForeign, 'M', true, 'M', 'M'},    {eForeign, eDamaged, 'B', true, 'B', 'B'},
        {eMissing, eDamaged, 'B', true, 'B', 'B'},    {eForeign, eForeign, '-', false, 'M', 'B'},
        {eMissing, eMissing, '-', false, '-', '-'},
    };
    // Indexed by Kind, so the order must follow the enum.
    const char* const names[] = {"whole", "whole, without a checksum", "damaged", "another ident", "missing"};
    // The two files differ, so that the record read tells which one it came from.
    const auto make = [](Kind kind, std::uint32_t trips) {
        // Main gets 8 trips and the copy 7, and so the two differ in bytes and in a field, even
        // when they are of the same kind.
        SaveRecord r = BusySaveRecord(3).Set("TripCount", trips);
        // Sealed before the flips below, so that the damaged kind carries a checksum that no
        // longer fits its bytes.
        if (kind != eOld) r.Seal();
        if (kind == eDamaged) r.Flip(160 + 2 * 30, 7); // no range check sees it
        // The lowest bit of the first byte is part of the ident, which makes this a record the
        // save doesn't recognise.
        if (kind == eForeign) r.Flip(0, 0);
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << names[c.main] << ", copy " << names[c.bak]);
        // The previous case ended with a save, so both files exist; a missing kind is only missing
        // after this.
        std::filesystem::remove(Main());
        std::filesystem::remove(Bak());
        const SaveRecord main = make(c.main, 8), bak = make(c.bak, 7);
        if (c.main != eMissing) WriteMain(main.Bytes());
        if (c.bak != eMissing) WriteBak(bak.Bytes());
        const auto bytesOf = [&](char which) {
            return which == 'M' ? main.Bytes() : which == 'B' ? bak.Bytes() : Bytes();
        };

        testsupport::DebugCapture lines;
        auto save = Make();
        EXPECT_EQ(c.taken != '-', save->ReadAllData());
        // The file a repair line would have to name. With a new game nothing is repaired, and the
        // check below then expects no such line for the main file.
        const std::string file = c.taken == 'B' ? Bak() : Main();
        if (c.taken == '-') {
            EXPECT_TRUE(SameFields(FreshSaveRecord(3, save->GetData_RandomExhaustSeed(0)), save->GetData()));
            // Files there that hold no record are no record never stored.
            EXPECT_TRUE(Said(lines,
                             c.main == eMissing && c.bak == eMissing ? "No stored record; a new game"
                                                                     : "No record of this game in either file; a new game",
                             Main()));
        } else {
            EXPECT_TRUE(SameFields(c.taken == 'M' ? main : bak, save->GetData()));
        }
        EXPECT_EQ(c.taken == 'B', Said(lines, "Using the backup copy", Bak()));
        EXPECT_EQ(c.main == eOld && c.taken == 'B',
                  Said(lines, "BackupFile::Read: The file is unsealed and the copy is whole; the copy is read", Main()));
        EXPECT_EQ(c.repaired, Said(lines, "No whole copy of the record; this one is repaired", file));
        // After a successful read both files hold the record that was taken, byte for byte as
        // stored, even one that needed repair: the repaired values reach the disk only with the
        // next save. Two foreign files are left as they were.
        EXPECT_EQ(bytesOf(c.mainAfter), MainBytes());
        EXPECT_EQ(bytesOf(c.bakAfter), BakBytes());

        // Makes the record differ from the stored one, so the save really writes and moves the
        // main file.
        save->SetData_PlayTime(123);
        ASSERT_TRUE(save->WriteAllData());
        // With both files missing there was nothing to move, so both sides are empty here.
        EXPECT_EQ(bytesOf(c.mainAfter), BakBytes());
        EXPECT_EQ(RecordOf(save->GetData()).Seal().Bytes(), MainBytes());
    }
}

// The main file damaged on disk while the title runs: the next save does not move it over
// the whole copy, and what it writes reads back whole.
TEST_F(GameSaveGameTest, AMainFileDamagedDuringTheRunNeverReplacesTheWholeCopy) {
    // The first case breaks the checksum. The second zeroes bytes 304 to 343 (304 + 40 = 344), the
    // checksum's among them, so the file passes for an old record without one. It is turned away
    // only because the copy is sealed and whole.
    const struct Case {
        const char* what;
        std::function<void(SaveRecord&)> damage;
        std::vector<std::string> lines; // each naming the main file
    } cases[] = {
        {"a bit of byte 500", [](SaveRecord& r) { r.Flip(500, 2); },
         {"SaveGame::WriteAllData: Damaged record: checksum", "BackupFile::Write: The file fails its check; the copy is kept"}},
        {"bytes 304 to 343 zeroed", [](SaveRecord& r) { r.Zero(304, 40); },
         {"BackupFile::Write: The file is unsealed and the copy is whole; the copy is kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its last record here; removed, the read below has to make the
        // copy afresh.
        std::filesystem::remove(Bak());
        // Sealed, because the second case depends on it: an unsealed file is held back only from a
        // copy that has a checksum.
        const SaveRecord good = SaveRecord(BusySaveRecord(3)).Seal();
        WriteMain(good.Bytes());
        auto save = Make();
        ASSERT_TRUE(save->ReadAllData());
        ASSERT_EQ(good.Bytes(), BakBytes());
        SaveRecord damaged = good;
        c.damage(damaged);
        // Changes the file behind the back of a save that has already read it, so the write meets
        // content it doesn't expect.
        WriteMain(damaged.Bytes());

        testsupport::DebugCapture lines;
        save->SetData_PlayTime(123);
        ASSERT_TRUE(save->WriteAllData());
        EXPECT_EQ(good.Bytes(), BakBytes());
        for (const std::string& line : c.lines) EXPECT_TRUE(Said(lines, line, Main())) << line;
        // Built from good, not from damaged: the save writes the record it holds in memory, so
        // damage on disk doesn't get into the new file.
        const SaveRecord written = SaveRecord(good).Set("PlayTime", 123).Seal();
        EXPECT_EQ(written.Bytes(), MainBytes());

        lines.Clear();
        auto again = Make();
        ASSERT_TRUE(again->ReadAllData());
        EXPECT_TRUE(lines.Lines().empty()) << lines.Lines().front();
        // The fresh read accepts the new main file and makes it the backup, replacing the older
        // record that was protected until then.
        EXPECT_EQ(written.Bytes(), BakBytes());
    }
}

// Records written before records carried a checksum (its bytes zero) are read by their
// values as before, and carry one from the next save on.
TEST_F(GameSaveGameTest, ARecordWithoutAChecksumIsReadAsBeforeAndGetsOneWhenSaved) {
    const SaveRecord old = SaveRecord(BusySaveRecord(3)).FillGaps(0x77);
    // Confirms the starting point: if the builder ever set a checksum by itself, the test would no
    // longer cover old records.
    ASSERT_EQ(0u, old.Checksum());
    WriteMain(old.Bytes());
    testsupport::DebugCapture lines;
    auto save = Make();
    ASSERT_TRUE(save->ReadAllData());
    EXPECT_TRUE(SameFields(old, save->GetData()));
    EXPECT_TRUE(lines.Lines().empty()) << lines.Lines().front();

    // No field was changed, and yet this writes: the missing checksum alone is reason enough,
    // unlike for a sealed record, where an unchanged save is skipped.
    ASSERT_TRUE(save->WriteAllData());
    EXPECT_EQ(SaveRecord(old).Seal().Bytes(), MainBytes()) << "only the checksum is new";
    EXPECT_EQ(old.Bytes(), BakBytes());
}

TEST_F(GameSaveGameTest, OutOfRangeValuesAreResetWithADebugLine) {
    const SaveRecord busy = BusySaveRecord(3);
    for (const testsupport::SaveRangeFault& fault : testsupport::SaveRangeFaults()) {
        SCOPED_TRACE(testing::Message() << fault.field << "[" << fault.index << "] = " << fault.value);
        // Unsealed, so the range check has to find the fault. The copy left by the previous case
        // is that case's damaged record, so there is no whole one to fall back on and the file is
        // repaired.
        WriteMain(SaveRecord(busy).Set(fault.field, fault.index, fault.value).Bytes());
        const std::string field = fault.field;
        SaveRecord want = busy;
        // Level and sublevel are meaningful only together, so a fault in either restarts the whole
        // activity. Level 5 is grade 3 + 2.
        if (field == "ActivityLevel" || field == "ActivitySublevel") {
            // That activity starts again at the grade's level; the others keep theirs.
            want.Set("ActivityLevel", fault.index, 5).Set("ActivitySublevel", fault.index, 1);
            want.Set("ActivityRound", fault.index, 0).Set("ActivityCa", fault.index, 0);
            want.Set("ActivityWa", fault.index, 0).Set("ActivityPlayedTutorial", fault.index, 0);
        } else if (field == "A1BDeckCursor" || field == "A1BDeck") {
            // One bad entry or a bad cursor resets the deck and cursor as a unit: the cursor to 0
            // and the places to 0 to 8 in order.
            want.Set("A1BDeckCursor", 0);
            for (unsigned i = 0; i < 9; ++i) want.Set("A1BDeck", i, i);
        } else if (field == "ThemeProgress") {
            // Progress starts at 1; 0 is itself out of range and would be no repair.
            want.Set(field, fault.index, 1);
        } else if (field == "ThemeLevelStep" || field == "FallbackSceneId") {
            want.Set(field, fault.index, 0);
        } else {
            want.Set(field, fault.index, 1); // a flag: set
        }
        testsupport::DebugCapture lines;
        auto save = Make();
        EXPECT_TRUE(save->ReadAllData()) << "the rest of the record is kept";
        EXPECT_TRUE(SameFields(want, save->GetData()));
        bool reported = false;
        // The line must name the file as well as the fault, so that a reader of the log can tell
        // which of the two files was repaired.
        for (const std::string& line : lines.Lines())
            reported |= line.find("out of range") != std::string::npos && line.find(Main()) != std::string::npos;
        EXPECT_TRUE(reported);
    }
    // A record in range says nothing (and no damaged copy is left beside it to speak of).
    std::filesystem::remove(Bak());
    WriteMain(busy.Bytes());
    testsupport::DebugCapture lines;
    auto save = Make();
    ASSERT_TRUE(save->ReadAllData());
    EXPECT_FALSE(lines.Contains("out of range"));
}

// The city map's deck must hold each place once: a deck with a place twice is reset
// with its cursor, like one out of range; any order of the nine places is kept.
TEST_F(GameSaveGameTest, ADeckThatIsNotEachPlaceOnceIsReset) {
    // Every place in these decks is between 0 and 8, so a range check alone passes them all. In
    // the second case 8 appears twice and 0 is missing, which only a check for repeats can find.
    const struct Case {
        const char* what;
        std::uint32_t cursor;
        std::uint32_t deck[9];
        bool kept;
    } cases[] = {
        {"nine zeros", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"a place twice", 6, {8, 7, 6, 5, 4, 3, 2, 1, 8}, false},
        {"the first place twice", 0, {0, 1, 2, 3, 4, 5, 6, 7, 0}, false},
        {"shuffled", 3, {4, 0, 8, 2, 6, 1, 7, 3, 5}, true},
        {"in order", 6, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true},
    };
    const SaveRecord busy = BusySaveRecord(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveRecord stored(busy);
        stored.Set("A1BDeckCursor", c.cursor);
        for (unsigned i = 0; i < 9; ++i) stored.Set("A1BDeck", i, c.deck[i]);
        // A kept deck leaves a whole copy behind, and a bad deck read next to it would be replaced
        // from that copy instead of being repaired.
        std::filesystem::remove(Bak());
        WriteMain(stored.Bytes());
        SaveRecord want = stored;
        if (!c.kept) {
            // The cursor goes back too, though it was in range: a position in the old deck says
            // nothing about the new one.
            want.Set("A1BDeckCursor", 0);
            for (unsigned i = 0; i < 9; ++i) want.Set("A1BDeck", i, i);
        }
        testsupport::DebugCapture lines;
        auto save = Make();
        EXPECT_TRUE(save->ReadAllData());
        EXPECT_TRUE(SameFields(want, save->GetData()));
        // Silence is checked as well: a kept deck must not be reported.
        EXPECT_EQ(!c.kept, lines.Contains("A1BDeck"));
    }
}

TEST_F(GameSaveGameTest, SettersKeepToTheirRules) {
    auto save = Make();
    // The result is ignored because no file exists; the call is needed to set up the new game that
    // the setters work on.
    save->ReadAllData();
    save->SetData_Badge(5, true);
    save->SetData_Badge(5, false);
    EXPECT_EQ(1u, save->GetData_Badge(5)) << "an awarded badge stays awarded";
    save->SetData_Badge(6, false);
    EXPECT_EQ(0u, save->GetData_Badge(6));
    save->SetData_UnlockedCount(255);
    // The count is one byte and wraps: 255 + 1 gives 0, with no stop at the top.
    save->SetData_IncUnlockedCount();
    EXPECT_EQ(0u, save->GetData_UnlockedCount());
    // The largest value the two-byte count can hold comes back whole.
    save->SetData_SceneCount(4, 0xFFFF);
    EXPECT_EQ(65535u, save->GetData_SceneCount(4));
    save->SetData_ActivityPlayedTutorial(2, true);
    save->SetData_SceneUnlocked(17, true);
    save->SetData_FirstActivation(false);
    EXPECT_EQ(1u, save->GetData_ActivityPlayedTutorial(2));
    EXPECT_EQ(1u, save->GetData_SceneUnlocked(17));
    EXPECT_EQ(0u, save->GetData_FirstActivation());
}

TEST_F(GameSaveGameTest, IsNewGameAndTheFullReset) {
    WriteMain(BusySaveRecord(3).Bytes());
    auto save = Make();
    ASSERT_TRUE(save->ReadAllData());
    EXPECT_FALSE(save->IsNewGame());
    // Kept to show that the reset draws a new seed and doesn't keep the stored one.
    const std::uint32_t oldSeed = save->GetData_RandomExhaustSeed(0);
    save->ResetData();
    EXPECT_TRUE(save->IsNewGame());
    const std::uint32_t seed = save->GetData_RandomExhaustSeed(0);
    EXPECT_NE(oldSeed, seed);
    // The reserved word at 408 is the one thing a reset leaves.
    EXPECT_TRUE(SameFields(FreshSaveRecord(3, seed).Set("Reserved408", 0xDEADBEEFu), save->GetData()));
    // Set straight in the data. IsNewGame() doesn't look at the theme fields, so a change here
    // alone leaves the game new; the activity round below does count.
    save->GetData().ThemeTripCount[2] = 4;
    EXPECT_TRUE(save->IsNewGame()) << "only the framework's part counts";
    save->SetData_ActivityRound(0, 1);
    EXPECT_FALSE(save->IsNewGame());

    // What the next scene leave writes after "Erase Save Game".
    save->ResetData();
    // The second reset has to undo the trip count and the round set above, and the byte comparison
    // shows that neither reaches the file.
    ASSERT_TRUE(save->WriteAllData());
    EXPECT_EQ(FreshSaveRecord(3, save->GetData_RandomExhaustSeed(0)).Set("Reserved408", 0xDEADBEEFu).Seal().Bytes(),
              MainBytes());
}

TEST_F(GameSaveGameTest, AFailedWriteKeepsTheRecordAndTriesAgain) {
    auto save = Make();
    save->ReadAllData();
    save->SetData_ModCount(4);
    // The player's folder is not a folder for a while.
    const std::string away = dir / "away";
    // A plain file is put where the folder was, so nothing can be created under that path and the
    // write fails whatever rights the test runs with.
    std::filesystem::rename(Folder(), away);
    dir.Write("Players/2/LP-TITLE-0001", std::string("not a folder"));
    EXPECT_FALSE(save->WriteAllData());
    EXPECT_EQ(4u, save->GetData_ModCount());
    // Removes the plain file standing in the folder's place; the rename would fail while it is
    // there.
    std::filesystem::remove(Folder());
    std::filesystem::rename(away, Folder());
    // Nothing is set again in between, so this works only if the failed write left the record
    // still due to be written.
    ASSERT_TRUE(save->WriteAllData());
    EXPECT_EQ(RecordOf(save->GetData()).Seal().Bytes(), MainBytes());
}

TEST_F(GameSaveGameTest, ARecordWithoutItsIdentIsNotWritten) {
    auto save = Make();
    save->ReadAllData();
    // GetData() hands out the live record, so a stray write through it can destroy the ident; the
    // save has to check for that itself.
    save->GetData().Ident = 0;
    EXPECT_FALSE(save->ValidateData());
    testsupport::DebugCapture lines;
    EXPECT_FALSE(save->WriteAllData());
    EXPECT_TRUE(Said(lines, "SaveGame::WriteAllData: Record ident 0x00000000 is not 0xDCBEA1E0", Main()));
    // The check comes before anything touches the disk, so a refused record doesn't even leave an
    // empty file.
    EXPECT_FALSE(testsupport::FileExists(Main()));
}

TEST_F(GameSaveGameTest, WithoutADataFolderNothingIsSaved) {
    // Must come before Make(), since the save looks up its folder when it is built.
    mw::PathRegistry::Destroy();
    testsupport::DebugCapture lines;
    auto save = Make();
    EXPECT_TRUE(lines.Contains("No data folder for the player"));
    // There is a player, only no folder. That is kept apart from playing without one, and it is
    // why the write below reports failure where the memory-only case reports success.
    EXPECT_FALSE(save->IsNoSave());
    EXPECT_TRUE(save->GetPath().empty());
    EXPECT_FALSE(save->ReadAllData());
    EXPECT_EQ(5u, save->GetData_ActivityLevel(0)) << "a new game for the profile's grade";
    // Drops the line from building the save, so that the check below sees only what the two writes
    // say.
    lines.Clear();
    EXPECT_FALSE(save->WriteAllData());
    EXPECT_FALSE(save->WriteAllData());
    EXPECT_TRUE(lines.Lines().empty()) << "said once, as the record was made: " << lines.Lines().front();
    // Puts back the registry this test took away, for whatever runs after it.
    mw::PathRegistry::Create();
}

TEST_F(GameSaveGameTest, OneInstanceThroughCreateAndDestroy) {
    // Make() builds separate instances and doesn't set this pointer, so it starts out null.
    EXPECT_EQ(nullptr, GameSaveGame::s_pSaveGame);
    GameSaveGame::Create();
    GameSaveGame* first = GameSaveGame::s_pSaveGame;
    ASSERT_NE(nullptr, first);
    // A second Create() keeps the existing instance; replacing it would leave earlier pointers
    // dangling.
    GameSaveGame::Create();
    EXPECT_EQ(first, GameSaveGame::s_pSaveGame);
    EXPECT_EQ(Main(), first->GetPath());
    EXPECT_EQ(GameSaveGame::kIdent, first->GetSaveGameDataIdent());
    GameSaveGame::Destroy();
    EXPECT_EQ(nullptr, GameSaveGame::s_pSaveGame);
    // Destroying without an instance has to be harmless, so that shutdown code needn't ask first.
    GameSaveGame::Destroy();
}

} // namespace
