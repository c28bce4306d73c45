/*
 * Checks how the scene manager picks the next scene from its table, without running a frame. Each
 * fixture test gets a new manager filled with the rows below, puts one of them in the current
 * place with a chosen return id, and asks for the next scene from there. The remaining checks hold
 * the framework's own rows to a fixed layout and tie the background music to the manager's
 * lifetime.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "engine/sound/SoundManager.h"
#include "framework/scene/DebugSettingsScene.h"
#include "framework/scene/SceneData.h"
#include "framework/scene/SceneManager.h"
#include "tests/support/DebugCapture.h"

namespace {

using mwfw::DebugSettingsScene;
using mwfw::ExitReason;
using mwfw::SceneData;
using mwfw::SceneManager;

const std::uint32_t kMain = SceneManager::kMainSceneId;
const std::uint32_t kSettings = SceneManager::kSettingsSceneId;

// Rows as a game's table would hold them.
const SceneData kRows[] = {
    {20, "Quiz", {0, 0, 16, 0, 0, 0, 0}, 0},
    {16, "Reward", {0, 0, 0, 0, 0, 0, 0}, 0},
    {29, "Picker", {kMain, 0, 0, 0, 0, 0, 0}, 0},
    {21, "World", {0, kSettings, 0, 0, 0, 0, 0}, 0},
    {40, "Lost", {0, 0, 99, 0, 0, 0, 0}, 0},
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager.reset(new SceneManager);
        for (const SceneData& row : kRows) m_manager->AddSceneRow(&row);
    }
    // The current row: a table row with a return id.
    void At(std::uint32_t id, std::uint32_t returnId) {
        // The return id goes into a copy, so the table row keeps its 0 and later lookups still
        // start clean.
        SceneData row = m_manager->GetSceneDataFromTable(id);
        row.returnId = returnId;
        m_manager->SetSceneData(row);
    }

    std::unique_ptr<SceneManager> m_manager;
};

// The reason is the index into the row's next list: scene 20 with eCompleted (2) reads 16. A zero
// entry falls back to the return id, and when that is 0 or the settings scene, to the current
// scene itself. eLeaveTitle has no entry in the row and leads to the main scene even though the
// return id is 29.
TEST_F(SceneManagerTest, NextSceneFollowsTheRowThenTheReturnIdThenTheSceneItself) {
    struct Case {
        std::uint32_t at;
        std::uint32_t returnId;
        ExitReason::eExitReason reason;
        std::uint32_t next;
    };
    const Case cases[] = {
        {20, 0, ExitReason::eCompleted, 16},     // the row's entry
        {29, 0, ExitReason::eExitConfirmed, kMain}, // back to the main menu
        {20, 29, ExitReason::eBack, 29},         // no entry: where it came from
        {20, kSettings, ExitReason::eBack, 20},  // reached from the settings scene: made again
        {20, 0, ExitReason::eBack, 20},          // the first scene: made again
        {20, 29, ExitReason::eLeaveTitle, kMain}, // leaving the title
        {kSettings, 21, ExitReason::eCompleted, 21}, // the settings scene returns where it was opened
        {kSettings, 21, ExitReason::eBonus, 21},
        {kSettings, 21, ExitReason::eExitConfirmed, 21},
        {21, 0, ExitReason::eSettings, kSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << " from " << c.returnId << ", reason " << c.reason);
        At(c.at, c.returnId);
        const SceneData next = m_manager->GetNextScene(c.reason);
        EXPECT_EQ(c.next, next.id);
        EXPECT_EQ(0u, next.returnId); // a copy of the table row
    }
}

// Both failures end in the current scene and not in an empty row: 40 names 99 on completion, which
// the table lacks, and 8 lies outside the known reasons. Only a direct lookup of a missing id
// gives back the zeroed row.
TEST_F(SceneManagerTest, NextSceneWithoutARowOrReasonMakesTheSceneAgain) {
    testsupport::DebugCapture debug;
    At(40, 29);
    EXPECT_EQ(40u, m_manager->GetNextScene(ExitReason::eCompleted).id);
    EXPECT_TRUE(debug.Contains("SceneManager::GetSceneDataFromTable: no row for scene 99"));
    EXPECT_TRUE(debug.Contains("SceneManager::GetNextScene: scene 99 has no row, scene 40 is made again"));
    EXPECT_EQ(40u, m_manager->GetNextScene(static_cast<ExitReason::eExitReason>(8)).id);
    EXPECT_TRUE(debug.Contains("SceneManager::GetNextScene: no exit reason 8"));
    EXPECT_FALSE(m_manager->HasSceneRow(99)); // the table is not changed
    const SceneData missing = m_manager->GetSceneDataFromTable(77);
    EXPECT_EQ(0u, missing.id);
    EXPECT_EQ('\0', missing.name[0]);
}

TEST_F(SceneManagerTest, DoneSceneRecordsWhereTheNewSceneCameFrom) {
    At(20, 0);
    // Row 20 gives 16 for this reason, and the scene being left becomes the return id. With no
    // frame run afterwards, the change is still pending.
    m_manager->DoneScene(ExitReason::eCompleted);
    EXPECT_EQ(16u, m_manager->GetPendingSceneData().id);
    EXPECT_EQ(20u, m_manager->GetPendingSceneData().returnId);
    EXPECT_TRUE(m_manager->IsChangePending());
}

TEST_F(SceneManagerTest, FrameworkRowsAre68ByteRecordsInTheirOrder) {
    // The sizes add up as 4 for the id, 32 for the name, 7 x 4 for the next list and 4 for the
    // return id: 68.
    EXPECT_EQ(68u, sizeof(SceneData));
    EXPECT_EQ(4u, offsetof(SceneData, name));
    EXPECT_EQ(36u, offsetof(SceneData, next));
    EXPECT_EQ(64u, offsetof(SceneData, returnId));
    const SceneData* t = mwfw::FrameworkSceneData::Table;
    EXPECT_EQ(kMain, t[0].id);
    EXPECT_STREQ("Main", t[0].name);
    EXPECT_EQ(kSettings, t[1].id);
    EXPECT_STREQ("Settings", t[1].name);
    EXPECT_EQ(SceneManager::kPanicSceneId, t[2].id);
    EXPECT_STREQ("Panic", t[2].name);
    for (int r = 0; r < 3; ++r) {
        for (unsigned reason = 0; reason < ExitReason::kRowReasons; ++reason)
            EXPECT_EQ(reason == ExitReason::eCompleted && t[r].id != kSettings ? kMain : 0u, t[r].next[reason])
                << t[r].name << " " << reason;
        EXPECT_EQ(0u, t[r].returnId);
        // SetUp adds only the game's rows, so the manager has to know these by itself.
        EXPECT_TRUE(m_manager->HasSceneRow(t[r].id));
    }
}

TEST(SceneManagerLifeTest, ConstructionSetsTheMusicAndTitleExitReasonAndDestructionLetsGo) {
    const std::uint32_t ids[] = {0};
    const std::uint32_t slots[] = {1};
    mw::SoundManager::Create(1, ids, slots);
    testsupport::DebugCapture debug;
    {
        SceneManager manager;
        EXPECT_TRUE(debug.Contains("SceneManager::SceneManager()"));
        EXPECT_EQ(ExitReason::eLeaveTitle, manager.m_TitleExitReason);
        EXPECT_EQ(0u, manager.GetSceneId());
        EXPECT_EQ(0u, manager.GetPendingSceneData().id);
        EXPECT_EQ(nullptr, manager.GetScene());
        EXPECT_FALSE(manager.IsChangePending());
        EXPECT_EQ(&manager.GetBackgroundMusic(), mw::SoundManager::sm_pInstance->GetBackgroundMusic());
        EXPECT_EQ(100u, manager.GetBackgroundMusic().GetVolume());
        EXPECT_EQ(0, manager.GetBackgroundMusic().GetPan());
        EXPECT_TRUE(manager.GetBackgroundMusic().GetLoop());
        EXPECT_TRUE(manager.CreateScene(kSettings)); // the framework's own scene: the debug settings
        ASSERT_NE(nullptr, manager.GetScene());
        EXPECT_EQ(&DebugSettingsScene::typeInfo, manager.GetScene()->GetTypeInfo());
        EXPECT_FALSE(manager.CreateCurrScene());
    }
    // The sound manager was holding the address of the manager's music, which would dangle if
    // destruction did not clear it.
    EXPECT_EQ(nullptr, mw::SoundManager::sm_pInstance->GetBackgroundMusic());
    mw::SoundManager::Destroy();
}

} // namespace
