#ifndef MW_DEBUGPRINTTILEANIM_H
#define MW_DEBUGPRINTTILEANIM_H

#include <cstdint>

#include "engine/anim/AnimFile.h"
#include "engine/anim/TexFile.h"

namespace mw {

class TileAnimData;

// Walks of a tile animation's decoded files for debugging. The walks visit every record;
// the item printers are hooks that print nothing in this build.

// Every layer entry, every frame entry of every sequence, and each sequence's point,
// rectangle and callback series.
void DebugPrintControlFile(const TileAnimData* data);
// Whole-texture storage only: every frame entry and its decoded layer blocks.
void DebugPrintTexFile(const TileAnimData* data);

void DebugPrintFrame(const AnimFile::FrameEntry* frame);
void DebugPrintPointSeries(const PointSeries* series);
void DebugPrintRectSeries(const RectSeries* series);
void DebugPrintCallbackSeries(const CallbackSeries* series);
void DebugPrintTexFileFrame(const AnimFile::FrameEntry* frame, const TexFile::FrameLayer* layers, std::uint8_t layerCount);

} // namespace mw

#endif
