/*
 * Runs one region of a level: it parses the region's text chunk, creates its agents from the spawn
 * entries, and drives them through updates, physics, enabling and actions. Initialise fills the
 * chunk data, Load turns the entries into agents, and Unload tears them down while keeping the
 * chunk data. Work on a loaded arena is gated by m_bLoaded, and Update and the physics steps also
 * need it initialised and enabled. The container's updating mark is held while agents are walked,
 * and code that sets it must restore or clear it afterwards.
 */
#include "framework/level/Arena.h"

#include "engine/agent/AgentFactoryManager.h"
#include "engine/agent/AgentStyle.h"
#include "engine/agent/Character.h"
#include "engine/anim/Animation.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/level/LevelStream.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/Scene.h"
#include "engine/view/Camera.h"
#include "framework/level/PlatformerCharacter.h"
#include "framework/level/SpawnPoint.h"
#include "framework/level/StyleManager.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::Arena, "Arena", mw::Agent)

namespace {

// The scene's pool; an empty one for a scene that hands out none, so agents of such a
// scene reach no engine.
mw::ContextPool& PoolOf(mw::Scene& scene) {
    static mw::ContextPool s_empty;
    mw::ContextPool* pool = scene.GetContextPool();
    return pool ? *pool : s_empty;
}

mw::Vector3 Pixel(std::int32_t x, std::int32_t y) {
    return mw::Vector3(mw::FixedPoint(x), mw::FixedPoint(y), mw::FixedPoint());
}

} // namespace

// Delegating first gives the members their defaults before parsing. The result of Initialise
// cannot be returned from here, but m_bReadOk keeps it.
Arena::Arena(mw::Scene& scene, std::istream& stream) : Arena(scene) { Initialise(stream); }

Arena::Arena(mw::Scene& scene)
    : mw::Agent(PoolOf(scene)),
      mw::AgentContainer(this, kCapacity),
      m_Left(0),
      m_Right(0),
      m_Top(0),
      m_Bottom(0),
      m_ArenaIndex(-1),
      m_Scene(scene),
      m_bLoaded(false),
      m_bDone(false),
      m_bReadOk(true),
      m_bInPhysics(false) {}

// Agents are torn down here, while the arena's members and its container base still exist.
Arena::~Arena() {
    if (m_bLoaded) Unload();
}

template <typename F>
void Arena::Walk(F each) {
    // The earlier mark is saved and put back, so a walk started inside another one does not end
    // the outer one's protection. The size is read again on each pass and empty slots are skipped.
    const bool marked = IsUpdating();
    SetUpdating(true);
    for (std::size_t i = 0; i < m_Agents.size(); ++i) {
        if (m_Agents[i]) each(m_Agents[i]);
    }
    SetUpdating(marked);
}

// Chunk order: a skipped word, the id, four bounds, four counts, the spawn entries each followed
// by its attributes, the sizes of the action lists, then all actions in one run. A failure after
// allocation clears the chunk data, so no partly read entries remain for Load.
bool Arena::Initialise(std::istream& stream) {
    using mw::LevelStream;
    ClearChunkData();
    // Set to false up front so that any early return reports failure; only the end of a complete
    // read sets it to true.
    m_bReadOk = false;
    std::uint32_t id = 0;
    std::uint32_t spawnCount = 0;
    std::uint32_t attributeTotal = 0;
    std::uint32_t listCount = 0;
    std::uint32_t actionTotal = 0;
    if (!LevelStream::SkipWord(stream) || !LevelStream::ReadU32(stream, id) || !LevelStream::ReadS32(stream, m_Left) ||
        !LevelStream::ReadS32(stream, m_Right) || !LevelStream::ReadS32(stream, m_Top) ||
        !LevelStream::ReadS32(stream, m_Bottom) || !LevelStream::ReadU32(stream, spawnCount) ||
        !LevelStream::ReadU32(stream, attributeTotal) || !LevelStream::ReadU32(stream, listCount) ||
        !LevelStream::ReadU32(stream, actionTotal)) {
        return false;
    }
    // Every count is held against the text still there before anything is allocated.
    if (!LevelStream::CheckCount(stream, spawnCount, 6, "more spawn entries than the chunk holds") ||
        !LevelStream::CheckCount(stream, attributeTotal, 2, "more attributes than the chunk holds") ||
        !LevelStream::CheckCount(stream, listCount, 1, "more action lists than the chunk holds") ||
        !LevelStream::CheckCount(stream, actionTotal, 3, "more actions than the chunk holds")) {
        return false;
    }
    // The 6, 2, 1 and 3 passed to the checks above are the words one item takes: a spawn entry has
    // type, a skipped word, style, attribute count, x and y; an attribute has key and value; a
    // list has its size; an action has agent index, key and value.
    m_SpawnEntries.resize(spawnCount);
    m_AttributeStart.resize(spawnCount);
    m_Attributes.reserve(attributeTotal);
    for (std::uint32_t i = 0; i < spawnCount; ++i) {
        mw::AgentEntry& entry = m_SpawnEntries[i];
        entry.scene = &m_Scene;
        entry.container = this;
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (!LevelStream::ReadU32(stream, entry.elementTypeId) || !LevelStream::SkipWord(stream) ||
            !LevelStream::ReadU32(stream, entry.styleId) || !LevelStream::ReadU32(stream, entry.attributeCount) ||
            !LevelStream::ReadS32(stream, x) || !LevelStream::ReadS32(stream, y)) {
            ClearChunkData();
            return false;
        }
        entry.position = Pixel(x, y);
        // Written as a subtraction so that a huge count cannot wrap a sum; the attributes read so
        // far never exceed the total. With a total of 10 and 7 read, a count of 3 passes and 4 is
        // refused.
        if (entry.attributeCount > attributeTotal - m_Attributes.size()) {
            LevelStream::Refuse(stream, "spawn entries hold more attributes than the attribute total");
            ClearChunkData();
            return false;
        }
        // Attributes of all entries share one array, and this is where the entry's part begins:
        // counts of 2, 0 and 3 give starts 0, 2 and 2.
        m_AttributeStart[i] = static_cast<std::uint32_t>(m_Attributes.size());
        for (std::uint32_t a = 0; a < entry.attributeCount; ++a) {
            mw::KeyValuePair pair = {0, 0};
            std::int32_t value = 0;
            if (!LevelStream::ReadU32(stream, pair.key) || !LevelStream::ReadS32(stream, value)) {
                ClearChunkData();
                return false;
            }
            // Read as signed and stored as the same 32 bits, so -1 in the text becomes 0xFFFFFFFF.
            pair.value = static_cast<std::uint32_t>(value);
            m_Attributes.push_back(pair);
        }
    }
    // The loop already refuses too many attributes; this catches too few.
    if (m_Attributes.size() != attributeTotal) {
        LevelStream::Refuse(stream, "attribute total does not match the spawn entries");
        ClearChunkData();
        return false;
    }
    // Sized in full before any list takes a pointer into it. Growing the array later would leave
    // those pointers dangling.
    m_Actions.resize(actionTotal);
    m_ActionLists.resize(listCount);
    mw::AgentContext* context = m_Pool.m_pAgentContext;
    std::uint64_t cursor = 0;
    for (std::uint32_t l = 0; l < listCount; ++l) {
        std::uint32_t size = 0;
        if (!LevelStream::ReadU32(stream, size)) {
            ClearChunkData();
            return false;
        }
        // The cursor is 64 bits wide, so adding a 32-bit size cannot wrap past the check.
        if (cursor + size > actionTotal) {
            LevelStream::Refuse(stream, "action lists hold more actions than the action total");
            ClearChunkData();
            return false;
        }
        // An empty list gets a null pointer, since the cursor may already stand at the end of
        // m_Actions. Sizes 2, 0 and 3 give lists starting at 0, null and 2.
        m_ActionLists[l] = mw::ActionList(context, size, size ? &m_Actions[cursor] : nullptr);
        cursor += size;
    }
    if (cursor != actionTotal) {
        LevelStream::Refuse(stream, "action total does not match the action lists");
        ClearChunkData();
        return false;
    }
    // The lists already point into this array, so filling it in one flat pass fills them too.
    for (mw::Action& action : m_Actions) {
        if (!LevelStream::ReadU32(stream, action.agentIndex) || !LevelStream::ReadU32(stream, action.key) ||
            !LevelStream::ReadS32(stream, action.value)) {
            ClearChunkData();
            return false;
        }
    }
    m_bReadOk = true;
    return true;
}

// The lists go before the actions they point into.
void Arena::ClearChunkData() {
    m_Attributes.clear();
    m_AttributeStart.clear();
    m_SpawnEntries.clear();
    m_ActionLists.clear();
    m_Actions.clear();
}

void Arena::SetBounds(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
    m_Left = left;
    m_Right = right;
    m_Top = top;
    m_Bottom = bottom;
}

mw::AttributeList Arena::EntryAttributes(std::size_t entry) const {
    // The entry index must be in range. The start is looked up only for a count above 0, because
    // an entry without attributes may have a start equal to the array's size.
    const std::uint32_t count = m_SpawnEntries[entry].attributeCount;
    return count ? mw::AttributeList(&m_Attributes[m_AttributeStart[entry]], count) : mw::AttributeList();
}

const mw::AgentStyle* Arena::EntryStyle(const mw::AgentEntry& entry) {
    return StyleManager::sm_pInstance ? StyleManager::sm_pInstance->GetStyle(entry.styleId) : nullptr;
}

// Creates the agents under the updating mark and handles the queued requests afterwards. If the
// mark was already set by an outer walk, the queues are left alone, as handling them here could
// change the agent list under that walk. A second call does nothing until Unload.
void Arena::Load() {
    if (m_bLoaded) return;
    const bool marked = IsUpdating();
    SetUpdating(true);
    m_bLoaded = true;
    mw::AgentFactoryManager* factories = m_Scene.GetAgentFactoryManagerPtr();
    // Without a factory manager no agents are made, yet the arena still counts as loaded.
    for (std::size_t i = 0; factories && i < m_SpawnEntries.size(); ++i) {
        mw::Agent* agent =
            factories->CreateAgent(&m_SpawnEntries[i], EntryStyle(m_SpawnEntries[i]), EntryAttributes(i));
        if (agent) DoAddAgent(agent);
    }
    SetUpdating(marked);
    if (!marked) ProcessQueues();
}

void Arena::Unload() {
    if (!m_bLoaded) return;
    // Cleared first, so an Update or physics call arriving during the teardown returns at once.
    m_bLoaded = false;
    DeinitAllAgents();
    DestroyAllAgents();
}

void Arena::Update(std::uint32_t ms) {
    if (!m_bLoaded || !IsInitialised() || !IsEnabled()) return;
    mw::AgentContainer::Update(ms);
    // Done is sticky: once set it is not checked again, so a guard added later does not reopen the
    // arena.
    if (!m_bDone) m_bDone = CheckDone();
}

void Arena::OnEventOccurred(mw::Agent* agent, const mw::EventData* data) {
    mw::AgentContainer::OnEventOccurred(agent, data);
}

// Any agent that is a guarding PlatformerCharacter keeps the arena open. An arena with no guards
// is therefore done after its first effective Update.
bool Arena::CheckDone() {
    for (mw::Agent* agent : m_Agents) {
        const PlatformerCharacter* character = mw::TypeCast<PlatformerCharacter>(agent);
        if (character && character->IsArenaGuard()) return false;
    }
    return true;
}

void Arena::PrePhysics() {
    if (!m_bLoaded || !IsInitialised() || !IsEnabled()) return;
    // The mark stays through the physics step: what collisions ask for waits for Update.
    SetUpdating(true);
    // Remembers that this arena set the mark, so PostPhysics can clear it even if the arena is
    // disabled or unloaded in between.
    m_bInPhysics = true;
    for (std::size_t i = 0; i < m_Agents.size(); ++i) {
        mw::Agent* agent = m_Agents[i];
        // Entities take the step themselves if enabled; a nested arena passes it on to its own
        // agents after its own checks.
        if (mw::Entity* entity = mw::TypeCast<mw::Entity>(agent)) {
            if (entity->IsEnabled()) entity->PrePhysics();
        } else if (Arena* arena = mw::TypeCast<Arena>(agent)) {
            arena->PrePhysics();
        }
    }
}

void Arena::PostPhysics() {
    const bool active = m_bLoaded && IsInitialised() && IsEnabled();
    if (active) {
        // Set again because the arena may have become active only after PrePhysics had skipped it.
        SetUpdating(true);
        for (std::size_t i = 0; i < m_Agents.size(); ++i) {
            mw::Agent* agent = m_Agents[i];
            if (mw::Entity* entity = mw::TypeCast<mw::Entity>(agent)) {
                if (entity->IsEnabled()) entity->PostPhysics();
            } else if (Arena* arena = mw::TypeCast<Arena>(agent)) {
                arena->PostPhysics();
            }
        }
    }
    // Also when the arena was switched off during the step: its mark must not stay.
    if (active || m_bInPhysics) SetUpdating(false);
    m_bInPhysics = false;
}

void Arena::EnableImpl() {
    if (!m_bLoaded) return;
    // The agents are switched before the container resumes. An arena that is not loaded has
    // nothing to switch and returns above.
    Walk([](mw::Agent* agent) { agent->Enable(true); });
    Resume();
}

void Arena::DisableImpl() {
    if (!m_bLoaded) return;
    Walk([](mw::Agent* agent) { agent->Enable(false); });
    Pause();
}

void Arena::AddExternalAgent(mw::Agent* agent) { AddAgent(agent); }

void Arena::RemoveExternalAgent(mw::Agent* agent) { RemoveAgent(agent); }

// An action addresses its target by slot number in m_Agents, so the order of the slots matters. An
// index past the end or an empty slot skips that action alone: with 5 slots, an action for slot 7
// is passed over and the next still runs. The size is read again each time, since a handler may
// change the list.
void Arena::Execute(mw::ActionList& list) {
    for (std::uint32_t i = 0; list.m_pActions && i < list.m_Count; ++i) {
        const mw::Action& action = list.m_pActions[i];
        if (action.agentIndex >= m_Agents.size() || !m_Agents[action.agentIndex]) continue;
        m_Agents[action.agentIndex]->HandleAction(action.key, static_cast<std::uint32_t>(action.value));
    }
}

// Id 0 accepts the first spawn point in slot order; another id needs an exact match. When nothing
// matches, the result is a default-constructed vector, which a caller cannot tell from a real
// point at that position.
mw::Vector3 Arena::GetSpawnPos(std::uint32_t spawnId) {
    for (mw::Agent* agent : m_Agents) {
        const SpawnPoint* point = mw::TypeCast<SpawnPoint>(agent);
        if (point && (spawnId == 0 || point->GetSpawnId() == spawnId)) return point->GetPosition();
    }
    return mw::Vector3();
}

void Arena::DrawBounds() {
    mw::DebugOverlay* overlay = mw::DebugOverlay::sm_pInstance;
    if (!overlay) return;
    const mw::Vector3 red(mw::FixedPoint(1), mw::FixedPoint(), mw::FixedPoint());
    mw::Camera* camera = mw::Camera::s_pCurrentCamera;
    const mw::Vector3 topLeft = Pixel(m_Left, m_Top);
    const mw::Vector3 topRight = Pixel(m_Right, m_Top);
    const mw::Vector3 bottomRight = Pixel(m_Right, m_Bottom);
    const mw::Vector3 bottomLeft = Pixel(m_Left, m_Bottom);
    // The corners are joined in a ring, each line starting where the previous one ended.
    overlay->AddLine(false, topLeft, topRight, camera, red, 1);
    overlay->AddLine(false, topRight, bottomRight, camera, red, 1);
    overlay->AddLine(false, bottomRight, bottomLeft, camera, red, 1);
    overlay->AddLine(false, bottomLeft, topLeft, camera, red, 1);
}

void Arena::DrawDebugHandles() {
    mw::DebugOverlay* overlay = mw::DebugOverlay::sm_pInstance;
    if (!overlay) return;
    const mw::Vector3 green(mw::FixedPoint(), mw::FixedPoint(1), mw::FixedPoint());
    mw::Camera* camera = mw::Camera::s_pCurrentCamera;
    for (mw::Agent* agent : m_Agents) {
        mw::Character* character = mw::TypeCast<mw::Character>(agent);
        // Labels are placed at the animation's position, so a character without an animation is
        // skipped, as is a disabled one.
        if (!character || !character->IsEnabled() || !character->GetAnimation()) continue;
        const mw::Vector3 at = character->GetAnimation()->GetPosition();
        overlay->AddString(false, at, camera, green, "0x%lx",
                           static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(character)));
        // The arena index goes 15 units away in y, clear of the address label; it shows -1 while
        // no index has been assigned.
        overlay->AddString(false, at - mw::Vector3(mw::FixedPoint(), mw::FixedPoint(15), mw::FixedPoint()), camera,
                           green, "%d", static_cast<int>(m_ArenaIndex));
    }
}

} // namespace mwfw
