#include "tools/soak/SoakScript.h"

#include <sstream>

#include "engine/math/RandomSource.h"

namespace soak {

namespace {

using mw::RandomSource;

const char* const kButtons[] = {"a", "b", "up", "down", "left", "right", "l", "r", "hint", "pause"};
constexpr std::uint32_t kButtonCount = sizeof kButtons / sizeof kButtons[0];

} // namespace

std::string MakeSoakScript(std::uint32_t frames, std::uint16_t width, std::uint16_t height) {
    std::ostringstream out;
    out << "# random play: taps, drags, presses, chords, home and suspends\n";
    // Each event starts a few frames after the last one ended, so a press is always let go
    // and a touch always lifted before the next begins.
    std::uint32_t frame = 1 + RandomSource::Draw(30);
    while (frame + 1 < frames) {
        const std::uint32_t kind = RandomSource::Draw(100);
        std::uint32_t end = frame + 1;
        if (kind < 50) {
            out << frame << " tap " << RandomSource::Draw(width) << ' ' << RandomSource::Draw(height) << '\n';
        } else if (kind < 80) {
            const char* button = kButtons[RandomSource::Draw(kButtonCount)];
            end = frame + 1 + RandomSource::Draw(8);
            out << frame << " press " << button << '\n' << end << " release " << button << '\n';
        } else if (kind < 88) {
            // A drag: down, a move every other frame towards another point, up there.
            std::uint32_t x = RandomSource::Draw(width);
            std::uint32_t y = RandomSource::Draw(height);
            const std::uint32_t toX = RandomSource::Draw(width);
            const std::uint32_t toY = RandomSource::Draw(height);
            const std::uint32_t steps = 2 + RandomSource::Draw(20);
            out << frame << " down " << x << ' ' << y << '\n';
            for (std::uint32_t i = 1; i <= steps; ++i) {
                const std::int64_t nx = static_cast<std::int64_t>(x) + (static_cast<std::int64_t>(toX) - x) * i / steps;
                const std::int64_t ny = static_cast<std::int64_t>(y) + (static_cast<std::int64_t>(toY) - y) * i / steps;
                out << frame + 2 * i << " move " << nx << ' ' << ny << '\n';
            }
            end = frame + 2 * steps + 1;
            out << end << " up " << toX << ' ' << toY << '\n';
        } else if (kind < 96) {
            // Two buttons at once.
            const char* first = kButtons[RandomSource::Draw(kButtonCount)];
            const char* second = kButtons[RandomSource::Draw(kButtonCount)];
            end = frame + 1 + RandomSource::Draw(4);
            out << frame << " press " << first << '+' << second << '\n' << end << " release " << first << '+'
                << second << '\n';
        } else if (kind < 97) {
            // Rare: home in the main menu ends the title (the soak starts it again).
            end = frame + 1 + RandomSource::Draw(3);
            out << frame << " press home\n" << end << " release home\n";
        } else {
            end = frame + 1 + RandomSource::Draw(90);
            out << frame << " suspend\n" << end << " resume\n";
        }
        frame = end + 2 + RandomSource::Draw(40);
    }
    return out.str();
}

} // namespace soak
