#include "engine/anim/AnimationEngine.h"

#include <GLES/gl.h>

#include "engine/anim/Animation.h"
#include "engine/gl/GLTexture.h"

namespace mw {

namespace {

// The animations live wherever their owners put them: a walk over thousands of them waits
// on memory unless it asks for the next ones early: an animation's first bytes a few
// entries ahead, and the memory its draw reads besides (whose address those bytes hold)
// half as far ahead. A tile animation's per-frame fields are its first 200 bytes, on four
// cache lines at most wherever it starts (16-byte aligned).
const std::size_t kPrefetchAhead = 8;
const std::size_t kPrefetchBytes = 192;

// The update reads less of an animation than its draw: a tile animation's timing fields
// and world position end before byte 112.
const std::size_t kUpdatePrefetchBytes = 111;

void PrefetchForUpdate(const Animation* a) {
#if defined(__GNUC__)
    const char* p = reinterpret_cast<const char*>(a);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + kUpdatePrefetchBytes);
#else
    (void)a;
#endif
}

void Prefetch(const Animation* a) {
#if defined(__GNUC__)
    const char* p = reinterpret_cast<const char*>(a);
    for (std::size_t offset = 0; offset <= kPrefetchBytes; offset += 64) __builtin_prefetch(p + offset);
#else
    (void)a;
#endif
}

// The settling walk reads the depths alone.
void PrefetchDepth(const Animation* a) {
#if defined(__GNUC__)
    __builtin_prefetch(&a->GetPosition().z);
#else
    (void)a;
#endif
}

void PrefetchDrawMemory(const Animation* a) {
#if defined(__GNUC__)
    if (const void* p = a->GetDrawMemory()) {
        __builtin_prefetch(p);
        __builtin_prefetch(static_cast<const char*>(p) + 64);
    }
    if (const void* p = a->GetMoreDrawMemory()) __builtin_prefetch(p);
#else
    (void)a;
#endif
}

} // namespace

AnimationEngine::AnimationEngine()
    : m_bDepthTest(true), m_bAlphaTest(true),
      m_visibleBounds(FixedPoint(-1000), FixedPoint(-1000), FixedPoint(32000), FixedPoint(32000)) {}

AnimationEngine::~AnimationEngine() {}

AnimationEngine::EntryList::iterator AnimationEngine::FirstDeeper(FixedPoint depth, bool orEqual) {
    const std::map<std::int32_t, EntryList::iterator>::iterator it =
        orEqual ? m_FirstAtDepth.lower_bound(depth.Raw()) : m_FirstAtDepth.upper_bound(depth.Raw());
    return it == m_FirstAtDepth.end() ? m_Entries.end() : it->second;
}

void AnimationEngine::Link(EntryList& from, EntryList::iterator node, EntryList::iterator pos) {
    m_bOrderStale = true;
    m_Entries.splice(pos, from, node);
    const std::map<std::int32_t, EntryList::iterator>::iterator first = m_FirstAtDepth.find(node->depth.Raw());
    if (first == m_FirstAtDepth.end()) m_FirstAtDepth.emplace(node->depth.Raw(), node);
    else if (first->second == pos) first->second = node;
}

void AnimationEngine::Unlink(EntryList& to, EntryList::iterator node) {
    m_bOrderStale = true;
    const std::map<std::int32_t, EntryList::iterator>::iterator first = m_FirstAtDepth.find(node->depth.Raw());
    if (first != m_FirstAtDepth.end() && first->second == node) {
        const EntryList::iterator next = std::next(node);
        if (next != m_Entries.end() && next->depth == node->depth) first->second = next;
        else m_FirstAtDepth.erase(first);
    }
    to.splice(to.end(), m_Entries, node);
}

void AnimationEngine::AddAnimation(Animation* animation) {
    const FixedPoint depth = animation->GetDepth();
    // Where linking before the first entry deeper than the whole-number key (the floor of
    // the depth) and a stable sort put it: after the equal ones for a whole depth, before
    // them for a fractional one.
    const bool whole = (depth.Raw() & 0xFFFF) == 0;
    m_Refiling.push_back(Entry{animation, depth, 0});
    Link(m_Refiling, std::prev(m_Refiling.end()), FirstDeeper(depth, !whole));
}

void AnimationEngine::RemoveAnimation(Animation* animation) {
    for (EntryList::iterator it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        if (it->animation == animation) {
            Unlink(m_Refiling, it);
            m_Refiling.clear();
            return;
        }
    }
}

bool AnimationEngine::HasAnimation(Animation* animation) const {
    for (const Entry& e : m_Entries)
        if (e.animation == animation) return true;
    return false;
}

std::vector<Animation*> AnimationEngine::GetAnimations() const {
    std::vector<Animation*> list;
    list.reserve(m_Entries.size());
    for (const Entry& e : m_Entries) list.push_back(e.animation);
    return list;
}

void AnimationEngine::RefreshOrder() {
    if (!m_bOrderStale) return;
    m_Order.clear();
    for (const Entry& e : m_Entries) m_Order.push_back(Filed{e.animation, e.depth});
    m_bOrderStale = false;
}

void AnimationEngine::Settle() {
    RefreshOrder();
    bool moved = false;
    const std::size_t n = m_Order.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) PrefetchDepth(m_Order[i + kPrefetchAhead].animation);
        if (m_Order[i].animation->GetDepth() != m_Order[i].depth) {
            moved = true;
            break;
        }
    }
    if (!moved) return;
    // Number the entries and take out, in list order, those whose depth changed.
    std::uint32_t ordinal = 0;
    for (EntryList::iterator it = m_Entries.begin(); it != m_Entries.end();) {
        it->ordinal = ordinal++;
        const EntryList::iterator next = std::next(it);
        if (it->animation->GetDepth() != it->depth) Unlink(m_Refiling, it);
        it = next;
    }
    // File each at its new depth, among the entries of that depth by their old places:
    // the order a stable sort of the whole list gives.
    while (!m_Refiling.empty()) {
        const EntryList::iterator node = m_Refiling.begin();
        node->depth = node->animation->GetDepth();
        EntryList::iterator pos = FirstDeeper(node->depth, true);
        while (pos != m_Entries.end() && pos->depth == node->depth && pos->ordinal < node->ordinal) ++pos;
        Link(m_Refiling, node, pos);
    }
}

// Depth changes are filed before the update walks the list, so that what an update does
// to depths is seen by the next frame's draw order, not half-way through this one.
void AnimationEngine::Update(std::uint32_t ms) {
    Settle();
    RefreshOrder();
    const std::size_t n = m_Order.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) PrefetchForUpdate(m_Order[i + kPrefetchAhead].animation);
        m_Order[i].animation->Update(ms);
    }
}

// Back to front (the list is kept front-most first), so that blending composes each
// animation over what lies behind it; with the depth test on, equal depths still draw in
// that order (LEQUAL). The alpha test drops nearly transparent texels, which would
// otherwise write depth and hide what is drawn behind them later. Animations share one
// quad batch: consecutive ones with the same texture go to GL in a single draw.
void AnimationEngine::Draw() {
    if (m_bDepthTest) {
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (m_bAlphaTest) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFuncx(GL_GREATER, 655);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    glColor4x(0x10000, 0x10000, 0x10000, 0x10000);
    glDisable(GL_CULL_FACE);

    RefreshOrder();
    for (std::size_t i = m_Order.size(); i-- > 0;) {
        if (i >= kPrefetchAhead) Prefetch(m_Order[i - kPrefetchAhead].animation);
        if (i >= kPrefetchAhead / 2) PrefetchDrawMemory(m_Order[i - kPrefetchAhead / 2].animation);
        Animation* a = m_Order[i].animation;
        if (!a->GetVisible()) continue;
        a->DrawIfOnScreen(m_visibleBounds, m_Batch);
    }

    m_Batch.Release();
    GLTexture::UnBind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
}

Animation* AnimationEngine::FindAnimation(const Vector2& point, bool useBounds) {
    Settle();
    for (const Entry& e : m_Entries) {
        if (useBounds ? e.animation->HitTestBounds(point) : e.animation->HitTest(point)) return e.animation;
    }
    return nullptr;
}

} // namespace mw
