/*
 * Turns a flat sprite toward the camera and picks which drawn view of it to play. Update calls
 * CalculateYawAndPitch, which sets the sprite's rotations and reduces the camera's direction to
 * two whole numbers; when either changes, SetSequence hashes them onto the base name and switches
 * sequence. Name, numbers and hash are kept between calls, so Play only restarts what SetSequence
 * last chose. The camera and tables must be set before SetSequence for its first view to be right.
 */
#include "engine/world/TileAnimation3D.h"

#include <cstdio>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/model/Camera3D.h"
#include "engine/model/GraphicsUtil3D.h"

namespace mw {

namespace {

const char kAnchor[] = "Origin";

FixedPoint Abs(FixedPoint v) { return v < FixedPoint() ? -v : v; }

// The shift rounds down, not toward zero: 22.5 gives 22 but -22.5 gives -23.
std::int32_t WholePart(FixedPoint v) { return v.Raw() >> 16; }

} // namespace

TileAnimation3D::TileAnimation3D()
    : m_Transformable(), m_pCamera(nullptr), m_pYawTable(nullptr), m_YawTableCount(0), m_pPitchTable(nullptr),
      m_PitchTableCount(0), m_pAnimation(nullptr), m_BoundingVolume(), m_BoundingRadius(), m_SequenceName(),
      m_SequenceHash(0), m_Yaw(0), m_Pitch(0), m_bCulled(false) {}

TileAnimation3D::~TileAnimation3D() {}

void TileAnimation3D::Initialize(TileAnimation* animation) {
    m_pAnimation = animation;
    if (!animation) return;
    animation->SetAnchor(HashString(kAnchor));
    animation->SetAnchorEnabled(true);
    animation->SetVFlip(true);
}

// Of the copied fields only m_ZAxis steers the view choice. Copying m_Position does not move the
// sprite, whose place is read from the animation.
void TileAnimation3D::SetTransformable(const Transformable* other) {
    if (!other) return;
    m_Transformable.m_InverseMatrix = other->m_InverseMatrix;
    m_Transformable.m_Matrix = other->m_Matrix;
    m_Transformable.m_Position = other->m_Position;
    m_Transformable.m_XAxis = other->m_XAxis;
    m_Transformable.m_YAxis = other->m_YAxis;
    m_Transformable.m_ZAxis = other->m_ZAxis;
}

bool TileAnimation3D::GetVisible() const { return m_pAnimation && m_pAnimation->GetVisible(); }

void TileAnimation3D::SetVisible(bool visible) {
    if (m_pAnimation) m_pAnimation->SetVisible(visible);
}

void TileAnimation3D::SetPosition(const Vector3& position) {
    if (m_pAnimation) m_pAnimation->SetPosition(position);
}

bool TileAnimation3D::CalculateYawAndPitch() {
    if (!m_pCamera || !m_pAnimation) return false;
    Vector3 d = m_pAnimation->GetPosition() - m_pCamera->m_Transformable.m_Position;
    // A camera exactly at the sprite leaves no direction to normalize, so +z stands in.
    if (d == Vector3()) d = Vector3(FixedPoint(), FixedPoint(), FixedPoint(1));
    d = d.normalize();
    m_pAnimation->SetYRotation(GetVectorYaw(-d));
    m_pAnimation->SetXRotation(GetVectorPitch(d));

    const Vector3 facing = -m_Transformable.m_ZAxis;
    std::int32_t yaw = 0;
    if (m_pYawTable)
        yaw = DetermineSequenceAngle(NormalizeProject(d, 1), NormalizeProject(facing, 1), 1, m_pYawTable, m_YawTableCount);
    std::int32_t pitch = 0;
    if (m_pPitchTable && m_PitchTableCount > 0) {
        // Whole degrees, cut toward minus infinity.
        const FixedPoint delta = FixedPoint::FromRaw((GetVectorPitch(-d) - GetVectorPitch(facing)).Raw() & ~0xFFFF);
        FixedPoint best(999);
        // The nearest angle wins, and on a tie the earlier entry, since the test is strict. With
        // entries 0 and 30, a delta of 20 lies 20 and 10 away, so 30 is taken.
        for (std::uint32_t i = 0; i < m_PitchTableCount; ++i) {
            const FixedPoint distance = Abs(delta - m_pPitchTable[i].angle);
            if (distance < best) {
                best = distance;
                pitch = WholePart(m_pPitchTable[i].angle);
            }
        }
    }
    if (yaw == m_Yaw && pitch == m_Pitch) return false;
    m_Yaw = yaw;
    m_Pitch = pitch;
    return true;
}

// The result of CalculateYawAndPitch is ignored here because a new name needs a new hash even when
// the view is unchanged.
void TileAnimation3D::SetSequence(const std::string& name) {
    m_SequenceName = name;
    const std::uint32_t hash = HashString(name.c_str());
    CalculateYawAndPitch();
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%s%dx%s%d", m_Yaw < 0 ? "_" : "", m_Yaw < 0 ? -m_Yaw : m_Yaw,
                  m_Pitch < 0 ? "_" : "", m_Pitch < 0 ? -m_Pitch : m_Pitch);
    m_SequenceHash = HashAppend(hash, suffix);
    // Keeping the current frame lets a motion carry on across a change of view instead of starting
    // over.
    if (m_pAnimation) m_pAnimation->Play(m_SequenceHash, m_pAnimation->GetCurrentFrame());
}

void TileAnimation3D::Play() {
    if (m_pAnimation) m_pAnimation->Play(m_SequenceHash, 0);
}

void TileAnimation3D::Update(std::uint32_t ms) {
    // The view is switched before time advances, so this step's milliseconds go to the new
    // sequence.
    if (CalculateYawAndPitch()) SetSequence(m_SequenceName);
    if (m_pAnimation) m_pAnimation->Update(ms);
}

void TileAnimation3D::Draw() {
    if (m_pAnimation) m_pAnimation->DrawBillboarded();
}

Vector3 NormalizeProject(const Vector3& v, std::uint32_t axis) {
    Vector3 flat = v;
    if (axis == 0) flat.x = FixedPoint();
    else if (axis == 1) flat.y = FixedPoint();
    else if (axis == 2) flat.z = FixedPoint();
    const FixedPoint m = flat.magnitude();
    if (m <= FixedPoint()) return flat;
    FixedPoint* components[3] = {&flat.x, &flat.y, &flat.z};
    for (FixedPoint* c : components) {
        // Multiplying by 2^32 and shifting back 16 gives component / length in 16.16; 3 over a
        // length of 5 becomes raw 39321, about 0.6. The product fits 64 bits for any 32-bit raw
        // value.
        const std::int64_t scaled = static_cast<std::int64_t>(c->Raw()) * 4294967296LL / m.Raw();
        *c = FixedPoint::FromRaw(WrapTo32(scaled >> 16));
    }
    return flat;
}

std::int32_t DetermineSequenceAngle(const Vector3& direction, const Vector3& facing, std::int32_t signAxis,
                                    const AngleTableEntry* table, std::uint32_t count) {
    const FixedPoint c = facing.dot(direction);
    std::int32_t number = 0;
    for (std::uint32_t i = 0; table && i < count; ++i) {
        // The first match ends the search, so thresholds must run from high to low. With 0.7, 0
        // and -1, a cosine of 0.5 takes the second entry.
        if (table[i].threshold <= c) {
            number = WholePart(table[i].angle);
            break;
        }
    }
    if (signAxis >= 0 && signAxis <= 2) {
        // The cross product tells left from right, which the cosine cannot. With facing +z and
        // axis 1, direction -x gives y = +1 and turns 90 into -90, while +x keeps 90.
        const Vector3 x = direction.cross(facing);
        const FixedPoint component = signAxis == 0 ? x.x : signAxis == 1 ? x.y : x.z;
        if (component > FixedPoint()) number = -number;
    }
    return number;
}

} // namespace mw
