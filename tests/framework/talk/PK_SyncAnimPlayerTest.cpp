#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/talk/PK_SyncAnimPlayer.h"
#include "framework/talk/PK_SyncAnimSeqItem.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TileAnimWriter.h"

namespace {

using mw::FixedPoint;
using mw::HashString;
using mw::TileAnimation;
using mwfw::hashlip;
using mwfw::PK_SyncAnimPlayer;
using Segments = std::vector<hashlip>;

// Gestures of the test body, by frame count; each exists as "L" and "R" + name.
const struct {
    const char* name;
    int frames;
} kGestures[] = {{"F_1Blink", 1},     {"F_3Nod", 3},          {"F_6Idle", 6},    {"F_10Point", 10},
                 {"F_12Idle", 12},    {"F_14Shrug", 14},      {"F_24Idle", 24},  {"F_40Speech", 40},
                 {"F_0Empty", 0}};
const int kTalkFrames = 13;

// The body's "Mouth" point on a frame: its x tells the frame, its y the side.
testsupport::TileAnimPoint MouthPoint(char side, int frame) {
    return {static_cast<std::int16_t>(20 + frame), static_cast<std::int16_t>(side == 'R' ? 30 : 40)};
}

hashlip Seg(const char* name, bool mouth) { return hashlip(name, mouth); }

// A body with every gesture of kGestures facing both ways (after a first sequence
// "Rest", which a missing gesture falls back to), anchored at "Origin" (4, 50), and a
// mouth with a 13-frame "Talk"; 12 frames per second unless a test says otherwise.
class SyncPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_pGL = new testsupport::HeadlessGL(64, 64); }
    static void TearDownTestSuite() {
        delete s_pGL;
        s_pGL = nullptr;
    }

    void SetUp() override {
        m_body.reset(); // before their data
        m_mouth.reset();
        testsupport::TileAnimSpec body;
        AddSequence(body, "Rest", 2, 'L');
        for (const auto& g : kGestures)
            for (char side : {'L', 'R'}) AddSequence(body, std::string(1, side) + g.name, g.frames, side);
        m_bodyData = Load("Body", body);
        testsupport::TileAnimSpec mouth;
        AddSequence(mouth, "Talk", kTalkFrames, 'L');
        m_mouthData = Load("Mouth", mouth);
        m_body.reset(m_bodyData->CreateCellAnimation());
        m_body->SetAnchor(HashString("Origin"));
        m_body->SetPosition(mw::Vector3(FixedPoint(100), FixedPoint(60), FixedPoint(10)));
        m_mouth.reset(m_mouthData->CreateCellAnimation());
    }
    void TearDown() override {
        m_body.reset();
        m_mouth.reset();
        m_bodyData.reset();
        m_mouthData.reset();
        TileAnimation::SetDefaultFramesPerSecond(FixedPoint(12));
    }

    static void AddSequence(testsupport::TileAnimSpec& spec, const std::string& name, int frames, char side) {
        testsupport::TileAnimSequenceSpec& s = spec.Sequence(name);
        std::vector<testsupport::TileAnimPoint> mouth;
        for (int f = 0; f < frames; ++f) {
            s.Frame(testsupport::TileAnimImage::Solid(4, 4, 0xFF0000FFu));
            mouth.push_back(MouthPoint(side, f));
        }
        s.PointOnAllFrames("Origin", {4, 50}).Point("Mouth", mouth);
    }
    static std::unique_ptr<mw::TileAnimData> Load(const char* name, const testsupport::TileAnimSpec& spec) {
        const testsupport::TileAnimFiles files = testsupport::WriteTileAnim(spec);
        return std::unique_ptr<mw::TileAnimData>(new mw::TileAnimData(
            name, files.anim.data(), static_cast<std::uint32_t>(files.anim.size()), files.tex.data(),
            static_cast<std::uint32_t>(files.tex.size()), true, false));
    }

    // What the two animations show.
    std::uint32_t BodySequence() const { return m_body->GetCurrentSequenceHash(); }
    int BodyFrame() const { return m_body->GetCurrentFrame(); }
    std::uint32_t MouthSequence() const { return m_mouth->GetCurrentSequenceHash(); }
    int MouthFrame() const { return m_mouth->GetCurrentFrame(); }
    // Where the mouth must stand when the body shows `frame` of a gesture facing `side`:
    // one unit in front of the body's "Mouth" point.
    mw::Vector3 MouthAt(char side, int frame) const {
        const testsupport::TileAnimPoint p = MouthPoint(side, frame);
        return mw::Vector3(FixedPoint(100 - 4 + p.x), FixedPoint(60 - 50 + p.y), FixedPoint(9));
    }

    static testsupport::HeadlessGL* s_pGL;
    testsupport::ProfileScope m_profile;
    std::unique_ptr<mw::TileAnimData> m_bodyData;
    std::unique_ptr<mw::TileAnimData> m_mouthData;
    std::unique_ptr<TileAnimation> m_body;
    std::unique_ptr<TileAnimation> m_mouth;
};

testsupport::HeadlessGL* SyncPlayerTest::s_pGL = nullptr;

// At 12 frames per second a frame lasts 83.333328 ms, and a gesture its frames times
// that, cut to whole milliseconds.
TEST_F(SyncPlayerTest, AGestureLastsItsFramesAtTheDefaultRateCutToWholeMilliseconds) {
    const struct {
        const char* gesture;
        int ms;
    } cases[] = {{"F_1Blink", 83}, {"F_3Nod", 249},     {"F_6Idle", 499},   {"F_10Point", 833},
                 {"F_12Idle", 999}, {"F_24Idle", 1999}, {"F_14Shrug", 1166}, {"F_0Empty", 0}};
    PK_SyncAnimPlayer player;
    EXPECT_EQ(5461333, player.GetFrameDuration().Raw());
    EXPECT_EQ(0, player.GetSequenceDuration()) << "nothing to play yet";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        player.Play(m_body.get(), m_mouth.get(), {Seg(c.gesture, true)}, true);
        EXPECT_EQ(c.ms, player.GetSequenceDuration());
    }
}

// A 12-frame gesture of 999 ms: the frame is the whole part of frames x elapsed /
// duration, in 16.16. The mouth shows the body's frame while the segment speaks and
// frame 0 while it does not.
TEST_F(SyncPlayerTest, TheFrameFollowsTheElapsedFractionAndTheMouthFollowsTheBodyWhileSpeaking) {
    const struct {
        std::uint32_t elapsed;
        int frame;
    } cases[] = {{0, 0}, {83, 0}, {84, 1}, {500, 6}, {998, 11}};
    for (bool speaking : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.elapsed) + (speaking ? " ms speaking" : " ms silent"));
            PK_SyncAnimPlayer player;
            player.Play(m_body.get(), m_mouth.get(), {Seg("F_12Idle", speaking), Seg("F_3Nod", true)}, false);
            player.Update(c.elapsed);
            EXPECT_TRUE(player.IsPlaying());
            EXPECT_EQ(0u, player.GetSegmentIndex());
            EXPECT_EQ(HashString("LF_12Idle"), BodySequence());
            EXPECT_EQ(c.frame, BodyFrame());
            EXPECT_EQ(HashString("Talk"), MouthSequence());
            EXPECT_EQ(speaking ? c.frame : 0, MouthFrame());
            EXPECT_EQ(MouthAt('L', c.frame), m_mouth->GetPosition());
        }
    }
}

// Segment boundaries fall at the running sums of the whole-millisecond lengths: 249,
// then 249 + 499, then the end at 249 + 499 + 83.
TEST_F(SyncPlayerTest, SegmentsFollowOneAnotherAtTheSumsOfTheirLengths) {
    PK_SyncAnimPlayer player;
    player.Play(m_body.get(), m_mouth.get(), {Seg("F_3Nod", true), Seg("F_6Idle", false), Seg("F_1Blink", true)},
                true);
    std::vector<std::uint32_t> changes;
    std::uint32_t index = 0;
    for (std::uint32_t t = 1; player.IsPlaying() && t < 2000; ++t) {
        player.Update(1);
        if (player.IsPlaying() && player.GetSegmentIndex() != index) {
            index = player.GetSegmentIndex();
            changes.push_back(t);
            EXPECT_EQ(0u, player.GetElapsedMs());
            EXPECT_EQ(0, BodyFrame());
        }
        if (!player.IsPlaying()) changes.push_back(t);
    }
    EXPECT_EQ((std::vector<std::uint32_t>{249, 748, 831}), changes);
}

// An update longer than the rest of a segment moves on by exactly one segment and
// carries the rest into it; a rest beyond the next segment wraps its frame, and the next
// update moves on again.
TEST_F(SyncPlayerTest, ALongUpdateLeavesOneSegmentAndCarriesTheRest) {
    PK_SyncAnimPlayer player;
    player.Play(m_body.get(), m_mouth.get(), {Seg("F_3Nod", true), Seg("F_6Idle", true), Seg("F_12Idle", true)},
                true);
    player.Update(1000);
    EXPECT_EQ(1u, player.GetSegmentIndex());
    EXPECT_EQ(751u, player.GetElapsedMs());
    EXPECT_EQ(HashString("RF_6Idle"), BodySequence());
    EXPECT_EQ(9 % 6, BodyFrame()); // 6 x 751 / 499 = 9.03, wrapped by the sequence
    EXPECT_EQ(9 % kTalkFrames, MouthFrame());
    player.Update(0);
    EXPECT_EQ(2u, player.GetSegmentIndex());
    EXPECT_EQ(252u, player.GetElapsedMs());
    EXPECT_EQ(3, BodyFrame()); // 12 x 252 / 999 = 3.03
    EXPECT_TRUE(player.IsPlaying());
}

// A 0 ms update shows the current frame again and puts the mouth back on the body.
TEST_F(SyncPlayerTest, AZeroUpdateReappliesTheFrameAndTheMouthPosition) {
    PK_SyncAnimPlayer player;
    player.Play(m_body.get(), m_mouth.get(), {Seg("F_12Idle", true)}, false);
    player.Update(500);
    m_body->Update(250); // the animations run on between updates
    m_mouth->SetPosition(mw::Vector3());
    ASSERT_NE(6, BodyFrame());
    player.Update(0);
    EXPECT_EQ(500u, player.GetElapsedMs());
    EXPECT_EQ(6, BodyFrame());
    EXPECT_EQ(6, MouthFrame());
    EXPECT_EQ(MouthAt('L', 6), m_mouth->GetPosition());
}

// Facing right plays the "R" gestures and mirrors the mouth; facing left the "L" ones
// with the mouth as drawn. The body keeps whatever flips it had.
TEST_F(SyncPlayerTest, TheFacingPicksTheGesturesAndMirrorsTheMouthOnly) {
    for (bool right : {true, false}) {
        for (bool bodyFlipped : {false, true}) {
            SCOPED_TRACE(std::string(right ? "right" : "left") + (bodyFlipped ? ", body flipped" : ""));
            SetUp();
            m_body->SetHFlip(bodyFlipped);
            m_mouth->SetHFlip(!right);
            m_mouth->SetVFlip(true);
            PK_SyncAnimPlayer player;
            player.Play(m_body.get(), m_mouth.get(), {Seg("F_6Idle", true), Seg("F_3Nod", false)}, right);
            EXPECT_EQ(right ? 'R' : 'L', player.GetSide());
            for (std::uint32_t ms : {100u, 450u, 300u}) {
                player.Update(ms);
                const char* gesture = player.GetSegmentIndex() == 0 ? "F_6Idle" : "F_3Nod";
                EXPECT_EQ(HashString((std::string(1, right ? 'R' : 'L') + gesture).c_str()), BodySequence());
                EXPECT_EQ(bodyFlipped, m_body->GetHFlip());
                EXPECT_FALSE(m_body->GetVFlip());
                EXPECT_EQ(right, m_mouth->GetHFlip());
                EXPECT_FALSE(m_mouth->GetVFlip());
            }
            if (!bodyFlipped) {
                EXPECT_EQ(MouthAt(right ? 'R' : 'L', BodyFrame()), m_mouth->GetPosition());
            }
        }
    }
}

// After the last segment the body rests on the last frame of the last gesture and the
// mouth on "Talk" at 65535 (wrapped) when the line ends speaking, else at 0; the player
// stops and further updates change nothing.
TEST_F(SyncPlayerTest, AtTheEndTheBodyRestsOnItsLastFrameAndThePlayerStops) {
    for (bool speaking : {true, false}) {
        SCOPED_TRACE(speaking ? "ends speaking" : "ends silent");
        PK_SyncAnimPlayer player;
        player.Play(m_body.get(), m_mouth.get(), {Seg("F_3Nod", true), Seg("F_10Point", speaking)}, true);
        player.Update(200);
        player.Update(100);
        player.Update(700);
        ASSERT_TRUE(player.IsPlaying());
        player.Update(110);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(1u, player.GetSegmentIndex());
        EXPECT_EQ(28u, player.GetElapsedMs()); // 1110 - 249 - 833, kept until the next Play
        EXPECT_EQ(HashString("RF_10Point"), BodySequence());
        EXPECT_EQ(9, BodyFrame());
        EXPECT_EQ(HashString("Talk"), MouthSequence());
        EXPECT_EQ(speaking ? 65535 % kTalkFrames : 0, MouthFrame());
        EXPECT_TRUE(m_mouth->GetHFlip());
        EXPECT_EQ(MouthAt('R', 9), m_mouth->GetPosition());

        m_body->SetCurrentFrame(2);
        player.Update(5000);
        EXPECT_EQ(2, BodyFrame());
        EXPECT_EQ(28u, player.GetElapsedMs());
    }
}

// While the body loops, the player starts its segment over and never ends by itself.
TEST_F(SyncPlayerTest, ALoopingBodyRepeatsItsSegment) {
    m_body->SetLoop(true);
    PK_SyncAnimPlayer player;
    player.Play(m_body.get(), m_mouth.get(), {Seg("F_3Nod", true), Seg("F_6Idle", true)}, false);
    for (int i = 0; i < 40; ++i) player.Update(100);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(0u, player.GetSegmentIndex());
    EXPECT_EQ(HashString("LF_3Nod"), BodySequence());
    EXPECT_EQ(4000u - 16 * 249, player.GetElapsedMs());
}

// Without both animations the player does not start, or stays as it was, and touches
// neither animation; an empty list never starts it.
TEST_F(SyncPlayerTest, PlayStartsOnlyWithBothAnimationsAndASegment) {
    const Segments line = {Seg("F_6Idle", true)};
    m_body->Play(HashString("Rest"), 1);
    m_mouth->Play(HashString("Talk"), 5);
    {
        PK_SyncAnimPlayer player;
        player.Play(m_body.get(), nullptr, line, true);
        EXPECT_FALSE(player.IsPlaying());
        player.Play(nullptr, m_mouth.get(), line, true);
        player.Update(100);
        EXPECT_FALSE(player.IsPlaying());
    }
    {
        PK_SyncAnimPlayer player;
        player.Play(m_body.get(), m_mouth.get(), line, true);
        player.Play(m_body.get(), nullptr, line, false);
        EXPECT_TRUE(player.IsPlaying()) << "the earlier line's flag stays";
        player.Update(100);
    }
    {
        PK_SyncAnimPlayer player;
        player.Play(m_body.get(), m_mouth.get(), line, true);
        player.Play(m_body.get(), m_mouth.get(), Segments(), true);
        EXPECT_FALSE(player.IsPlaying());
        player.Update(100);
        EXPECT_EQ(0, player.GetSequenceFrameCount());
    }
    EXPECT_EQ(HashString("Rest"), BodySequence());
    EXPECT_EQ(1, BodyFrame());
    EXPECT_EQ(5, MouthFrame());
}

TEST_F(SyncPlayerTest, StopRewindsAndLeavesTheAnimationsAsTheyAre) {
    PK_SyncAnimPlayer player;
    player.Play(m_body.get(), m_mouth.get(), {Seg("F_3Nod", true), Seg("F_12Idle", true)}, true);
    player.Update(300);
    player.Update(300);
    ASSERT_EQ(1u, player.GetSegmentIndex());
    const int frame = BodyFrame();
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(0u, player.GetSegmentIndex());
    EXPECT_EQ(0u, player.GetElapsedMs());
    player.Update(300);
    EXPECT_EQ(HashString("RF_12Idle"), BodySequence());
    EXPECT_EQ(frame, BodyFrame());
    player.Play(m_body.get(), m_mouth.get(), {Seg("F_6Idle", true)}, true);
    player.Update(0);
    EXPECT_EQ(HashString("RF_6Idle"), BodySequence());
}

// A gesture without frames takes no time: the player passes over it without dividing by
// its length, and a line of only such gestures ends.
TEST_F(SyncPlayerTest, AGestureWithoutFramesIsPassedOver) {
    PK_SyncAnimPlayer player;
    player.Play(m_body.get(), m_mouth.get(), {Seg("F_0Empty", true), Seg("F_3Nod", true), Seg("F_0Empty", false)},
                false);
    player.Update(0);
    EXPECT_EQ(1u, player.GetSegmentIndex());
    EXPECT_EQ(HashString("LF_3Nod"), BodySequence());
    player.Update(249);
    EXPECT_EQ(2u, player.GetSegmentIndex());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(0, BodyFrame());
    player.Update(0);
    EXPECT_FALSE(player.IsPlaying());

    player.Play(m_body.get(), m_mouth.get(), {Seg("F_0Empty", true)}, false);
    player.Update(16);
    EXPECT_FALSE(player.IsPlaying());
}

// Segments of half a minute and more keep their timing: at one frame per second a
// 40-frame gesture lasts 40 s and is on frame 39 a moment before its end.
TEST_F(SyncPlayerTest, LongSegmentsKeepTheirTiming) {
    TileAnimation::SetDefaultFramesPerSecond(FixedPoint(1));
    PK_SyncAnimPlayer player;
    player.Play(m_body.get(), m_mouth.get(), {Seg("F_40Speech", true), Seg("F_1Blink", true)}, true);
    EXPECT_EQ(40000, player.GetSequenceDuration());
    const struct {
        std::uint32_t step;
        int frame;
    } steps[] = {{20000, 20}, {12768, 32}, {7231, 39}};
    for (const auto& s : steps) {
        player.Update(s.step);
        EXPECT_EQ(0u, player.GetSegmentIndex());
        EXPECT_EQ(s.frame, BodyFrame());
        EXPECT_EQ(s.frame % kTalkFrames, MouthFrame());
    }
    player.Update(1);
    EXPECT_EQ(1u, player.GetSegmentIndex());
}

// A gesture the body lacks is played as the body's first sequence, with the data's
// debug line, and the line plays on.
TEST_F(SyncPlayerTest, AMissingGesturePlaysTheFirstSequenceAndGoesOn) {
    testsupport::DebugCapture debug;
    PK_SyncAnimPlayer player;
    player.Play(m_body.get(), m_mouth.get(), {Seg("F_9Wave", true), Seg("F_1Blink", true)}, true);
    EXPECT_EQ(2, player.GetSequenceFrameCount());
    player.Update(100);
    EXPECT_TRUE(debug.Contains("Couldn't find sequence index by name: " +
                               std::to_string(HashString("RF_9Wave"))));
    EXPECT_EQ(HashString("Rest"), m_body->GetTileAnimData()->GetSequenceEntry(m_body->GetCurrentSequenceIndex())->hash);
    EXPECT_EQ(1, BodyFrame());
    player.Update(100);
    EXPECT_EQ(HashString("RF_1Blink"), BodySequence());
}

// The item holds its queue for the sum of its segment lengths from its first update,
// and ends in the update in which the last segment ends.
TEST_F(SyncPlayerTest, TheItemRunsForTheSumOfItsSegments) {
    mwfw::Sequencer sequencer;
    sequencer.AppendItem(new mwfw::PK_SyncAnimSeqItem(m_body.get(), m_mouth.get(),
                                                      {Seg("F_10Point", true), Seg("F_14Shrug", false)}, true, 123));
    int ms = 0;
    while (!sequencer.IsEmpty() && ms < 5000) {
        sequencer.Update(1);
        ++ms;
    }
    EXPECT_EQ(833 + 1166, ms);
    EXPECT_EQ(HashString("RF_14Shrug"), BodySequence());
    EXPECT_EQ(13, BodyFrame());
}

// Cutting the item stops its player and leaves the animations on their frames; an item
// without segments ends in its first update.
TEST_F(SyncPlayerTest, CuttingTheItemStopsItsPlayerWhereItIs) {
    mwfw::Sequencer sequencer;
    auto* item = new mwfw::PK_SyncAnimSeqItem(m_body.get(), m_mouth.get(), {Seg("F_24Idle", true)}, false, 123);
    sequencer.AppendItem(item);
    EXPECT_TRUE(item->GetPlayer().IsPlaying());
    for (int i = 0; i < 10; ++i) sequencer.Update(50);
    const int frame = BodyFrame();
    EXPECT_EQ(6, frame); // 24 x 500 / 1999
    item->Terminate();
    EXPECT_FALSE(item->GetPlayer().IsPlaying());
    EXPECT_EQ(0u, item->GetPlayer().GetElapsedMs());
    EXPECT_TRUE(sequencer.TerminateItemID(123, true));
    EXPECT_TRUE(sequencer.IsEmpty());
    EXPECT_EQ(HashString("LF_24Idle"), BodySequence());
    EXPECT_EQ(frame, BodyFrame());
    EXPECT_EQ(frame, MouthFrame());

    sequencer.AppendItem(new mwfw::PK_SyncAnimSeqItem(m_body.get(), m_mouth.get(), Segments(), false, 0));
    sequencer.Update(33);
    EXPECT_TRUE(sequencer.IsEmpty());
    EXPECT_EQ(frame, BodyFrame());
}

} // namespace
