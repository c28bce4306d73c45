#ifndef GAME_A5CQUESTIONMANAGER_H
#define GAME_A5CQUESTIONMANAGER_H

#include <cstdint>

#include "game/activities/StandardQuestionManager.h"

namespace game {

// The fossil pairs game's question manager (activity 23). Matches and mismatches go
// through the shared answer states without answer records; GameFinished, queued at the
// end of the outro, leaves the scene (2 after a match, else 3). The round's counts are
// not kept for this game.
class A5cQuestionManager : public StandardQuestionManager {
public:
    static constexpr const char* kHintSound = "h_TROM_HintButtonSfx_6";

    A5cQuestionManager();
    ~A5cQuestionManager() override;

    // Only the hint button's click: no hint record, no achievement.
    void PlayHint() override;
    // Straight on to leaving, when the sequencer gets there; no counts are saved.
    void RoundComplete() override;
};

} // namespace game

#endif
