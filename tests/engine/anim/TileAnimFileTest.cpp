// The ".anim" control file: decoding, the sequence-data walk and refusal of bad files.
#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/files/ByteReader.h"
#include "engine/anim/AnimFile.h"
#include "engine/anim/TADTexFormat.h"
#include "engine/anim/TexFile.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TileAnimWriter.h"

using namespace testsupport;

namespace {

// Two sequences; the first has 3 frames, 2 point series, 1 rectangle series and 2
// callback series, so its data is 36 + 32 + 28 + 32 = 128 bytes.
TileAnimSpec TwoSequenceSpec() {
    TileAnimSpec spec;
    // The depths are 0.5 and -1.0 in 16.16. The negative one checks that the sign survives writing
    // and reading.
    spec.Layer("Body", 0x8000).Layer("Arm", -0x10000);
    TileAnimSequenceSpec& walk = spec.Sequence("Walk");
    for (int f = 0; f < 3; ++f) {
        TileAnimFrameSpec frame;
        TileAnimLayerPicture body;
        body.layer = "Body";
        body.image = TileAnimImage::Solid(16, 16, 0xFF0000FFu);
        TileAnimLayerPicture arm;
        arm.layer = "Arm";
        arm.image = TileAnimImage::Solid(16, 16, 0x00FF00FFu);
        frame.layers = {body, arm};
        walk.Frame(frame);
    }
    // The 128 bytes are made up of 12 for each of the 3 frame entries, then for each series a
    // 4-byte hash and its values: 4 + 3 x 4 = 16 for points and callbacks, 4 + 3 x 8 = 28 for
    // rectangles. "Foot" has a point for the first frame only, and the other two read back as nil.
    walk.Point("Hand", {{1, 2}, {3, 4}, TileAnimPoint::Nil()})
        .Point("Foot", {{-5, 6}})
        .Rect("Hotspot0", {{0, 0, 10, 20}, {1, 1, 11, 21}, {2, 2, 12, 22}})
        .Callback("Step", {0, 7, 0})
        .Callback("Throw", {1, 2, 3});
    spec.Sequence("Idle").Frame(TileAnimImage::Solid(8, 8, 0xFFFFFFFFu));
    return spec;
}

} // namespace

TEST(TileAnimFile, DecodesHeaderLayersAndSequenceTable) {
    const TileAnimFiles files = WriteTileAnim(TwoSequenceSpec());
    mw::AnimFile f;
    ASSERT_TRUE(f.Parse(files.anim.data(), files.anim.size(), "Two"));

    EXPECT_EQ(2u, f.GetNumSequences());
    ASSERT_EQ(2u, f.GetNumLayers());
    EXPECT_EQ(mw::HashString("Body"), f.GetLayerEntry(0)->hash);
    EXPECT_EQ(0x8000, f.GetLayerEntry(0)->depth.Raw());
    EXPECT_EQ(-0x10000, f.GetLayerEntry(1)->depth.Raw());
    EXPECT_EQ(16, f.GetHeader().tileWidth);
    EXPECT_EQ(22, f.GetHeader().format);
    EXPECT_EQ(mw::AnimFile::eWholeTexture, f.GetHeader().storageKind);

    const mw::AnimFile::SequenceEntry* walk = f.GetSequenceEntry(0);
    EXPECT_EQ(mw::HashString("Walk"), walk->hash);
    EXPECT_EQ(3u, walk->frameCount);
    EXPECT_EQ(2, walk->layersPerFrame);
    EXPECT_EQ(2, walk->pointSeriesCount);
    EXPECT_EQ(1, walk->rectSeriesCount);
    EXPECT_EQ(2, walk->callbackSeriesCount);

    // The second sequence's frame entries start right after the first's 128 bytes of data.
    ASSERT_EQ(4u, files.frames.size());
    EXPECT_EQ(files.sequenceDataOffset + 128, files.frames[3].entryOffset);
    // The offset read from the file must match the one the writer noted for the same block. If the
    // walk over the first sequence's data were off by a few bytes, this would read some other
    // word.
    EXPECT_EQ(files.frames[3].blockOffset, f.GetSequenceData(1).frames[0].offset);

    const mw::AnimFile::SequenceData& d = f.GetSequenceData(0);
    EXPECT_EQ(mw::HashString("Hand"), d.pointSeries[0].GetHash());
    EXPECT_EQ(3, d.pointSeries[0].GetPoint(1).x);
    EXPECT_TRUE(mw::PointSeries::IsNil(d.pointSeries[0].GetPoint(2)));
    EXPECT_EQ(-5, d.pointSeries[1].GetPoint(0).x);
    EXPECT_TRUE(mw::PointSeries::IsNil(d.pointSeries[1].GetPoint(1)));
    EXPECT_EQ(21, d.rectSeries[0].GetRect(1).bottom);
    // The second callback series' third frame: the word 12 bytes into that series.
    EXPECT_EQ(3u, d.callbackSeries[1].GetValue(2));
    EXPECT_EQ(7u, d.callbackSeries[0].GetValue(1));
}

TEST(TileAnimFile, OutOfRangeLookupsAnswerEmptyRecords) {
    const TileAnimFiles files = WriteTileAnim(TwoSequenceSpec());
    mw::AnimFile f;
    ASSERT_TRUE(f.Parse(files.anim.data(), files.anim.size(), "Two"));
    // A sequence index out of range still gives a record that can be read, with a frame count of
    // 0. GetFrameEntry answers null instead, so its callers must check before using the result.
    EXPECT_EQ(0u, f.GetSequenceEntry(9)->frameCount);
    // "Walk" has frames 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(nullptr, f.GetFrameEntry(0, 3));
    EXPECT_EQ(nullptr, f.GetFrameEntry(5, 0));
    EXPECT_NE(nullptr, f.GetFrameEntry(1, 0));
    EXPECT_TRUE(mw::PointSeries::IsNil(f.GetSequenceData(0).pointSeries[0].GetPoint(3)));
    EXPECT_TRUE(mw::RectSeries::IsNil(f.GetSequenceData(0).rectSeries[0].GetRect(100)));
    EXPECT_EQ(0u, f.GetSequenceData(0).callbackSeries[0].GetValue(3));
}

TEST(TileAnimFile, EveryTruncationIsRefusedWithADebugLine) {
    const TileAnimFiles files = WriteTileAnim(TwoSequenceSpec());
    // Tries each length from nothing at all to one byte short. Refusing them all also means that
    // the parser needs the very last byte of the file.
    for (std::size_t n = 0; n < files.anim.size(); ++n) {
        // A new capture for each length, so a debug line from an earlier round cannot satisfy the
        // check.
        DebugCapture capture;
        mw::AnimFile f;
        EXPECT_FALSE(f.Parse(files.anim.data(), n, "Cut")) << n;
        // A refused file must leave no half-read counts behind, or later lookups would go by
        // tables that were never accepted.
        EXPECT_EQ(0u, f.GetNumSequences());
        EXPECT_EQ(0u, f.GetNumLayers());
        EXPECT_TRUE(capture.Contains("AnimFile::Parse: Cut.anim")) << n;
    }
}

TEST(TileAnimFile, CountsBeyondTheFileAreRefused) {
    const TileAnimFiles files = WriteTileAnim(TwoSequenceSpec());
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        bool wide;
    };
    const std::size_t firstSeq = files.sequenceEntriesOffset;
    // The frame count 0x40000000 is picked for its product: at 12 bytes an entry the size is
    // 0x300000000, whose low 32 bits are 0. A check done in 32 bits would take it for an empty
    // table and let it through. The count of 3 is the smallest excess, one more than the two
    // sequences present.
    const Case cases[] = {
        {"sequence count", 0x10, 0xFFFFFFFFu, true},
        {"sequence count + 1", 0x10, 3u, true},
        {"layer count", 0x18, 0xFFFFu, false},
        {"frame count", firstSeq + 8, 0x40000000u, true},
        {"frame count wraps 32 bits", firstSeq + 8, 0xFFFFFFFFu, true},
        {"point series count", firstSeq + 13, 0xFFu, false},
        {"callback series count", firstSeq + 15, 0xFFu, false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> anim = files.anim;
        // The fields are 4, 2 or 1 bytes wide, and each patch writes just that width. A wider one
        // would change the neighbouring fields too, and the refusal could then have another cause.
        if (c.wide) PatchLE32(anim, c.offset, c.value);
        else if (c.offset == 0x18) PatchLE16(anim, c.offset, static_cast<std::uint16_t>(c.value));
        else anim.at(c.offset) = static_cast<unsigned char>(c.value);
        DebugCapture capture;
        mw::AnimFile f;
        EXPECT_FALSE(f.Parse(anim.data(), anim.size(), "Bad")) << c.what;
        EXPECT_EQ(0u, f.GetNumSequences()) << c.what;
        EXPECT_TRUE(capture.Contains("Bad.anim")) << c.what;
    }
}

TEST(TileAnimFile, ZeroFrameSequenceDecodes) {
    TileAnimSpec spec;
    // The series has a name but no points, so its hash still takes up room in the data. The parser
    // must step over it to find the second sequence, which the last check of this test confirms.
    spec.Sequence("Empty").Point("P", {});
    spec.Sequence("One").Frame(TileAnimImage::Solid(4, 4, 0xFFFFFFFFu));
    const TileAnimFiles files = WriteTileAnim(spec);
    mw::AnimFile f;
    ASSERT_TRUE(f.Parse(files.anim.data(), files.anim.size(), "Z"));
    EXPECT_EQ(0u, f.GetSequenceEntry(0)->frameCount);
    EXPECT_EQ(nullptr, f.GetFrameEntry(0, 0));
    EXPECT_TRUE(mw::PointSeries::IsNil(f.GetSequenceData(0).pointSeries[0].GetPoint(0)));
    EXPECT_NE(nullptr, f.GetFrameEntry(1, 0));
}

TEST(TileAnimFile, FormatTable) {
    struct Case {
        // Kept as an int so that a failure message prints the number; a std::uint8_t would be
        // streamed as a character.
        int format;
        std::uint32_t texture;
        std::uint32_t pixel;
        bool compressed;
        std::uint32_t bytesPerPixel;
    };
    // Compressed formats answer for the texture they unpack to: 40 and 41 give the same texture
    // format, pixel format and 2 bytes per pixel as 20 and 21. Format 0 has no pixel format and
    // answers 0xFFFFFFFF.
    const Case cases[] = {
        {1, 2, 5, false, 4},   {3, 2, 7, false, 4},  {4, 2, 8, false, 4},  {5, 2, 6, false, 4},
        {20, 2, 2, false, 2},  {21, 2, 1, false, 2}, {22, 2, 4, false, 4}, {40, 2, 2, true, 2},
        {41, 2, 1, true, 2},   {42, 4, 4, true, 2},  {2, 2, 1, false, 2},  {6, 2, 5, false, 4},
        {10, 2, 9, false, 2},  {0, 2, 0xFFFFFFFFu, false, 2},
    };
    for (const Case& c : cases) {
        const std::uint8_t f = static_cast<std::uint8_t>(c.format);
        EXPECT_EQ(c.texture, mw::TADTexFormat::GetTextureFormat(f)) << c.format;
        EXPECT_EQ(c.pixel, mw::TADTexFormat::GetPixelFormat(f)) << c.format;
        EXPECT_EQ(c.compressed, mw::TADTexFormat::IsCompressed(f)) << c.format;
        EXPECT_EQ(c.bytesPerPixel, mw::TADTexFormat::BytesPerPixel(f)) << c.format;
    }
    // Rows are padded to 4 bytes as GL unpacks them; the last row is not.
    EXPECT_EQ(3u * 4 + 2, mw::TADTexFormat::UploadBytes(1, 4, 20));
    EXPECT_EQ(64u * 64 * 4, mw::TADTexFormat::UploadBytes(64, 64, 22));
    EXPECT_EQ(0u, mw::TADTexFormat::UploadBytes(0, 64, 22));
}

TEST(TileAnimFile, LayerBlocksDecodeAndRefuseOverruns) {
    ByteWriter w;
    // A layer block is a hash and a tile count, then the positions of all its tiles, then all
    // their texture coordinates. Two tiles take 8 + 2 x 4 + 2 x 8 = 32 bytes, and the empty layer
    // after them 8 more.
    w.U32(0x11).U32(2).S16(1).S16(2).S16(3).S16(4).S32(0x100).S32(0x200).S32(0x300).S32(0x400);
    w.U32(0x22).U32(0);
    mw::TexFile::FrameLayer layers[2];
    mw::TexFile::TilePosition pos[2];
    mw::TexFile::TileTexCoord uv[2];
    {
        mw::ByteReader r(w.Bytes().data(), w.Size());
        std::size_t used = 0;
        ASSERT_TRUE(mw::TexFile::ReadFrameLayers(r, 2, layers, pos, uv, 2, &used));
        // The count covers the tiles of both layers together, and the second layer adds none.
        EXPECT_EQ(2u, used);
        EXPECT_EQ(0x11u, layers[0].hash);
        EXPECT_EQ(3, layers[0].positions[1].x);
        EXPECT_EQ(0x400, layers[0].texCoords[1].v);
        EXPECT_EQ(0u, layers[1].tileCount);
        // The reader has to stop exactly at the end of the blocks, because whatever follows is
        // read from there.
        EXPECT_EQ(w.Size(), r.Offset());
    }
    {
        // A third layer block is not there; a tile count beyond the bytes neither.
        mw::ByteReader r(w.Bytes().data(), w.Size());
        mw::TexFile::FrameExtent e;
        EXPECT_FALSE(mw::TexFile::MeasureFrameLayers(r, 3, e));
        std::vector<unsigned char> bad = w.Bytes();
        // Byte 4 holds the first layer's tile count. Three tiles would need 8 + 3 x 12 = 44 bytes,
        // and there are only 40.
        PatchLE32(bad, 4, 3);
        mw::ByteReader r2(bad.data(), bad.size());
        std::size_t used = 0;
        EXPECT_FALSE(mw::TexFile::ReadFrameLayers(r2, 1, layers, pos, uv, 2, &used));
    }
    {
        // Tiles that fit the bytes but not the caller's arrays are refused.
        mw::ByteReader r(w.Bytes().data(), w.Size());
        // The count goes in as well as out: one of the two slots is already taken, so a layer of
        // two tiles no longer fits.
        std::size_t used = 1;
        EXPECT_FALSE(mw::TexFile::ReadFrameLayers(r, 1, layers, pos, uv, 2, &used));
    }
}
