/*
 * Fills a park question record from one of three constant rows, chosen by animal id.
 */
#include "game/activities/find/A1QuestionData.h"

#include "game/activities/find/A1Scene.h"

namespace game {

// Each row below lists exactly kChoices animals, so a change in the park's number of animals stops
// the build here.
static_assert(A1QuestionData::kChoices == A1Scene::kAnimals, "a park question offers every animal");

namespace {

typedef A1Scene S;

struct ParkQuestion {
    std::uint32_t animals[A1QuestionData::kChoices];
    const char* question;
    const char* remark;
};

const ParkQuestion kBirdQuestion = {{S::kBird, S::kRabbit, S::kSquirrel}, "PKQN0068", "PKQN0083"};
const ParkQuestion kRabbitQuestion = {{S::kRabbit, S::kBird, S::kSquirrel}, "PKQN0072", "PKQN0084"};
const ParkQuestion kSquirrelQuestion = {{S::kSquirrel, S::kBird, S::kRabbit}, "PKQN0064", "PKQN0082"};

} // namespace

A1QuestionData::A1QuestionData(std::uint32_t id) : m_Animals{0, 0, 0}, m_ChoiceCount(0), m_QuestionId(0) {
    SetData(id);
}

void A1QuestionData::SetData(std::uint32_t id) {
    // An unknown id such as 7 takes the bird's row, though m_QuestionId still records the 7.
    const ParkQuestion& q = id == S::kRabbit ? kRabbitQuestion : id == S::kSquirrel ? kSquirrelQuestion : kBirdQuestion;
    m_QuestionId = id;
    m_LevelName = "Level1a";
    m_ChoiceCount = kChoices;
    for (std::uint32_t i = 0; i < kChoices; ++i) m_Animals[i] = q.animals[i];
    m_QuestionLine = q.question;
    m_RemarkLine = q.remark;
}

} // namespace game
