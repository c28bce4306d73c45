#ifndef MWFW_EXITREASON_H
#define MWFW_EXITREASON_H

namespace mwfw {

// Why a scene ends; the current scene row says where each of reasons 0 to 6 leads.
struct ExitReason {
    enum eExitReason {
        // The child confirmed leaving in the exit pop-up; the badge book's and the extras
        // menu's back action.
        eExitConfirmed = 0,
        eSettings = 1,
        // The normal way forward: a cut-scene ended, a question flow with a correct
        // answer, a menu choice, a debug skip forward.
        eCompleted = 2,
        // A question flow ended without any correct answer.
        eNoCorrectAnswer = 3,
        // Has a column in the rows; nothing ends a scene with it.
        eUnused = 4,
        eBack = 5,
        // Leaving the world for a mini game; play again.
        eBonus = 6,
        // Leave the title: leads to scene 1 and runs no scene change.
        eLeaveTitle = 7
    };
    static const unsigned kRowReasons = 7;
};

} // namespace mwfw

#endif
