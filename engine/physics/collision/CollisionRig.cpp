/*
 * Builds a row of rectangle hulls from an animation's numbered rectangle series and forwards their
 * collisions by index. Initialize counts the series, makes a particle and hull for each and adds
 * the hulls to the pool, if there is one; UpdateRig then moves and sizes them. A collision comes
 * back through the shared notifier to OnCollision, which finds the index and calls the owner.
 * Entry, extents, width, height and series digit share one index, so the vectors must keep the
 * same order and length. Release undoes the set-up, before a second Initialize and on destruction.
 */
#include "engine/physics/collision/CollisionRig.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimData.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/PhysicsEngine.h"

namespace mw {

namespace {

// The shift rounds down, also below zero: raw 5 gives 2 and raw -5 gives -3.
FixedPoint Half(FixedPoint v) { return FixedPoint::FromRaw(v.Raw() >> 1); }

// The midpoint taken in 64 bits, so far-out rectangles do not wrap.
FixedPoint Middle(FixedPoint a, FixedPoint b) {
    return FixedPoint::FromRaw(WrapTo32((static_cast<std::int64_t>(a.Raw()) + b.Raw()) >> 1));
}

// Four zero edges stand for a series without a rectangle in this frame. A rectangle of no size
// elsewhere still counts as one.
bool IsZero(const Rectangle& r) {
    return r.left == FixedPoint() && r.top == FixedPoint() && r.right == FixedPoint() && r.bottom == FixedPoint();
}

char Digit(int i) { return static_cast<char>('0' + i); }

} // namespace

// The hull is built on the address of the particle beside it, so an entry must not move in memory.
// Its size is zero until UpdateRig finds a rectangle.
CollisionRig::RigEntry::RigEntry(std::uint32_t key, CollisionNotifier* notifier, RTTIBase* owner)
    : particle(),
      hull(&particle, FixedPoint(), FixedPoint(), FixedPoint(), FixedPoint(), notifier, owner, FixedPoint(1)),
      seriesKey(key) {}

CollisionRig::CollisionRig() {}

CollisionRig::~CollisionRig() { Release(); }

void CollisionRig::Release() {
    // Without a pool there is no engine to hand the entries to, and the clear below frees them at
    // once.
    if (m_pPool) {
        PhysicsEngine& engine = m_pPool->GetEngine();
        for (auto& entry : m_Entries) {
            m_pPool->removeHull(&entry->hull);
            // The running step may still reach the hull, but no longer its notifier here.
            if (engine.IsStepping()) entry->hull.Retire();
            // The engine takes ownership here, which leaves a null pointer in the vector; the
            // entry must not be used after this.
            engine.DeleteAfterStep(std::move(entry));
        }
    }
    m_Entries.clear();
    m_HullCount = 0;
}

int CollisionRig::CountSeries(const AnimInfo* animation, std::uint32_t base) {
    const TileAnimData* data = animation ? animation->GetTileAnimData() : nullptr;
    if (!data) return 0;
    std::uint32_t sequences = data->GetNumSequences();
    // The lookup takes a 16-bit sequence number, so an index from 0x10000 on would wrap and search
    // the first sequences again.
    if (sequences > 0x10000u) sequences = 0x10000u;
    int count = 0;
    for (; count < kMaxHulls; ++count) {
        // With series for digits 0, 1 and 3 the count is 2, as digit 2 is in no sequence. The
        // limit of ten keeps the digit a single character.
        const std::uint32_t key = HashAppend(base, Digit(count));
        bool found = false;
        for (std::uint32_t s = 0; s < sequences && !found; ++s) {
            data->GetSequenceEntry(s);
            found = data->GetRectSeries(static_cast<std::uint16_t>(s), key) != nullptr;
        }
        // A gap ends the count.
        if (!found) break;
    }
    return count;
}

void CollisionRig::Initialize(AnimInfo* animation, const char* name, CollisionPool* pool, Callback callback,
                              void* data, RTTIBase* owner) {
    // Must come before m_pPool is overwritten, since Release takes the old hulls out of the pool
    // they were added to.
    if (m_bInitialised) Release();
    if (!animation) AutomationPrintf("CollisionRig::Initialize: no animation for \"%s\", no hulls", name ? name : "");
    m_pCallback = callback;
    m_pCallbackData = data;
    m_Notifier.m_pFunction = &HullCallback<CollisionRig, &CollisionRig::OnCollision>;
    // The notifier holds this rig's address, so the rig must stay where it is while its hulls can
    // report.
    m_Notifier.m_pObject = this;
    m_Notifier.m_pNext = nullptr;
    m_pAnimation = animation;
    m_pPool = pool;
    m_bEnabled = true;

    const std::uint32_t base = HashString(name ? name : "");
    m_HullCount = CountSeries(animation, base);
    m_Entries.clear();
    m_Extents.assign(static_cast<std::size_t>(m_HullCount), Rectangle());
    m_Widths.assign(static_cast<std::size_t>(m_HullCount), FixedPoint());
    m_Heights.assign(static_cast<std::size_t>(m_HullCount), FixedPoint());
    for (int i = 0; i < m_HullCount; ++i) {
        // Each entry has its own allocation, so growth of the vector leaves the hull and particle
        // addresses intact. Digits are appended in order, which makes the index equal to the
        // series digit.
        m_Entries.push_back(std::make_unique<RigEntry>(HashAppend(base, Digit(i)), &m_Notifier, owner));
        RectangleHull& hull = m_Entries.back()->hull;
        if (m_pPool) m_pPool->addHull(&hull);
        // Off until an update finds its rectangle; the changed flag stays set.
        hull.m_bEnabled = false;
    }
    m_bInitialised = true;
}

void CollisionRig::UpdateRig(FixedPoint z, FixedPoint depth) {
    if (!m_bEnabled || !m_pAnimation) return;
    for (int i = 0; i < m_HullCount; ++i) {
        RigEntry& entry = *m_Entries[static_cast<std::size_t>(i)];
        const Rectangle r = m_pAnimation->GetRect(entry.seriesKey, -1, CURRENT_SEQUENCE_HASH);
        if (IsZero(r)) {
            // Keeps its last size and extents.
            entry.hull.m_bEnabled = false;
            continue;
        }
        const Vector3 centre(Middle(r.left, r.right), Middle(r.top, r.bottom), z);
        Particle& p = entry.particle;
        // Compared before the position is overwritten below; afterwards the two would always be
        // equal.
        if (centre != p.m_CurrentPosition) p.m_bMoved = true;
        // The previous position moves along, so the particle keeps its velocity.
        p.m_PreviousPosition += centre - p.m_CurrentPosition;
        // Set last, because the shift above needs the old position. With previous 10, current 12
        // and centre 20 the shift is 8, giving previous 18 and current 20: the difference stays 2.
        p.m_CurrentPosition = centre;
        entry.hull.m_HalfDepth = Half(depth);
        entry.hull.SetEnabled(true);
        const FixedPoint width = r.right - r.left;
        const FixedPoint height = r.bottom - r.top;
        entry.hull.m_HalfWidth = Half(width);
        entry.hull.m_HalfHeight = Half(height);
        entry.hull.m_bChanged = true;
        m_Extents[static_cast<std::size_t>(i)] = r;
        m_Widths[static_cast<std::size_t>(i)] = width;
        m_Heights[static_cast<std::size_t>(i)] = height;
    }
}

void CollisionRig::Enable(FixedPoint z, FixedPoint depth) {
    if (m_bEnabled) return;
    // Set before the update, which returns at once while the flag is off.
    m_bEnabled = true;
    UpdateRig(z, depth);
}

// The hulls go off at once, and UpdateRig does not switch them back on while the rig is disabled.
// Extents and sizes keep their last values.
void CollisionRig::Disable() {
    if (!m_bEnabled) return;
    m_bEnabled = false;
    for (auto& entry : m_Entries) entry->hull.m_bEnabled = false;
}

// Holds only until the next effective UpdateRig, which sets each hull's flag again by whether its
// series has a rectangle.
void CollisionRig::SetHullsCollidable(bool on) {
    for (auto& entry : m_Entries) {
        if (on) {
            entry->hull.SetEnabled(true);
        } else {
            entry->hull.m_bEnabled = false;
        }
    }
}

void CollisionRig::SetHullsCollidableWithSameRTTI(bool on) {
    for (auto& entry : m_Entries) entry->hull.m_bCollideWithSameOwner = on;
}

// UpdateRig writes positions without looking at this flag, so fixed particles still follow the
// animation. A new Initialize makes new particles, and the flag has to be set again.
void CollisionRig::SetParticlesFixed(bool fixed) {
    for (auto& entry : m_Entries) entry->particle.m_bFixed = fixed;
}

Vector2 CollisionRig::GetMaxWidthHeight() const {
    Vector2 most;
    for (int i = 0; i < m_HullCount; ++i) {
        // Width and height are compared apart and may come from different hulls: 10 by 40 and 30
        // by 20 give 30 by 40. Entry 0 seeds both.
        if (i == 0 || m_Widths[static_cast<std::size_t>(i)] > most.x) most.x = m_Widths[static_cast<std::size_t>(i)];
        if (i == 0 || m_Heights[static_cast<std::size_t>(i)] > most.y) most.y = m_Heights[static_cast<std::size_t>(i)];
    }
    return most;
}

Rectangle CollisionRig::GetMaxExtents() const {
    if (m_HullCount == 0) return Rectangle();
    // Starts from a real entry rather than zero, so the origin is not drawn in by the start value.
    // An entry that has had no rectangle yet does count as the zero rectangle.
    Rectangle box = m_Extents[0];
    for (const Rectangle& r : m_Extents) {
        if (r.left < box.left) box.left = r.left;
        if (r.top < box.top) box.top = r.top;
        if (r.right > box.right) box.right = r.right;
        if (r.bottom > box.bottom) box.bottom = r.bottom;
    }
    return box;
}

bool CollisionRig::ValidIndex(int index, const char* operation) const {
    if (index >= 0 && index < m_HullCount) return true;
    AutomationPrintf("CollisionRig::%s: index %d beyond the rig's %d hulls", operation, index, m_HullCount);
    return false;
}

Vector2 CollisionRig::GetRigWidthHeight(unsigned char index) const {
    if (!ValidIndex(index, "GetRigWidthHeight")) return Vector2();
    return Vector2(m_Widths[index], m_Heights[index]);
}

Rectangle CollisionRig::GetRigExtents(unsigned char index) const {
    if (!ValidIndex(index, "GetRigExtents")) return Rectangle();
    return m_Extents[index];
}

AbstractHull* CollisionRig::GetHullAtIndex(int index) {
    if (!ValidIndex(index, "GetHullAtIndex")) return nullptr;
    return &m_Entries[static_cast<std::size_t>(index)]->hull;
}

Particle* CollisionRig::GetParticleAtIndex(int index) {
    if (!ValidIndex(index, "GetParticleAtIndex")) return nullptr;
    return &m_Entries[static_cast<std::size_t>(index)]->particle;
}

void CollisionRig::OnCollision(const CollisionInfo& info) {
    for (int i = 0; i < m_HullCount; ++i) {
        // The hull is recognised by its address; a hull of another rig matches nothing and is
        // ignored.
        if (&m_Entries[static_cast<std::size_t>(i)]->hull == info.m_pSelf && m_pCallback) {
            // One entry holds the hull; the callback may free this rig.
            m_pCallback(m_pCallbackData, i, info);
            return;
        }
    }
}

} // namespace mw
