#ifndef GAME_A5AQUESTIONMANAGER_H
#define GAME_A5AQUESTIONMANAGER_H

#include <cstdint>

#include "game/activities/StandardQuestionManager.h"

namespace game {

// The shell game's question manager (activity 21). It writes no answer records; the
// scene sets the feedback states itself on each tap and queues GameFinished after the
// play's last find, which saves the round and ends the scene.
class A5aQuestionManager : public StandardQuestionManager {
public:
    static constexpr const char* kHintSound = "h_TROM_HintButtonSfx_6";

    A5aQuestionManager();
    ~A5aQuestionManager() override;

    // Only the hint button's click: a hint here is neither logged nor rewarded.
    void PlayHint() override;
};

} // namespace game

#endif
