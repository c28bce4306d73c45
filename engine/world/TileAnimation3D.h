#ifndef MW_TILEANIMATION3D_H
#define MW_TILEANIMATION3D_H

#include <cstdint>
#include <string>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"
#include "engine/model/Transformable.h"
#include "engine/model/Volume.h"
#include "engine/world/AngleTableEntry.h"

namespace mw {

class Camera3D;
class TileAnimation;

// A tile animation shown in a 3D scene as a billboard: every update it turns the sprite to
// face the camera and, with angle tables, picks which pre-drawn view to play from where
// the camera stands against the billboard's own facing (the -z axis of its transformable).
// Views are sequences named after a base name with the yaw and pitch numbers appended, a
// negative number written with an underscore: "Walk" seen from view -90 at pitch 0 plays
// "Walk_90x0". The sequence hash is built on the base name's hash, never as text.
//
// It owns neither the tile animation nor the camera nor the tables; the owner sets
// m_pCamera and the tables directly. Without a camera nothing turns and no view changes.
class TileAnimation3D {
public:
    TileAnimation3D();
    virtual ~TileAnimation3D();
    TileAnimation3D(const TileAnimation3D&) = delete;
    TileAnimation3D& operator=(const TileAnimation3D&) = delete;

    virtual void Update(std::uint32_t ms);
    virtual void Draw();
    virtual Transformable& GetTransformable() { return m_Transformable; }
    virtual const Transformable& GetTransformable() const { return m_Transformable; }
    // Takes the other's matrices, position and axes.
    virtual void SetTransformable(const Transformable* other);
    // The animation's own flag (false without one).
    virtual bool GetVisible() const;
    virtual void SetVisible(bool visible);
    virtual bool GetCulled() const { return m_bCulled; }
    virtual void SetCulled(bool culled) { m_bCulled = culled; }
    // An empty volume and radius 0: a billboard has no bounds of its own.
    virtual const Volume& GetBoundingVolume() const { return m_BoundingVolume; }
    virtual FixedPoint GetBoundingRadius() const { return m_BoundingRadius; }

    // Attaches the animation, anchored at its "Origin" points and flipped vertically (3D
    // has y up).
    void Initialize(TileAnimation* animation);
    // Chooses the view for the camera now and plays it from the frame the animation had
    // reached.
    void SetSequence(const std::string& name);
    // The current view from its first frame.
    void Play();
    // Moves the animation (the billboard stands where its animation stands).
    void SetPosition(const Vector3& position);
    // Turns the sprite to the camera and works out the view numbers; true when they changed.
    bool CalculateYawAndPitch();

    TileAnimation* GetAnimation() const { return m_pAnimation; }
    const std::string& GetSequenceName() const { return m_SequenceName; }
    std::uint32_t GetSequenceHash() const { return m_SequenceHash; }
    std::int32_t GetYaw() const { return m_Yaw; }
    std::int32_t GetPitch() const { return m_Pitch; }

    Transformable m_Transformable;
    Camera3D* m_pCamera;
    const AngleTableEntry* m_pYawTable;
    std::uint32_t m_YawTableCount;
    const AngleTableEntry* m_pPitchTable;
    std::uint32_t m_PitchTableCount;

private:
    TileAnimation* m_pAnimation;
    Volume m_BoundingVolume;
    FixedPoint m_BoundingRadius;
    std::string m_SequenceName;
    std::uint32_t m_SequenceHash;
    std::int32_t m_Yaw;
    std::int32_t m_Pitch;
    bool m_bCulled;
};

// v with one component (0 x, 1 y, 2 z) set to 0, scaled to unit length; a vector with
// nothing left comes back as it is.
Vector3 NormalizeProject(const Vector3& v, std::uint32_t axis);
// The view number of the first table entry whose threshold the cosine between facing and
// direction reaches (0 when none does), negated when component signAxis of
// cross(direction, facing) is positive (signAxis below 0: never).
std::int32_t DetermineSequenceAngle(const Vector3& direction, const Vector3& facing, std::int32_t signAxis,
                                    const AngleTableEntry* table, std::uint32_t count);

} // namespace mw

#endif
