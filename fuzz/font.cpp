// Feeds arbitrary bytes to mw::Font as a ".fdata" glyph file, then measures and lays out
// texts into arrays of exactly the size the measure asks for: every byte value once, and
// the input itself as text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/text/Font.h"

namespace {

volatile std::uint32_t g_sink;

void Layout(const mw::Font& font, const std::string& text) {
    std::uint32_t measured = 0;
    const mw::Vector2 size = font.MeasureText(text.c_str(), &measured);
    const std::size_t values = static_cast<std::size_t>(measured) * 6;
    std::vector<std::int16_t> positions(values);
    std::vector<mw::FixedPoint> texCoords(values);
    std::uint32_t formatted = 0;
    mw::Vector2 extent;
    const std::int16_t pen = font.FormatText(text.c_str(), positions.data(), texCoords.data(), formatted, &extent);
    // The surface sizes its arrays by the measure: the layout must never need more.
    if (formatted != measured) std::abort();
    g_sink = static_cast<std::uint32_t>(size.x.Raw()) + static_cast<std::uint32_t>(extent.x.Raw()) +
             static_cast<std::uint16_t>(pen);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mw::Font font;
    if (!font.SetGlyphData(data, size, "fuzz.fdata")) return 0;
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    Layout(font, all);
    std::string input;
    for (std::size_t i = 0; i < size && input.size() < 512; ++i)
        if (data[i]) input.push_back(static_cast<char>(data[i]));
    Layout(font, input);
    Layout(font, "");
    return 0;
}
