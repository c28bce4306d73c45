#ifndef MW_MODELINSTANCE_H
#define MW_MODELINSTANCE_H

#include <cstdint>
#include <vector>

#include "engine/core/EventData.h"
#include "engine/core/EventSource.h"
#include "engine/core/NoCopy.h"
#include "engine/math/FixedPoint.h"
#include "engine/model/Material.h"
#include "engine/model/ModelFile.h"
#include "engine/model/Transformable.h"
#include "engine/model/Volume.h"

namespace mw {

// Something drawn in 3D: its placement, whether it is shown and whether culling dropped
// it, and its object-space bounds.
class Animation3D {
public:
    virtual Transformable& GetTransformable() = 0;
    virtual const Transformable& GetTransformable() const = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool GetCulled() const = 0;
    virtual void SetCulled(bool culled) = 0;
    virtual const Volume& GetBoundingVolume() const = 0;
    virtual FixedPoint GetBoundingRadius() const = 0;

protected:
    ~Animation3D() {}
};

// The pose of one sequence: keyframe a at the interval's start, b the next one, and t the
// share of a (1.0 shows a exactly, 0 shows b).
struct FrameTupple {
    const KeyFrame* a;
    const KeyFrame* b;
    FixedPoint t;
};

// One sequence as an instance plays it: its clock and the keyframe interval the clock is
// in (from key keyIndex to the next one), all in milliseconds.
struct SequenceInstance {
    const Sequence* sequence;
    std::uint32_t keyIndex;
    std::uint32_t keyStart;
    std::uint32_t keyEnd;
    std::uint32_t time;
};

struct Material;

// What a model instance tells its listeners. The listener receives the EventData part:
// read type, then static_cast to ModelEventData for the rest.
struct ModelEventData : EventData {
    enum eModelEvent {
        kModelEventPlay = 0,            // a sequence started: from (null for a cut), to
        kModelEventBlendDone = 1,       // a cross-fade ended (or a cut was made): from, to
        kModelEventMaterialChanged = 2, // materialIndex, oldMaterial, newMaterial
    };

    explicit ModelEventData(eModelEvent code)
        : EventData(code, 0), from(nullptr), to(nullptr), materialIndex(0), oldMaterial(nullptr),
          newMaterial(nullptr) {}

    const Sequence* from;
    const Sequence* to;
    std::uint32_t materialIndex;
    const Material* oldMaterial;
    const Material* newMaterial;
};

// One placed, animated copy of a model file. It keeps a clock per sequence, steps through
// the sequence's keyframes at its frame rate (at most one step per update: a long frame
// slows the sequence down instead of skipping keyframes), and hands the renderer a pose of
// up to four keyframes: the fading-out pair (a, b, t), the playing pair (c, d, t2) and the
// share w of the fading-out pair. A sequence starts at once (a cut) or cross-fades from the
// running one over a number of milliseconds, both animating meanwhile. A sequence that does
// not loop stops in the first update after its last keyframe starts the interval.
//
// It holds one use of every keyframe in its pairs (so that a streamed file keeps their
// blocks) and gives them back when it goes. The model file must outlive it.
class ModelInstance : public Animation3D, public Transformable, public EventSource<ModelInstance>, public NoCopy {
public:
    static std::uint8_t sm_bDisableAllInterpolation;
    // Interpolation for every instance: off snaps each pose to its nearer keyframe.
    static void SetGlobalInterpolationEnabled(bool enabled);

    // The file's reference count is the caller's; a null or empty file gives an instance
    // with nothing to play.
    explicit ModelInstance(ModelFile* modelFile);
    ~ModelInstance() override;

    // Starts the first sequence with that id, cutting (blendMs 0) or cross-fading over
    // blendMs (at most 32767). An unknown id stops the instance.
    void Play(std::uint32_t sequenceId, std::uint32_t blendMs);
    void Update(std::uint32_t ms);
    void UpdatePose();
    void Stop() { m_bPlaying = 0; }
    void Resume() { m_bPlaying = 1; }
    bool IsAnimEnded() const { return m_bPlaying == 0; }

    // The override of a material index, else the file's record; null past the table.
    Material* GetMaterial(std::uint32_t index) const;
    // Null removes the override; listeners hear of a real change only.
    void SetMaterialOverride(std::uint32_t index, Material* material);
    bool GetMeshVisible(std::uint32_t mesh) const { return mesh < m_MeshVisible.size() && m_MeshVisible[mesh] != 0; }
    void SetMeshVisible(std::uint32_t mesh, bool visible);

    Transformable& GetTransformable() override { return *this; }
    const Transformable& GetTransformable() const override { return *this; }
    bool GetVisible() const override { return m_bVisible != 0; }
    void SetVisible(bool visible) override { m_bVisible = visible; }
    bool GetCulled() const override { return m_bCulled != 0; }
    void SetCulled(bool culled) override { m_bCulled = culled; }
    const Volume& GetBoundingVolume() const override { return m_BoundingVolume; }
    FixedPoint GetBoundingRadius() const override { return m_BoundingRadius; }

    // The box of one mesh in the drawn pose, blended as the renderer blends the vertices.
    void GetMeshBoundingVolumeForCurrentPose(std::int32_t mesh, Volume& out) const;

    // Milliseconds of the interval starting at a key: framesPerKey frames (the last key:
    // keyCount mod framesPerKey, when not 0) at the frame rate, 1 to 32767.
    std::uint32_t CalculateKeyFrameDuration(const Sequence* sequence, std::uint32_t keyIndex) const;
    void UpdateSequenceInstance(SequenceInstance& instance, FrameTupple& pair);
    void LoadKeyframes(const Sequence* sequence, FrameTupple& pair, std::uint32_t& keyIndex);
    void ReleaseFrames(FrameTupple& pair);
    void CalculateBoundingVolume();

    ModelFile* m_pModelFile;
    SequenceInstance m_BlendSequence;   // fading out; its sequence is null with no cross-fade
    SequenceInstance m_CurrentSequence; // playing
    std::vector<Material*> m_MaterialOverrides;
    FrameTupple m_BlendFrames;
    FrameTupple m_CurrentFrames;
    FixedPoint m_BlendWeight;
    std::vector<std::uint8_t> m_MeshVisible;
    Volume m_BoundingVolume;
    FixedPoint m_BoundingRadius;
    FixedPoint m_FrameRateOverride; // replaces every frame rate when not 0
    std::uint32_t m_BlendStart;      // on the fading-out sequence's clock
    std::uint32_t m_BlendEnd;
    std::uint8_t m_bPlaying;
    std::uint8_t m_bNoInterpolation;
    std::uint8_t m_bCulled;
    std::uint8_t m_bVisible;
    std::uint8_t m_bLooping; // the owner may clear it after Play

private:
    std::uint32_t Now() const;
    void Send(const ModelEventData& data);
};

} // namespace mw

#endif
