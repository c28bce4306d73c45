#ifndef TESTS_SUPPORT_PANELART_H
#define TESTS_SUPPORT_PANELART_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/writers/TileAnimWriter.h"

namespace testsupport {

// A flat-coloured stand-in for a piece of a scene's art: every frame of every sequence a
// width x height picture, with the point "Origin", the hotspot "Hotspot0" over the whole
// picture and any further named points, on every frame. A sequence may have a colour of
// its own, so that a pixel tells which look shows; a colour with alpha 0 draws nothing.
//
//   kit.WriteAnim("Shell", MakePanel(PanelSpec(40, 40, 0xFF0000FF, {"Idle", "Open"}).Colour("Open", 0x00FF00FF)));
struct PanelSpec {
    PanelSpec(int w, int h, std::uint32_t colour, std::vector<std::string> names = {"Idle"}, int framesEach = 1,
              TileAnimPoint originPoint = {0, 0})
        : width(w), height(h), rgba(colour), sequences(std::move(names)), frames(framesEach), origin(originPoint) {}

    // A further point on every frame.
    PanelSpec& Point(const std::string& name, TileAnimPoint point) {
        points.emplace_back(name, point);
        return *this;
    }
    // The colour of one sequence.
    PanelSpec& Colour(const std::string& sequence, std::uint32_t colour) {
        sequenceColours[sequence] = colour;
        return *this;
    }
    PanelSpec& NoHotspot() {
        hotspot = false;
        return *this;
    }

    int width;
    int height;
    std::uint32_t rgba;
    std::vector<std::string> sequences;
    int frames; // per sequence
    TileAnimPoint origin;
    std::vector<std::pair<std::string, TileAnimPoint>> points;
    std::map<std::string, std::uint32_t> sequenceColours;
    bool hotspot = true;
};

TileAnimSpec MakePanel(const PanelSpec& panel);

} // namespace testsupport

#endif
