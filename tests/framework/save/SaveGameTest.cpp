// The framework's save record for parameters other than the game's: a small title with 2
// activities, 3 badges, 4 scenes and 2 random slots, whose record is the framework's part
// alone.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/files/PathRegistry.h"
#include "framework/save/RecordWriter.h"
#include "framework/save/SaveGame.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;
typedef mwfw::SaveGameData<2, 3, 4, 2> TinyData;

class TinySaveGame : public mwfw::SaveGame<2, 3, 4, 2> {
public:
    // The base is constructed before m_Record, so it gets the address of a member that has not
    // been initialized yet. That pointer may be kept but not written through during base
    // construction, because m_Record() runs afterwards.
    TinySaveGame() : mwfw::SaveGame<2, 3, 4, 2>(&m_Record, TinyData::kSize, "/Tiny.sav"), m_Record() {}
    // Four different bytes, so a swapped byte order would show when the file is read back.
    std::uint32_t GetSaveGameDataIdent() override { return 0x01020304u; }
    TinyData& Record() { return m_Record; }

private:
    TinyData m_Record;
};

// Reads four bytes, lowest first. at() throws on a short file instead of reading past it. The top
// byte is cast before its shift because an unsigned char promotes to int, and a value such as 0x99
// shifted by 24 would not fit a signed int.
std::uint32_t LE32(const Bytes& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

class SaveGameTest : public ::testing::Test {
protected:
    // The profile is filled in before the registry is created. Root, player 1 and package LP-TINY
    // are the parts that Main() spells out again, so a change here needs the same change there.
    SaveGameTest() {
        profile->dataRoot = dir / "Players";
        profile->packageId = "LP-TINY";
        profile->playerId = 1;
        profile->grade = 0;
        mw::PathRegistry::Create();
    }
    // Runs before the members are destroyed, so the registry goes while the profile and the
    // temporary directory still exist.
    ~SaveGameTest() override { mw::PathRegistry::Destroy(); }

    std::string Main() const { return dir / "Players/1/LP-TINY/Tiny.sav"; }

    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
};

// Each offset is the previous one plus count times element size, rounded up where the next type
// needs it. SceneCount starts at 24 and holds 4 values of 2 bytes, so SceneUnlocked starts at 32;
// FirstActivation ends at 63, so PlayTime moves to 64.
TEST(SaveGameDataLayout, FieldsSitAtTheirNaturalAlignmentInOrder) {
    struct Case {
        const char* field;
        std::size_t offset;
        std::size_t want;
    } cases[] = {
        {"Ident", TinyData::kIdent, 0},
        {"Grade", TinyData::kGrade, 4},
        {"ActivityLevel", TinyData::kActivityLevel, 5},
        {"ActivitySublevel", TinyData::kActivitySublevel, 7},
        {"ActivityRound", TinyData::kActivityRound, 10}, // 9 rounded up to 16 bits
        {"ActivityCa", TinyData::kActivityCa, 14},
        {"ActivityWa", TinyData::kActivityWa, 18},
        {"ActivityPlayedTutorial", TinyData::kActivityPlayedTutorial, 22},
        {"SceneCount", TinyData::kSceneCount, 24},
        {"SceneUnlocked", TinyData::kSceneUnlocked, 32},
        {"SceneCompleted", TinyData::kSceneCompleted, 36},
        {"Badge", TinyData::kBadge, 40},
        {"RandomExhaustSeed", TinyData::kRandomExhaustSeed, 44}, // 43 rounded up to 32 bits
        {"RandomExhaustIndex", TinyData::kRandomExhaustIndex, 52},
        {"UnlockedCount", TinyData::kUnlockedCount, 60},
        {"LastSeenUnlockedCount", TinyData::kLastSeenUnlockedCount, 61},
        {"FirstActivation", TinyData::kFirstActivation, 62},
        {"PlayTime", TinyData::kPlayTime, 64},
        {"ModCount", TinyData::kModCount, 68},
        {"size", TinyData::kSize, 72},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, c.offset) << c.field;
}

TEST(RecordWriterTest, WritesLittleEndianAndNeverPastTheEnd) {
    // The 0xEE filler makes a byte that was never written recognizable.
    Bytes buffer(8, 0xEE);
    mwfw::RecordWriter out(buffer.data(), buffer.size());
    // An odd start shows that the writer itself adds no alignment: 1 + 2 + 4 leaves the position
    // at 7 of 8.
    out.Seek(1);
    out.U16(0xBBAA);
    out.U32(0x44332211);
    EXPECT_TRUE(out.Ok());
    EXPECT_EQ((Bytes{0xEE, 0xAA, 0xBB, 0x11, 0x22, 0x33, 0x44, 0xEE}), buffer) << "bytes not written keep theirs";
    // A value that does not fit is refused whole; its first byte is not squeezed into the last
    // free place.
    out.U16(0xFFFF); // one byte left
    EXPECT_FALSE(out.Ok());
    EXPECT_EQ(0xEE, buffer[7]);
    EXPECT_FALSE(out.Seek(9));
    // A null buffer fails on the first write even though the stated size would have room.
    mwfw::RecordWriter none(nullptr, 4);
    none.U8(1);
    EXPECT_FALSE(none.Ok());
}

TEST_F(SaveGameTest, EveryFieldIsStoredAtItsOffset) {
    TinySaveGame save;
    // The temporary directory holds no save yet, so the read reports failure and leaves new-game
    // values, which the checks of bytes 5 and 7 rely on.
    ASSERT_FALSE(save.ReadAllData());
    // The setters use the last index of each array, so the element size counts as well as the
    // start: SceneCount 3 lands at 24 + 3 * 2 = 30, Badge 2 at 40 + 2 = 42.
    save.SetData_ActivityLevel(1, 0x21);
    save.SetData_ActivitySublevel(1, 0x22);
    save.SetData_ActivityRound(1, 0xA1B1);
    save.SetData_ActivityCa(1, 0xA2B2);
    save.SetData_ActivityWa(1, 0xA3B3);
    save.SetData_ActivityPlayedTutorial(1, true);
    save.SetData_SceneCount(3, 0xC1D1);
    save.SetData_SceneUnlocked(3, true);
    save.SetData_SceneCompleted(3, true);
    save.SetData_Badge(2, true);
    save.SetData_RandomExhaustSeed(1, 0x11223344);
    save.SetData_RandomExhaustIndex(1, 0x55667788);
    save.SetData_UnlockedCount(0x31);
    save.SetData_LastSeenUnlockedCount(0x32);
    save.SetData_FirstActivation(false);
    save.SetData_PlayTime(0x99AABBCC);
    save.SetData_ModCount(0x0D0E0F10);
    ASSERT_TRUE(save.WriteAllData());
    const Bytes b = testsupport::ReadFileBytes(Main());
    ASSERT_EQ(TinyData::kSize, b.size());
    EXPECT_EQ(0x01020304u, LE32(b, 0));
    EXPECT_EQ(0, b[4]) << "grade 0";
    EXPECT_EQ(2, b[5]) << "grade 0 starts at level 2";
    EXPECT_EQ(0x21, b[6]);
    EXPECT_EQ(1, b[7]);
    EXPECT_EQ(0x22, b[8]);
    // Round 1 sits at 10 + 2 = 12, low byte first. Ca and Wa are checked by one byte each: 16 is
    // the low byte of Ca 1, 21 the high byte of Wa 1.
    EXPECT_EQ(0xB1, b[12]);
    EXPECT_EQ(0xA1, b[13]);
    EXPECT_EQ(0xB2, b[16]);
    EXPECT_EQ(0xA3, b[21]);
    EXPECT_EQ(1, b[23]);
    EXPECT_EQ(0xD1, b[30]);
    EXPECT_EQ(0xC1, b[31]);
    EXPECT_EQ(1, b[35]);
    EXPECT_EQ(1, b[39]);
    EXPECT_EQ(1, b[42]);
    // Second slots of the 32-bit arrays: 44 + 4 = 48 for the seed and 52 + 4 = 56 for the index.
    EXPECT_EQ(0x11223344u, LE32(b, 48));
    EXPECT_EQ(0x55667788u, LE32(b, 56));
    EXPECT_EQ(0x31, b[60]);
    EXPECT_EQ(0x32, b[61]);
    EXPECT_EQ(0, b[62]);
    EXPECT_EQ(0x99AABBCCu, LE32(b, 64));
    EXPECT_EQ(0x0D0E0F10u, LE32(b, 68));

    // A second object has its own record, so these values can only have come from the file.
    TinySaveGame again;
    ASSERT_TRUE(again.ReadAllData());
    EXPECT_EQ(0xA3B3u, again.GetData_ActivityWa(1));
    EXPECT_EQ(0x55667788u, again.GetData_RandomExhaustIndex(1));
}

TEST_F(SaveGameTest, ANewGameSeedsEverySlotAndResetsOnlyWhatItShould) {
    TinySaveGame save;
    save.ReadAllData();
    // Both slots get the same nonzero seed.
    EXPECT_NE(0u, save.GetData_RandomExhaustSeed(0));
    EXPECT_EQ(save.GetData_RandomExhaustSeed(0), save.GetData_RandomExhaustSeed(1));
    // Values that differ from the new-game ones, so that what is kept and what is reset can be
    // told apart.
    save.SetData_RandomExhaustSeed(0, 77);
    save.SetData_RandomExhaustIndex(0, 5);
    save.SetData_ActivityLevel(0, 9);
    save.InitializeData(&save.Record(), false, false);
    EXPECT_EQ(77u, save.GetData_RandomExhaustSeed(0)) << "without reset the seed stays";
    EXPECT_EQ(0u, save.GetData_RandomExhaustIndex(0));
    EXPECT_EQ(2u, save.GetData_ActivityLevel(0));
}

TEST_F(SaveGameTest, AResetGivesNewLevelDataForWhateverGradeTheProfileReports) {
    // 0 and 8 are the ends of the valid range; 99 and 255 lie outside it.
    for (std::uint32_t grade : {0u, 8u, 99u, 255u}) {
        SCOPED_TRACE(grade);
        profile->grade = grade;
        TinySaveGame save;
        for (int i = 0; i < 2; ++i) {
            // None of these is a default, so a field that ResetData missed would keep its old
            // value and fail below.
            save.SetData_ActivityLevel(i, 77);
            save.SetData_ActivitySublevel(i, 0);
            save.SetData_ActivityCa(i, 5);
            save.SetData_ActivityPlayedTutorial(i, true);
        }
        save.ResetData();
        for (int i = 0; i < 2; ++i) {
            // The raw grade can be used here although the record stores 255 for 99, because
            // DefaultLevel gives 1 for both.
            EXPECT_EQ(TinySaveGame::DefaultLevel(static_cast<std::uint8_t>(grade), false), save.GetData_ActivityLevel(i));
            EXPECT_EQ(1u, save.GetData_ActivitySublevel(i));
            EXPECT_EQ(0u, save.GetData_ActivityCa(i));
            EXPECT_EQ(0u, save.GetData_ActivityPlayedTutorial(i));
        }
        // A grade out of range is none to the player profile.
        EXPECT_EQ(grade <= 8 ? grade : 255u, save.GetData_Grade());
    }
}

TEST_F(SaveGameTest, DefaultLevels) {
    // Grade plus 2, from 2 for grade 0 to 10 for grade 8.
    const std::uint8_t want[] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (std::uint8_t grade = 0; grade <= 8; ++grade) {
        EXPECT_EQ(want[grade], TinySaveGame::DefaultLevel(grade, false));
        EXPECT_EQ(1, TinySaveGame::DefaultLevel(grade, true)) << "a run that saves nothing";
    }
    // Grades above 8 fall back to level 1, including 254 and 255 at the top of the byte.
    for (int grade : {9, 99, 254, 255}) EXPECT_EQ(1, TinySaveGame::DefaultLevel(static_cast<std::uint8_t>(grade), false));
}

} // namespace
