#ifndef GAME_VOICELINES_H
#define GAME_VOICELINES_H

#include <cstddef>
#include <string>

namespace game {

// A menu's table of voice lines: N clip codes by entry, filled by the menu's own table.
template <std::size_t N>
class VoiceLines {
public:
    static constexpr std::size_t kLineCount = N;

    // The clip code of an entry; an entry outside the table has none ("").
    const char* Get(std::size_t entry) const { return entry < N ? m_Lines[entry].c_str() : ""; }

protected:
    VoiceLines() {}
    explicit VoiceLines(const char* const (&codes)[N]) {
        for (std::size_t i = 0; i < N; ++i) m_Lines[i] = codes[i];
    }

    std::string m_Lines[N];
};

} // namespace game

#endif
