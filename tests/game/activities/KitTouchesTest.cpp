// The kit's touches land where a test means them: on the hotspot of the n-th of several
// animations over one data, held as long as asked, dragged through even steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "game/activities/GameActivityScene.h"
#include "game/activities/GameQuestionManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameActivityKit.h"

namespace {

// Three tiles in a row over one animation data; every stylus event is logged with the
// tile under it (-1 for none) and its point.
class Tiles : public game::GameActivityScene {
public:
    Tiles() : GameActivityScene(true), m_Questions(game::SceneId::eFillInTheBlank) {
        for (int i = 0; i < 3; ++i) {
            m_pTiles[i] = NewAnimation("Tile", mw::Vector3(100 + 120 * i, 100, 2 + i));
            m_pTiles[i]->Hold(mw::HashConst("Idle"));
        }
    }
    ~Tiles() override {
        for (mw::TileAnimation*& tile : m_pTiles) DeleteAnimation(tile);
    }
    mwfw::QuestionManager* GetQuestionManager() override { return &m_Questions; }
    void StylusDown(const mw::Vector2& p) override { Log("down", p); }
    void StylusHeld(const mw::Vector2& p) override { Log("held", p); }
    void StylusUp(const mw::Vector2& p) override { Log("up", p); }

    struct Event {
        std::string what;
        int tile;
        int x;
    };
    std::vector<Event> events;

private:
    void Log(const char* what, const mw::Vector2& p) {
        int tile = -1;
        for (int i = 0; i < 3; ++i)
            if (m_pTiles[i]->HitTest(p)) tile = i;
        events.push_back(Event{what, tile, p.x.ToInt()});
    }

    game::GameQuestionManager m_Questions;
    mw::TileAnimation* m_pTiles[3];
};

struct TouchesTest : ::testing::Test {
    void SetUp() override {
        kit.WritePanel("Tile", testsupport::PanelSpec(40, 40, 0x40A0E0FFu, {"Idle"}, 1, {20, 20}));
        ASSERT_TRUE(kit.Start(game::SceneId::eFillInTheBlank, [](bool) { return new Tiles; }));
        kit.Pump(2);
        scene = kit.SceneAs<Tiles>();
        ASSERT_NE(nullptr, scene);
    }
    testsupport::GameActivityKit kit;
    Tiles* scene = nullptr;
};

TEST_F(TouchesTest, EachInstanceIsTappedAndHeldOnItsOwnHotspot) {
    ASSERT_EQ(3u, kit.Instances("Tile").size());
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        scene->events.clear();
        ASSERT_TRUE(kit.HoldHotspot("Tile", 4, n));
        kit.Pump(2);
        ASSERT_EQ(6u, scene->events.size());
        EXPECT_EQ("down", scene->events.front().what);
        EXPECT_EQ("up", scene->events.back().what);
        for (const Tiles::Event& e : scene->events) EXPECT_EQ(n, e.tile) << e.what;
        EXPECT_EQ(100 + 120 * n, scene->events.front().x);
    }
    EXPECT_FALSE(kit.TapHotspot("Tile", 3));
}

TEST_F(TouchesTest, ADragMovesInEvenStepsFromAnInstanceToARectangle) {
    ASSERT_TRUE(kit.Drag({"Tile", 0}, testsupport::ActivityKit::Spot::Rect(320, 80, 360, 120), 4));
    kit.Pump();
    // The places the stylus passed, each once (a held stylus may be reported twice at one).
    std::vector<int> xs;
    for (const Tiles::Event& e : scene->events)
        if (xs.empty() || xs.back() != e.x) xs.push_back(e.x);
    EXPECT_EQ((std::vector<int>{100, 160, 220, 280, 340}), xs);
    EXPECT_EQ("down", scene->events.front().what);
    EXPECT_EQ("up", scene->events.back().what);
    EXPECT_EQ(0, scene->events.front().tile);
    EXPECT_EQ(2, scene->events.back().tile);
}

} // namespace
