#ifndef GAME_NISCHARACTER_H
#define GAME_NISCHARACTER_H

#include <cstdint>

#include "game/world/WorldAgent.h"
#include "game/world/WorldAgentFactory.h"
#include "game/world/WorldIdleState.h"

namespace mw {
class TileAnimation;
}

namespace game {

class CharacterBob;
class NISCharacter;
class WorldStage;
class Talker;

class NISCharacterIdleState : public WorldIdleState {
    MW_DECLARE_RTTI
public:
    NISCharacterIdleState(NISCharacter& owner, std::uint32_t stateId);
    ~NISCharacterIdleState() override;
};

// The character waiting at the end of each section of the world (the teacher, Pirra or
// Quon). When the player arrives the world scene calls OnClick with the section: the
// conversation of the theme and section is queued on the world's script sequencer,
// followed by saving the trip's tallies, the input given back and the world ended as
// completed. It also owns the pet, shown holding its first bottle frame at a fixed place
// until a script plays it, may bob (the pretzel pose), and sounds the markers of its own
// animation and of the rabbit's. The talkers its script names and the Quon actor it lends
// are kept in the world scene's shared record.
class NISCharacter : public WorldAgent {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kElementTypeId = mw::HashConst("NISCharacter");
    static constexpr std::uint32_t kSoundNameCount = 14;
    static const char* const kSoundNames[kSoundNameCount];

    NISCharacter(mw::ContextPool& pool, mw::TileAnimData* data);
    ~NISCharacter() override;

    // The common set-up, then depth 50; the bob rests where the animation stands.
    void Init() override;
    // The markers (own and the rabbit's), the character, then the bob.
    void Update(std::uint32_t ms) override;
    // "index" and "style"; "type", "d" and "r" mean nothing to this kind.
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;

    // The player has reached the section's end: locks the world's input (every call) and
    // queues the section's script once.
    virtual void OnClick(std::uint32_t section);

    void QuonOffQuonAnimOn();
    void QuonOnQuonAnimOff();
    void TriggerFrothdogSlide();
    void TriggerDinoDisco();

    // The effect a marker value names: the first equal name, else the last.
    static const char* SoundName(std::uint32_t soundHash);

    mw::TileAnimation* GetFrothdogAnim() const { return m_pFrothdogAnim; }
    mw::TileAnimation* GetRabbitAnim() const { return m_pRabbitAnim; }
    CharacterBob* GetBob() const { return m_pBob; }
    bool IsClicked() const { return m_bClicked; }

protected:
    mwfw::PlatformerCharacterState& GetIdleState() override { return m_IdleState; }
    void OnSoundFXCallback(std::uint32_t soundHash) override;

private:
    void PickIdlePose();
    void MakePet();
    void QueueScript(WorldStage& stage, std::uint32_t theme, std::uint32_t section);
    // Steps done while OnClick queues, before anything of the script plays.
    void PrepareScript(WorldStage& stage, std::uint32_t theme, std::uint32_t section);

    NISCharacterIdleState m_IdleState;
    mw::TileAnimation* m_pFrothdogAnim;
    mw::TileAnimation* m_pRabbitAnim;
    bool m_bClicked;
    CharacterBob* m_pBob;
};

class NISCharacterFactory : public WorldAgentFactory<NISCharacter> {};

} // namespace game

#endif
