#ifndef GAME_A4ADIALOGUE_H
#define GAME_A4ADIALOGUE_H

#include <string>

namespace game {

// The voice codes of put in order kept as a record; only the closing line is played.
class A4aDialogue {
public:
    A4aDialogue();

    std::string m_IntroVo;
    std::string m_InstructionVo;
    // Quon's closing line.
    std::string m_FinishVo;
};

} // namespace game

#endif
