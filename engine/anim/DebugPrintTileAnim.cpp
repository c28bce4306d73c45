/*
 * Visits the decoded tables of a tile animation and hands the records to printer hooks whose
 * bodies are empty. Both walks only read the data and accept a null pointer.
 */
#include "engine/anim/DebugPrintTileAnim.h"

#include "engine/anim/TileAnimData.h"

namespace mw {

void DebugPrintControlFile(const TileAnimData* data) {
    if (!data) return;
    // Layer entries have no printer hook, so each is fetched and dropped.
    for (std::uint32_t i = 0; i < data->GetNumLayers(); ++i) data->GetLayerEntry(static_cast<std::uint16_t>(i));
    for (std::uint32_t s = 0; s < data->GetNumSequences(); ++s) {
        const AnimFile::SequenceEntry* entry = data->GetSequenceEntry(s);
        const AnimFile::SequenceData& d = data->GetSequenceData(s);
        for (std::uint32_t f = 0; f < entry->frameCount; ++f) DebugPrintFrame(&d.frames[f]);
        for (unsigned p = 0; p < entry->pointSeriesCount; ++p) DebugPrintPointSeries(&d.pointSeries[p]);
        for (unsigned r = 0; r < entry->rectSeriesCount; ++r) DebugPrintRectSeries(&d.rectSeries[r]);
        for (unsigned k = 0; k < entry->callbackSeriesCount; ++k) DebugPrintCallbackSeries(&d.callbackSeries[k]);
    }
}

void DebugPrintTexFile(const TileAnimData* data) {
    // With per-frame storage the layer blocks are decoded by the frame holder as each frame loads,
    // not kept here for a walk.
    if (!data || data->GetHeader().storageKind == AnimFile::ePerFrame) return;
    for (std::uint32_t s = 0; s < data->GetNumSequences(); ++s) {
        const AnimFile::SequenceEntry* entry = data->GetSequenceEntry(s);
        const std::uint16_t frames = data->GetSequenceFrameCount(static_cast<std::uint16_t>(s));
        // The 16-bit counter cannot wrap, because the limit is 16-bit too: at 65535 frames it
        // stops on reaching 65535.
        for (std::uint16_t f = 0; f < frames; ++f) {
            DebugPrintTexFileFrame(data->GetFrameEntry(static_cast<std::uint16_t>(s), f),
                                   data->GetFrameLayer(static_cast<std::uint16_t>(s), f), entry->layersPerFrame);
        }
    }
}

void DebugPrintFrame(const AnimFile::FrameEntry*) {}
void DebugPrintPointSeries(const PointSeries*) {}
void DebugPrintRectSeries(const RectSeries*) {}
void DebugPrintCallbackSeries(const CallbackSeries*) {}
// A body here must allow for a null frame, which GetFrameEntry can return.
void DebugPrintTexFileFrame(const AnimFile::FrameEntry*, const TexFile::FrameLayer*, std::uint8_t) {}

} // namespace mw
