#ifndef GAME_M3DIALOGUE_H
#define GAME_M3DIALOGUE_H

#include <cstddef>
#include <string>

namespace game {

// The badge book's descriptions: entry b (0 to 24) says what badge b is for while it is
// not earned, entry 25 + b what it was earned for. Entry k is the clip numbered 23 + k.
class M3Dialogue {
public:
    static constexpr std::size_t kBadges = 25;
    static constexpr std::size_t kLineCount = 2 * kBadges;
    static constexpr int kFirstClip = 23;

    M3Dialogue();

    // The clip code of an entry; an entry outside the table has none ("").
    const char* Get(std::size_t entry) const;
    // The line for a badge, earned or not.
    const char* ForBadge(std::size_t badge, bool earned) const;

private:
    std::string m_Lines[kLineCount];
};

} // namespace game

#endif
