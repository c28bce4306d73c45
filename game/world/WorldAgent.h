#ifndef GAME_WORLDAGENT_H
#define GAME_WORLDAGENT_H

#include <cstdint>

#include "framework/level/PlatformerCharacter.h"
#include "framework/sequencer/Sequencer.h"

namespace mw {
class AnimDataMap;
class CollisionPool;
}

namespace game {

// What every prop, item and appearance of the side-scrolling world shares: a platformer
// character that never falls or moves under forces, whose hull sits in the collision pool
// named after its kind, with the level attributes "index", "type", "style", "d" and (for
// the kinds that have it) "r", a sequencer of its own for its scripted steps, and the
// animation's "SoundFX" markers handed to the kind.
//
// The kind supplies its own type record (GetTypeInfo), its idle state, what "type" starts
// and what a marker does; it declares its own OnClick, since the kinds' signatures differ.
// This class has no type record: a kind's record names PlatformerCharacter as its parent.
class WorldAgent : public mwfw::PlatformerCharacter {
public:
    static constexpr std::uint32_t kKeyIndex = mw::HashConst("index");
    static constexpr std::uint32_t kKeyType = mw::HashConst("type");
    static constexpr std::uint32_t kKeyStyle = mw::HashConst("style");
    static constexpr std::uint32_t kKeyDepth = mw::HashConst("d");
    static constexpr std::uint32_t kKeyLevel = mw::HashConst("r");
    static constexpr std::uint32_t kIdleStateId = mw::HashConst("Idle");
    static constexpr std::uint32_t kOriginPoint = mw::HashConst("Origin");
    // Level data names no depth or level for some elements: they draw at the front and
    // show on every level until told otherwise.
    static constexpr std::int32_t kEveryLevel = -1;

    // poolHash: the name hash of the kind, which is also its collision pool's name.
    // hasLevel: the kind takes the attribute "r".
    WorldAgent(mw::ContextPool& pool, mw::TileAnimData* data, std::uint32_t poolHash, bool hasLevel);
    // Queued steps are deleted with the sequencer; the hull leaves its pool here, while
    // this class's removal still runs.
    ~WorldAgent() override;

    // The platformer's Init, then the "Collision" collider, gravity off and a fixed particle.
    void Init() override;
    // Markers, then the platformer's update, then the sequencer.
    void Update(std::uint32_t ms) override;
    // "index", "type", "style", "d", "r" (kinds with a level), the kind's own keys, then
    // the platformer's.
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;
    void AddToPhysicsEngine() override;
    void RemoveFromPhysicsEngine() override;
    // The world pairs none of the kinds' pools with another.
    void OnBodyHit(int value, const mw::CollisionInfo& info) override;
    void SetStateMachineStates() override;
    void InitStateMachine() override;

    // A pending "SoundFX" marker of the current frame is cleared and handed to the kind.
    void HandleCallbacks();

    // Whether an element of that 0-based level shows on the story's current level.
    static bool IsOnCurrentLevel(std::int32_t levelIndex);

    std::int32_t GetDepthUnits() const { return m_Depth; }
    std::int32_t GetLevelIndex() const { return m_LevelIndex; }
    std::uint32_t GetType() const { return m_Type; }
    std::uint32_t GetKindIndex() const { return m_Index; }
    std::uint32_t GetPoolHash() const { return m_PoolHash; }
    bool IsHullInPool() const { return m_bHullInPool; }
    mwfw::Sequencer& GetSequencer() { return m_Sequencer; }

protected:
    // The kind's only state, embedded in the kind.
    virtual mwfw::PlatformerCharacterState& GetIdleState() = 0;
    // What a marker does; nothing unless the kind has markers.
    virtual void OnSoundFXCallback(std::uint32_t soundHash);
    // After the member is set: "index", "type" (the starting sequence), "r" (visibility).
    virtual void OnIndex(std::uint32_t value);
    virtual void OnType(std::uint32_t value);
    virtual void OnLevelIndex(std::int32_t value);
    // Keys of the kind's own, asked after the common ones; false when not the kind's.
    virtual bool HandleKindAction(std::uint32_t key, std::uint32_t value);

    // The scene's animation data cache, for kinds that build extra animations.
    mw::AnimDataMap* GetAnimDataMap() const;
    // Shows the animation when the level index is the current level's (or every level's).
    void ShowForCurrentLevel();

    std::int32_t m_Depth;
    std::int32_t m_LevelIndex;
    std::uint32_t m_Type;
    std::uint32_t m_Index;
    mwfw::Sequencer m_Sequencer;

private:
    mw::CollisionPool* GetKindPool() const;

    std::uint32_t m_PoolHash;
    bool m_bHasLevel;
    bool m_bHullInPool;
};

} // namespace game

#endif
