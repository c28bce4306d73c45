#ifndef GAME_A5CQUESTIONDATA_H
#define GAME_A5CQUESTIONDATA_H

#include <cstdint>
#include <string>

#include "game/activities/minigames/fossils/A5cAnswerChoice.h"

namespace game {

// The eight fossils of one fossil pairs game, all different: a shuffle of the eight of
// the title, or eight of ten when downloaded content "000002" adds the bone and the
// pet's footprint. The level does not change the draw.
class A5cQuestionData {
public:
    static constexpr std::uint32_t kFossils = 8;
    static constexpr std::uint32_t kLogQuestionId = 43;
    static constexpr const char* kExtrasKey = "000002";

    A5cQuestionData();
    ~A5cQuestionData();

    A5cAnswerChoice::AnswerChoiceID m_Choices[kFossils];
    std::string m_LevelName;
    std::uint32_t m_LogQuestionId;

private:
    void SetData(std::uint32_t level);
};

} // namespace game

#endif
