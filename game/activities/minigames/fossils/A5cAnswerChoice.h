#ifndef GAME_A5CANSWERCHOICE_H
#define GAME_A5CANSWERCHOICE_H

#include <cstdint>

namespace game {

// The fossils of the fossil pairs game. Each one's base animation name is also the
// sequence that reveals it at a dig spot. The last two come only with downloaded content.
struct A5cAnswerChoice {
    enum AnswerChoiceID : std::uint32_t {
        eNone = 0,
        eAmmonite = 1,
        eFern = 2,
        eTrilobyte = 3,
        eLizardFootprint = 4,
        eShrimp = 5,
        eNest = 6,
        eDinoTooth = 7,
        eSkull = 8,
        eBone = 9,
        eFrothdogFootprint = 10,
    };
    static constexpr std::uint32_t kFirst = eAmmonite;
    static constexpr std::uint32_t kLast = eFrothdogFootprint;

    // "Ammonite" ... "FrothdogFootprint"; null for a value outside 1 to 10.
    static const char* BaseAnim(AnswerChoiceID id);
};

} // namespace game

#endif
