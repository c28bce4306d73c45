// The animation engine's draw list: depth order, stable sorting, update and draw walks,
// culling and picking.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationComparer.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimation.h"
#include "tests/engine/anim/TileAnimTestKit.h"

using mw::Animation;
using mw::AnimationEngine;
using mw::FixedPoint;

namespace {

// Records what the engine asks of it.
class Probe : public Animation {
public:
    // The log is held by pointer and the depth is written directly into the position. The optional
    // flag reports destruction, for the ownership test.
    Probe(std::vector<std::string>* log, const char* name, double z, bool* destroyed = nullptr)
        : m_log(log), m_name(name), m_destroyed(destroyed) {
        m_Position.z = FixedPoint(z);
    }
    ~Probe() override {
        if (m_destroyed) *m_destroyed = true;
    }
    void Update(std::uint32_t) override { m_log->push_back("update " + m_name); }
    void Draw() override { m_log->push_back("draw " + m_name); }
    void DrawBuffered(mw::RenderBuffer2D&) override { m_log->push_back("buffered " + m_name); }
    void UnloadOffscreenResources() override { m_log->push_back("unload " + m_name); }
    // This and the two hit tests ignore their arguments and return the public flags, so a test
    // decides the answers without any geometry.
    bool IsOnScreen(const mw::Rectangle&) const override { return onScreen; }
    bool HitTest(const mw::Vector2&) const override { return hit; }
    bool HitTestBounds(const mw::Vector2&) const override { return hitBounds; }
    void SetZ(double z) { m_Position.z = FixedPoint(z); }

    bool onScreen = true;
    bool hit = false;
    bool hitBounds = false;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    bool* m_destroyed;
};

// Lists the depths in list order. The values used with it are multiples of a quarter, which
// convert exactly.
std::vector<double> Depths(const AnimationEngine& engine) {
    std::vector<double> z;
    for (const Animation* a : engine.GetAnimations()) z.push_back(a->GetDepth().ToDouble());
    return z;
}

// The log is a fixture member, so it outlives the probes and engines made in a test body.
class AnimationEngineTest : public TileAnimTest {
protected:
    std::vector<std::string> log;
};

} // namespace

TEST_F(AnimationEngineTest, KeptInDepthOrderAsAnimationsAreAdded) {
    AnimationEngine engine;
    Probe a(&log, "a", 1.25), b(&log, "b", 2.0), c(&log, "c", 1.5);
    engine.AddAnimation(&a);
    engine.AddAnimation(&b);
    // By its whole-number key, 1, this one would go before the entry at 1.25. The depths read next
    // must still come out sorted.
    engine.AddAnimation(&c);
    EXPECT_EQ((std::vector<double>{1.25, 1.5, 2.0}), Depths(engine)) << "in order before any update";
    engine.Update(16);
    EXPECT_EQ((std::vector<double>{1.25, 1.5, 2.0}), Depths(engine));
    // Updates walk the list from the smallest depth to the largest, the opposite way to drawing.
    EXPECT_EQ((std::vector<std::string>{"update a", "update c", "update b"}), log);
}

TEST_F(AnimationEngineTest, EqualDepthsKeepTheirInsertionRule) {
    struct Case {
        double z;
        std::vector<std::string> drawn; // back to front
    };
    // Whole z: the second goes after the first, so it is drawn first (behind).
    // Fractional z: the second goes before the first and is drawn last (in front).
    const Case cases[] = {{1.0, {"buffered second", "buffered first"}}, {1.5, {"buffered first", "buffered second"}}};
    for (const Case& c : cases) {
        log.clear();
        AnimationEngine engine;
        // Both cases have the key 1. At 1.0 no entry is deeper than 1, so the second goes to the
        // end, and drawing starts from the end. At 1.5 the first is deeper than 1, so the second
        // goes before it. The stable sort keeps either order.
        Probe first(&log, "first", c.z), second(&log, "second", c.z);
        engine.AddAnimation(&first);
        engine.AddAnimation(&second);
        engine.Update(0);
        log.clear();
        engine.Draw();
        EXPECT_EQ(c.drawn, log) << c.z;
    }
}

// Depths changed, or animations added, between updates: the list ends as linking each new
// one before the first entry deeper than its whole-number key, then a stable sort of the
// whole list, would leave it, whichever animations moved and however far.
TEST_F(AnimationEngineTest, AddsAndDepthChangesFileAsAStableSortWould) {
    const int kCount = 40;
    std::vector<std::unique_ptr<Probe>> probes;
    AnimationEngine engine;
    // A fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, because the low bits of this kind of generator repeat after a
        // short period.
        return (seed >> 16) % range;
    };
    // Few distinct depths, whole and fractional, so equal depths are common.
    auto depth = [&next]() { return static_cast<double>(next(6)) * 0.5 - 1.0; };
    // Depths run from -1 to 1.5 in steps of a half. That is six values for 40 probes, so ties are
    // certain.
    for (int i = 0; i < kCount; ++i) {
        probes.emplace_back(new Probe(&log, "p", depth()));
        engine.AddAnimation(probes.back().get());
    }
    engine.Update(0);
    for (int round = 0; round < 30; ++round) {
        // Copied before this round's changes; the same changes are then made to the copy and to
        // the engine.
        std::vector<Animation*> expected = engine.GetAnimations();
        // A few animations move (sometimes none, sometimes most of them).
        const std::uint32_t moves = round % 3 ? 0 : round % 9 == 6 ? static_cast<std::uint32_t>(probes.size()) : next(5);
        // Moves happen only in rounds divisible by 3, and additions only in the others. Rounds 6,
        // 15 and 24 make as many picks as there are probes, where one probe may be picked more
        // than once; the other moving rounds make zero to four.
        for (std::uint32_t m = 0; m < moves; ++m) probes[next(static_cast<std::uint32_t>(probes.size()))]->SetZ(depth());
        // And some come in.
        for (std::uint32_t added = round % 3 ? next(4) : 0; added > 0; --added) {
            probes.emplace_back(new Probe(&log, "new", depth()));
            // Clearing the low 16 bits rounds down to a whole number, also below zero: 1.5 becomes
            // 1 and -0.5 becomes -1.
            const FixedPoint key = FixedPoint::FromRaw(probes.back()->GetDepth().Raw() & ~0xFFFF);
            auto at = std::find_if(expected.begin(), expected.end(), [key](Animation* a) { return a->GetDepth() > key; });
            // Inserted one at a time, since each addition can change where the next one belongs.
            expected.insert(at, probes.back().get());
            engine.AddAnimation(probes.back().get());
        }
        std::stable_sort(expected.begin(), expected.end(), mw::AnimationComparer());
        // Odd rounds settle the list through Update and even ones through FindAnimation, so both
        // ways of sorting are covered.
        if (round % 2) engine.Update(0);
        else engine.FindAnimation(mw::Vector2(), true);
        // Compares pointers, not depths, so two equally deep probes in the wrong order also fail.
        ASSERT_EQ(expected, engine.GetAnimations()) << "round " << round;
    }
}

TEST_F(AnimationEngineTest, DrawsBackToFrontSkippingHiddenAndCullingOffscreen) {
    AnimationEngine engine;
    Probe front(&log, "front", -5), middle(&log, "middle", 0), back(&log, "back", 10), hidden(&log, "hidden", 3);
    hidden.SetVisible(false);
    middle.onScreen = false;
    for (Probe* p : {&front, &middle, &back, &hidden}) engine.AddAnimation(p);
    engine.Update(0);
    log.clear();
    engine.Draw();
    // From the back the depths are 10, 3, 0 and -5. The hidden probe at 3 leaves no entry, and the
    // one off screen is told to unload instead of being drawn.
    EXPECT_EQ((std::vector<std::string>{"buffered back", "unload middle", "buffered front"}), log);
    EXPECT_EQ(0u, engine.GetRenderBuffer().GetVertexCount());
}

TEST_F(AnimationEngineTest, FindAnimationPicksTheFrontMostHitEvenWhenHidden) {
    AnimationEngine engine;
    Probe back(&log, "back", 4), front(&log, "front", 2);
    engine.AddAnimation(&back);
    engine.AddAnimation(&front);
    back.hit = back.hitBounds = true;
    front.hitBounds = true;
    front.SetVisible(false);
    // With true the bounds test decides, and the front probe passes it although it is hidden. With
    // false the exact hit test decides, which only the back probe passes.
    EXPECT_EQ(&front, engine.FindAnimation(mw::Vector2(), true));
    EXPECT_EQ(&back, engine.FindAnimation(mw::Vector2(), false));
    back.hit = false;
    EXPECT_EQ(nullptr, engine.FindAnimation(mw::Vector2(), false));
    // Picking sorts: a depth change since the last update counts.
    back.SetZ(1);
    // At depth 1 the back probe now lies in front of the other at 2, and its bounds flag is still
    // set.
    EXPECT_EQ(&back, engine.FindAnimation(mw::Vector2(), true));
}

TEST_F(AnimationEngineTest, RemovalAndOwnership) {
    bool destroyed = false;
    Probe* kept = new Probe(&log, "kept", 1, &destroyed);
    Probe other(&log, "other", 2);
    {
        AnimationEngine engine;
        engine.RemoveAnimation(kept); // absent: nothing happens
        engine.AddAnimation(kept);
        engine.AddAnimation(&other);
        // The same pointer now has two entries. Each removal takes away one, so HasAnimation stays
        // true after the first.
        engine.AddAnimation(kept); // twice: updated twice
        engine.Update(0);
        EXPECT_EQ(2, std::count(log.begin(), log.end(), "update kept"));
        engine.RemoveAnimation(kept);
        EXPECT_TRUE(engine.HasAnimation(kept));
        engine.RemoveAnimation(kept);
        EXPECT_FALSE(engine.HasAnimation(kept));
        EXPECT_TRUE(engine.HasAnimation(&other));
        // Added again so that the engine is destroyed while it still holds the probe.
        engine.AddAnimation(kept);
    }
    EXPECT_FALSE(destroyed) << "the engine does not own its animations";
    delete kept;
    EXPECT_TRUE(destroyed);
}

TEST_F(AnimationEngineTest, ComparerOrdersBySignedDepth) {
    Probe a(&log, "a", -1), b(&log, "b", 0.5);
    mw::AnimationComparer less;
    EXPECT_TRUE(less(&a, &b));
    EXPECT_FALSE(less(&b, &a));
    // An element must not be less than itself; std::stable_sort relies on this strict ordering.
    EXPECT_FALSE(less(&a, &a));
}

TEST_F(AnimationEngineTest, SpritesWithoutBoundsAreOnScreenOnlyWhereTheOriginIs) {
    testsupport::TileAnimSpec spec;
    spec.Sequence("Plain").Frame(testsupport::TileAnimImage::Solid(8, 8, 0xFFFFFFFFu));
    std::unique_ptr<mw::TileAnimData> data = FromSpec(spec);
    mw::TileAnimation sprite(data.get());
    sprite.SetPosition(FixedPoint(300), FixedPoint(200));
    AnimationEngine engine;
    EXPECT_TRUE(sprite.IsOnScreen(engine.m_visibleBounds));
    // This rectangle contains neither (0, 0) nor the sprite's position (300, 200), while the
    // engine's default bounds contain both.
    EXPECT_FALSE(sprite.IsOnScreen(mw::Rectangle(FixedPoint(10), FixedPoint(10), FixedPoint(20), FixedPoint(20))));
    // The remaining checks read the values a new engine starts with, as nothing here has set them.
    EXPECT_EQ(FixedPoint(-1000), engine.m_visibleBounds.left);
    EXPECT_EQ(FixedPoint(32000), engine.m_visibleBounds.bottom);
    EXPECT_TRUE(engine.m_bDepthTest);
    EXPECT_TRUE(engine.m_bAlphaTest);
}
