/*
 * Turns a panel description into an animation spec, giving each named sequence the same number of
 * identical, single-layer frames in one flat colour.
 */
#include "tests/support/PanelArt.h"

namespace testsupport {

TileAnimSpec MakePanel(const PanelSpec& panel) {
    TileAnimSpec spec;
    for (const std::string& name : panel.sequences) {
        const std::map<std::string, std::uint32_t>::const_iterator own = panel.sequenceColours.find(name);
        // A sequence's own colour wins over the panel's, even when it is fully transparent.
        const std::uint32_t rgba = own == panel.sequenceColours.end() ? panel.rgba : own->second;
        TileAnimSequenceSpec& sequence = spec.Sequence(name);
        for (int f = 0; f < panel.frames; ++f) {
            TileAnimFrameSpec frame;
            TileAnimLayerPicture picture;
            picture.layer = "Main";
            picture.image = TileAnimImage::Solid(panel.width, panel.height, rgba);
            // A see-through look still has its tiles, so its rectangles and points stand.
            picture.keepEmptyTiles = true;
            frame.layers.push_back(picture);
            sequence.Frame(frame);
        }
        // Rectangles hold 16-bit values, so width and height must not exceed 32767.
        const std::int16_t w = static_cast<std::int16_t>(panel.width);
        const std::int16_t h = static_cast<std::int16_t>(panel.height);
        // Rectangles and points are set after the loop, once the sequence has its frames. The
        // bounds are set even without a hotspot.
        sequence.RectOnAllFrames(kBoundsSeries, {0, 0, w, h});
        if (panel.hotspot) sequence.RectOnAllFrames("Hotspot0", {0, 0, w, h});
        sequence.PointOnAllFrames("Origin", panel.origin);
        for (const auto& point : panel.points) sequence.PointOnAllFrames(point.first, point.second);
    }
    return spec;
}

} // namespace testsupport
