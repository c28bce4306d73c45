/*
 * Every slot is filled with the same clip code, so GetLine's fallback to slot 0 returns the same
 * text as a valid index.
 */
#include "game/menus/ExitPopUpDialogue.h"

namespace game {

const char* const ExitPopUpDialogue::kDefaultLine = "PKNA0360";

ExitPopUpDialogue::ExitPopUpDialogue() {
    for (std::string& line : m_Lines) line = kDefaultLine;
}

const std::string& ExitPopUpDialogue::GetLine(unsigned index) const {
    return index < kLineCount ? m_Lines[index] : m_Lines[0];
}

} // namespace game
