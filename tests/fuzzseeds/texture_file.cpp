// Seeds for fuzz_texture_file: every pixel format, raw and packed, odd and even sizes.
#include "tests/support/FuzzSeeds.h"
#include "tests/support/TextureFileWriter.h"

using namespace testsupport;

MW_FUZZ_SEEDS(texture_file) {
    SeedList seeds;
    TileAnimImage picture(3, 2);
    const std::uint32_t colours[6] = {0xFF0000FFu, 0x00FF0080u, 0x0000FF00u, 0xFFFFFFFFu, 0x10203040u, 0x80808080u};
    for (int i = 0; i < 6; ++i) picture.pixels[i] = colours[i];
    for (std::uint32_t format = 0; format <= 9; ++format) {
        for (bool packed : {false, true}) seeds.push_back(WriteTextureFile(MakeTextureFileSpec(picture, format, packed)));
    }
    seeds.push_back(WriteTextureFile(MakeTextureFileSpec(TileAnimImage(16, 16, 0x336699FFu), 3, true)));
    seeds.push_back(WriteTextureFile(MakeTextureFileSpec(TileAnimImage(), 0)));
    return seeds;
}
