// What an animation engine hands to GL over a run of frames, pinned: every vertex of
// every draw, its texture and state, and the callback values game code polls, for a
// scene that uses every placement and appearance setting, culling, hidden sprites, a
// drawable outside the batch, depth changes, additions and removals. A faster engine
// must hand over the same stream (so the same pixels, in the same draw order).
#include <GLES/gl.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationEngine.h"
#include "engine/anim/RectAnimation.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "tests/engine/anim/GLCallLog.h"
#include "tests/engine/anim/TileAnimTestKit.h"

using namespace testsupport;
using mw::FixedPoint;
using mw::HashConst;
using mw::TileAnimation;

namespace {

const std::uint32_t kStep = HashConst("Step");

FixedPoint F(double v) { return FixedPoint(v); }

// Whole texture, two sequences, a callback series and an anchor point.
TileAnimSpec Walker() {
    TileAnimSpec spec = MakeSpriteSpec(32, 32, {{"Walk", 4}, {"Jump", 3}},
                                       {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFF80u});
    spec.sequences[0].Callback("Step", {0, 5, 0, 7}).PointOnAllFrames("Feet", {16, 32});
    spec.sequences[1].Callback("Step", {9, 0, 3});
    return spec;
}

// Per-frame textures, compressed, two layers at different depths.
TileAnimSpec Layered() {
    TileAnimSpec spec;
    spec.storage = TileAnimSpec::ePerFrame;
    spec.format = 40;
    spec.Layer("Back", 0x8000).Layer("Front", 0);
    TileAnimSequenceSpec& seq = spec.Sequence("Idle");
    for (int f = 0; f < 3; ++f) {
        TileAnimFrameSpec frame;
        TileAnimLayerPicture back, front;
        back.layer = "Back";
        back.image = TileAnimImage(48, 32, 0x2040C0FFu).Fill(0, 0, 16, 16 + 8 * f, 0xC0C0C0FFu);
        front.layer = "Front";
        front.image = TileAnimImage(16, 16, 0xFF8000C0u);
        front.x = 16 + 8 * f;
        front.y = 8;
        frame.layers = {back, front};
        seq.Frame(frame);
    }
    seq.RectOnAllFrames(kBoundsSeries, {0, 0, 48, 32});
    return spec;
}

// No bounds series: on screen only while the world origin is in view.
TileAnimSpec Unbounded() {
    TileAnimSpec spec;
    spec.Sequence("Spin").Frame(TileAnimImage::Solid(16, 16, 0x80FF80FFu)).Frame(TileAnimImage::Solid(16, 16, 0xFF80FFFFu));
    return spec;
}

// More tiles than one batch holds across a few sprites.
TileAnimSpec Big() {
    TileAnimImage image(160, 96, 0x404040FFu);
    for (int x = 0; x < 160; x += 16) image.Fill(x, (x / 16 % 6) * 16, 16, 16, 0xFFFF00FFu);
    TileAnimSpec spec;
    spec.Sequence("Wall").Frame(image).RectOnAllFrames(kBoundsSeries, {0, 0, 160, 96});
    return spec;
}

class EngineFrameStream : public TileAnimTest {};

} // namespace

TEST_F(EngineFrameStream, EngineHandsGLTheSameStreamFrameAfterFrame) {
    UseWindowProjection();
    std::vector<std::unique_ptr<mw::TileAnimData>> data;
    data.push_back(FromSpec(Walker()));
    data.push_back(FromSpec(Layered()));
    data.push_back(FromSpec(Unbounded()));
    data.push_back(FromSpec(Big()));
    const std::uint32_t sequences[] = {HashConst("Walk"), HashConst("Idle"), HashConst("Spin"), HashConst("Wall")};

    mw::AnimationEngine engine;
    engine.m_visibleBounds = mw::Rectangle(F(0), F(0), F(480), F(272));
    std::vector<std::unique_ptr<TileAnimation>> sprites;
    for (int i = 0; i < 48; ++i) {
        const int kind = i % 4;
        sprites.emplace_back(new TileAnimation(data[static_cast<std::size_t>(kind)].get()));
        TileAnimation& s = *sprites.back();
        s.SetLoop(i % 5 != 0);
        s.Play(sequences[kind], i % 3 == 2 ? -1 - i % 4 : i % 4);
        // Some off to either side (culled), depths whole and fractional, some shared.
        const double x = i % 11 == 3 ? -300.0 : i % 13 == 5 ? 700.0 : (i * 37) % 440;
        s.SetPosition(F(x), F((i * 53) % 250 - 10.25 * (i % 2)), F(1 + (i % 7) * 0.5));
        if (i % 6 == 1) s.SetHFlip(true);
        if (i % 9 == 4) s.SetVFlip(true);
        if (i % 8 == 2) s.SetScale(F(1.5));
        if (i % 10 == 7) s.SetHScale(F(0.75));
        if (i % 7 == 3) s.SetZRotation(F(30));
        if (i == 17) s.SetXRotation(F(20));
        if (i % 5 == 4) s.SetAlpha(F(0.5));
        if (i % 12 == 0) s.SetAnchor(HashConst("Feet"));
        if (i % 14 == 6) s.SetModulationColor(mw::Vector3(F(1), F(0.5), F(0.25)));
        if (i % 15 == 8) s.ModulateColor(mw::Vector3(F(1), F(1), F(1)), mw::Vector3(F(0), F(0.5), F(1)), 300);
        if (kind == 1 && i % 3 == 0) s.SetLayerAlpha(HashConst("Front"), F(0.5));
        if (kind == 1 && i % 3 == 1) s.SetLayerEnabled(HashConst("Back"), false);
        if (kind == 1 && i % 3 == 2) s.SetLayerDepth(HashConst("Front"), F(0.25));
        if (i == 21) s.m_bTexelInset = false;
        if (i == 22) s.SetRelativeLayering(false);
        if (i % 16 == 9) s.SetVisible(false);
        engine.AddAnimation(&s);
    }
    mw::RectAnimation rect(F(60), F(30));
    rect.SetColor(mw::Vector3(F(0.2), F(0.8), F(0.4)));
    rect.SetPosition(mw::Vector3(F(200), F(120), F(2.5)));
    engine.AddAnimation(&rect);

    DrawDigest digest;
    std::unique_ptr<TileAnimation> late;
    for (int frame = 0; frame < 14; ++frame) {
        engine.Update(frame == 6 ? 250 : 40);
        for (const auto& s : sprites) {
            digest.Add(s->GetCallback(kStep));
            digest.Add(s->GetCurrentFrame());
            digest.Add(s->IsAnimEnded());
        }
        if (frame % 3 == 1) sprites[0]->ClearPendingCallback(kStep);
        // Changes between frames: depths, removal, a late addition, sequences and holds.
        if (frame == 2) sprites[3]->SetDepth(F(0.5));
        if (frame == 3) sprites[10]->SetDepth(F(3.5));
        if (frame == 4) engine.RemoveAnimation(sprites[7].get());
        if (frame == 5) {
            late.reset(new TileAnimation(data[0].get()));
            late->Play(HashConst("Jump"));
            late->SetPosition(F(100), F(100), F(1.5));
            engine.AddAnimation(late.get());
        }
        if (frame == 7) sprites[4]->Play(HashConst("Jump"), -2, true, false);
        if (frame == 8) sprites[8]->Hold(false, true);
        if (frame == 9) sprites[12]->SetPosition(F(-20), F(-20), F(2));
        if (frame == 10) sprites[16]->SetVisible(false);
        if (frame == 11) engine.m_visibleBounds = mw::Rectangle(F(100), F(50), F(300), F(200));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine.Draw();
        digest.Add(0xF00Du);
    }
    engine.RemoveAnimation(late.get());

    // Enough of the stream to say what the digest covers.
    EXPECT_LT(40u, digest.Draws());
    EXPECT_LT(20000u, digest.Vertices());
    EXPECT_EQ(0xabafb84a8cdbef43ull, digest.Value()) << std::hex << digest.Value();
}
