// Seeds for fuzz_font: ".fdata" glyph files written by the font writer, with duplicate
// codes, negative spacing, large advances and a few damaged headers.
#include "tests/support/FontWriter.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/TileAnimWriter.h"

using namespace testsupport;

MW_FUZZ_SEEDS(font) {
    SeedList seeds;
    FontSpec small;
    small.lineHeight = 10;
    small.Box('A', 5, 6).Box('B', 4, 5, 2).Box(' ', 0, 3, 1).Box('C', 3, 4, -3).Box(200, 6, 7, 1).Box('A', 2, 2);
    const FontFiles good = WriteFont(small);
    seeds.push_back(good.fdata);
    seeds.push_back(WriteFont(MakePlaceholderFont(9)).fdata);

    FontSpec wide;
    wide.lineHeight = 0xFFFF;
    wide.Record(FontGlyph{'W', 0xFFFF, 30000, -32768, 0, 0x10000, 0, 0x10000});
    seeds.push_back(WriteFont(wide).fdata);

    std::vector<unsigned char> bad = good.fdata;
    PatchLE16(bad, 0, 0xFFFF);
    seeds.push_back(bad);
    seeds.push_back(std::vector<unsigned char>(good.fdata.begin(), good.fdata.end() - 3));
    seeds.push_back(std::vector<unsigned char>(good.fdata.begin(), good.fdata.begin() + 8));
    return seeds;
}
