// A sprite an engine has drawn before keeps what it worked out (its world box for culling,
// its loaded frame) while nothing changes. Every change that moves it or changes how it
// looks must show on the very next draw: after each change, a warm sprite hands GL exactly
// what a sprite built in the changed state and drawn for the first time hands it. The
// changes that move the world box move it clear of where it was, with the view on one of
// the two boxes, so a stale box draws a culled sprite or culls a shown one. Every change is
// made to a plain sprite and to a turned one.
#include <GLES/gl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "tests/engine/anim/GLCallLog.h"
#include "tests/engine/anim/TileAnimTestKit.h"

using namespace testsupport;
using mw::FixedPoint;
using mw::HashConst;
using mw::Rectangle;
using mw::TileAnimation;

namespace {

FixedPoint F(double v) { return FixedPoint(v); }

const Rectangle kScreen(F(0), F(0), F(480), F(272));

// Two sequences whose frames differ in colour and in their bounds box (each frame's box
// clear of the others'), and an anchor far left of the picture, so flips, scales and turns
// swing the box clear of where it was.
TileAnimSpec Mover() {
    TileAnimSpec spec;
    TileAnimSequenceSpec& walk = spec.Sequence("Walk");
    walk.Frame(TileAnimImage::Solid(32, 32, 0xFF0000FFu))
        .Frame(TileAnimImage::Solid(32, 32, 0x00FF00FFu))
        .Frame(TileAnimImage::Solid(32, 32, 0x0000FFFFu))
        .Rect(kBoundsSeries, {{0, 0, 32, 32}, {200, 0, 232, 32}, {0, 100, 32, 132}})
        .PointOnAllFrames("Feet", {100, 60});
    TileAnimSequenceSpec& jump = spec.Sequence("Jump");
    jump.Frame(TileAnimImage::Solid(32, 32, 0xFFFF00FFu))
        .Frame(TileAnimImage::Solid(32, 32, 0xFF00FFFFu))
        .RectOnAllFrames(kBoundsSeries, {0, 200, 32, 232})
        .PointOnAllFrames("Feet", {100, 60});
    return spec;
}

// The states every case starts from: a plain sprite, and one turned a quarter (whose box
// is kept rather than worked out again each frame).
void Base(TileAnimation& s, bool turned) {
    s.SetLoop(true);
    s.Play(HashConst("Walk"), 0);
    s.SetPosition(F(150), F(100), F(1));
    s.SetAnchor(HashConst("Feet"));
    if (turned) s.SetZRotation(F(90));
}

struct Change {
    std::string name;
    std::function<void(TileAnimation&, mw::AnimationEngine&)> apply;
    bool movesBox; // whether it moves the world box (else only how the sprite looks)
};

std::vector<Change> Changes() {
    const std::uint32_t main = HashConst("Main");
    return {
        {"position", [](TileAnimation& s, mw::AnimationEngine&) { s.SetPosition(F(150), F(220)); }, true},
        {"position by a fraction", [](TileAnimation& s, mw::AnimationEngine&) { s.SetPosition(F(150.75), F(99.5)); }, false},
        {"frame", [](TileAnimation& s, mw::AnimationEngine&) { s.SetCurrentFrame(1); }, true},
        {"frame stepped by an update", [](TileAnimation&, mw::AnimationEngine& e) { e.Update(100); }, true},
        {"sequence", [](TileAnimation& s, mw::AnimationEngine&) { s.Play(HashConst("Jump"), 0); }, true},
        {"horizontal flip", [](TileAnimation& s, mw::AnimationEngine&) { s.SetHFlip(true); }, true},
        {"vertical flip", [](TileAnimation& s, mw::AnimationEngine&) { s.SetVFlip(true); }, true},
        {"scale", [](TileAnimation& s, mw::AnimationEngine&) { s.SetScale(F(2)); }, true},
        {"horizontal scale", [](TileAnimation& s, mw::AnimationEngine&) { s.SetHScale(F(0.5)); }, true},
        {"vertical scale", [](TileAnimation& s, mw::AnimationEngine&) { s.SetVScale(F(3)); }, true},
        {"z turn", [](TileAnimation& s, mw::AnimationEngine&) { s.SetZRotation(F(180)); }, true},
        {"x turn", [](TileAnimation& s, mw::AnimationEngine&) { s.SetXRotation(F(180)); }, true},
        {"y turn", [](TileAnimation& s, mw::AnimationEngine&) { s.SetYRotation(F(180)); }, true},
        {"anchor off", [](TileAnimation& s, mw::AnimationEngine&) { s.SetAnchorEnabled(false); }, true},
        {"camera", [](TileAnimation&, mw::AnimationEngine& e) { e.m_visibleBounds = Rectangle(F(300), F(0), F(480), F(272)); },
         false},
        {"depth", [](TileAnimation& s, mw::AnimationEngine&) { s.SetDepth(F(2.5)); }, false},
        {"layer alpha", [main](TileAnimation& s, mw::AnimationEngine&) { s.SetLayerAlpha(main, F(0.5)); }, false},
        {"layer off", [main](TileAnimation& s, mw::AnimationEngine&) { s.SetLayerEnabled(main, false); }, false},
        {"layer depth", [main](TileAnimation& s, mw::AnimationEngine&) { s.SetLayerDepth(main, F(0.25)); }, false},
        {"alpha", [](TileAnimation& s, mw::AnimationEngine&) { s.SetAlpha(F(0.5)); }, false},
        {"colour", [](TileAnimation& s, mw::AnimationEngine&) { s.SetModulationColor(mw::Vector3(F(1), F(0.5), F(0.25))); },
         false},
        {"texel inset", [](TileAnimation& s, mw::AnimationEngine&) { s.m_bTexelInset = false; }, false},
        {"relative layering", [](TileAnimation& s, mw::AnimationEngine&) { s.SetRelativeLayering(false); }, false},
        {"hidden", [](TileAnimation& s, mw::AnimationEngine&) { s.SetVisible(false); }, false},
    };
}

// What one engine draw hands GL.
std::uint64_t DrawnStream(mw::AnimationEngine& engine, std::size_t* vertices = nullptr) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawDigest digest;
    engine.Draw();
    if (vertices) *vertices = digest.Vertices();
    return digest.Value();
}

bool Disjoint(const Rectangle& a, const Rectangle& b) {
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

class SpriteChange : public TileAnimTest {};

} // namespace

TEST_F(SpriteChange, WarmSpriteDrawsWhatAFreshOneDrawsAfterEachChange) {
    UseWindowProjection();
    const std::unique_ptr<mw::TileAnimData> data = FromSpec(Mover());

    for (const bool turned : {false, true}) {
        for (const Change& change : Changes()) {
            SCOPED_TRACE(turned ? "from a turned sprite" : "from a plain sprite");
            // The view: the whole screen, and for a change that moves the box also the box
            // before the change (the sprite leaves it) and the box after it (the sprite comes
            // into it).
            Rectangle before, after;
            {
                TileAnimation unchanged(data.get()), changed(data.get());
                Base(unchanged, turned);
                Base(changed, turned);
                mw::AnimationEngine e;
                e.AddAnimation(&changed);
                change.apply(changed, e);
                e.RemoveAnimation(&changed);
                before = unchanged.GetCellBoundingRect();
                after = changed.GetCellBoundingRect();
            }
            if (change.movesBox) {
                ASSERT_TRUE(Disjoint(before, after)) << change.name << ": the case must move the box clear";
            }
            const std::vector<Rectangle> views =
                change.movesBox ? std::vector<Rectangle>{kScreen, before, after} : std::vector<Rectangle>{kScreen};
            bool shows = false; // in what some view draws
            for (const Rectangle& view : views) {
                const bool leaving = change.movesBox && &view == &views[1], entering = change.movesBox && &view == &views[2];
                SCOPED_TRACE(change.name + (leaving ? ", leaving the view" : entering ? ", entering the view" : ""));
                // Warm: drawn a few frames, then changed.
                TileAnimation warm(data.get());
                Base(warm, turned);
                mw::AnimationEngine warmEngine;
                warmEngine.m_visibleBounds = view;
                warmEngine.AddAnimation(&warm);
                std::uint64_t unchanged = 0;
                for (int frame = 0; frame < 3; ++frame) unchanged = DrawnStream(warmEngine);
                change.apply(warm, warmEngine);
                std::size_t warmVertices = 0;
                const std::uint64_t warmStream = DrawnStream(warmEngine, &warmVertices);

                // Fresh: built in the changed state, drawn once.
                TileAnimation fresh(data.get());
                Base(fresh, turned);
                mw::AnimationEngine freshEngine;
                freshEngine.m_visibleBounds = view;
                freshEngine.AddAnimation(&fresh);
                change.apply(fresh, freshEngine);
                std::size_t freshVertices = 0;
                const std::uint64_t freshStream = DrawnStream(freshEngine, &freshVertices);

                shows = shows || unchanged != freshStream;
                EXPECT_EQ(freshStream, warmStream) << "drawn " << warmVertices << " vertices, fresh " << freshVertices;
                if (leaving) {
                    EXPECT_EQ(0u, freshVertices) << "culled once it left the view";
                }
                if (entering) {
                    EXPECT_LT(0u, freshVertices) << "drawn once it came into the view";
                }
                warmEngine.RemoveAnimation(&warm);
                freshEngine.RemoveAnimation(&fresh);
            }
            EXPECT_TRUE(shows) << change.name << ": the change shows";
        }
    }
}
