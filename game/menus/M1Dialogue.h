#ifndef GAME_M1DIALOGUE_H
#define GAME_M1DIALOGUE_H

#include <cstddef>
#include <string>

namespace game {

// The main menu's voice lines: the four buttons' names and the hint.
class M1Dialogue {
public:
    static constexpr std::size_t kBadgeBook = 0;
    static constexpr std::size_t kActivities = 1;
    static constexpr std::size_t kStory = 2;
    static constexpr std::size_t kExtras = 3;
    static constexpr std::size_t kHint = 4;
    static constexpr std::size_t kLineCount = 5;

    M1Dialogue();

    // The clip code of an entry; an entry outside the table has none ("").
    const char* Get(std::size_t entry) const;

private:
    std::string m_Lines[kLineCount];
};

} // namespace game

#endif
