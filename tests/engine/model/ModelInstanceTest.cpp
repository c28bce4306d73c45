// Model instances: playback, keyframe intervals, one step per update, the stop rule,
// cross-fade weights, event sequences, interpolation switches, material overrides, bounds,
// and the keyframe uses it holds in a streamed file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/model/ModelInstance.h"
#include "tests/engine/model/FixedExpect.h"
#include "tests/support/ModelFileWriter.h"
#include "tests/support/TempDir.h"

using fixedexpect::F;
using fixedexpect::Near;
using mw::FixedPoint;
using mw::ModelEventData;
using mw::ModelFile;
using mw::ModelInstance;
using mw::Sequence;

namespace {

// Ids are hashes of the names that Spec gives its sequences, so the two must stay in step. Lengths
// drop the fraction: 4 frames at 12 a second are 4000 / 12 = 333 ms, and Walk's last key has only
// 2 frames left, 2000 / 12 = 166 ms.
const std::uint32_t kWalk = mw::HashConst("Walk"); // 10 keys, 4 frames a key at 12 a second: 333 ms, last 166
const std::uint32_t kOnce = mw::HashConst("Once"); // 5 keys, 100 ms each, no loop
const std::uint32_t kRun = mw::HashConst("Run");   // keys 5 to 8, 100 ms each, loops
const std::uint32_t kIdle = mw::HashConst("Idle"); // key 7 alone
// Not zero, so that checks on keyStart and keyEnd show they are host clock times and not offsets
// from the start of the sequence.
const std::uint32_t kStart = 5000;                 // the host clock when sequences start

// The event's fields are copied out so that a test can check them after the callback has returned.
// Type 0 is the start of a sequence, 1 the end of a fade, 2 a changed material.
struct Heard {
    std::uint32_t type;
    const Sequence* from;
    const Sequence* to;
    std::uint32_t index;
    const mw::Material* oldMaterial;
    const mw::Material* newMaterial;
};

class Recorder : public mw::EventListener<ModelInstance> {
public:
    void OnEventOccurred(ModelInstance*, const mw::EventData* data) override {
        // The cast is unchecked: it holds only while a ModelInstance sends its listeners nothing
        // but ModelEventData.
        const ModelEventData* e = static_cast<const ModelEventData*>(data);
        events.push_back(Heard{e->type, e->from, e->to, e->materialIndex, e->oldMaterial, e->newMaterial});
    }
    std::vector<Heard> events;
};

testsupport::ModelFileSpec Spec() {
    // Two meshes and ten keyframes. Tests use index 2 as the first mesh or material that does not
    // exist.
    testsupport::ModelFileSpec spec = testsupport::MakeTestModel(2, 10);
    spec.sequences.push_back(testsupport::MakeSequence("Walk", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4, 12, true));
    spec.sequences.push_back(testsupport::MakeSequence("Once", {0, 1, 2, 3, 4}, 1, 10, false));
    // Starting at keyframe 5 keeps two numberings apart: position 0 in this sequence is keyframe 5
    // of the file.
    spec.sequences.push_back(testsupport::MakeSequence("Run", {5, 6, 7, 8}, 1, 10, true));
    spec.sequences.push_back(testsupport::MakeSequence("Idle", {7}, 1, 10, true));
    spec.markedOffsets = true;
    return spec;
}

class ModelInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        mw::GameHost::Create();
        // Set before any Play, because a starting sequence takes its keyStart from this clock.
        mw::GameHost::s_pGameHost->m_CurrentTime = kStart;
        m_path = testsupport::SaveModelFile(m_dir.Path(), "Fish", Spec());
        // A slot count of 0 loads the whole file without streaming; the streamed test opens the
        // same path again with 2.
        m_file.reset(new ModelFile(m_path, 0));
        ASSERT_TRUE(m_file->IsLoaded());
        m_instance.reset(new ModelInstance(m_file.get()));
        m_instance->AddListener(&m_heard);
    }
    void TearDown() override {
        // The switch is static and would outlive the test, so it is cleared here for the tests
        // that follow.
        ModelInstance::sm_bDisableAllInterpolation = 0;
        mw::GameHost::Destroy();
    }

    ModelInstance& I() { return *m_instance; }
    const Sequence* Seq(std::uint32_t id) const { return m_file->FindSequence(id); }
    // Takes the keyframe's index in the file, not its position in a sequence: Run at keyIndex 2
    // shows Key(7).
    const mw::KeyFrame* Key(std::uint32_t index) const { return m_file->GetKeyFrame(index); }

    testsupport::TempDir m_dir;
    std::string m_path;
    // Declared before the instance, which keeps a pointer to it: members are destroyed in reverse
    // order, so the file outlasts the instance.
    std::unique_ptr<ModelFile> m_file;
    std::unique_ptr<ModelInstance> m_instance;
    Recorder m_heard;
};

} // namespace

TEST_F(ModelInstanceTest, ANewInstanceIsStoppedWithEmptyPairs) {
    EXPECT_TRUE(I().IsAnimEnded());
    EXPECT_TRUE(I().GetVisible());
    EXPECT_FALSE(I().GetCulled());
    EXPECT_EQ(nullptr, I().m_CurrentFrames.a);
    // Played values of t and the weight lie between 0 and 1, so -1 marks a pair or weight that was
    // never set.
    EXPECT_EQ(F(-1), I().m_CurrentFrames.t);
    EXPECT_EQ(F(-1), I().m_BlendFrames.t);
    EXPECT_EQ(F(-1), I().m_BlendWeight);
    EXPECT_TRUE(I().GetMeshVisible(0) && I().GetMeshVisible(1));
    EXPECT_FALSE(I().GetMeshVisible(2));
    // An instance built straight on a file takes no reference. The count is raised by the
    // manager's GetModel.
    EXPECT_EQ(0u, m_file->GetRefCount());
    EXPECT_EQ(&I(), &I().GetTransformable());
}

TEST_F(ModelInstanceTest, AnUnknownIdStopsTheInstanceWithoutAnEvent) {
    I().Play(kWalk, 0);
    // Walk's own start and end events are dropped, so the list shows only what the unknown id
    // causes.
    m_heard.events.clear();
    I().Play(mw::HashConst("Fly"), 0);
    EXPECT_TRUE(I().IsAnimEnded());
    EXPECT_TRUE(m_heard.events.empty());
    // An instance without a file must take Play and Update and simply stay ended.
    ModelInstance empty(nullptr);
    empty.Play(kWalk, 0);
    empty.Update(100);
    EXPECT_TRUE(empty.IsAnimEnded());
}

TEST_F(ModelInstanceTest, EventSequencesOfCutsAndCrossFades) {
    // A cut: the start, then at once the end of a fade that never was.
    I().Play(kWalk, 0);
    ASSERT_EQ(2u, m_heard.events.size());
    EXPECT_EQ(0u, m_heard.events[0].type);
    EXPECT_EQ(nullptr, m_heard.events[0].from);
    EXPECT_EQ(Seq(kWalk), m_heard.events[0].to);
    EXPECT_EQ(1u, m_heard.events[1].type);
    EXPECT_EQ(nullptr, m_heard.events[1].from);
    EXPECT_EQ(Seq(kWalk), m_heard.events[1].to);
    EXPECT_EQ(FixedPoint(), I().m_BlendWeight);

    // A cross-fade: the start now, its end when the fading clock reaches 300 ms.
    m_heard.events.clear();
    I().Update(200);
    I().Play(kRun, 300);
    ASSERT_EQ(1u, m_heard.events.size());
    EXPECT_EQ(0u, m_heard.events[0].type);
    EXPECT_EQ(Seq(kWalk), m_heard.events[0].from);
    EXPECT_EQ(Seq(kRun), m_heard.events[0].to);
    // The weight is the share of the old sequence: 1 is all Walk, 0 all Run.
    EXPECT_EQ(F(1), I().m_BlendWeight);
    // Half the fade has passed: 1 - 150 / 300 = 0.5.
    I().Update(150);
    EXPECT_EQ(F(0.5), I().m_BlendWeight);
    // At 299 ms the weight is 1 / 300, small but not yet 0, so the end must not be reported a
    // millisecond early.
    I().Update(149);
    EXPECT_EQ(1u, m_heard.events.size());
    EXPECT_NE(FixedPoint(), I().m_BlendWeight);
    I().Update(1);
    ASSERT_EQ(2u, m_heard.events.size());
    EXPECT_EQ(1u, m_heard.events[1].type);
    // The end event still names the old sequence, although the instance has let go of it by the
    // time Update returns.
    EXPECT_EQ(Seq(kWalk), m_heard.events[1].from);
    EXPECT_EQ(Seq(kRun), m_heard.events[1].to);
    EXPECT_EQ(FixedPoint(), I().m_BlendWeight);
    EXPECT_EQ(nullptr, I().m_BlendSequence.sequence);
    EXPECT_EQ(nullptr, I().m_BlendFrames.a);
    // A finished fade must not report its end a second time.
    I().Update(1000);
    EXPECT_EQ(2u, m_heard.events.size());
}

TEST_F(ModelInstanceTest, AFadeFromNothingIsAPlainStart) {
    I().Play(kWalk, 300);
    ASSERT_EQ(1u, m_heard.events.size());
    EXPECT_EQ(0u, m_heard.events[0].type);
    EXPECT_EQ(nullptr, m_heard.events[0].from);
    // With no old sequence to mix in, the weight is 0 at once, although 300 ms were asked for.
    EXPECT_EQ(FixedPoint(), I().m_BlendWeight);
    // 1000 ms run well past the 300 asked for. Unlike a cut, this start never sends an end event.
    for (int i = 0; i < 10; ++i) I().Update(100);
    EXPECT_EQ(1u, m_heard.events.size());
}

// Both sequences animate during a cross-fade, each on its own clock.
TEST_F(ModelInstanceTest, TheFadingSequenceKeepsAnimating) {
    I().Play(kWalk, 0);
    I().Update(300);
    I().Play(kRun, 300);
    EXPECT_EQ(Key(0), I().m_BlendFrames.a);
    EXPECT_EQ(Key(1), I().m_BlendFrames.b);
    EXPECT_EQ(Key(5), I().m_CurrentFrames.a);
    I().Update(50); // the walk's clock passes 333 ms
    // 300 + 50 = 350 ms is 17 ms into Walk's second interval, while Run, on its own clock, is only
    // 50 ms into its first.
    EXPECT_EQ(1u, I().m_BlendSequence.keyIndex);
    EXPECT_EQ(Key(1), I().m_BlendFrames.a);
    EXPECT_EQ(Key(2), I().m_BlendFrames.b);
    // t is the share of keyframe a and falls from 1 to 0 over the interval: 17 of 333 ms gone
    // leave about 0.95.
    EXPECT_TRUE(Near(I().m_BlendFrames.t, F(1.0 - 17.0 / 333), 2));
    EXPECT_TRUE(Near(I().m_CurrentFrames.t, F(0.5), 0));
}

TEST_F(ModelInstanceTest, IntervalsLastTheirFramesAtTheFrameRate) {
    const Sequence* walk = Seq(kWalk);
    EXPECT_EQ(333u, I().CalculateKeyFrameDuration(walk, 0));
    EXPECT_EQ(333u, I().CalculateKeyFrameDuration(walk, 8));
    EXPECT_EQ(166u, I().CalculateKeyFrameDuration(walk, 9)); // 10 mod 4 = 2 frames
    EXPECT_EQ(100u, I().CalculateKeyFrameDuration(Seq(kOnce), 4)); // 5 mod 1 = 0: a whole interval
    // An override replaces the file's 12 frames a second: 4000 / 24 = 166 and, for the short last
    // key, 2000 / 24 = 83.
    I().m_FrameRateOverride = F(24);
    EXPECT_EQ(166u, I().CalculateKeyFrameDuration(walk, 0));
    EXPECT_EQ(83u, I().CalculateKeyFrameDuration(walk, 9));
    I().m_FrameRateOverride = F(-3); // no sensible rate: the longest interval, never a trap
    EXPECT_EQ(32767u, I().CalculateKeyFrameDuration(walk, 0));
    // Zero means no override, so the intervals played below are 333 ms again.
    I().m_FrameRateOverride = FixedPoint();

    // Played: each interval runs from the end of the one before.
    I().Play(kWalk, 0);
    EXPECT_EQ(kStart, I().m_CurrentSequence.keyStart);
    EXPECT_EQ(kStart + 333, I().m_CurrentSequence.keyEnd);
    std::uint32_t total = 0;
    for (std::uint32_t key = 1; key <= 9; ++key) {
        const std::uint32_t length = I().m_CurrentSequence.keyEnd - I().m_CurrentSequence.keyStart;
        // An update by exactly the interval's length lands on keyEnd, and reaching keyEnd is
        // already enough to step.
        I().Update(length);
        total += length;
        EXPECT_EQ(key, I().m_CurrentSequence.keyIndex);
        EXPECT_EQ(kStart + total, I().m_CurrentSequence.keyStart);
    }
    EXPECT_EQ(166u, I().m_CurrentSequence.keyEnd - I().m_CurrentSequence.keyStart);
    EXPECT_EQ(Key(9), I().m_CurrentFrames.a);
    EXPECT_EQ(Key(0), I().m_CurrentFrames.b); // the last key blends back to the first
}

TEST_F(ModelInstanceTest, ALongUpdateStepsOneKeyframeAndWaitsJustShort) {
    I().Play(kWalk, 0);
    EXPECT_EQ(F(1), I().m_CurrentFrames.t);
    I().Update(111);
    EXPECT_TRUE(Near(I().m_CurrentFrames.t, F(1.0 - 111.0 / 333), 1));
    // 2111 ms in all would be more than six intervals, but one update steps one key at most. The
    // clock is held at keyEnd - 1, so the surplus time is lost and does not cause a burst of steps
    // later.
    I().Update(2000);
    EXPECT_EQ(1u, I().m_CurrentSequence.keyIndex);
    EXPECT_EQ(kStart + 666, I().m_CurrentSequence.keyEnd);
    EXPECT_EQ(kStart + 665, I().m_CurrentSequence.time);
    EXPECT_TRUE(Near(I().m_CurrentFrames.t, F(1.0 / 333), 1));
    // The one missing millisecond reaches keyEnd and starts key 2 with a full t.
    I().Update(1);
    EXPECT_EQ(2u, I().m_CurrentSequence.keyIndex);
    EXPECT_EQ(F(1), I().m_CurrentFrames.t);
    EXPECT_EQ(Key(2), I().m_CurrentFrames.a);
}

TEST_F(ModelInstanceTest, ASequenceThatDoesNotLoopStopsOnceItsLastKeyStarts) {
    I().Play(kOnce, 0);
    EXPECT_FALSE(I().m_bLooping);
    // The fourth update reaches the last key but does not end the sequence: the stop is decided at
    // the start of the next update, before the clock moves.
    for (std::uint32_t key = 1; key <= 4; ++key) {
        I().Update(100);
        EXPECT_FALSE(I().IsAnimEnded()) << key;
        EXPECT_EQ(key, I().m_CurrentSequence.keyIndex);
    }
    const std::uint32_t time = I().m_CurrentSequence.time;
    I().Update(10);
    EXPECT_TRUE(I().IsAnimEnded());
    // The pose stays; its final interval (back to key 0) is not played.
    EXPECT_EQ(time, I().m_CurrentSequence.time);
    EXPECT_EQ(Key(4), I().m_CurrentFrames.a);
    EXPECT_EQ(Key(0), I().m_CurrentFrames.b);
    // Resume only clears the ended state. The sequence still stands on its last key, so the next
    // update stops it again.
    I().Resume();
    EXPECT_FALSE(I().IsAnimEnded());
    I().Update(10);
    EXPECT_TRUE(I().IsAnimEnded());

    // The owner may turn looping off after Play.
    I().Play(kRun, 0);
    // Must come after Play, which sets the flag from the sequence. Three updates then reach the
    // last of Run's four keys, and the fourth stops instead of wrapping.
    I().m_bLooping = 0;
    for (int i = 0; i < 3; ++i) I().Update(100);
    EXPECT_FALSE(I().IsAnimEnded());
    I().Update(100);
    EXPECT_TRUE(I().IsAnimEnded());
}

TEST_F(ModelInstanceTest, ALoopingSequenceWrapsAndAOneKeySequenceHolds) {
    I().Play(kRun, 0);
    for (int i = 0; i < 4; ++i) I().Update(100);
    EXPECT_EQ(0u, I().m_CurrentSequence.keyIndex);
    EXPECT_EQ(Key(5), I().m_CurrentFrames.a);
    EXPECT_FALSE(I().IsAnimEnded());
    I().Stop();
    // 100 ms would be a whole interval of Run, so an unchanged keyIndex shows that the clock stood
    // still.
    I().Update(100);
    EXPECT_EQ(0u, I().m_CurrentSequence.keyIndex);

    I().Play(kIdle, 0);
    // With a single key both ends of the pair are the same keyframe, so t has nothing to blend and
    // stays 0 however long the update.
    I().Update(5000);
    EXPECT_EQ(Key(7), I().m_CurrentFrames.a);
    EXPECT_EQ(Key(7), I().m_CurrentFrames.b);
    EXPECT_EQ(FixedPoint(), I().m_CurrentFrames.t);
    EXPECT_FALSE(I().IsAnimEnded());
}

TEST_F(ModelInstanceTest, WithoutInterpolationPosesSnapToTheNearerKeyframe) {
    struct Case {
        const char* name;
        bool global;
    };
    for (const Case& c : {Case{"all instances", true}, Case{"this instance", false}}) {
        SCOPED_TRACE(c.name);
        ModelInstance instance(m_file.get());
        ModelInstance::sm_bDisableAllInterpolation = c.global;
        // Exactly one of the two switches is on in each case, which shows that either is enough by
        // itself.
        instance.m_bNoInterpolation = !c.global;
        instance.Play(kWalk, 0);
        instance.Update(100); // t = 0.7: shows a
        EXPECT_EQ(F(1), instance.m_CurrentFrames.t);
        instance.Update(133); // t = 0.3: shows b
        EXPECT_EQ(FixedPoint(), instance.m_CurrentFrames.t);
        EXPECT_EQ(FixedPoint(), instance.m_BlendWeight); // no cross-fade: stays 0
        instance.Play(kRun, 300);
        instance.Update(120); // w = 0.6: the fading sequence
        EXPECT_EQ(F(1), instance.m_BlendWeight);
        // The weight is worked out afresh from the clock, 1 - 180 / 300 = 0.4, and not from the 1
        // it was rounded to before.
        instance.Update(60); // w = 0.4: the new one
        EXPECT_EQ(FixedPoint(), instance.m_BlendWeight);
        ModelInstance::sm_bDisableAllInterpolation = 0;
    }
    // The setter takes "enabled" but the flag stores "disabled", so the values are inverted.
    ModelInstance::SetGlobalInterpolationEnabled(false);
    EXPECT_EQ(1, ModelInstance::sm_bDisableAllInterpolation);
    ModelInstance::SetGlobalInterpolationEnabled(true);
    EXPECT_EQ(0, ModelInstance::sm_bDisableAllInterpolation);
}

TEST_F(ModelInstanceTest, MaterialOverridesAreHeardOnlyWhenTheyChange) {
    mw::Material glow{};
    mw::Material* own = m_file->GetMaterial(1);
    EXPECT_EQ(own, I().GetMaterial(1));
    // Setting the file's own material changes nothing that GetMaterial returns, so no event is
    // sent.
    I().SetMaterialOverride(1, own);
    EXPECT_TRUE(m_heard.events.empty());
    I().SetMaterialOverride(1, &glow);
    EXPECT_EQ(&glow, I().GetMaterial(1));
    I().SetMaterialOverride(1, &glow);
    // Null removes the override. The event carries that null as the new material, not the file's
    // own one that shows again.
    I().SetMaterialOverride(1, nullptr);
    EXPECT_EQ(own, I().GetMaterial(1));
    I().SetMaterialOverride(2, &glow); // past the table
    EXPECT_EQ(nullptr, I().GetMaterial(2));
    ASSERT_EQ(2u, m_heard.events.size());
    EXPECT_EQ(2u, m_heard.events[0].type);
    EXPECT_EQ(1u, m_heard.events[0].index);
    EXPECT_EQ(own, m_heard.events[0].oldMaterial);
    EXPECT_EQ(&glow, m_heard.events[0].newMaterial);
    EXPECT_EQ(&glow, m_heard.events[1].oldMaterial);
    EXPECT_EQ(nullptr, m_heard.events[1].newMaterial);
}

TEST_F(ModelInstanceTest, TheBoundingVolumeCoversTheVisibleMeshesOfThePairs) {
    // Works out the expected box as the union over the given keyframes and meshes, then compares
    // it with the instance's.
    auto expect = [&](std::vector<std::uint32_t> keys, std::vector<std::uint32_t> meshes) {
        // The same limits that the instance starts from, which is why they show up below when no
        // mesh is visible.
        double lo[3] = {9999, 9999, 9999}, hi[3] = {-9999, -9999, -9999};
        for (std::uint32_t k : keys) {
            for (std::uint32_t m : meshes) {
                std::array<double, 3> a, b;
                testsupport::TestModelBounds(k, m, a, b);
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::min(lo[i], a[i]);
                    hi[i] = std::max(hi[i], b[i]);
                }
            }
        }
        const mw::Volume& v = I().GetBoundingVolume();
        EXPECT_EQ(F(lo[0]), v.min.x);
        EXPECT_EQ(F(lo[1]), v.min.y);
        EXPECT_EQ(F(hi[2]), v.max.z);
        double sum = 0;
        // The radius reaches from the origin to the farthest corner, so each axis gives the larger
        // magnitude of its two ends.
        for (int i = 0; i < 3; ++i) sum += std::pow(std::max(std::fabs(lo[i]), std::fabs(hi[i])), 2);
        EXPECT_TRUE(Near(I().GetBoundingRadius(), F(std::sqrt(sum)), 8));
    };
    I().Play(kWalk, 0);
    expect({0, 1}, {0, 1});
    I().Update(300);
    I().Play(kRun, 300);
    // 300 ms is still inside Walk's first interval, so the fading pair is 0 and 1 and Run adds 5
    // and 6. The box covers all four, whatever their weights.
    expect({0, 1, 5, 6}, {0, 1});
    I().SetMeshVisible(1, false);
    I().CalculateBoundingVolume();
    expect({0, 1, 5, 6}, {0});
    I().SetMeshVisible(0, false);
    I().CalculateBoundingVolume();
    // With nothing to cover the limits stay as they began, so min lies above max. The squares add
    // up to nearly 300 million, though the root is only about 17319.
    EXPECT_EQ(F(9999), I().GetBoundingVolume().min.x);
    EXPECT_EQ(F(-9999), I().GetBoundingVolume().max.z);
    // The empty volume's radius does not wrap: sqrt(3) x 9999.
    EXPECT_TRUE(Near(I().GetBoundingRadius(), F(9999 * std::sqrt(3.0)), 2));
}

TEST_F(ModelInstanceTest, AMeshsBoxFollowsTheDrawnPose) {
    mw::Volume none;
    // Before any Play there are no keyframes to blend, and the result is a zero box.
    I().GetMeshBoundingVolumeForCurrentPose(0, none);
    EXPECT_EQ(mw::Vector3(), none.min);
    EXPECT_EQ(mw::Vector3(), none.max);

    I().Play(kWalk, 0);
    I().Update(200);
    I().Play(kRun, 300);
    // Leaves all three factors strictly between 0 and 1: t = 1 - 275 / 333, about 0.17, t2 = 1 -
    // 75 / 100 = 0.25 and w = 1 - 75 / 300 = 0.75. Each of the four keyframes then counts.
    I().Update(75);
    // Read back from the instance, so that the rounding of these factors does not add to the error
    // allowed below.
    const double t = I().m_BlendFrames.t.ToDouble(), t2 = I().m_CurrentFrames.t.ToDouble();
    const double w = I().m_BlendWeight.ToDouble();
    ASSERT_GT(w, 0);
    ASSERT_LT(w, 1);
    mw::Volume box;
    I().GetMeshBoundingVolumeForCurrentPose(1, box);
    std::array<double, 3> lo[4], hi[4];
    const std::uint32_t keys[4] = {0, 1, 5, 6}; // a, b, c, d
    for (int i = 0; i < 4; ++i) testsupport::TestModelBounds(keys[i], 1, lo[i], hi[i]);
    auto pose = [&](const std::array<double, 3>* v, int axis) {
        // Each pair is blended by its own t first, then the two results by w, with the fading pair
        // taking w.
        return w * (t * v[0][axis] + (1 - t) * v[1][axis]) + (1 - w) * (t2 * v[2][axis] + (1 - t2) * v[3][axis]);
    };
    EXPECT_TRUE(Near(box.min.x, F(pose(lo, 0)), 8));
    EXPECT_TRUE(Near(box.min.y, F(pose(lo, 1)), 8));
    EXPECT_TRUE(Near(box.max.z, F(pose(hi, 2)), 8));
    // A mesh index past the end must overwrite the box, which still holds the result for mesh 1.
    I().GetMeshBoundingVolumeForCurrentPose(5, box);
    EXPECT_EQ(mw::Vector3(), box.max);
}

// Hidden, the clock runs on but the keyframes and bounds stay; visible again, the next
// pose brings them up to date.
TEST_F(ModelInstanceTest, AHiddenInstanceKeepsItsKeyframes) {
    I().Play(kRun, 0);
    // A copy, since the instance's own volume changes later in the test.
    const mw::Volume before = I().GetBoundingVolume();
    I().SetVisible(false);
    I().Update(100);
    I().Update(100);
    EXPECT_EQ(2u, I().m_CurrentSequence.keyIndex);
    EXPECT_EQ(Key(5), I().m_CurrentFrames.a);
    EXPECT_EQ(before.max.x, I().GetBoundingVolume().max.x);
    I().SetCulled(true);
    I().SetVisible(true);
    // Culled alone is enough to hold the keyframes back, even when the instance is visible.
    I().Update(10);
    EXPECT_EQ(Key(5), I().m_CurrentFrames.a);
    I().SetCulled(false);
    // No time passes here: the pair jumps from 5 and 6 straight to where the clock already stands,
    // key 2 of Run.
    I().UpdatePose();
    EXPECT_EQ(Key(7), I().m_CurrentFrames.a);
    EXPECT_EQ(Key(8), I().m_CurrentFrames.b);
    EXPECT_NE(before.max.x, I().GetBoundingVolume().max.x);
}

// Streamed with two slots: the playing pair holds both; a cross-fade's extra keyframes find
// no slot and stay absent; a deleted instance gives its slots back.
TEST_F(ModelInstanceTest, AStreamedFilesSlotsFollowThePairsAndComeBack) {
    ModelFile streamed(m_path, 2);
    ASSERT_TRUE(streamed.IsStreaming());
    // Adds up uses, not occupied slots: a pair of two different keyframes accounts for 2.
    auto inUse = [&]() {
        std::uint32_t n = 0;
        for (std::uint32_t i = 0; i < 2; ++i) n += streamed.GetFrame(i)->refCount;
        return n;
    };
    auto resident = [&](const mw::KeyFrame* k) {
        const mw::MeshRenderData* d = streamed.GetMeshRenderData(k, 0);
        return d && streamed.GetVertices(*d) != nullptr;
    };
    {
        ModelInstance first(&streamed);
        first.Play(kWalk, 0);
        EXPECT_EQ(2u, inUse());
        EXPECT_TRUE(resident(first.m_CurrentFrames.a));
        EXPECT_TRUE(resident(first.m_CurrentFrames.b));
        // Steps to keyframes 1 and 2. Keyframe 0 has to give up its slot, or there would be none
        // for 2.
        first.Update(333);
        EXPECT_EQ(2u, inUse());
        EXPECT_TRUE(resident(first.m_CurrentFrames.b));
        // The fade now wants four keyframes, 1, 2, 5 and 6, from two slots, so the old pair cannot
        // be complete.
        first.Play(kRun, 300);
        EXPECT_FALSE(resident(first.m_BlendFrames.a) && resident(first.m_BlendFrames.b));
        // 400 ms end the 300 ms fade. The old pair's uses must be gone, leaving only those of the
        // current pair.
        first.Update(400);
        EXPECT_EQ(2u, inUse());
    }
    EXPECT_EQ(0u, inUse());
    // A second instance on the same file shows that the returned slots can really be filled again.
    ModelInstance second(&streamed);
    second.Play(kOnce, 0);
    EXPECT_TRUE(resident(second.m_CurrentFrames.a));
    EXPECT_TRUE(resident(second.m_CurrentFrames.b));
}
