#ifndef GAME_A1CQUESTIONDATA_H
#define GAME_A1CQUESTIONDATA_H

#include "game/activities/find/A1QuestionData.h"

namespace game {

// The dig's question record: the park's record, table and all. The dig builds none (it
// asks from its own object table); the type stays for whoever describes a question.
class A1CQuestionData : public A1QuestionData {
public:
    using A1QuestionData::A1QuestionData;
};

} // namespace game

#endif
