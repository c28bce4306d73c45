#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/CallbackSeries.h"
#include "engine/anim/PointSeries.h"
#include "engine/anim/RectSeries.h"
#include "engine/anim/TileAnimData.h"
#include "engine/core/HashString.h"
#include "engine/files/PathRegistry.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "platform/video/OggTheoraReader.h"
#include "tools/titlegen/Label.h"
#include "tools/titlegen/Manifest.h"
#include "tools/titlegen/TitleWriter.h"

namespace {

using titlegen::Manifest;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::uint32_t LE32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(Manifest, RefusesFaultyLinesNamingTheLine) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"anim", "anim without a name"},
        {"seq Idle", "seq outside an anim entry"},
        {"anim A\npoint Origin 1 2", "point outside a sequence"},
        {"anim A\nseq Idle\npoint Origin 1", "point needs"},
        {"anim A\nseq Idle\nrect R 0 0 1", "rect needs"},
        {"anim A\nseq Idle frames=2\ncallback C 2:1", "not frame:value within"},
        {"anim A\nseq Idle frames=0", "bad sequence option"},
        {"anim A\nseq Idle\nseq Idle", "listed twice"},
        {"sound A\nsound A", "listed twice"},
        {"sound A ms", "not key=value"},
        {"wobble A", "unknown word"},
        {"text ../escape.txt hello", "outside the title folder"},
        {"anim A sizes=4x4", "has no option \"sizes\""},
        {"video V track=own colour=red", "has no option \"colour\""},
        {"model M ms=10", "has no option \"ms\""},
        {"anim A\nseq Idle frames=4 blank=4", "blank frame 4 is not in the sequence"},
        {"anim A\nseq Idle frames=4 blank=1,,2", "bad sequence option"},
    };
    for (const auto& c : cases) {
        Manifest m;
        std::string error;
        EXPECT_FALSE(titlegen::ParseManifest(c.text, "test.manifest", m, error)) << c.text;
        EXPECT_NE(std::string::npos, error.find(c.fault)) << c.text << " -> " << error;
        EXPECT_EQ(0u, error.find("test.manifest:")) << error;
    }
}

TEST(Manifest, ReadsEntriesSequencesAndText) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(titlegen::ParseManifest("# comment\nanim Hero size=40x20 anchor=centre   # trailing\n"
                                        "  seq Walk frames=3 blank=0,2\n  point Feet 20 20\n  rect Hotspot0 0 0 40 20\n"
                                        "  callback Step 0:1 2:7\n  seq Idle size=10x10\n"
                                        "text Data/a.txt one\\ntwo # not a comment\n",
                                        "m", m, error))
        << error;
    ASSERT_EQ(2u, m.entries.size());
    const titlegen::Entry& hero = m.entries[0];
    EXPECT_EQ("anim", hero.kind);
    ASSERT_EQ(2u, hero.sequences.size());
    EXPECT_EQ(3, hero.sequences[0].frames);
    EXPECT_EQ((std::vector<int>{0, 2}), hero.sequences[0].blank);
    EXPECT_EQ(10, hero.sequences[1].width);
    ASSERT_EQ(1u, hero.sequences[0].callbacks.size());
    EXPECT_EQ(7u, hero.sequences[0].callbacks[0].values[1].second);
    EXPECT_EQ("one\ntwo # not a comment", m.entries[1].text);
}

class TitleGenTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile->titlePath = dir / "Out/Title";
        profile->dataRoot = dir / "Data";
        profile->packageId = "LP-TITLE-0001";
    }
    bool Generate(const std::string& manifestText, std::string& error) {
        Manifest m;
        if (!titlegen::ParseManifest(manifestText, "m", m, error)) return false;
        return titlegen::WriteTitle(m, {dir / "Out/Title", dir / "Out/Shared"}, written, error);
    }

    testsupport::TempDir dir;
    testsupport::ProfileScope profile;
    std::vector<std::string> written;
};

TEST_F(TitleGenTest, AnimationsLoadInTheEngineWithPointsAndRectsWhereTheManifestPutsThem) {
    testsupport::HeadlessGL gl;
    std::string error;
    ASSERT_TRUE(Generate("anim M1_Background size=120x60 anchor=centre\n seq Idle frames=2\n point Origin 60 30\n"
                         " rect Hotspot0 10 5 50 25\n callback Step 1:9\nanim Hero size=16x32 anchor=bottom\n seq Idle\n",
                         error))
        << error;
    mw::PathRegistry::Create();
    mw::TileAnimData data("M1_Background", true, false);
    ASSERT_EQ(1u, data.GetNumSequences());
    const std::uint16_t seq = data.GetSequenceIndexByName(mw::HashString("Idle"));
    EXPECT_EQ(2u, data.GetSequenceFrameCount(seq));
    const mw::PointSeries* origin = data.GetPointSeries(seq, mw::HashString("Origin"));
    ASSERT_NE(nullptr, origin);
    // Centred: the picture's middle is the sprite's position.
    EXPECT_EQ(0, origin->GetPoint(1).x);
    EXPECT_EQ(0, origin->GetPoint(1).y);
    const mw::RectSeries* hot = data.GetRectSeries(seq, mw::HashString("Hotspot0"));
    ASSERT_NE(nullptr, hot);
    EXPECT_EQ(-50, hot->GetRect(0).left);
    EXPECT_EQ(-5, hot->GetRect(0).bottom);
    EXPECT_EQ(9u, data.GetCallbackValue(seq, 0, 1));
    EXPECT_NE(nullptr, data.GetWholeTexturePixels());

    mw::TileAnimData hero("Hero", true, false);
    const mw::RectSeries* bounds = hero.GetRectSeries(0, mw::BOUNDS_RECT_SERIES_HASH);
    ASSERT_NE(nullptr, bounds);
    EXPECT_EQ(-8, bounds->GetRect(0).left);
    EXPECT_EQ(-32, bounds->GetRect(0).top);
    EXPECT_EQ(0, bounds->GetRect(0).bottom);
    mw::PathRegistry::Destroy();
}

TEST_F(TitleGenTest, SoundsAreDeviceClipsOfTheirLength) {
    std::string error;
    ASSERT_TRUE(Generate("sound SFX_Pop ms=250\nstream PKNA0001 ms=1500\nshared h_TROM_Click ms=100\n", error)) << error;
    const std::vector<unsigned char> wav = ReadBytes(dir / "Out/Title/Audio/Memory/SFX_Pop.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(1u, wav[22]);                       // mono
    EXPECT_EQ(16000u, LE32(wav, 24));             // 16 kHz
    EXPECT_EQ(16u, wav[34]);                      // 16-bit
    EXPECT_EQ(250u * 16 * 2, LE32(wav, 40));      // 250 ms of samples
    EXPECT_EQ("OggS", ReadText(dir / "Out/Title/Audio/Dialogue/PKNA0001.ogg").substr(0, 4));
    EXPECT_EQ("OggS", ReadText(dir / "Out/Shared/h_TROM_Click.ogg").substr(0, 4));
}

// A video is a Theora clip of the asked length with its own Vorbis track or none; the
// engine's video service plays it to its end.
TEST_F(TitleGenTest, VideosAreTheoraClipsOfTheirLengthWithOrWithoutTheirOwnTrack) {
    std::string error;
    ASSERT_TRUE(Generate("video Intro ms=2500 fps=10 size=160x96 track=own\nvideo Quiet ms=1000\n", error)) << error;
    const std::string intro = ReadText(dir / "Out/Title/Video/Intro.ogg");
    const std::string quiet = ReadText(dir / "Out/Title/Video/Quiet.ogg");
    EXPECT_NE(std::string::npos, intro.find("theora"));
    EXPECT_NE(std::string::npos, intro.find("vorbis"));
    EXPECT_NE(std::string::npos, quiet.find("theora"));
    EXPECT_EQ(std::string::npos, quiet.find("vorbis"));

    // 2.5 s at 10 frames a second, every picture the entry's panel colour at its edge.
    std::unique_ptr<platform::video::OggTheoraReader> reader =
        platform::video::OggTheoraReader::OpenFile(dir / "Out/Title/Video/Intro.ogg");
    ASSERT_NE(nullptr, reader);
    EXPECT_EQ(160u, reader->Format().width);
    EXPECT_EQ(96u, reader->Format().height);
    EXPECT_EQ(10u, reader->Format().fpsNumerator / reader->Format().fpsDenominator);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(reader->NextFrame());
    ASSERT_TRUE(reader->ReadPicture(rgba));
    const std::uint32_t colour = titlegen::ColourFor("Intro");
    const std::size_t at = (20 * 160 + 20) * 4;
    EXPECT_NEAR(int(colour >> 24), rgba[at], 24);
    EXPECT_NEAR(int((colour >> 16) & 0xFF), rgba[at + 1], 24);
    EXPECT_NEAR(int((colour >> 8) & 0xFF), rgba[at + 2], 24);
    while (reader->NextFrame()) {
    }
    EXPECT_EQ(25u, reader->FramesRead());
}

TEST_F(TitleGenTest, ModelsAreOneQuadWithTheirMaterial) {
    std::string error;
    ASSERT_TRUE(Generate("model ScreenTransition material=ScreenCapture\n", error)) << error;
    const std::string model = ReadText(dir / "Out/Title/Models/ScreenTransition.mmd");
    // Materials are known by their name's hash.
    const std::uint32_t hash = mw::HashString("ScreenCapture");
    const std::string bytes = {char(hash), char(hash >> 8), char(hash >> 16), char(hash >> 24)};
    EXPECT_NE(std::string::npos, model.find(bytes));
    // Untextured: no texture name the title would then look for.
    EXPECT_EQ(std::string::npos, model.find("skin"));
}

TEST_F(TitleGenTest, RefusesEntriesItCannotWriteSafely) {
    const char* cases[] = {
        "sound A folder=../x",
        "sound A folder=/tmp",
        "anim A\n",
        "anim A anchor=middle\n seq Idle",
        "sound A ms=0",
        "font F",
        "font F sizes=12,x",
        "video V track=both",
        "video V ms=50",
        "video V size=2000x100",
        "model M material=",
        "sound A folder=Audio\nsound B folder=Audio\nstream A folder=Audio\nsound A2 folder=Audio/A.wav",
    };
    for (const char* text : cases) {
        std::string error;
        written.clear();
        EXPECT_FALSE(Generate(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(TitleGenTest, TheGamesManifestWritesWithoutAFault) {
    std::string error;
    ASSERT_TRUE(Generate(ReadText(MW_PLACEHOLDER_MANIFEST), error)) << error;
    EXPECT_FALSE(written.empty());
    EXPECT_NE(std::string::npos, ReadText(dir / "Out/Title/meta.inf").find("PackageId="));
}

} // namespace
