#ifndef GAME_TALKER_H
#define GAME_TALKER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/talk/hashlip.h"

namespace mw {
class ContextPool;
class TileAnimation;
}

namespace mwfw {
class Sequencer;
}

namespace game {

class FreeMoving;

// Makes one character speak recorded voice lines. Between lines the character shows its
// own animation (the scene's); during a line a gesture animation of the character takes
// its place and acts out the line's lip-sync segments, with a lip-flap animation over its
// "Mouth" point. Lines are queued as steps on the owner's sequencer, so they play one
// after another among the owner's other steps; in the side-scrolling world a line also
// holds the player character still until it has been said.
//
// The talker owns its gesture and lip-flap animations, which stay in the scene's world
// animation engine from construction to destruction; the engine must outlive the talker,
// and the talker every step it has queued that may still run.
class Talker {
public:
    // Voice lines play in the voice category at this priority.
    static const std::uint32_t kVoicePriority = 150;

    // Loads the gesture and lip-flap animations from the scene's animation-data cache,
    // anchored at "Origin", into the scene's world animation engine, hidden; the
    // character goes on with the sequence it plays, from its first frame. `owner` is
    // kept and not used.
    Talker(mw::TileAnimation* actionAnim, const char* voAnimName, const char* lipFlapAnimName, mw::ContextPool* pool,
           mwfw::Sequencer& sequencer, FreeMoving* owner);
    // Takes both animations out of the engine and deletes them; the sequencer, the
    // character and the lip-sync table are left alone.
    ~Talker();
    Talker(const Talker&) = delete;
    Talker& operator=(const Talker&) = delete;

    // Fills the lip-sync table on the first call of the run; later calls change nothing.
    static void InitLipSyncData();
    // Whether the table has a list under exactly that code.
    static bool IsInSequenceList(const char* code);
    // A copy of the code's list; empty (and nothing entered) for a code without one.
    static std::vector<mwfw::hashlip> GetSequenceList(const char* code);
    // The number of codes in the table (0 before the first talker).
    static std::size_t GetLipSyncCount();

    // The id of a line's steps: 0 for an untagged line, else 123.
    static std::uint32_t GetSeqId(bool untagged);

    // Queues one voice line: the gesture in the character's place, the clip (category 1,
    // priority 150, played on by the category so the queue does not wait for it), the
    // gesture performance facing right or left, and with idleAfter the return to the
    // character (always id 123). The first three steps carry GetSeqId(untagged). In the
    // world the player is held at once and released by three id-0 steps at the end.
    void PlayVo(const char* code, bool facingRight, bool untagged, bool idleAfter);

    // The character shown, the gesture and lip flap hidden.
    void ShowActionAnim();
    // ShowActionAnim, and the character replays its saved sequence from frame 0.
    void Idle();
    // The gesture and lip flap shown in the character's place; the character's sequence
    // saved and the character hidden.
    void ShowVoAnim();
    // The gesture's loop flag cleared so the segments step on, then ShowVoAnim.
    void SetupForVo();
    // Keeps the gesture on the character (for characters that move); the lip flap is
    // placed by the line's performance.
    void Update(std::uint32_t ms);

    mw::TileAnimation* GetActionAnim() const { return m_pActionAnim; }
    mw::TileAnimation* GetVoAnim() const { return m_pVoAnim; }
    mw::TileAnimation* GetLipFlapAnim() const { return m_pLipFlapAnim; }
    std::uint32_t GetSavedSequence() const { return m_SavedSequence; }
    FreeMoving* GetOwner() const { return m_pOwner; }
    // Where its lines are queued (a world swim-by waits for it to run dry).
    mwfw::Sequencer* GetSequencer() const { return m_pSequencer; }

private:
    mw::ContextPool* m_pContextPool;
    mw::TileAnimation* m_pActionAnim;
    std::uint32_t m_SavedSequence;
    mw::TileAnimation* m_pVoAnim;
    mw::TileAnimation* m_pLipFlapAnim;
    mwfw::Sequencer* m_pSequencer;
    FreeMoving* m_pOwner;
};

} // namespace game

#endif
