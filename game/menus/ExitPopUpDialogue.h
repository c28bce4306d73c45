#ifndef GAME_EXITPOPUPDIALOGUE_H
#define GAME_EXITPOPUPDIALOGUE_H

#include <string>

namespace game {

// The exit pop-up's voice lines: five clip codes, of which the prompt speaks the first.
// This title says the same line in every place.
class ExitPopUpDialogue {
public:
    static constexpr unsigned kLineCount = 5;
    static const char* const kDefaultLine;

    ExitPopUpDialogue();

    // The prompt's line for an index out of range.
    const std::string& GetLine(unsigned index) const;
    const std::string& GetPrompt() const { return m_Lines[0]; }

private:
    std::string m_Lines[kLineCount];
};

} // namespace game

#endif
