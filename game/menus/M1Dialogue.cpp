#include "game/menus/M1Dialogue.h"

namespace game {

M1Dialogue::M1Dialogue() : m_Lines{"PKNA0021", "PKNA0007b", "PKNA0007", "PKNA0074", "PKNA0001"} {}

const char* M1Dialogue::Get(std::size_t entry) const { return entry < kLineCount ? m_Lines[entry].c_str() : ""; }

} // namespace game
