#ifndef GAME_DONESCENESEQITEM_H
#define GAME_DONESCENESEQITEM_H

#include "framework/scene/ExitReason.h"
#include "framework/sequencer/SequencerItem.h"

namespace game {

// Ends the current scene with an exit reason when a script reaches it: DoneScene on the
// scene manager's instance (the game's own, which decides the next scene). Tagged 666,
// the mark of scene-ending items; done in the update it starts in.
class DoneSceneSeqItem : public mwfw::SequencerItem {
public:
    explicit DoneSceneSeqItem(mwfw::ExitReason::eExitReason reason);

    void Initialize() override;

    mwfw::ExitReason::eExitReason GetReason() const { return m_Reason; }

private:
    mwfw::ExitReason::eExitReason m_Reason;
};

} // namespace game

#endif
