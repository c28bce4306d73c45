// Seeds for fuzz_tile_anim: generated pairs of both storage kinds, raw and compressed.
#include "tests/support/FuzzSeeds.h"
#include "tests/support/TileAnimWriter.h"

using namespace testsupport;

namespace {

// Joins both files into one input: the flags in byte 0, the anim file's length in bytes 1 to 4,
// lowest byte first, then the anim file and the tex file. Only the first length is stored, as the
// second file runs to the end. With 300 anim bytes the length reads 2C 01 00 00 and the tex file
// starts at byte 305.
std::vector<unsigned char> Pack(const TileAnimFiles& files, std::uint8_t flags) {
    std::vector<unsigned char> out;
    out.push_back(flags);
    const std::uint32_t n = static_cast<std::uint32_t>(files.anim.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(n >> (8 * i)));
    out.insert(out.end(), files.anim.begin(), files.anim.end());
    out.insert(out.end(), files.tex.begin(), files.tex.end());
    return out;
}

TileAnimSpec Small(std::uint8_t storage, std::uint8_t format) {
    // Index 1 below means Walk, so the order of this list matters. Tiles of 4x4 split each 8x8
    // picture into four.
    TileAnimSpec spec = MakeSpriteSpec(8, 8, {{"Idle", 2}, {"Walk", 3}}, {0xFF0000FFu, 0x00FF00FFu}, storage, format);
    spec.tileWidth = 4;
    spec.tileHeight = 4;
    // Step gets three values, as many as the frames Walk is made with.
    spec.sequences[1].PointOnAllFrames("Anchor", TileAnimPoint{4, 8}).Callback("Step", {0, 1, 0});
    spec.sequences[1].RepeatFrame(0);
    return spec;
}

} // namespace

MW_FUZZ_SEEDS(tile_anim) {
    SeedList seeds;
    const std::uint8_t formats[] = {22, 21, 20, 40, 41, 42};
    // Two storage kinds, six formats and three flag bytes (0, 5 and 10) give 36 seeds.
    for (std::uint8_t storage : {std::uint8_t(0), std::uint8_t(2)})
        for (std::uint8_t format : formats)
            for (std::uint8_t flags : {std::uint8_t(0), std::uint8_t(1 | 4), std::uint8_t(2 | 8)})
                seeds.push_back(Pack(WriteTileAnim(Small(storage, format)), flags));
    // Two layers, a layer without tiles and a sequence without frames.
    TileAnimSpec layered;
    TileAnimFrameSpec frame;
    frame.layers.resize(2);
    frame.layers[0].layer = "Back";
    frame.layers[0].image = TileAnimImage::Solid(8, 4, 0x0000FFFFu);
    // Gets a name but no image, which makes it the layer without tiles.
    frame.layers[1].layer = "Front";
    layered.Sequence("Empty");
    layered.Sequence("Two").Frame(frame).Frame(frame);
    seeds.push_back(Pack(WriteTileAnim(layered), 0));
    // The same spec is written again with only storage and format changed, so the first Pack has
    // to come before these lines.
    layered.storage = TileAnimSpec::ePerFrame;
    layered.format = 41;
    seeds.push_back(Pack(WriteTileAnim(layered), 1));
    return seeds;
}
