#include "game/activities/find/A1QuestionData.h"

namespace game {

namespace {

struct ParkQuestion {
    std::uint32_t animals[3];
    const char* question;
    const char* remark;
};

const ParkQuestion kBird = {{0, 1, 2}, "PKQN0068", "PKQN0083"};
const ParkQuestion kRabbit = {{1, 0, 2}, "PKQN0072", "PKQN0084"};
const ParkQuestion kSquirrel = {{2, 0, 1}, "PKQN0064", "PKQN0082"};

} // namespace

A1QuestionData::A1QuestionData(std::uint32_t id) : m_Animals{0, 0, 0}, m_ChoiceCount(0), m_QuestionId(0) {
    SetData(id);
}

void A1QuestionData::SetData(std::uint32_t id) {
    const ParkQuestion& q = id == 1 ? kRabbit : id == 2 ? kSquirrel : kBird;
    m_QuestionId = id;
    m_LevelName = "Level1a";
    m_ChoiceCount = 3;
    for (int i = 0; i < 3; ++i) m_Animals[i] = q.animals[i];
    m_QuestionLine = q.question;
    m_RemarkLine = q.remark;
}

} // namespace game
