/*
 * Plays keyframe sequences of a ModelFile on one instance, working out which keyframes are shown,
 * their weights and the bounds around them. Play sets up two sequence clocks, the new one and,
 * when a blend time is given, the old one fading out; Update advances both and UpdatePose turns
 * them into keyframe pairs and weights. Both pairs hold uses of the model file's keyframes, so
 * each pointer placed in a pair is matched by one release. Listeners hear of plays, finished
 * blends and material changes through events sent once the state is settled.
 */
#include "engine/model/ModelInstance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameHost.h"
#include "engine/math/Real.h"

namespace mw {

namespace {

const FixedPoint kOne(1);
const FixedPoint kHalf(0.5);
// 32767 is the largest whole number a signed 16.16 value holds, so a longer span could not be
// turned into a FixedPoint for Share.
const std::uint32_t kLongestSpanMs = 32767; // spans are weighted as 16.16 milliseconds

// Fills the key fields of a blend sequence that does not exist; its null sequence pointer is what
// the code tests.
const std::uint32_t kNoKey = 0xFFFFFFFFu;

FixedPoint Abs(FixedPoint v) { return v < FixedPoint() ? -v : v; }

// The spans are at most 32767 ms, so both fit 16.16.
FixedPoint Share(std::uint32_t part, std::uint32_t whole) { return FixedPoint(part) / FixedPoint(whole); }

// Picks one side of a blend instead of mixing: a weight of 0.75 becomes 1 and shows the first
// side, 0.25 becomes 0 and shows the second.
FixedPoint Snap(FixedPoint v) { return v >= kHalf ? kOne : FixedPoint(); }

// share is the weight of first: with first -8, second -4 and share 0.75 the result is -6 - 1 = -7.
// In a pair first is keyframe a; between sequences it is the one fading out.
FixedPoint Blend(FixedPoint first, FixedPoint second, FixedPoint share) {
    return share * first + (kOne - share) * second;
}

} // namespace

// Shared by all instances and stored inverted, so zero means interpolation is on. An instance
// picks up a change at its next UpdatePose.
std::uint8_t ModelInstance::sm_bDisableAllInterpolation = 0;

void ModelInstance::SetGlobalInterpolationEnabled(bool enabled) { sm_bDisableAllInterpolation = !enabled; }

// A null model file is accepted: the override and visibility lists are then empty and the methods
// that need the file return early. A weight of -1 marks a pair or blend with no pose yet, and a
// null override means the file's own material.
ModelInstance::ModelInstance(ModelFile* modelFile)
    : Animation3D(), Transformable(), EventSource<ModelInstance>(), NoCopy(), m_pModelFile(modelFile),
      m_BlendSequence{nullptr, 0, 0, 0, 0}, m_CurrentSequence{nullptr, 0, 0, 0, 0},
      m_MaterialOverrides(modelFile ? modelFile->GetMaterialCount() : 0, nullptr),
      m_BlendFrames{nullptr, nullptr, -kOne}, m_CurrentFrames{nullptr, nullptr, -kOne}, m_BlendWeight(-kOne),
      m_MeshVisible(modelFile ? modelFile->GetMeshCount() : 0, 1), m_BoundingVolume(), m_BoundingRadius(),
      m_FrameRateOverride(), m_BlendStart(0), m_BlendEnd(0), m_bPlaying(0), m_bNoInterpolation(0), m_bCulled(0),
      m_bVisible(1), m_bLooping(0) {}

// The keyframe uses go back, so that a streamed file's slots are free for others.
ModelInstance::~ModelInstance() {
    ReleaseFrames(m_BlendFrames);
    ReleaseFrames(m_CurrentFrames);
}

std::uint32_t ModelInstance::Now() const { return GameHost::s_pGameHost ? GameHost::s_pGameHost->m_CurrentTime : 0; }

void ModelInstance::Send(const ModelEventData& data) { FireEvent(this, data); }

void ModelInstance::Play(std::uint32_t sequenceId, std::uint32_t blendMs) {
    blendMs = std::min(blendMs, kLongestSpanMs);
    // Taken from the old clock before it is replaced below, because the fade is measured on that
    // clock. At 1000 with blendMs 200 the fade runs from 1000 to 1200.
    m_BlendStart = m_CurrentSequence.time;
    m_BlendEnd = m_BlendStart + blendMs;
    m_bPlaying = 0;
    const Sequence* sequence = m_pModelFile ? m_pModelFile->FindSequence(sequenceId) : nullptr;
    // An unknown id stops playback but leaves the current sequence and its keyframes as they were.
    if (!sequence) return;
    m_bPlaying = 1;
    m_bLooping = sequence->loop != 0;

    if (blendMs == 0) {
        ReleaseFrames(m_BlendFrames);
        ReleaseFrames(m_CurrentFrames);
        m_BlendSequence = SequenceInstance{nullptr, kNoKey, kNoKey, kNoKey, m_BlendSequence.time};
        m_BlendWeight = FixedPoint();
    } else {
        // The old sequence fades out on its own clock and interval; its keyframes stay in
        // the playing pair until the pose replaces them.
        ReleaseFrames(m_BlendFrames);
        // This copy must come before m_CurrentSequence is overwritten. If nothing was playing it
        // copies a null sequence, and UpdatePose then sets the blend weight to 0.
        m_BlendSequence = m_CurrentSequence;
        m_BlendWeight = kOne;
    }
    const std::uint32_t now = Now();
    // Starts on key 0 with the clock at the start of its interval. The host time is read only
    // here; afterwards Update moves the clock by the milliseconds it is given.
    m_CurrentSequence = SequenceInstance{sequence, 0, now, now + CalculateKeyFrameDuration(sequence, 0), now};
    m_CurrentFrames.t = FixedPoint();
    UpdatePose();

    ModelEventData play(ModelEventData::kModelEventPlay);
    play.from = m_BlendSequence.sequence;
    play.to = m_CurrentSequence.sequence;
    Send(play);
    // Without a fade UpdatePose has none to finish, so the end of the blend is reported here,
    // after the play event.
    if (blendMs == 0) {
        ModelEventData done(ModelEventData::kModelEventBlendDone);
        done.to = m_CurrentSequence.sequence;
        Send(done);
    }
}

void ModelInstance::Update(std::uint32_t ms) {
    if (!m_bPlaying) return;
    const Sequence* sequence = m_CurrentSequence.sequence;
    // Tested before the clocks move, so a one-shot sequence stops on the first Update after it
    // reaches its last key and holds that pose. A sequence of one key stops at the first Update.
    if (!m_bLooping && sequence && m_CurrentSequence.keyIndex == sequence->keyCount - 1) {
        m_bPlaying = 0;
        return;
    }
    m_BlendSequence.time += ms;
    m_CurrentSequence.time += ms;
    UpdatePose();
}

void ModelInstance::UpdatePose() {
    // Kept for the event at the end, since the blend sequence is cleared when the fade finishes.
    const Sequence* fadingOut = m_BlendSequence.sequence;
    UpdateSequenceInstance(m_CurrentSequence, m_CurrentFrames);

    bool fadeEnded = false;
    if (m_BlendSequence.sequence) {
        // The old clock is compared as the previous call left it, plus the time Update added. This
        // also keeps the subtraction below within the fade: from 1000 to 1200, a clock of 1050
        // gives a weight of 1 - 50/200 = 0.75.
        if (m_BlendSequence.time >= m_BlendEnd) {
            ReleaseFrames(m_BlendFrames);
            m_BlendFrames.t = -kOne;
            m_BlendWeight = FixedPoint();
            m_BlendSequence.sequence = nullptr;
            fadeEnded = true;
        } else {
            UpdateSequenceInstance(m_BlendSequence, m_BlendFrames);
            m_BlendWeight = kOne - Share(m_BlendSequence.time - m_BlendStart, m_BlendEnd - m_BlendStart);
        }
    } else {
        m_BlendFrames.t = -kOne;
        m_BlendWeight = FixedPoint();
    }

    // A hidden or culled instance keeps the keyframes (and bounds) it had.
    if (!m_bCulled && m_bVisible) {
        if (m_CurrentSequence.sequence)
            LoadKeyframes(m_CurrentSequence.sequence, m_CurrentFrames, m_CurrentSequence.keyIndex);
        if (m_BlendSequence.sequence)
            LoadKeyframes(m_BlendSequence.sequence, m_BlendFrames, m_BlendSequence.keyIndex);
    }

    // Snapping comes after the weights are computed and touches only them; the clocks and keyframe
    // pairs advance as usual. The blend weight is snapped only while a sequence is fading out.
    if (sm_bDisableAllInterpolation || m_bNoInterpolation) {
        if (m_BlendSequence.sequence) m_BlendWeight = Snap(m_BlendWeight);
        m_BlendFrames.t = Snap(m_BlendFrames.t);
        m_CurrentFrames.t = Snap(m_CurrentFrames.t);
    }

    // Sent last, so that the pair, weights and sequence already describe the finished blend.
    if (fadeEnded) {
        ModelEventData done(ModelEventData::kModelEventBlendDone);
        done.from = fadingOut;
        done.to = m_CurrentSequence.sequence;
        Send(done);
    }
}

// Moves a clock to its next key when the interval is over and sets pair.t, the weight of keyframe
// a, falling from 1 towards 0. In an interval from 1000 to 1100, a clock of 1025 gives 0.75. With
// fewer than two keys t stays as it was, which does no harm because a and b are then the same key.
void ModelInstance::UpdateSequenceInstance(SequenceInstance& instance, FrameTupple& pair) {
    const Sequence* sequence = instance.sequence;
    if (!sequence || sequence->keyCount < 2) return;
    if (instance.time >= instance.keyEnd) {
        // The new interval starts where the old one ended, not at the clock, so lateness is
        // carried over. With an end of 1100, intervals of 100 and a clock of 1350, the new
        // interval is 1100 to 1200, the clock is pulled back to 1199 and t is about 0.01.
        instance.keyStart = instance.keyEnd;
        instance.keyIndex = instance.keyIndex + 1 >= sequence->keyCount ? 0 : instance.keyIndex + 1;
        instance.keyEnd = instance.keyStart + CalculateKeyFrameDuration(sequence, instance.keyIndex);
        // One keyframe a call at most: the clock waits just short of the new interval's end.
        if (instance.keyEnd <= instance.time) instance.time = instance.keyEnd - 1;
    }
    pair.t = kOne - Share(instance.time - instance.keyStart, instance.keyEnd - instance.keyStart);
}

// Returns 1 to 32767 ms. The lower limit keeps an interval from being empty, which would make
// Share divide by zero; the upper one is also the answer when there is no sequence, no frame step
// or no positive rate.
std::uint32_t ModelInstance::CalculateKeyFrameDuration(const Sequence* sequence, std::uint32_t keyIndex) const {
    if (!sequence || sequence->framesPerKey == 0) return kLongestSpanMs;
    std::uint32_t frames = sequence->framesPerKey;
    // The last key lasts the remainder of keyCount by framesPerKey when there is one: 12 keys at 5
    // frames a key leave 2 frames, 66 ms at 30 frames per second, against 166 ms for the other
    // keys.
    if (keyIndex == sequence->keyCount - 1 && sequence->keyCount % sequence->framesPerKey != 0)
        frames = sequence->keyCount % sequence->framesPerKey;
    // A non-zero override replaces the sequence's own rate for every sequence this instance plays.
    const FixedPoint rate = m_FrameRateOverride != FixedPoint() ? m_FrameRateOverride : sequence->frameRate;
    if (rate <= FixedPoint()) return kLongestSpanMs;
    // frames x 1000 / rate in whole milliseconds, kept to what the weights can measure.
    const std::uint64_t ms = (static_cast<std::uint64_t>(frames) * 1000u * 65536u) / static_cast<std::uint32_t>(rate.Raw());
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(ms, kLongestSpanMs)));
}

// Points the pair at key keyIndex and the one after it, the last key being followed by the first.
// Only a changed pointer releases and takes a use, so repeated calls within an interval leave the
// counts alone.
void ModelInstance::LoadKeyframes(const Sequence* sequence, FrameTupple& pair, std::uint32_t& keyIndex) {
    if (!m_pModelFile || !sequence) return;
    const KeyFrame* a = m_pModelFile->GetKey(*sequence, keyIndex);
    const KeyFrame* b = m_pModelFile->GetKey(*sequence, keyIndex + 1 >= sequence->keyCount ? 0 : keyIndex + 1);
    bool changed = false;
    if (pair.a != a) {
        if (pair.a) m_pModelFile->ReleaseKeyFrame(pair.a);
        pair.a = a;
        // When the pair steps from keys 3 and 4 to 4 and 5, key 4 is taken here for a before b
        // gives it up. Its use count therefore does not fall to zero between the two, and its slot
        // cannot be reused.
        m_pModelFile->LoadKeyFrame(a);
        changed = true;
    }
    if (pair.b != b) {
        if (pair.b) m_pModelFile->ReleaseKeyFrame(pair.b);
        pair.b = b;
        if (b) m_pModelFile->LoadKeyFrame(b);
        changed = true;
    }
    // The bounds depend on which keyframes are held, not on the weights, so they need no update
    // while the pair stays the same.
    if (changed) CalculateBoundingVolume();
}

// Clearing the pointers keeps a second call from releasing the same use twice, and makes
// LoadKeyframes take the keyframes afresh.
void ModelInstance::ReleaseFrames(FrameTupple& pair) {
    if (pair.a && m_pModelFile) m_pModelFile->ReleaseKeyFrame(pair.a);
    pair.a = nullptr;
    if (pair.b && m_pModelFile) m_pModelFile->ReleaseKeyFrame(pair.b);
    pair.b = nullptr;
}

// Joins the boxes of every visible mesh over all four held keyframes, so the result covers the
// poses between them without following the weights.
void ModelInstance::CalculateBoundingVolume() {
    m_BoundingVolume = Volume();
    if (!m_pModelFile) return;
    const KeyFrame* frames[4] = {m_CurrentFrames.a, m_CurrentFrames.b, m_BlendFrames.a, m_BlendFrames.b};
    for (std::uint32_t mesh = 0; mesh < m_MeshVisible.size(); ++mesh) {
        if (!m_MeshVisible[mesh]) continue;
        for (const KeyFrame* frame : frames) {
            const MeshRenderData* d = m_pModelFile->GetMeshRenderData(frame, mesh);
            if (!d) continue;
            Vector3& lo = m_BoundingVolume.min;
            Vector3& hi = m_BoundingVolume.max;
            lo = Vector3(std::min(lo.x, d->boundsMin[0]), std::min(lo.y, d->boundsMin[1]), std::min(lo.z, d->boundsMin[2]));
            hi = Vector3(std::max(hi.x, d->boundsMax[0]), std::max(hi.y, d->boundsMax[1]), std::max(hi.z, d->boundsMax[2]));
        }
    }
    // The radius is measured from the model's origin, not the box centre, using the larger extent
    // on each axis: x from -3 to 1 and y from 0 to 4 with z flat give 3, 4, 0 and a radius of 5.
    const FixedPoint m[3] = {std::max(Abs(m_BoundingVolume.min.x), Abs(m_BoundingVolume.max.x)),
                             std::max(Abs(m_BoundingVolume.min.y), Abs(m_BoundingVolume.max.y)),
                             std::max(Abs(m_BoundingVolume.min.z), Abs(m_BoundingVolume.max.z))};
    // Three squares of at most 2^62 each fit the unsigned 64 bits.
    std::uint64_t squares = 0; // raw squares, 32.32
    for (FixedPoint c : m) squares += static_cast<std::uint64_t>(static_cast<std::int64_t>(c.Raw()) * c.Raw());
    if ((squares >> 16) < 0x80000000u) {
        m_BoundingRadius = sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    } else {
        // Past 32768.0 the 16.16 sum would wrap: the root of the wide sum instead.
        const long double root = std::sqrt(static_cast<long double>(squares));
        // The root of a 32.32 raw value is already a 16.16 raw value: an extent of 200 on one axis
        // squares to 40000, past the limit, and comes back as 200 x 65536. Larger roots are held
        // at the greatest FixedPoint.
        m_BoundingRadius = FixedPoint::FromRaw(root >= 2147483647.0L ? 0x7FFFFFFF : static_cast<std::int32_t>(root));
    }
}

// Blends one mesh's box with the weights of the current pose, unlike the instance bounds. The
// result is an empty box at the origin for a negative index or when neither pair's first keyframe
// has data for the mesh.
void ModelInstance::GetMeshBoundingVolumeForCurrentPose(std::int32_t mesh, Volume& out) const {
    out = Volume(Vector3(), Vector3());
    if (!m_pModelFile || mesh < 0) return;
    const std::uint32_t m = static_cast<std::uint32_t>(mesh);
    const MeshRenderData* a = m_pModelFile->GetMeshRenderData(m_BlendFrames.a, m);
    const MeshRenderData* b = m_pModelFile->GetMeshRenderData(m_BlendFrames.b, m);
    const MeshRenderData* c = m_pModelFile->GetMeshRenderData(m_CurrentFrames.a, m);
    const MeshRenderData* d = m_pModelFile->GetMeshRenderData(m_CurrentFrames.b, m);
    FixedPoint t = m_BlendFrames.t, t2 = m_CurrentFrames.t, w = m_BlendWeight;
    if (!a && !c) return;
    if (!c) {
        // Data in the fading-out pair only: that pose alone.
        c = a;
        d = b;
        t2 = t;
    }
    // A missing partner is replaced by the box it would be blended with, so the weight between
    // them has no effect. Without a fade w is 0, which also cancels the -1 in t.
    if (!d) d = c;
    if (!a) {
        a = c;
        b = d;
    }
    if (!b) b = a;
    FixedPoint lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = Blend(Blend(a->boundsMin[k], b->boundsMin[k], t), Blend(c->boundsMin[k], d->boundsMin[k], t2), w);
        hi[k] = Blend(Blend(a->boundsMax[k], b->boundsMax[k], t), Blend(c->boundsMax[k], d->boundsMax[k], t2), w);
    }
    out = Volume(Vector3(lo[0], lo[1], lo[2]), Vector3(hi[0], hi[1], hi[2]));
}

Material* ModelInstance::GetMaterial(std::uint32_t index) const {
    if (index < m_MaterialOverrides.size() && m_MaterialOverrides[index]) return m_MaterialOverrides[index];
    return m_pModelFile ? m_pModelFile->GetMaterial(index) : nullptr;
}

// Compares with the material in effect, so setting the file's own material where no override
// exists changes nothing and sends no event. Null removes an override, and the event then carries
// null as the new material.
void ModelInstance::SetMaterialOverride(std::uint32_t index, Material* material) {
    if (index >= m_MaterialOverrides.size()) return;
    Material* old = GetMaterial(index);
    if (old == material) return;
    m_MaterialOverrides[index] = material;
    ModelEventData changed(ModelEventData::kModelEventMaterialChanged);
    changed.value = index;
    changed.materialIndex = index;
    changed.oldMaterial = old;
    changed.newMaterial = material;
    Send(changed);
}

// The instance bounds take the change into account when they are next computed, at a change of
// keyframes.
void ModelInstance::SetMeshVisible(std::uint32_t mesh, bool visible) {
    if (mesh < m_MeshVisible.size()) m_MeshVisible[mesh] = visible;
}

} // namespace mw
