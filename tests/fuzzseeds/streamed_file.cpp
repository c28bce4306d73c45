// Seeds for fuzz_streamed_file: raw and compressed chunked files, with absent chunks,
// static data, and a few damaged headers.
#include "tests/support/ChunkedFileWriter.h"
#include "tests/support/FuzzSeeds.h"

using testsupport::ChunkedFileWriter;
using testsupport::PatchU32;
using testsupport::PatternBytes;

MW_FUZZ_SEEDS(streamed_file) {
    testsupport::SeedList seeds;
    // Each pass adds five seeds: the whole file, three with one patched word and one cut in half.
    for (bool compressed : {false, true}) {
        ChunkedFileWriter w;
        w.Compressed(compressed).StaticData(PatternBytes(7, 24));
        // Sizes grow by 13 from 40, so no two chunks are equally long: 40, 53, then 79, 92 and 105
        // after the absent one.
        for (std::uint32_t i = 0; i < 6; ++i) {
            if (i == 2) w.AddAbsentChunk(i);
            else w.AddChunk(0x100 + i, PatternBytes(i, 40 + 13 * i));
        }
        std::vector<unsigned char> good = w.Build();
        seeds.push_back(good);

        // Reset to the whole file before each patch, so that a seed carries one fault only.
        std::vector<unsigned char> bad = good;
        PatchU32(bad, ChunkedFileWriter::kSlotSizeField, 16);
        seeds.push_back(bad);
        bad = good;
        // Entry 3 is one that has data, as only 2 is absent. The value is the file's own length,
        // one more than its last byte's index.
        PatchU32(bad, w.EntryOffset(3) + 8, static_cast<std::uint32_t>(good.size()));
        seeds.push_back(bad);
        bad = good;
        PatchU32(bad, ChunkedFileWriter::kChunkCountField, 1000);
        seeds.push_back(bad);
        seeds.push_back(std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2));
    }
    seeds.push_back(ChunkedFileWriter().Build());
    // The second chunk is added with no bytes, which is another case than AddAbsentChunk.
    seeds.push_back(ChunkedFileWriter().AddChunk(1, PatternBytes(1, 300)).AddChunk(2, {}).Build());
    return seeds;
}
