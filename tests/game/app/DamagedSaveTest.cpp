// The title started on a damaged save file with a whole copy beside it.
#include <functional>

#include <gtest/gtest.h>

#include "game/save/GameSaveGame.h"
#include "tests/game/app/GameAppRig.h"
#include "tests/support/SaveGameWriter.h"

namespace apptest {
namespace {

using testsupport::SaveRecord;

// The title plays the copy, and leaving, which saves, keeps that copy as the backup: the
// damage costs the progress since the copy, never the copy.
TEST(DamagedSaveTest, TheTitlePlaysTheWholeCopyAndLeavingKeepsIt) {
    const struct Case {
        const char* what;
        bool sealed; // written with a checksum; false: as records were before they had one
        std::function<void(SaveRecord&)> damage;
    } cases[] = {
        {"FallbackSceneId 2048", false, [](SaveRecord& r) { r.Set("FallbackSceneId", 0x800); }},
        {"a scene count 128 higher", true, [](SaveRecord& r) { r.Flip(160 + 2 * 11, 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameAppRig rig(2, 3);
        SaveRecord good = testsupport::BusySaveRecord(3);
        SaveRecord newer = SaveRecord(good).Set("TripCount", 8).Set("Badge", 1, 1);
        if (c.sealed) {
            good.Seal();
            newer.Seal();
        }
        c.damage(newer);
        const std::string folder = std::string("Players/2/") + kPackageId;
        const std::string bak = rig.data.Write(folder + "/SaveGame.bin.bak", good.Bytes());
        rig.data.Write(folder + "/SaveGame.bin", newer.Bytes());

        rig.Enter();
        rig.Frame();
        ASSERT_NE(nullptr, game::GameSaveGame::s_pSaveGame);
        EXPECT_EQ(7u, game::GameSaveGame::s_pSaveGame->GetData().TripCount);
        EXPECT_EQ(0u, game::GameSaveGame::s_pSaveGame->GetData_Badge(1));
        rig.Exit();

        // The good record; one saved without a checksum gets it at the first save, which
        // leaving's second save moves to the copy.
        EXPECT_EQ(SaveRecord(good).Seal().Bytes(), testsupport::ReadFileBytes(bak));
        const SavedRecord saved = ReadSave();
        EXPECT_TRUE(saved.exists);
        EXPECT_EQ(0u, saved.firstActivation);
        EXPECT_EQ((std::vector<std::uint32_t>{0, 3, 6, 9, 12, 15, 18, 21, 24}), saved.badges);
    }
}

} // namespace
} // namespace apptest
