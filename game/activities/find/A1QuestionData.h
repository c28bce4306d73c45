#ifndef GAME_A1QUESTIONDATA_H
#define GAME_A1QUESTIONDATA_H

#include <cstdint>
#include <string>

namespace game {

// The record of one park question: its animal first, then the other two in rising order,
// with the level, the question and remark lines and the choice count. The park speaks
// from its own tables; the record is kept for whoever reads the current question.
class A1QuestionData {
public:
    explicit A1QuestionData(std::uint32_t id);

    // Fills the record for question id: 1 the rabbit, 2 the squirrel, anything else the bird.
    void SetData(std::uint32_t id);

    // The animals a question offers: the park's three.
    static constexpr std::uint32_t kChoices = 3;

    std::uint32_t m_Animals[kChoices];
    std::string m_LevelName;
    std::string m_QuestionLine;
    std::string m_RemarkLine;
    std::uint32_t m_ChoiceCount;
    std::uint32_t m_QuestionId;
};

} // namespace game

#endif
