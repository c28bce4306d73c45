#include "game/menus/M4Dialogue.h"

namespace game {

M4Dialogue::M4Dialogue()
    : m_Lines{"PKNA0077", "PKNA0078", "PKNA0079", "PKNA0080", "PKNA0081",
              "PKNA0082", "PKNA0083", "PKNA0084", "PKNA0085", "PKNA0086"} {}

const char* M4Dialogue::Get(std::size_t entry) const { return entry < kLineCount ? m_Lines[entry].c_str() : ""; }

} // namespace game
