// Tile-animation playback: frame timing, start frames, loops, holds, callbacks, fades,
// anchors, layers and the fallbacks for missing sequences and empty data.
#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "tests/engine/anim/TileAnimTestKit.h"
#include "tests/support/DebugCapture.h"

using namespace testsupport;
using mw::FixedPoint;
using mw::HashConst;
using mw::TileAnimation;
using mw::Vector3;

namespace {

// Ten and Three are sequences, Step and Hit are callback series and Feet is a point series of
// PlaybackSpec.
const std::uint32_t kTen = HashConst("Ten");
const std::uint32_t kThree = HashConst("Three");
const std::uint32_t kStep = HashConst("Step");
const std::uint32_t kHit = HashConst("Hit");
const std::uint32_t kFeet = HashConst("Feet");

FixedPoint Fx(double v) { return FixedPoint(v); }

TileAnimSpec PlaybackSpec() {
    // Ten comes first and so has index 0, which makes it both the starting sequence and the
    // fallback.
    TileAnimSpec spec = MakeSpriteSpec(4, 4, {{"Ten", 10}, {"Three", 3}}, {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu});
    // Index 1 is Three; the lists give one value per frame, so Hit is 5 on frame 0 and Step is 7
    // on frame 1.
    spec.sequences[1].Callback("Step", {0, 7, 0}).Callback("Hit", {5, 0, 0});
    // The last frame has no point, so the anchor test can run from a real point into an empty one.
    spec.sequences[1].Point("Feet", {{2, 3}, {4, 5}, TileAnimPoint::Nil()});
    // Depths are raw 16.16 values: 0x18000 is 1.5 and -0x8000 is -0.5.
    spec.Layer("Main", 0x18000).Layer("Shadow", -0x8000);
    return spec;
}

// Builds a sprite but does not call Play, so a test can look at the state that the constructor
// leaves. TearDown drops the sprite before the data it points to.
class TileAnimPlayback : public TileAnimTest {
protected:
    void SetUp() override {
        TileAnimTest::SetUp();
        data = FromSpec(PlaybackSpec());
        sprite.reset(new TileAnimation(data.get()));
    }
    void TearDown() override {
        sprite.reset();
        data.reset();
        TileAnimTest::TearDown();
    }

    std::unique_ptr<mw::TileAnimData> data;
    std::unique_ptr<TileAnimation> sprite;
};

} // namespace

TEST_F(TileAnimPlayback, NewSpriteStartsOnTheFirstSequenceAtTheDefaultRate) {
    EXPECT_EQ(0, sprite->GetCurrentSequenceIndex());
    EXPECT_EQ(0, sprite->GetCurrentFrame());
    // Ten's frame count, which shows that the first sequence is selected without a Play call.
    EXPECT_EQ(10, sprite->GetTotalFrames());
    EXPECT_EQ(FixedPoint(12), sprite->GetFramesPerSecond());
    EXPECT_EQ(5461333, sprite->GetFrameDuration().Raw()); // 1000 / 12 = 83.33 ms
    EXPECT_TRUE(sprite->GetVisible());
    EXPECT_EQ(FixedPoint(1), sprite->GetAlpha());
    EXPECT_EQ(Vector3(FixedPoint(1), FixedPoint(1), FixedPoint(1)), sprite->GetModulationColor());
    EXPECT_TRUE(sprite->GetRelativeLayering());
    EXPECT_TRUE(sprite->m_bTexelInset);
    EXPECT_FALSE(sprite->GetLoop());
    EXPECT_EQ(sprite.get(), sprite->GetAnimInfo());
}

TEST_F(TileAnimPlayback, OneStepPerUpdateAndTheRemainderStays) {
    struct Case {
        std::uint32_t ms;
        int frame;
        std::int32_t timerRaw;
    };
    // At 12 frames per second; long updates count as 1000 ms and still step once.
    const Case cases[] = {
        {83, 0, 83 << 16},
        {100, 1, (100 << 16) - 5461333},     // about 16.67 ms left
        {500, 1, (500 << 16) - 6 * 5461333}, // one step, not six
        {5000, 1, (1000 << 16) - 12 * 5461333},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        // Play also has to clear the timer, otherwise the 0 ms case would find the 4 raw units
        // left by the case before it.
        sprite->Play(kTen, 0);
        sprite->Update(c.ms);
        EXPECT_EQ(c.frame, sprite->GetCurrentFrame()) << c.ms;
        EXPECT_EQ(c.timerRaw, sprite->GetFrameTimer().Raw()) << c.ms;
    }
}

TEST_F(TileAnimPlayback, StartFramesAndDirection) {
    struct Case {
        std::int32_t frame;
        int start;
        bool forward;
    };
    // The sign picks the direction and the value wraps by the 10 frames. 23 starts forward on 23 -
    // 20 = 3, and -13 starts backward on 20 - 13 = 7. -1 is the last frame, while -10 and -20 both
    // land on 0.
    const Case cases[] = {{0, 0, true}, {-1, 9, false}, {23, 3, true}, {-10, 0, false},
                          {-20, 0, false}, {10, 0, true}, {-13, 7, false}};
    for (const Case& c : cases) {
        sprite->Play(kTen, c.frame);
        EXPECT_EQ(c.start, sprite->GetCurrentFrame()) << c.frame;
        EXPECT_EQ(c.forward, sprite->IsPlaybackForward()) << c.frame;
        EXPECT_EQ(kTen, sprite->GetCurrentSequenceHash());
    }
}

TEST_F(TileAnimPlayback, EndOfANonLoopingSequenceAndLooping) {
    // 1000 / 10 divides evenly, so an Update(100) is exactly one step with no remainder.
    sprite->SetFramesPerSecond(FixedPoint(10)); // 100 ms frames
    struct Case {
        bool loop;
        std::int32_t start;
        int frames[4];
        bool ended[4];
    };
    // Reaching the last frame does not end the sequence; the update after it does, once that frame
    // has had its full time. From frame 0 that is the third update. Backward from -1 the start is
    // frame 2 and the end is frame 0, and a loop goes from 0 back to 2.
    const Case cases[] = {
        {false, 0, {1, 2, 2, 2}, {false, false, true, true}},
        {true, 0, {1, 2, 0, 1}, {false, false, false, false}},
        {false, -1, {1, 0, 0, 0}, {false, false, true, true}},
        {true, -1, {1, 0, 2, 1}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        sprite->SetLoop(c.loop);
        // The first case leaves the sprite ended, and the second expects false after its first
        // update, so Play has to reset that state.
        sprite->Play(kThree, c.start);
        for (int i = 0; i < 4; ++i) {
            sprite->Update(100);
            EXPECT_EQ(c.frames[i], sprite->GetCurrentFrame()) << c.loop << " " << c.start << " " << i;
            EXPECT_EQ(c.ended[i], sprite->IsAnimEnded()) << c.loop << " " << c.start << " " << i;
        }
    }
    // Play, PlayAnimSequence and SetCurrentFrame leave the ended state.
    sprite->SetCurrentFrame(1);
    EXPECT_FALSE(sprite->IsAnimEnded());
}

TEST_F(TileAnimPlayback, HoldFreezesAndPlayResumesAtTheSpeedSetBefore) {
    sprite->SetFramesPerSecond(FixedPoint(10));
    sprite->SetPlaybackSpeed(FixedPoint(2));
    sprite->Hold(kThree, 1, true, false);
    EXPECT_EQ(1, sprite->GetCurrentFrame());
    EXPECT_TRUE(sprite->GetHFlip());
    // While held the speed reads as 0, although the 2 set earlier is kept for the next Play.
    EXPECT_EQ(FixedPoint(), sprite->GetPlaybackSpeed());
    // Ten frame durations pass here without a step.
    sprite->Update(1000);
    EXPECT_EQ(1, sprite->GetCurrentFrame());

    sprite->Play(kThree, 0);
    EXPECT_EQ(FixedPoint(2), sprite->GetPlaybackSpeed());
    sprite->Update(50); // 50 ms at speed 2.0 is one 100 ms frame
    EXPECT_EQ(1, sprite->GetCurrentFrame());

    // Hold(hflip, vflip) freezes the current sequence on the current frame.
    sprite->Hold(false, true);
    EXPECT_EQ(1, sprite->GetCurrentFrame());
    EXPECT_TRUE(sprite->GetVFlip());
    // The flips now match the two arguments of this Hold, not the hflip that the first Hold
    // switched on.
    EXPECT_FALSE(sprite->GetHFlip());
}

TEST_F(TileAnimPlayback, CallbacksArePolledPerFrameAndClearedOnce) {
    sprite->SetFramesPerSecond(FixedPoint(10));
    sprite->Play(kThree, 0);
    EXPECT_EQ(0u, sprite->GetCallback(kStep));
    // Play itself fills the slots from the start frame, so frame 0's value is there before the
    // first Update.
    EXPECT_EQ(5u, sprite->GetCallback(kHit));
    sprite->ClearPendingCallback(kHit);
    EXPECT_EQ(0u, sprite->GetCallback(kHit));
    // Half of a 100 ms frame; the second half below completes it and moves to frame 1.
    sprite->Update(50);
    EXPECT_EQ(0u, sprite->GetCallback(kHit)); // no frame change, no refill

    sprite->Update(50);
    // An ASSERT, because the callback values below belong to frame 1.
    ASSERT_EQ(1, sprite->GetCurrentFrame());
    EXPECT_EQ(7u, sprite->GetCallback(kStep)); // replaced, not accumulated
    EXPECT_EQ(0u, sprite->GetCallback(kHit));

    // While held the value is there but not reported.
    sprite->Hold(kThree, 1, false, false);
    // Frame 1 carries Step = 7, so the 0 comes from the hold and not from the data.
    EXPECT_EQ(0u, sprite->GetCallback(kStep));

    // A sequence with no callback series empties every slot.
    sprite->Play(kTen, 0);
    EXPECT_EQ(0u, sprite->GetCallback(kStep));
    EXPECT_EQ(0u, sprite->GetCallback(kHit));
}

TEST_F(TileAnimPlayback, ColourFadeRunsByTimeEvenWhenFrozen) {
    // A rate of 0 stops the frames, so any change of colour below must come from elapsed time
    // alone.
    sprite->SetFramesPerSecond(FixedPoint(0));
    sprite->ModulateColor(Vector3(FixedPoint(1), FixedPoint(1), FixedPoint(1)), Vector3(), 1000);
    // An update shows the colour for the time gone by before it and then adds its own. The first
    // one therefore still shows 1.0, the fifth sees 1000 ms and shows 0.0, and the sixth stays
    // there.
    const double expected[] = {1.0, 0.75, 0.5, 0.25, 0.0, 0.0};
    for (double e : expected) {
        sprite->Update(250);
        EXPECT_EQ(Fx(e), sprite->GetModulationColor().x) << e;
        EXPECT_EQ(Fx(e), sprite->GetModulationColor().z) << e;
    }
    EXPECT_EQ(0, sprite->GetCurrentFrame());
    // The largest raw value stands for a duration that is not reached, which avoids dividing 1000
    // by 0.
    EXPECT_EQ(0x7FFFFFFF, sprite->GetFrameDuration().Raw());
}

TEST_F(TileAnimPlayback, LongFadesAndTinyRatesDoNotWrap) {
    // 40 s is beyond the 16.16 range in milliseconds; the fade still runs its course.
    sprite->ModulateColor(Vector3(), Vector3(FixedPoint(1), FixedPoint(1), FixedPoint(1)), 40000);
    // Long updates count as 1000 ms, so the 40 s have to be fed in steps. The colour lags one
    // update behind, and 20 s of 40 s is 0.5.
    for (int i = 0; i < 21; ++i) sprite->Update(1000); // the 21st sees 20 s elapsed
    EXPECT_EQ(Fx(0.5), sprite->GetModulationColor().y);
    // A rate whose duration would not fit 16.16 never steps instead of dividing by zero.
    sprite->Play(kTen, 0);
    // Raw 1 is 1/65536 frame per second, or 65,536,000 ms per frame, far above the 32767 that
    // 16.16 can hold.
    sprite->SetFramesPerSecond(FixedPoint::FromRaw(1));
    EXPECT_EQ(0x7FFFFFFF, sprite->GetFrameDuration().Raw());
    sprite->Update(1000);
    EXPECT_EQ(0, sprite->GetCurrentFrame());
}

TEST_F(TileAnimPlayback, AnchorPinsThePointOnThePosition) {
    sprite->SetFramesPerSecond(FixedPoint(10));
    sprite->Play(kThree, 0);
    sprite->SetPosition(FixedPoint(100), FixedPoint(50), FixedPoint(3));
    sprite->SetAnchor(kFeet);
    EXPECT_TRUE(sprite->GetAnchorEnabled());
    EXPECT_EQ(kFeet, sprite->GetAnchorHash());
    // Frame 0's point is (2, 3), so the animation's origin lies at 100 - 2 and 50 - 3 while the
    // depth stays as set.
    EXPECT_EQ(Vector3(FixedPoint(98), FixedPoint(47), FixedPoint(3)), sprite->GetWorldPosition());
    sprite->SetHFlip(true);
    // The flip mirrors the point too, so its x offset is added: 100 + 2.
    EXPECT_EQ(FixedPoint(102), sprite->GetWorldPosition().x);
    sprite->Update(100);
    // Frame 1's point is (4, 5). The offset follows the frame without another SetAnchor: 100 + 4
    // and 50 - 5.
    EXPECT_EQ(Vector3(FixedPoint(104), FixedPoint(45), FixedPoint(3)), sprite->GetWorldPosition());
    // A frame without a point pins (0, 0).
    sprite->Update(100);
    EXPECT_EQ(Vector3(FixedPoint(100), FixedPoint(50), FixedPoint(3)), sprite->GetWorldPosition());

    // A series the current sequence lacks switches the anchor off and clears the hash.
    sprite->Play(kTen, 0);
    // The lookup uses the sequence playing at this moment, so Play has to come first for Ten's
    // lack of Feet to matter.
    sprite->SetAnchor(kFeet);
    EXPECT_FALSE(sprite->GetAnchorEnabled());
    EXPECT_EQ(0u, sprite->GetAnchorHash());
    sprite->SetPosition(FixedPoint(7), FixedPoint(8));
    // SetPosition without a depth keeps the earlier 3, and with the anchor off no offset is
    // applied.
    EXPECT_EQ(Vector3(FixedPoint(7), FixedPoint(8), FixedPoint(3)), sprite->GetWorldPosition());
}

TEST_F(TileAnimPlayback, LayerSettingsByName) {
    const std::uint32_t main = HashConst("Main"), shadow = HashConst("Shadow"), none = HashConst("None");
    EXPECT_TRUE(sprite->AnimationHasLayer(main));
    EXPECT_FALSE(sprite->AnimationHasLayer(none));
    // Until a setter is called, depths come from the data, while alpha starts at 1 and layers
    // start enabled.
    EXPECT_EQ(0x18000, sprite->GetLayerDepth(main).Raw());
    EXPECT_EQ(-0x8000, sprite->GetLayerDepth(shadow).Raw());
    EXPECT_EQ(FixedPoint(1), sprite->GetLayerAlpha(shadow));
    EXPECT_TRUE(sprite->GetLayerEnabled(shadow));

    sprite->SetLayerEnabled(shadow, false);
    sprite->SetLayerDepth(main, FixedPoint(5));
    sprite->SetLayerAlpha(main, Fx(0.5));
    EXPECT_FALSE(sprite->GetLayerEnabled(shadow));
    EXPECT_EQ(FixedPoint(5), sprite->GetLayerDepth(main));
    EXPECT_EQ(Fx(0.5), sprite->GetLayerAlpha(main));

    // A hash that names no layer: setters do nothing, getters answer the markers.
    sprite->SetLayerEnabled(none, true);
    sprite->SetLayerDepth(none, FixedPoint(1));
    EXPECT_FALSE(sprite->GetLayerEnabled(none));
    // The largest raw value tells an unknown layer apart from a real depth or alpha, so a caller
    // can test for it.
    EXPECT_EQ(0x7FFFFFFF, sprite->GetLayerDepth(none).Raw());
    EXPECT_EQ(0x7FFFFFFF, sprite->GetLayerAlpha(none).Raw());
    sprite->EnableZFlip(main, true);
    EXPECT_FALSE(sprite->IsZFlipEnabled(main));
}

TEST_F(TileAnimPlayback, MissingSequenceFallsBackToTheFirst) {
    DebugCapture capture;
    // Playing Three first shows that the fallback is the first sequence and not the one already
    // playing.
    sprite->Play(kThree, 0);
    sprite->Play(12345u, 2);
    EXPECT_TRUE(capture.Contains("Couldn't find sequence index by name: 12345"));
    EXPECT_EQ(0, sprite->GetCurrentSequenceIndex());
    EXPECT_EQ(2, sprite->GetCurrentFrame());
    // The requested hash is kept even though index 0 plays, so code that compares hashes sees
    // 12345 and not Ten's hash.
    EXPECT_EQ(12345u, sprite->GetCurrentSequenceHash());
    // Emptied so that the next match can come only from Hold, which looks the kept hash up again
    // and logs the miss a second time.
    capture.Clear();
    sprite->Hold(false, false);
    EXPECT_TRUE(capture.Contains("Couldn't find sequence index by name: 12345"));
}

namespace {

// Always backward, whatever Play asked for: Update must ask through the virtual table.
class BackwardSprite : public TileAnimation {
public:
    explicit BackwardSprite(mw::TileAnimData* data) : TileAnimation(data) {}
    bool IsPlaybackForward() const override { return false; }
};

} // namespace

TEST_F(TileAnimPlayback, OverridesTakeEffectInsideUpdate) {
    BackwardSprite backward(data.get());
    backward.SetFramesPerSecond(FixedPoint(10));
    backward.SetLoop(true);
    // A start of 1 asks for forward play. The frames 1, 0, 2 below can then come only from the
    // override, with the loop wrapping 0 to the last frame.
    backward.Play(kThree, 1);
    backward.Update(100);
    EXPECT_EQ(0, backward.GetCurrentFrame());
    backward.Update(100);
    EXPECT_EQ(2, backward.GetCurrentFrame());
}

// Uses the base fixture, since the data here must lack what PlaybackSpec provides.
TEST_F(TileAnimTest, SequencesWithoutFramesAndDataWithoutSequencesPlaySafely) {
    TileAnimSpec spec;
    spec.Sequence("Empty");
    spec.Sequence("One").Frame(TileAnimImage::Solid(4, 4, 0xFFFFFFFFu));
    std::unique_ptr<mw::TileAnimData> data = FromSpec(spec);
    {
        // Lives in its own block, so it is gone before the data and its name is free for the
        // second sprite.
        TileAnimation sprite(data.get());
        for (bool loop : {false, true}) {
            for (std::int32_t start : {0, -1, 5}) {
                sprite.SetLoop(loop);
                // With no frames there is nothing to wrap the start by, so 0, -1 and 5 all have to
                // give frame 0.
                sprite.Play(HashConst("Empty"), start);
                EXPECT_EQ(0, sprite.GetCurrentFrame());
                for (int i = 0; i < 3; ++i) sprite.Update(1000);
                EXPECT_EQ(0, sprite.GetCurrentFrame());
                // Without a loop the empty sequence counts as ended, while a looping one keeps
                // running on frame 0.
                EXPECT_EQ(!loop, sprite.IsAnimEnded());
            }
        }
    }

    // A control file that is not there: no sequences, and nothing to draw.
    DebugCapture capture;
    // Nothing was saved under this name. The object is still created, and the calls below have to
    // cope with zero sequences.
    std::unique_ptr<mw::TileAnimData> missing = Load("Missing");
    EXPECT_TRUE(capture.Contains("Missing.anim: not found"));
    EXPECT_EQ(0u, missing->GetNumSequences());
    TileAnimation sprite(missing.get());
    sprite.SetLoop(true);
    sprite.Play(HashConst("Walk"), -3);
    sprite.Update(100);
    sprite.SetAnchor(HashConst("Feet"));
    EXPECT_EQ(0, sprite.GetCurrentFrame());
    EXPECT_EQ(0u, sprite.GetCallback(HashConst("Step")));
    EXPECT_FALSE(sprite.GetAnchorEnabled());
}
