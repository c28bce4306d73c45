#ifndef MW_AGENT_H
#define MW_AGENT_H

#include <cstdint>

#include "engine/core/EventSource.h"
#include "engine/core/NoCopy.h"
#include "engine/core/RTTIBase.h"

namespace mw {

class ContextPool;

// A game object a scene simulates. It is configured by name-hashed attributes (a style,
// then its placement's own list), held and updated by agent containers, which listen to
// it, and removed by Destroy, which tells them. While initialised and enabled it is
// attached (EnableImpl ran); Enable(false) detaches it.
class Agent : public RTTIBase, public EventSource<Agent>, public NoCopy {
    MW_DECLARE_RTTI
public:
    // Events an agent raises: it asked to be destroyed, or a container is about to delete
    // it (every other holder must forget it first).
    static constexpr std::uint32_t kEventDestroyed = 0;
    static constexpr std::uint32_t kEventDeleted = 1;

    static constexpr std::uint32_t kKeyId = 0x00597832u;     // "id"
    static constexpr std::uint32_t kKeyIndex = 0x0FA9159Du;  // "index"
    static constexpr std::uint32_t kKeyEnable = 0xFB7573ACu; // "enable"

    explicit Agent(ContextPool& pool);
    // Enable(false) at this level (only the empty DisableImpl can run here: subclasses
    // detach in their own destructors); no notification.
    ~Agent() override;

    virtual void Init();
    virtual void Deinit();
    virtual void Update(std::uint32_t ms) = 0;
    virtual void Enable(bool on);
    virtual std::uint32_t GetName() const;
    virtual std::uint32_t GetIndex() const;
    virtual void SetIndex(std::uint32_t index);
    virtual bool IsInitialised() const;
    virtual bool IsEnabled() const;
    virtual bool IsValid() const;
    virtual void PrepareForUnload();
    // Marks the agent invalid, tells its parent, then every listener once (a copy of the
    // list is walked). A second call does nothing.
    virtual void Destroy();
    virtual void SetParent(Agent* parent);
    virtual Agent* GetParent() const;
    virtual void OnChildDestroyed(Agent* child);
    // "id", "index" and "enable"; false for any other key.
    virtual bool HandleAction(std::uint32_t key, std::uint32_t value);
    virtual void EnableImpl();
    virtual void DisableImpl();

    ContextPool& GetContextPool() const { return m_Pool; }
    std::uint32_t GetExtraId() const { return m_ExtraId; }
    void SetExtraId(std::uint32_t id) { m_ExtraId = id; }

protected:
    ContextPool& m_Pool;
    std::uint32_t m_NameId;
    std::uint32_t m_Index;
    std::uint32_t m_ExtraId;
    bool m_bEnabled;
    bool m_bInitialised;
    bool m_bValid;
    Agent* m_pParent;
};

} // namespace mw

#endif
