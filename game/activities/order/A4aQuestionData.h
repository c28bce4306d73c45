#ifndef GAME_A4AQUESTIONDATA_H
#define GAME_A4AQUESTIONDATA_H

#include <cstdint>
#include <string>

namespace game {

// The things put in order, in the order the game asks for them.
enum A4aID : std::uint32_t {
    eA4aPirra = 0,
    eA4aMrTrumbal = 1,
    eA4aPretzel = 2,
    eA4aPostcards = 3,
    eA4aCount = 4
};

// One play's question: how many things (2, 3 or 4 by the game's level), the thing that
// belongs in each slot and the log id its records carry.
class A4aQuestionData {
public:
    static constexpr std::uint32_t kMaxObjects = 4;
    // The activity-log id of a level 1 play; each level after it takes the next id.
    static constexpr std::uint32_t kLevel1LogId = 106;

    // From the game scene manager's level; a level outside 1 to 3 is taken as the
    // nearest of them (level 1 without a game scene manager).
    A4aQuestionData();
    explicit A4aQuestionData(std::uint32_t level);

    std::uint32_t m_NumObjects;
    // Slot k takes m_Answers[k]; entries from m_NumObjects on are not used.
    std::uint32_t m_Answers[kMaxObjects];
    std::string m_QuestionName;
    // Kept with the question; the activity does not play it.
    std::string m_IntroVo;
    std::uint32_t m_LogId;

private:
    void Build(std::uint32_t level);
};

} // namespace game

#endif
