/*
 * Turns a fossil id into its animation name through a table in enum order, so id 1 reads entry 0
 * and id 10 entry 9.
 */
#include "game/activities/minigames/fossils/A5cAnswerChoice.h"

namespace game {

const char* A5cAnswerChoice::BaseAnim(AnswerChoiceID id) {
    static const char* const kNames[] = {"Ammonite", "Fern",     "Trilobyte", "LizardFootprint", "Shrimp",
                                         "Nest",     "DinoTooth", "Skull",     "Bone",            "FrothdogFootprint"};
    if (id < kFirst || id > kLast) return nullptr;
    return kNames[id - kFirst];
}

} // namespace game
