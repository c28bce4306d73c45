// The automatic arena: its grid, the cell of a point, cells switched by the camera, and
// agents listed twice but deleted once.
#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/level/LevelStream.h"
#include "engine/screen/ScreenManager.h"
#include "engine/view/Camera.h"
#include "framework/level/AutomaticArena.h"
#include "tests/framework/level/LevelTestKit.h"
#include "tests/support/FunWriter.h"
#include "tests/support/ProfileScope.h"

using leveltest::ArenaScene;
using leveltest::Ledger;
using leveltest::Prop;
using leveltest::PropFactory;
using mw::FixedPoint;
using testsupport::FunArena;
using testsupport::FunSpawn;

namespace {

std::string Body(const FunArena& a) { return testsupport::FunArenaBody(a); }

} // namespace

TEST(AutomaticArena, ChoosesCellsFromTheScreenAndLaysThemFromItsCorner) {
    struct Case {
        const char* name;
        FunArena arena;
        std::uint32_t cellWidth, cellHeight; // given
        std::uint32_t wantWidth, wantHeight, columns, rows;
        std::int32_t firstLeft, firstTop, firstRight, firstBottom;
    };
    const Case cases[] = {
        {"6400 by 480 on 480 by 272", FunArena::Bounds(0, 6399, 0, 479), 0, 0, 400, 240, 16, 2, 0, 0, 400, 240},
        {"laid from the arena's left and top", FunArena::Bounds(-100, 699, 50, 289), 0, 0, 400, 240, 2, 1, -100, 50,
         300, 290},
        {"given sizes", FunArena::Bounds(0, 999, 0, 99), 250, 50, 250, 50, 4, 2, 0, 0, 250, 50},
        {"an arena smaller than a cell has none", FunArena::Bounds(0, 99, 0, 99), 200, 200, 200, 200, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaScene scene(480, 272);
        std::istringstream in(Body(c.arena));
        mwfw::AutomaticArena arena(scene, in, c.cellWidth, c.cellHeight);
        ASSERT_TRUE(arena.IsReadOk());
        EXPECT_EQ(c.wantWidth, arena.GetCellWidth());
        EXPECT_EQ(c.wantHeight, arena.GetCellHeight());
        EXPECT_EQ(c.columns, arena.GetColumns());
        EXPECT_EQ(c.rows, arena.GetRows());
        ASSERT_EQ(c.columns * c.rows, arena.GetCells().size());
        if (arena.GetCells().empty()) continue;
        const mwfw::Arena& first = *arena.GetCells().front();
        EXPECT_EQ(c.firstLeft, first.GetLeft());
        EXPECT_EQ(c.firstTop, first.GetTop());
        EXPECT_EQ(c.firstRight, first.GetRight());
        EXPECT_EQ(c.firstBottom, first.GetBottom());
        EXPECT_TRUE(first.IsInitialised());
        EXPECT_EQ(static_cast<mw::Agent*>(&arena), first.GetParent());
    }
}

TEST(AutomaticArena, GridsThatCannotBeLaidOutAreRefused) {
    struct Case {
        const char* name;
        FunArena arena;
        std::uint32_t cellWidth, cellHeight;
    };
    const Case cases[] = {
        {"right edge left of the left one", FunArena::Bounds(500, 100, 0, 100), 0, 0},
        {"bottom edge above the top one", FunArena::Bounds(0, 100, 300, 100), 0, 0},
        {"65536 cells", FunArena::Bounds(0, 65535, 0, 1023), 1, 1},
        {"a cell of 32768 pixels", FunArena::Bounds(0, 65535, 0, 10), 32768, 0},
        // A cell's edge is the arena's corner plus whole cells: past the s32 range.
        {"cells reaching past the largest s32 x", FunArena::Bounds(2147483000, 2147483647, 0, 99), 0, 0},
        {"cells reaching past the largest s32 y", FunArena::Bounds(0, 99, 2147483600, 2147483647), 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaScene scene;
        std::istringstream in(Body(c.arena));
        mwfw::AutomaticArena arena(scene, in, c.cellWidth, c.cellHeight);
        EXPECT_FALSE(arena.IsReadOk());
        EXPECT_TRUE(arena.GetCells().empty());
        EXPECT_NE(nullptr, mw::LevelStream::GetFault(in));
    }
}

// Grids that just fit at the ends of the s32 range are laid out, and their cells are
// still tested against the camera (with the margin around them) without overflowing.
TEST(AutomaticArena, GridsAtTheEndsOfTheS32RangeAreLaidOutAndSwitched) {
    struct Case {
        const char* name;
        FunArena arena;
        std::uint32_t cellWidth, cellHeight;
        std::int32_t lastRight, lastBottom;
    };
    const Case cases[] = {
        {"ending at the largest x", FunArena::Bounds(2147483000, 2147483646, 0, 99), 0, 0, 2147483647, 100},
        {"starting at the smallest y", FunArena::Bounds(0, 99, -2147483647 - 1, -2147483000), 0, 0, 100,
         -2147483000},
    };
    testsupport::ProfileScope profile;
    profile->screenWidth = 480;
    profile->screenHeight = 272;
    mw::ScreenManager::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mw::Camera camera;
        Ledger ledger;
        ArenaScene scene;
        scene.factories.Register(new PropFactory(ledger));
        FunArena a = c.arena;
        a.spawns.push_back(FunSpawn::At("Prop", 10, 10));
        std::istringstream in(Body(a));
        mwfw::AutomaticArena arena(scene, in, c.cellWidth, c.cellHeight);
        ASSERT_TRUE(arena.IsReadOk());
        ASSERT_FALSE(arena.GetCells().empty());
        EXPECT_EQ(c.lastRight, arena.GetCells().back()->GetRight());
        EXPECT_EQ(c.lastBottom, arena.GetCells().back()->GetBottom());
        arena.Init();
        arena.Load();
        arena.Update(16);
        EXPECT_EQ(1u, arena.GetAgentCount());
        arena.Unload();
        EXPECT_TRUE(ledger.AllDeletedOnce());
    }
    mw::ScreenManager::Destroy();
}

TEST(AutomaticArena, TheCellOfAPoint) {
    struct Case {
        double x, y;
        std::uint32_t column, row;
    };
    // 400 by 240 cells: the reciprocal of 400 is 163 / 65536, so 400 and 402 are still in
    // column 0. Points left of or above the grid go to the first cell, past it the last.
    const Case cases[] = {{0, 0, 0, 0},      {400, 0, 0, 0},   {402, 0, 0, 0},    {403, 0, 1, 0},
                          {6399, 479, 15, 1}, {9000, 900, 15, 1}, {-10, 0, 0, 0}, {100, -5, 0, 0},
                          {-70000, 300, 0, 1}};
    ArenaScene scene;
    std::istringstream in(Body(FunArena::Bounds(0, 6399, 0, 479)));
    mwfw::AutomaticArena arena(scene, in, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(arena.GetCells()[c.row * 16 + c.column], arena.GetCellAt(FixedPoint(c.x), FixedPoint(c.y)));
    }
    // The grid starts at the arena's corner.
    std::istringstream shifted(Body(FunArena::Bounds(1000, 1799, 0, 239)));
    mwfw::AutomaticArena offset(scene, shifted, 400, 240);
    EXPECT_EQ(offset.GetCells()[0], offset.GetCellAt(FixedPoint(1100), FixedPoint(10)));
    EXPECT_EQ(offset.GetCells()[1], offset.GetCellAt(FixedPoint(1500), FixedPoint(10)));
}

class AutomaticArenaLevel : public ::testing::Test {
protected:
    void SetUp() override {
        profile->screenWidth = 480;
        profile->screenHeight = 272;
        mw::ScreenManager::Create();
        camera = new mw::Camera();
        scene = new ArenaScene();
        scene->factories.Register(new PropFactory(ledger));
        // Four 400-pixel cells in a row, two props in each.
        FunArena a = FunArena::Bounds(0, 1599, 0, 239);
        for (int i = 0; i < 8; ++i) a.spawns.push_back(FunSpawn::At("Prop", 50 + 200 * i, 100).With("id", i));
        std::istringstream in(Body(a));
        arena = new mwfw::AutomaticArena(*scene, in, 400, 240);
        arena->Init();
        arena->Load();
    }
    void TearDown() override {
        delete arena;
        delete scene;
        delete camera;
        mw::ScreenManager::Destroy();
    }
    // Looks at x (camera centre), then one update.
    void LookAt(double x) {
        camera->SnapToPosition(mw::Vector3(FixedPoint(x), FixedPoint(120), FixedPoint()));
        camera->Update(16);
        arena->Update(16);
    }
    std::string EnabledCells() const {
        std::string s;
        for (mwfw::Arena* cell : arena->GetCells()) s += cell->IsEnabled() ? '1' : '0';
        return s;
    }
    Prop* Named(std::uint32_t name) { return static_cast<Prop*>(arena->GetAgentByName(name)); }

    testsupport::ProfileScope profile;
    Ledger ledger;
    mw::Camera* camera = nullptr;
    ArenaScene* scene = nullptr;
    mwfw::AutomaticArena* arena = nullptr;
};

TEST_F(AutomaticArenaLevel, CellsNearTheCameraAreOnAsItPans) {
    struct Case {
        double x;
        const char* cells;
    };
    // The view is 480 wide; a cell counts as near while its bounds grown by 25 pixels
    // reach the view, touching included.
    const Case cases[] = {{240, "1100"}, {665, "1110"}, {666, "0110"}, {1000, "0111"}, {1359, "0011"}, {240, "1100"}};
    for (const Case& c : cases) {
        LookAt(c.x);
        EXPECT_EQ(c.cells, EnabledCells()) << "camera at " << c.x;
    }
    // Only the agents of enabled cells are updated.
    LookAt(240);
    EXPECT_EQ(8u, arena->GetAgentCount());
    const int near = Named(0)->updates;
    const int far = Named(7)->updates;
    LookAt(240);
    EXPECT_EQ(near + 1, Named(0)->updates);
    EXPECT_EQ(far, Named(7)->updates);
    EXPECT_FALSE(Named(7)->IsEnabled());
}

TEST_F(AutomaticArenaLevel, AgentsListedTwiceAreDeletedOnce) {
    LookAt(240);
    ASSERT_EQ(8u, arena->GetAgentCount());
    // One destroys itself while its cell updates; one is destroyed from outside; the
    // rest go with the unload.
    Named(1)->destroyOnUpdate = true;
    Named(2)->Destroy();
    EXPECT_EQ(1, ledger.deleted[3]);
    EXPECT_EQ(nullptr, arena->GetAgentByName(2));
    LookAt(240);
    EXPECT_EQ(1, ledger.deleted[2]);
    EXPECT_EQ(6u, arena->GetAgentCount());
    EXPECT_EQ(nullptr, arena->GetAgentByName(1));

    // An agent moved into another cell is still taken out of the one holding it.
    Prop* mover = Named(0);
    mover->SetPosition(mw::Vector3(FixedPoint(1500), FixedPoint(100), FixedPoint()));
    arena->RemoveExternalAgent(mover);
    EXPECT_FALSE(arena->GetCells()[0]->ContainsAgent(mover));
    EXPECT_FALSE(arena->ContainsAgent(mover));
    arena->AddExternalAgent(mover);
    EXPECT_TRUE(arena->GetCells()[3]->ContainsAgent(mover));

    arena->Unload();
    EXPECT_TRUE(ledger.AllDeletedOnce());
    EXPECT_EQ(8, ledger.made);
}

// Right after Load the own list still has the agents queued; one that destroys itself in
// its cell's first update is deleted by the cell and never listed.
TEST_F(AutomaticArenaLevel, AnAgentGoneBeforeItIsListedIsNeverListed) {
    Prop* first = static_cast<Prop*>(arena->GetCells()[0]->GetAgentById(0));
    ASSERT_NE(nullptr, first);
    const int serial = first->Serial();
    first->destroyOnUpdate = true;
    LookAt(240);
    EXPECT_EQ(1, ledger.deleted[serial]);
    EXPECT_EQ(7u, arena->GetAgentCount());
    EXPECT_EQ(nullptr, arena->GetAgentByName(0));
    arena->Unload();
    EXPECT_TRUE(ledger.AllDeletedOnce());
}

TEST_F(AutomaticArenaLevel, AGuardKeepsItOpenAfterLoad) {
    ArenaScene guarded;
    guarded.factories.Register(new PropFactory(ledger));
    FunArena a = FunArena::Bounds(0, 799, 0, 239);
    a.spawns.push_back(FunSpawn::At("Prop", 700, 100).With("guard", 1));
    std::istringstream in(Body(a));
    mwfw::AutomaticArena automatic(guarded, in, 400, 240);
    automatic.Init();
    automatic.Load();
    LookAt(240);
    automatic.Update(16);
    EXPECT_FALSE(automatic.IsDone());
    automatic.Unload();
}
