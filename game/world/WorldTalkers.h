#ifndef GAME_WORLDTALKERS_H
#define GAME_WORLDTALKERS_H

namespace mw {
class ContextPool;
class Scene;
}

namespace mwfw {
class Sequencer;
}

namespace game {

class Talker;

// The talkers of the side-scrolling world scene, as its props and characters find them:
// the world scene derives from this beside its scene base and fills the members as its
// section makes the talkers; a null member is a speaker the section has no talker for.
// The scene keeps ownership.
class WorldTalkers {
public:
    WorldTalkers()
        : m_pQuonTalker(nullptr), m_pPirraTalker(nullptr), m_pMrTrumbalTalker(nullptr), m_pVinKelTalker(nullptr),
          m_pPlayerTalker(nullptr), m_pLineSequencer(nullptr) {}

    // The talkers of the pool's scene when that scene is the world (by its type record),
    // else null.
    static WorldTalkers* Find(const mw::ContextPool& pool);
    static WorldTalkers* Find(mw::Scene* scene);

    Talker* GetQuonTalker() const { return m_pQuonTalker; }
    Talker* GetPirraTalker() const { return m_pPirraTalker; }
    Talker* GetMrTrumbalTalker() const { return m_pMrTrumbalTalker; }
    Talker* GetVinKelTalker() const { return m_pVinKelTalker; }
    Talker* GetPlayerTalker() const { return m_pPlayerTalker; }
    mwfw::Sequencer* GetLineSequencer() const { return m_pLineSequencer; }

protected:
    virtual ~WorldTalkers() {}

    Talker* m_pQuonTalker;
    Talker* m_pPirraTalker;
    Talker* m_pMrTrumbalTalker;
    Talker* m_pVinKelTalker;
    // Quon's or Pirra's talker, whichever the player is.
    Talker* m_pPlayerTalker;
    // Where the talkers queue their lines (the scene's script sequencer); a line with no
    // talker to say it is queued here as a plain clip.
    mwfw::Sequencer* m_pLineSequencer;
};

} // namespace game

#endif
