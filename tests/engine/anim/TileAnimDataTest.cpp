// Tile-animation data: loading both storage kinds in every format, the frame holders,
// the lookups, and refusal of damaged files.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/anim/CartAnimFrame.h"
#include "engine/anim/DebugPrintTileAnim.h"
#include "engine/gl/GLTexture.h"
#include "engine/gl/TextureLimits.h"
#include "engine/anim/StreamedMemoryAnimFrame.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/anim/VRAMAnimFrame.h"
#include "tests/engine/anim/TileAnimTestKit.h"
#include "tests/support/DebugCapture.h"

using namespace testsupport;
using mw::FixedPoint;
using mw::HashConst;

namespace {

// Builds small animations from a spec, turns them into a control file (.anim) and a pixel file
// (.tex), and checks what the engine makes of the pair. Data flows from spec to bytes, through
// optional byte patches, into TileAnimData, and from there into a frame holder or a TileAnimation
// that plays it. Storage kind 2 keeps the frames in one whole texture, while kind 0 gives each
// frame its own block, and many tests run both because their refusals come at different moments. A
// DebugCapture must be alive before the step whose debug lines are checked. Holders are declared
// after their data, so they are destroyed first.
const std::uint32_t kIdle = HashConst("Idle");
const std::uint32_t kWalk = HashConst("Walk");

// Two sequences of 20 x 12 pictures: two 16 x 16 tiles per frame.
TileAnimSpec HeroSpec(std::uint8_t storage, std::uint8_t format) {
    // Idle comes first and Walk second, so sequence indexes 0 and 1 in the tests below depend on
    // this order, as do the frame counts 2 and 3.
    TileAnimSpec spec = MakeSpriteSpec(20, 12, {{"Idle", 2}, {"Walk", 3}},
                                       {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu}, storage, format);
    // Only Walk gets callbacks, one value per frame. Step is series 0 and Land series 1, so series
    // 1 at frame 2 reads 3. Idle stays bare to exercise the null lookup.
    spec.sequences[1].Callback("Step", {0, 4, 0}).Callback("Land", {1, 2, 3});
    return spec;
}

// GetNewFrameHolder hands over a raw pointer that the caller must delete, so it is wrapped at
// once. The result is null when the data's storage kind has no holder.
std::unique_ptr<mw::TileAnimFrame> Holder(mw::TileAnimData& data) {
    return std::unique_ptr<mw::TileAnimFrame>(data.GetNewFrameHolder());
}

// Counts what a per-frame holder does, so repeated blocks can be told from new ones.
class CountingCart : public mw::CartAnimFrame {
public:
    // Constructed directly, because GetNewFrameHolder would pick the holder class itself and the
    // counts would be lost.
    explicit CountingCart(mw::TileAnimData& data) : CartAnimFrame(data) {}
    bool LoadToBuffer(std::uint16_t s, std::uint16_t f) override {
        // Counted before forwarding, so a read that fails is counted too.
        ++reads;
        return CartAnimFrame::LoadToBuffer(s, f);
    }
    void UploadTextures() override {
        ++uploads;
        CartAnimFrame::UploadTextures();
    }
    int reads = 0;
    int uploads = 0;
};

} // namespace

// Each case overwrites the same Hero pair and loads it afresh. The storage kind and the in-memory
// flag together decide the holder class, while the format must not change anything checked here.
TEST_F(TileAnimTest, EveryStorageKindAndFormatLoadsThroughTheSearchList) {
    struct Case {
        std::uint8_t storage;
        std::uint8_t format;
        bool inMemory;
    };
    const Case cases[] = {
        {2, 22, false}, {2, 21, false}, {2, 20, false}, {2, 1, false},  {2, 40, false}, {2, 41, false},
        {2, 42, false}, {2, 42, true},  {0, 22, false}, {0, 21, false}, {0, 20, false}, {0, 40, false},
        {0, 41, false}, {0, 42, false}, {0, 22, true},  {0, 41, true},  {0, 42, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "storage " << int(c.storage) << " format " << int(c.format)
                                        << " in memory " << c.inMemory);
        const TileAnimFiles files = Save("Hero", HeroSpec(c.storage, c.format));
        // Opened before Load so that it sees the load lines, and kept to the end of the case so
        // that line 'Couldn't' messages from the frame walk are counted as well.
        DebugCapture capture;
        std::unique_ptr<mw::TileAnimData> data = Load("Hero", c.inMemory);
        EXPECT_TRUE(capture.Contains("Load animation: Hero"));
        EXPECT_TRUE(capture.Contains("Load texture: Hero"));
        // An exact count makes any additional complaint during a sound load fail the test.
        EXPECT_EQ(2u, capture.Lines().size()) << "only the two load lines";
        ASSERT_EQ(2u, data->GetNumSequences());
        // This is the maximum over all sequences: Walk has two series and Idle has none.
        EXPECT_EQ(2u, data->GetMaxCallbackSeriesCount());

        std::unique_ptr<mw::TileAnimFrame> holder = Holder(*data);
        ASSERT_NE(nullptr, holder);
        // The in-memory flag matters only for per-frame storage. With whole-texture storage the
        // same holder class is expected either way, which the second {2, 42} case checks.
        if (c.storage == 2) EXPECT_NE(nullptr, dynamic_cast<mw::VRAMAnimFrame*>(holder.get()));
        else if (c.inMemory) EXPECT_NE(nullptr, dynamic_cast<mw::StreamedMemoryAnimFrame*>(holder.get()));
        else EXPECT_NE(nullptr, dynamic_cast<mw::CartAnimFrame*>(holder.get()));

        // One holder goes through all five frames, 0/0 to 1/2, so moving between frames and across
        // sequences is covered as well as the first load.
        for (std::uint16_t s = 0; s < 2; ++s) {
            for (std::uint16_t f = 0; f < data->GetSequenceFrameCount(s); ++f) {
                ASSERT_TRUE(holder->LoadFrame(s, f)) << s << "/" << f;
                // A fatal check, since the layer pointer fetched next is dereferenced.
                ASSERT_FALSE(holder->IsLayerCursorDone());
                const mw::TexFile::FrameLayer* layer = holder->GetCurrentLayer();
                EXPECT_EQ(HashConst("Main"), layer->hash);
                ASSERT_EQ(2u, layer->tileCount);
                // The 20 pixel wide picture needs a second tile, which starts where the first 16
                // pixel tile ends, in the same row.
                EXPECT_EQ(16, layer->positions[1].x);
                EXPECT_EQ(0, layer->positions[1].y);
                // The picture has a single layer, so one step must end the walk.
                holder->NextLayer();
                EXPECT_TRUE(holder->IsLayerCursorDone());
                mw::GLTexture* texture = holder->GetTexture();
                ASSERT_NE(nullptr, texture);
                EXPECT_NE(0u, texture->GetTextureId());
                // A whole texture is shared by all frames, so its own width counts. Per-frame
                // textures take the picture's width, and frame 0 can stand for the rest because
                // every picture has the same size.
                const std::uint16_t w = c.storage == 2 ? files.textureWidth : files.frames[0].width;
                EXPECT_EQ(w, texture->GetWidth());
                // A tile spans 16 texels less a quarter texel, as a fraction of the texture: at
                // width 32 that is 15.75 / 32, about 0.492. The expected value is divided in
                // FixedPoint because the comparison is exact and floating-point rounding could
                // differ.
                EXPECT_EQ(FixedPoint(15.75) / FixedPoint(static_cast<int>(w)), holder->GetTileUSize());
            }
        }
        EXPECT_EQ(0u, capture.Count("Couldn't"));
    }
}

// Covers hits and misses of each lookup. Misses answer with 0, false or null, and looking up an
// unknown sequence name also writes a line.
TEST_F(TileAnimTest, LookupsByNameAndIndex) {
    std::unique_ptr<mw::TileAnimData> data = FromSpec(HeroSpec(2, 22));
    DebugCapture capture;
    EXPECT_EQ(1, data->GetSequenceIndexByName(kWalk));
    EXPECT_TRUE(data->HasSequence(kIdle));
    // An unknown name yields 0, which is also the valid index of Idle, so only HasSequence can
    // tell the two apart.
    EXPECT_EQ(0, data->GetSequenceIndexByName(4000000000u));
    EXPECT_TRUE(capture.Contains("Couldn't find sequence index by name: 4000000000"));
    EXPECT_FALSE(data->HasSequence(4000000000u));

    // The arguments are sequence, series and frame, so this is Walk, Land, third frame.
    EXPECT_EQ(3u, data->GetCallbackValue(1, 1, 2));
    EXPECT_EQ(4u, data->GetCallbackValue(1, 0, 1));
    EXPECT_EQ(HashConst("Land"), data->GetCallbackName(1, 1));
    // An index out of range yields 0, but 0 is also a real value in Step, so the result alone does
    // not prove the entry exists.
    EXPECT_EQ(0u, data->GetCallbackValue(1, 2, 0)); // no third series
    EXPECT_EQ(0u, data->GetCallbackValue(1, 1, 3)); // no fourth frame
    EXPECT_EQ(nullptr, data->GetCallbackSeries(0, 0));
    EXPECT_NE(nullptr, data->GetRectSeries(1, mw::BOUNDS_RECT_SERIES_HASH));
    EXPECT_EQ(nullptr, data->GetPointSeries(1, HashConst("Feet")));
    EXPECT_NE(nullptr, data->GetLayerEntry(HashConst("Main")));
    EXPECT_EQ(nullptr, data->GetLayerEntry(HashConst("Other")));
    EXPECT_NE(nullptr, data->GetFrameLayer(1, 2));
    // Walk has frames 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(nullptr, data->GetFrameLayer(1, 3));

    struct Size {
        std::uint32_t pixels;
        std::uint8_t format;
        std::uint32_t bytes;
    };
    // Of these formats, 20, 21, 40 and 41 take two bytes a pixel and 42 takes one. Formats 1 and
    // 22 answer 0 even for 100 pixels, so a caller must not read 0 as an empty picture.
    const Size sizes[] = {{100, 20, 200}, {100, 21, 200}, {100, 40, 200}, {100, 41, 200},
                          {100, 42, 100}, {100, 1, 0},    {100, 22, 0}};
    for (const Size& s : sizes) EXPECT_EQ(s.bytes, mw::TileAnimData::PixelsToTexSize(s.pixels, s.format)) << int(s.format);
}

// The insets are a quarter texel along each axis, U scaled by the texture's width and V by its
// height.
TEST_F(TileAnimTest, WholeTextureInsetsAndTileSizes) {
    std::unique_ptr<mw::TileAnimData> data = FromSpec(HeroSpec(2, 22));
    const std::uint16_t w = data->GetHeader().textureWidth, h = data->GetHeader().textureHeight;
    EXPECT_EQ(FixedPoint(0.25) / FixedPoint(static_cast<int>(w)), data->GetTexelInsetU());
    EXPECT_EQ(FixedPoint(0.25) / FixedPoint(static_cast<int>(h)), data->GetTexelInsetV());
    std::unique_ptr<mw::TileAnimFrame> holder = Holder(*data);
    EXPECT_EQ(FixedPoint(15.75) / FixedPoint(static_cast<int>(h)), holder->GetTileVSize());

    // A whole texture of width 0: nothing allocated or uploaded, sizes and insets 0.
    TileAnimFiles files = WriteTileAnim(HeroSpec(2, 22));
    // The texture width is a 16-bit number at 0x1A of the control file. With 0 there, the inset
    // and tile size quotients would divide by zero, so they have to come out as 0 instead.
    PatchLE16(files.anim, 0x1A, 0);
    mw::TileAnimData flat("Flat", files.anim.data(), static_cast<std::uint32_t>(files.anim.size()), files.tex.data(),
                          static_cast<std::uint32_t>(files.tex.size()), false, false);
    EXPECT_EQ(0u, flat.GetTexture().GetTextureId());
    EXPECT_EQ(FixedPoint(), flat.GetTexelInsetU());
    std::unique_ptr<mw::TileAnimFrame> flatHolder = Holder(flat);
    EXPECT_EQ(FixedPoint(), flatHolder->GetTileUSize());
    EXPECT_EQ(FixedPoint(), flatHolder->GetTileVSize());
}

// Pins down two separate shortcuts: the same frame entry skips everything, while a different entry
// with the same block skips only the read.
TEST_F(TileAnimTest, RepeatedBlocksAreReadOnceButUploadedAgain) {
    TileAnimSpec spec = HeroSpec(0, 41);
    // Adds a fourth frame to Walk, index 3, with an entry of its own that names the block of frame
    // 2.
    spec.sequences[1].RepeatFrame(2);
    Save("Hero", spec);
    std::unique_ptr<mw::TileAnimData> data = Load("Hero");
    // Goes through the same LoadFrame as an ordinary holder, and the overridden methods only add
    // the counting.
    CountingCart holder(*data);
    ASSERT_TRUE(holder.LoadFrame(1, 2));
    EXPECT_EQ(1, holder.reads);
    EXPECT_EQ(1, holder.uploads);
    // Same entry again: the cursor is reset and nothing else happens.
    holder.NextLayer();
    ASSERT_TRUE(holder.LoadFrame(1, 2));
    EXPECT_FALSE(holder.IsLayerCursorDone());
    EXPECT_EQ(1, holder.reads);
    EXPECT_EQ(1, holder.uploads);
    // A new entry naming the same block: not read, still uploaded.
    ASSERT_TRUE(holder.LoadFrame(1, 3));
    EXPECT_EQ(1, holder.reads);
    EXPECT_EQ(2, holder.uploads);
    // Off screen the holder lets go; the next load reads and uploads again.
    holder.UnloadOffscreenResources();
    EXPECT_FALSE(holder.HasLoadedFrame());
    // This entry was the last one loaded, yet it is read again, so unloading must clear both the
    // remembered entry and the remembered block.
    ASSERT_TRUE(holder.LoadFrame(1, 3));
    EXPECT_EQ(2, holder.reads);
    EXPECT_EQ(3, holder.uploads);
}

// Runs a raw and a compressed format, since the limit applies to the stored size of a block,
// before any inflating.
TEST_F(TileAnimTest, BlockSizeLimitIsTheLargestStoredBlock) {
    for (std::uint8_t format : {std::uint8_t(22), std::uint8_t(41)}) {
        // With a single frame, that frame's block is also the largest one, so the header limit
        // equals its size exactly.
        TileAnimSpec spec = MakeSpriteSpec(20, 12, {{"Idle", 1}}, {0xFF00FFFFu}, 0, format);
        TileAnimFiles files = Save("Hero", spec);
        {
            // The inner scope ends this data and its holder before the control file is rewritten,
            // so the second Load starts from nothing.
            std::unique_ptr<mw::TileAnimData> data = Load("Hero");
            std::unique_ptr<mw::TileAnimFrame> holder = Holder(*data);
            EXPECT_TRUE(holder->LoadFrame(0, 0)) << "a block of exactly the largest stored size loads";
        }
        // The limit at 0x08 drops just below the block. If the block has 100 bytes the limit
        // becomes 99, the closest size that must be refused.
        PatchLE32(files.anim, 0x08, files.frames[0].blockSize - 1);
        // The patched control file over the saved one.
        dir.Write("Title/AnimData/Hero.anim", files.anim);
        DebugCapture capture;
        std::unique_ptr<mw::TileAnimData> data = Load("Hero");
        std::unique_ptr<mw::TileAnimFrame> holder = Holder(*data);
        EXPECT_FALSE(holder->LoadFrame(0, 0)) << "one byte more is refused";
        // The second try must fail again but add no line, which keeps a sprite drawn over and over
        // from flooding the output.
        EXPECT_FALSE(holder->LoadFrame(0, 0));
        EXPECT_EQ(1u, capture.Count("larger than the largest stored block")) << "one line, not one per try";
    }
}

// An empty frame is valid: loading succeeds, and the cursor is at its end from the start.
TEST_F(TileAnimTest, FramesWithoutLayersHaveNothingToWalk) {
    TileAnimSpec spec;
    spec.Sequence("Blank").Frame(TileAnimFrameSpec()).Frame(TileAnimFrameSpec());
    for (std::uint8_t storage : {std::uint8_t(0), std::uint8_t(2)}) {
        spec.storage = storage;
        std::unique_ptr<mw::TileAnimData> data = FromSpec(spec);
        std::unique_ptr<mw::TileAnimFrame> holder = Holder(*data);
        ASSERT_TRUE(holder->LoadFrame(0, 1));
        EXPECT_TRUE(holder->IsLayerCursorDone());
        // 0xFFFF is the answer for no current layer or tile, so callers must test
        // IsLayerCursorDone or the null layer before using an index.
        EXPECT_EQ(0xFFFF, holder->GetCurrentLayerIndex());
        EXPECT_EQ(0xFFFF, holder->GetCurrentTileIndex());
        EXPECT_EQ(nullptr, holder->GetCurrentLayer());
        EXPECT_EQ(FixedPoint(), holder->GetTileUSize());
    }
}

namespace {

// One row of the damage table: how to load, what to patch, which debug line must appear and which
// frames must still load. The patch is a plain function pointer, so its lambda cannot capture
// anything.
struct Damage {
    const char* what;
    std::uint8_t storage;
    std::uint8_t format;
    bool inMemory;
    // Changes the generated bytes before they are written to disk, using the offsets recorded in
    // TileAnimFiles.
    void (*apply)(TileAnimFiles&);
    const char* line;            // expected in the debug output
    const char* file;            // the file that line must name
    bool firstFrameLoads;        // frame 0 of "Idle"
    bool lastFrameLoads;         // frame 2 of "Walk"
};

void Corrupt(std::vector<unsigned char>& bytes, std::size_t from, std::size_t count) {
    // XOR with a nonzero value changes every byte it touches, whatever was there. The range is
    // clipped at the end of the data, so a small file does not make this write outside the vector.
    for (std::size_t i = from; i < from + count && i < bytes.size(); ++i) bytes[i] ^= 0x5A;
}

} // namespace

// frames.back() is frame 2 of Walk, so damage confined to it leaves frame 0 of Idle loadable,
// whereas a bad header limit or whole texture takes down both. Block offsets are pushed far out in
// two ways: 0x7FFFFFF0 makes a file read come up short, and 0xFFFFFFF0 tests the in-memory bounds
// check, where adding a block size of 16 or more in 32 bits would wrap round to a small number.
TEST_F(TileAnimTest, DamagedFilesAreRefusedWithoutOverreads) {
    // A fault read out of the control file's own numbers names "Hero.anim"; one in the
    // pixel file, or found where the control file pointed into it, names "Hero.tex" (and
    // then the control file as well).
    const Damage cases[] = {
        {"raw block larger than the frame buffer", 0, 22, false,
         [](TileAnimFiles& f) { PatchLE32(f.anim, 0x0C, f.frames.back().blockSize - 1); },
         "larger than the frame buffer", "Hero.anim: block at", false, false},
        {"block larger than the largest stored block", 0, 41, false,
         [](TileAnimFiles& f) { PatchLE32(f.anim, 0x08, 16); }, "larger than the largest stored block",
         "Hero.anim: block at", false, false},
        {"compressed block that does not inflate", 0, 41, false,
         [](TileAnimFiles& f) { Corrupt(f.tex, f.frames.back().blockOffset + 2, 8); }, "uncompress failed",
         "Hero.tex: block at", true, false},
        {"same, in memory", 0, 41, true,
         [](TileAnimFiles& f) { Corrupt(f.tex, f.frames.back().blockOffset + 2, 8); }, "uncompress failed",
         "Hero.tex: block at", true, false},
        {"block beyond the file", 0, 22, false,
         [](TileAnimFiles& f) { PatchLE32(f.anim, f.frames.back().entryOffset, 0x7FFFFFF0u); }, "short read",
         "[as Hero.anim gives it]", true, false},
        {"same, in memory", 0, 22, true,
         [](TileAnimFiles& f) { PatchLE32(f.anim, f.frames.back().entryOffset, 0xFFFFFFF0u); }, "outside the data",
         "[as Hero.anim gives it]", true, false},
        {"tile count beyond the block", 0, 22, false,
         [](TileAnimFiles& f) { PatchLE32(f.tex, f.frames.back().blockOffset + 4, 1000); },
         "layer blocks run past the block", "Hero.tex: block at", true, false},
        {"frame picture larger than the block", 0, 22, true,
         [](TileAnimFiles& f) { PatchLE16(f.anim, f.frames.back().entryOffset + 8, 4096); }, "pixels run past the block",
         "[as Hero.anim gives it]", true, false},
        {"whole texture that does not inflate", 2, 40, false, [](TileAnimFiles& f) { Corrupt(f.tex, 4, 16); },
         "uncompress failed", "Hero.tex: uncompress failed", false, false},
        {"whole texture claiming an impossible size", 2, 42, false,
         [](TileAnimFiles& f) { PatchLE32(f.anim, 0x04, 0xFFFFFFF0u); }, "impossible", "[as Hero.anim gives it]", false,
         false},
        {"whole texture larger than GL takes", 2, 22, false, [](TileAnimFiles& f) { PatchLE16(f.anim, 0x1A, 5000); },
         "more than a texture can hold", "Hero.anim: 5000 x", false, false},
        {"whole-texture pixels placed past the data", 2, 22, false,
         [](TileAnimFiles& f) { PatchLE32(f.anim, 0x14, 0x100000u); }, "run past the data", "[as Hero.anim gives it]",
         false, false},
        {"whole texture cut short", 2, 22, false, [](TileAnimFiles& f) { f.tex.resize(f.tex.size() - 1); },
         "run past the data", "Hero.tex: ", false, false},
        {"whole-texture frame beyond the data", 2, 22, false,
         [](TileAnimFiles& f) { PatchLE32(f.anim, f.frames.back().entryOffset, 0x10000000u); },
         "1 frames point where the data holds no layer blocks", "Hero.anim: 1 frames", true, false},
        {"whole-texture tile count beyond the data", 2, 22, false,
         [](TileAnimFiles& f) { PatchLE32(f.tex, f.frames.back().blockOffset + 4, 1000000); },
         "1 frames have layer blocks outside the data", "Hero.tex: 1 frames", true, false},
        {"pixel file missing", 2, 22, false, [](TileAnimFiles& f) { f.tex.clear(); }, "Hero.tex: not found", "Hero.tex",
         false, false},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        TileAnimFiles files = WriteTileAnim(HeroSpec(c.storage, c.format));
        c.apply(files);
        dir.Write("Title/AnimData/Hero.anim", files.anim);
        // The previous case's pixel file is still in the folder. Unless it is removed, the case
        // with an empty pixel file would load that one instead of finding none.
        std::remove((AnimDir() + "/Hero.tex").c_str());
        if (!files.tex.empty()) dir.Write("Title/AnimData/Hero.tex", files.tex);

        DebugCapture capture;
        std::unique_ptr<mw::TileAnimData> data = Load("Hero", c.inMemory);
        // The patches leave the sequence table alone, so both sequences must survive even when no
        // pixels can be used.
        ASSERT_EQ(2u, data->GetNumSequences()) << "the control file is sound";
        {
            std::unique_ptr<mw::TileAnimFrame> holder = Holder(*data);
            // Frame 0 has to be tried first, because the check after the two loads expects it to
            // be still in place when frame 2 of Walk is refused.
            EXPECT_EQ(c.firstFrameLoads, holder->LoadFrame(0, 0));
            EXPECT_EQ(c.lastFrameLoads, holder->LoadFrame(1, 2));
            if (c.firstFrameLoads) {
                // The refused frame leaves the one loaded before.
                EXPECT_EQ(data->GetFrameEntry(0, 0), holder->GetLoadedFrameEntry());
            }
            // A player of the damaged data plays and draws nothing without trouble.
            mw::TileAnimation sprite(data.get());
            sprite.Play(kWalk, -1);
            sprite.Update(100);
            sprite.Draw();
        }
        std::vector<std::string> refusals;
        for (const std::string& line : capture.Lines())
            if (line.find(c.line) != std::string::npos) refusals.push_back(line);
        // Checked before the loop, which would pass without testing anything if no line carried
        // the expected text.
        EXPECT_FALSE(refusals.empty()) << c.line;
        for (const std::string& line : refusals) EXPECT_NE(std::string::npos, line.find(c.file)) << line;
    }
}

namespace {

// One row of the naming table. Besides the fault text it holds both file names, so their order
// within a line can be compared.
struct NamedDamage {
    const char* what;
    std::uint8_t storage;
    std::uint8_t format;
    std::function<void(TileAnimFiles&)> apply;
    const char* damaged; // the file every line names, and names first
    const char* other;
    const char* fault;
};

// The sequence entry of "Walk", the second of HeroSpec.
std::size_t WalkEntry(const TileAnimFiles& f) { return f.sequenceEntriesOffset + mw::AnimFile::kSequenceEntrySize; }

// Where the whole texture's pixels start in the pixel file.
std::uint32_t PixelOffset(const TileAnimFiles& f) {
    // Reads the 32-bit little-endian number at 0x14, so bytes 10 02 00 00 give 0x210. The top byte
    // is cast before its shift because it would otherwise be promoted to a signed int, which a
    // value of 0x80 or more would overflow.
    return f.anim[0x14] | f.anim[0x15] << 8 | f.anim[0x16] << 16 | static_cast<std::uint32_t>(f.anim[0x17]) << 24;
}

} // namespace

// A damaged file is told as itself: every line about it names it before the other file of
// the pair, within the 255 characters a debug line keeps however long the title folder.
TEST_F(TileAnimTest, EveryLineNamesTheDamagedFileFirst) {
    // The title alone is 208 characters, and /AnimData/Hero.anim brings it to 227 before the
    // temporary folder is counted. That leaves at most 28 of the 255 for a message, so a line that
    // began with the full path would lose its end.
    const std::string title = std::string(70, 'a') + "/" + std::string(70, 'b') + "/" + std::string(60, 'c') + "/Title";
    profile->titlePath = dir / title;
    // Rebuilt after the title path has changed, so that Load searches the long folder and not the
    // one set up earlier.
    mw::PathRegistry::Destroy();
    mw::PathRegistry::Create();

    // Offsets, layer counts and names belong to the control file, while tile counts and pixel data
    // belong to the pixel file. Several rows give the same kind of symptom from either side, and
    // the lines must still blame the right file. The layer count is the byte at +12 of a sequence
    // entry, and flipping one bit of the name makes the lookup of Walk fail.
    const NamedDamage cases[] = {
        {"frame offset past the data", 2, 22,
         [](TileAnimFiles& f) { PatchLE32(f.anim, f.frames.back().entryOffset, 0x10000000u); }, "Hero.anim",
         "Hero.tex", "point where the data holds no layer blocks"},
        {"frame offset moved into the pixels", 2, 22,
         [](TileAnimFiles& f) { PatchLE32(f.anim, f.frames.back().entryOffset, PixelOffset(f) + 4); },
         "Hero.anim", "Hero.tex", "point where the data holds no layer blocks"},
        {"layer count raised", 2, 22, [](TileAnimFiles& f) { f.anim[WalkEntry(f) + 12] = 200; }, "Hero.anim",
         "Hero.tex", "point where the data holds no layer blocks"},
        {"per-frame layer count raised", 0, 22, [](TileAnimFiles& f) { f.anim[WalkEntry(f) + 12] = 3; }, "Hero.anim",
         "Hero.tex", "no layer blocks there"},
        {"per-frame offset moved onto the frame's pixels", 0, 22,
         [](TileAnimFiles& f) {
             // Past the frame's one layer block of two tiles.
             const TileAnimFiles::FrameInfo& last = f.frames.back();
             // Offset and size move together by 32 so that the block still ends at the same place.
             // A block at 1000 of 132 bytes becomes one at 1032 of 100, both ending at 1132, so a
             // plain bounds check passes and only the missing layer blocks can be noticed.
             PatchLE32(f.anim, last.entryOffset, last.blockOffset + 32);
             PatchLE32(f.anim, last.entryOffset + 4, last.blockSize - 32);
         },
         "Hero.anim", "Hero.tex", "no layer blocks there"},
        {"sequence name flipped", 2, 22, [](TileAnimFiles& f) { f.anim[WalkEntry(f)] ^= 0x01; }, "Hero.anim", "Hero.tex",
         "Couldn't find sequence index by name"},
        {"control file cut short", 2, 22, [](TileAnimFiles& f) { f.anim.resize(0x30); }, "Hero.anim", "Hero.tex",
         "Couldn't find sequence index by name"},
        {"tile count raised", 2, 22,
         [](TileAnimFiles& f) { PatchLE32(f.tex, f.frames.back().blockOffset + 4, 1000000); }, "Hero.tex", "Hero.anim",
         "layer blocks outside the data"},
        {"per-frame tile count raised", 0, 22,
         [](TileAnimFiles& f) { PatchLE32(f.tex, f.frames.back().blockOffset + 4, 1000); }, "Hero.tex", "Hero.anim",
         "layer blocks run past the block"},
        {"pixel file cut short", 2, 22, [](TileAnimFiles& f) { f.tex.resize(f.tex.size() / 2); }, "Hero.tex",
         "Hero.anim", "run past the data"},
    };
    for (const NamedDamage& c : cases) {
        SCOPED_TRACE(c.what);
        TileAnimFiles files = WriteTileAnim(HeroSpec(c.storage, c.format));
        c.apply(files);
        dir.Write(title + "/AnimData/Hero.anim", files.anim);
        dir.Write(title + "/AnimData/Hero.tex", files.tex);

        DebugCapture capture;
        {
            std::unique_ptr<mw::TileAnimData> data = Load("Hero");
            mw::TileAnimation sprite(data.get());
            // Idle is shown first, so Walk is played on a sprite that has already been drawn with
            // another sequence.
            sprite.Play(kIdle, 0);
            sprite.Draw();
            sprite.Play(kWalk, 0);
            // Draw runs in the loop body and Update after it, so Walk is drawn once before any
            // time passes.
            for (int i = 0; i < 3; ++i, sprite.Update(100)) sprite.Draw();
        }
        EXPECT_TRUE(capture.Contains(c.fault));
        for (const std::string& line : capture.Lines()) {
            // The two load lines give the bare animation name without an extension, so the naming
            // rule cannot apply to them.
            if (line.rfind("Load ", 0) == 0) continue;
            const std::size_t damaged = line.find(c.damaged);
            EXPECT_NE(std::string::npos, damaged) << line;
            // If the other file is not named, find returns npos, the largest size_t, and the
            // comparison passes. If the damaged file is absent its own position is npos and the
            // comparison fails.
            EXPECT_LT(damaged, line.find(c.other)) << line;
        }
    }
}

// Both size fields claim almost 4 GiB, and the buffers must follow the real pixel data instead.
TEST_F(TileAnimTest, HeaderSizesAreBoundedByTheFile) {
    TileAnimFiles files = WriteTileAnim(HeroSpec(0, 41));
    PatchLE32(files.anim, 0x08, 0xFFFFFFF0u);
    PatchLE32(files.anim, 0x0C, 0xFFFFFFF0u);
    mw::TileAnimData data("Huge", files.anim.data(), static_cast<std::uint32_t>(files.anim.size()), files.tex.data(),
                          static_cast<std::uint32_t>(files.tex.size()), false, false);
    // No stored block can be longer than the file holding it, so the read buffer is capped at
    // exactly that size.
    EXPECT_EQ(files.tex.size(), data.GetReadBufferSize());
    // Deflate expands data by at most about 1032 to 1, so the file's length also bounds what its
    // blocks can inflate to. A 500 byte file allows 516000 bytes, plus 1024 of slack.
    EXPECT_LE(data.GetFrameBufferSize(), files.tex.size() * 1032 + 1024);
    std::unique_ptr<mw::TileAnimFrame> holder = Holder(data);
    // An oversized claim only loosens the limits, so a sound block still loads after the cap.
    EXPECT_TRUE(holder->LoadFrame(1, 2));
}

// A pixel file of some tens of kilobytes must not make a header's sizes into buffers of
// many megabytes: nothing is made past what a full-size texture could need.
TEST_F(TileAnimTest, HeaderSizesAreBoundedByTheLargestTexture) {
    // The leading 2ull makes the whole product 64-bit, so multiplying the texture sides cannot
    // overflow a 32-bit int.
    const std::uint64_t most = 2ull * mw::kMaxTextureSide * mw::kMaxTextureSide * 4u;
    // At 1032 to 1, 70000 bytes could inflate to 72240000, more than the 67108864 claimed further
    // down. The bound taken from the file's length therefore no longer refuses it, and the texture
    // bound has to.
    const std::size_t padding = 70000; // enough stored bytes to inflate past 64 MiB
    {
        SCOPED_TRACE("frames");
        TileAnimFiles files = WriteTileAnim(HeroSpec(0, 41));
        // The padding goes after the existing data, so the recorded block offsets stay valid and
        // the frame can still load.
        files.tex.resize(files.tex.size() + padding);
        PatchLE32(files.anim, 0x08, 0xFFFFFFF0u);
        PatchLE32(files.anim, 0x0C, 0xFFFFFFF0u);
        mw::TileAnimData data("Huge", files.anim.data(), static_cast<std::uint32_t>(files.anim.size()),
                              files.tex.data(), static_cast<std::uint32_t>(files.tex.size()), false, false);
        EXPECT_LE(data.GetFrameBufferSize(), most);
        std::unique_ptr<mw::TileAnimFrame> holder = Holder(data);
        EXPECT_TRUE(holder->LoadFrame(1, 2));
    }
    {
        SCOPED_TRACE("whole texture");
        TileAnimFiles files = WriteTileAnim(HeroSpec(2, 42));
        files.tex.resize(files.tex.size() + padding);
        // 0x04 holds the inflated size of the whole texture, here set to 67108864, the number the
        // expected line quotes.
        PatchLE32(files.anim, 0x04, 64u << 20);
        DebugCapture capture;
        mw::TileAnimData data("Huge", files.anim.data(), static_cast<std::uint32_t>(files.anim.size()),
                              files.tex.data(), static_cast<std::uint32_t>(files.tex.size()), false, false);
        EXPECT_TRUE(capture.Contains("Huge.tex: inflated size 67108864 impossible"));
        std::unique_ptr<mw::TileAnimFrame> holder = Holder(data);
        // Unlike the per-frame case, an impossible size here costs the one texture all frames
        // share, so even the first frame is refused.
        EXPECT_FALSE(holder->LoadFrame(0, 0));
    }
}

TEST_F(TileAnimTest, UnknownStorageKindHasNoFrameHolder) {
    TileAnimFiles files = WriteTileAnim(HeroSpec(2, 22));
    // The storage kind is the byte at 0x23. The rest of the file stays valid, so the sequences can
    // still be found.
    files.anim[0x23] = 1;
    DebugCapture capture;
    mw::TileAnimData data("Odd", files.anim.data(), static_cast<std::uint32_t>(files.anim.size()), files.tex.data(),
                          static_cast<std::uint32_t>(files.tex.size()), false, false);
    EXPECT_EQ(nullptr, data.GetNewFrameHolder());
    // The player gets no holder from this data, so playing, updating, drawing and hit testing must
    // all cope with its absence.
    mw::TileAnimation sprite(&data);
    sprite.Play(kWalk, 1);
    sprite.Update(10);
    sprite.Draw();
    EXPECT_FALSE(sprite.HitTest(mw::Vector2()));
    EXPECT_EQ(1, sprite.GetCurrentFrame());
    // It never draws, so it says why once, naming its control file.
    EXPECT_EQ((std::vector<std::string>{"Load animation: Odd",
                                        "TileAnimData::LoadAnimFile: Odd.anim: storage kind 1 is neither per frame (0) "
                                        "nor whole texture (2) (asset fault)",
                                        "Load texture: Odd"}),
              capture.Lines());
}

// The last argument of FromSpec selects deferral, under which each holder owns a texture separate
// from the data's and from other holders'.
TEST_F(TileAnimTest, DeferredTextureHoldersMakeTheirOwnTextureOnFirstUpload) {
    std::unique_ptr<mw::TileAnimData> data = FromSpec(HeroSpec(0, 22), false, true);
    std::unique_ptr<mw::TileAnimFrame> first = Holder(*data);
    std::unique_ptr<mw::TileAnimFrame> second = Holder(*data);
    EXPECT_EQ(second.get(), data->GetLastFrameHolder());
    EXPECT_NE(&data->GetTexture(), first->GetTexture());
    EXPECT_NE(second->GetTexture(), first->GetTexture());
    // An id of 0 means that no GL texture has been made yet.
    EXPECT_EQ(0u, first->GetTexture()->GetTextureId()) << "nothing is made before a frame is shown";
    ASSERT_TRUE(first->LoadFrame(0, 0));
    EXPECT_NE(0u, first->GetTexture()->GetTextureId());
    EXPECT_EQ(0u, second->GetTexture()->GetTextureId());
    // Loading through one holder must not create the textures of the other holder or of the data.
    EXPECT_EQ(0u, data->GetTexture().GetTextureId());
    // The second holder is the one the data remembers. Once it is gone the pointer becomes null,
    // and does not fall back to the first holder, which is still alive.
    second.reset();
    EXPECT_EQ(nullptr, data->GetLastFrameHolder()) << "a destroyed holder is forgotten";
}

TEST_F(TileAnimTest, DebugWalksVisitEveryRecordQuietly) {
    for (std::uint8_t storage : {std::uint8_t(0), std::uint8_t(2)}) {
        std::unique_ptr<mw::TileAnimData> data = FromSpec(HeroSpec(storage, 22));
        // Opened after the data is built, so the load lines stay out and an empty capture really
        // describes the walks.
        DebugCapture capture;
        mw::DebugPrintControlFile(data.get());
        mw::DebugPrintTexFile(data.get());
        // A null animation must be accepted and ignored, again without a line.
        mw::DebugPrintControlFile(nullptr);
        EXPECT_TRUE(capture.Lines().empty());
    }
}
