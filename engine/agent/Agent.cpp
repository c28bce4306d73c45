/*
 * Attaches and detaches an agent according to two flags: EnableImpl runs when it is both
 * initialised and enabled, and DisableImpl when either flag is lost. Enable before Init therefore
 * only stores its flag, which Init reads later. Destroy deletes nothing itself: it marks the agent
 * invalid and tells the parent, then the listeners, and a listening container does the deleting.
 */
#include "engine/agent/Agent.h"

#include "engine/core/EventData.h"

namespace mw {

MW_DEFINE_RTTI(mw::Agent, "Agent", mw::RTTIBase)

Agent::Agent(ContextPool& pool)
    : m_Pool(pool),
      m_NameId(0),
      m_Index(0xFFFFFFFFu),
      m_ExtraId(0xFFFFFFFFu),
      m_bEnabled(true),
      m_bInitialised(false),
      m_bValid(true),
      m_pParent(nullptr) {}

Agent::~Agent() { Enable(false); }

void Agent::Init() {
    m_bInitialised = true;
    if (m_bEnabled) EnableImpl();
}

void Agent::Deinit() {
    m_bInitialised = false;
    if (m_bEnabled) DisableImpl();
}

void Agent::Enable(bool on) {
    // Repeating the current state does nothing, so Enable cannot attach or detach twice in a row.
    if (on == m_bEnabled) return;
    m_bEnabled = on;
    if (!m_bInitialised) return;
    if (on) {
        EnableImpl();
    } else {
        DisableImpl();
    }
}

std::uint32_t Agent::GetName() const { return m_NameId; }
std::uint32_t Agent::GetIndex() const { return m_Index; }
void Agent::SetIndex(std::uint32_t index) { m_Index = index; }
bool Agent::IsInitialised() const { return m_bInitialised; }
bool Agent::IsEnabled() const { return m_bEnabled; }
bool Agent::IsValid() const { return m_bValid; }
void Agent::PrepareForUnload() {}

void Agent::Destroy() {
    if (!m_bValid) return;
    // Cleared before anyone is told, so a Destroy called from within these notifications returns
    // at once.
    m_bValid = false;
    if (m_pParent) m_pParent->OnChildDestroyed(this);
    // Last: a container may delete the agent while it is told.
    FireEvent(this, EventData(kEventDestroyed, 0));
}

void Agent::SetParent(Agent* parent) { m_pParent = parent; }
Agent* Agent::GetParent() const { return m_pParent; }
void Agent::OnChildDestroyed(Agent*) {}

bool Agent::HandleAction(std::uint32_t key, std::uint32_t value) {
    switch (key) {
    case kKeyId:
        m_NameId = value;
        return true;
    case kKeyIndex:
        SetIndex(value);
        return true;
    case kKeyEnable:
        Enable(value != 0);
        return true;
    default:
        return false;
    }
}

void Agent::EnableImpl() {}
void Agent::DisableImpl() {}

} // namespace mw
