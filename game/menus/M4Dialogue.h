#ifndef GAME_M4DIALOGUE_H
#define GAME_M4DIALOGUE_H

#include <cstddef>
#include <string>

namespace game {

// The extras menu's lines: entry i (0 to 4) says extra i + 1 is still locked, entry
// 5 + i speaks about it once downloaded.
class M4Dialogue {
public:
    static constexpr std::size_t kExtras = 5;
    static constexpr std::size_t kLineCount = 2 * kExtras;

    M4Dialogue();

    // The clip code of an entry; an entry outside the table has none ("").
    const char* Get(std::size_t entry) const;

private:
    std::string m_Lines[kLineCount];
};

} // namespace game

#endif
