#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/CallbackSeries.h"
#include "engine/anim/PointSeries.h"
#include "engine/anim/RectSeries.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/files/PathRegistry.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PlaceholderTitle.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/tools/SoakProcesses.h"
#include "platform/video/OggTheoraReader.h"
#include "tools/titlegen/Label.h"
#include "tools/titlegen/Manifest.h"
#include "tools/titlegen/TitleWriter.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/FunWriter.h"
#include "tools/writers/TextureFileWriter.h"
#include "tools/writers/VorbisPackets.h"
#include "tools/writers/WavWriter.h"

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
        {"point Origin 1 2", "point outside an anim entry"},
        {"anim A\nseq Idle\npoint Hand 1,2 3", "is not x,y"},
        {"anim A\nseq Idle\nrect R 0,0,1,1 0,0,1", "is not left,top,right,bottom"},
        {"anim A\nseq Idle\ncallback C 0:0x100000000", "not frame:value within"},
        {"anim A\nseq Idle\ncallback C 0:-1", "not frame:value within"},
        {"anim A\nseq Idle\ncallback C 0:#", "not frame:value within"},
        {"anim A\nseq Idle colour=12345", "bad sequence option"},
        {"anim A\nseq Idle hole=1,2,3", "bad sequence option"},
        {"spawn SpawnPoint 1 2", "spawn outside a level entry"},
        {"level L\nspawn SpawnPoint 1 2 id", "is not name=value"},
        {"prop SwimBy 1 2", "prop outside a level entry"},
        {"level L\nprop SwimBy 1", "prop needs a type, x and y"},
        {"level L\nprop SwimBy 1 2 r=-", "prop attribute \"r=-\" is not name=value"},
        {"level L\nwall 5 5 1 1", "wall needs"},
        {"texture T ms=10", "has no option \"ms\""},
        {"shared S pack=P", "has no option \"pack\""},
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
        {"anim A\nseq Idle at=1", "bad sequence option"},
        {"anim A\nseq Idle at=1,2,3", "bad sequence option"},
        {"anim A textsize=2\nseq Idle", "has no option \"textsize\""},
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
                                        "  seq Walk frames=3 blank=0,2 colour=F0C040\n  point Feet 20 20\n  rect Hotspot0 0 0 40 20\n"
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
    EXPECT_TRUE(hero.sequences[0].hasColour);
    EXPECT_EQ(0xF0C040FFu, hero.sequences[0].colour);
    EXPECT_FALSE(hero.sequences[1].hasColour);
    ASSERT_EQ(1u, hero.sequences[0].callbacks.size());
    EXPECT_EQ(7u, hero.sequences[0].callbacks[0].values[1].second);
    EXPECT_EQ("one\ntwo # not a comment", m.entries[1].text);
}

TEST(Manifest, CallbackValuesTakeAny32BitValueOrANamesHash) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(titlegen::ParseManifest("anim Dog\n seq Bark frames=4\n"
                                        "  callback Sound 0:#SFX_FrDogWhimper 1:#SFX_BottleDrop 2:0xFFFFFFFF 3:2147483648\n",
                                        "m", m, error))
        << error;
    const std::vector<std::pair<int, std::uint32_t>> expected = {{0, mw::HashString("SFX_FrDogWhimper")},
                                                                 {1, mw::HashString("SFX_BottleDrop")},
                                                                 {2, 0xFFFFFFFFu},
                                                                 {3, 0x80000000u}};
    EXPECT_EQ(expected, m.entries.at(0).sequences.at(0).callbacks.at(0).values);
}

TEST(Manifest, IncludedFilesAppendTheirEntriesAndStayInTheirFolder) {
    testsupport::TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("top.manifest", "sound A ms=10\ninclude more.manifest   # the rest\nsound B ms=10\n");
    write("more.manifest", "sound C ms=10\n");
    Manifest m;
    std::string error;
    ASSERT_TRUE(titlegen::ReadManifestFile(dir / "top.manifest", m, error)) << error;
    std::vector<std::string> names;
    for (const titlegen::Entry& e : m.entries) names.push_back(e.name);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), names);

    // A folder, a missing file, a nested include and a fault in the included file are refused.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"include ../top.manifest\n", ""},
        {"include sub/more.manifest\n", ""},
        {"include\n", ""},
        {"include absent.manifest\n", ""},
        {"include inner.manifest\n", "include more.manifest\n"},
        {"include inner.manifest\n", "sound\n"},
    };
    for (const auto& c : refused) {
        write("top.manifest", c.first);
        write("inner.manifest", c.second);
        EXPECT_FALSE(titlegen::ReadManifestFile(dir / "top.manifest", m, error)) << c.first << c.second;
    }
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
        return titlegen::WriteTitle(m, {dir / "Out/Title", dir / "Out/Shared", dir / "Out/Packs"}, written, error);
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

TEST_F(TitleGenTest, PointsMovePerFrameAndAnAnimationsDefaultsFillEverySequence) {
    testsupport::HeadlessGL gl;
    std::string error;
    ASSERT_TRUE(Generate("anim Talker size=20x20\n point Origin 10 20\n rect Hotspot0 0 0 20 20\n"
                         " seq Walk frames=3\n  point Hand 1,2 3,4\n  rect Hotspot0 0,0,10,10 5,5,15,15 6,6,16,16\n"
                         " seq Idle\n  point Origin 1 1\n",
                         error))
        << error;
    mw::PathRegistry::Create();
    mw::TileAnimData data("Talker", true, false);
    const std::uint16_t walk = data.GetSequenceIndexByName(mw::HashString("Walk"));
    const std::uint16_t idle = data.GetSequenceIndexByName(mw::HashString("Idle"));
    const mw::PointSeries* hand = data.GetPointSeries(walk, mw::HashString("Hand"));
    ASSERT_NE(nullptr, hand);
    // One point per frame given; the last holds on.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 3, 4}),
              (std::vector<int>{hand->GetPoint(0).x, hand->GetPoint(0).y, hand->GetPoint(1).x, hand->GetPoint(1).y,
                                hand->GetPoint(2).x, hand->GetPoint(2).y}));
    const mw::RectSeries* walkHot = data.GetRectSeries(walk, mw::HashString("Hotspot0"));
    ASSERT_NE(nullptr, walkHot);
    EXPECT_EQ(5, walkHot->GetRect(1).left);
    EXPECT_EQ(16, walkHot->GetRect(2).right);
    // The defaults: Walk takes the default origin; Idle its own origin and the default hotspot.
    ASSERT_NE(nullptr, data.GetPointSeries(walk, mw::HashString("Origin")));
    EXPECT_EQ(20, data.GetPointSeries(walk, mw::HashString("Origin"))->GetPoint(2).y);
    ASSERT_NE(nullptr, data.GetPointSeries(idle, mw::HashString("Origin")));
    EXPECT_EQ(1, data.GetPointSeries(idle, mw::HashString("Origin"))->GetPoint(0).y);
    ASSERT_NE(nullptr, data.GetRectSeries(idle, mw::HashString("Hotspot0")));
    EXPECT_EQ(20, data.GetRectSeries(idle, mw::HashString("Hotspot0"))->GetRect(0).right);
    mw::PathRegistry::Destroy();
}

TEST_F(TitleGenTest, AHoleInASequenceMissesTheTileHitTestButNotItsRectangle) {
    testsupport::HeadlessGL gl;
    std::string error;
    ASSERT_TRUE(Generate("anim Card size=64x32\n seq _Hidden colour=202020\n seq _Reveal colour=F0C040 hole=16,0,48,32\n"
                         "  rect Hotspot0 0 0 64 32\n",
                         error))
        << error;
    mw::PathRegistry::Create();
    mw::TileAnimData data("Card", true, false);
    std::unique_ptr<mw::TileAnimation> hidden(data.CreateCellAnimation());
    std::unique_ptr<mw::TileAnimation> reveal(data.CreateCellAnimation());
    hidden->Hold(mw::HashString("_Hidden"));
    reveal->Hold(mw::HashString("_Reveal"));
    // A frame's tiles load when it is first drawn.
    hidden->Draw();
    reveal->Draw();
    const mw::Vector2 inHole(32, 16);
    const mw::Vector2 besideHole(4, 16);
    EXPECT_TRUE(hidden->HitTest(inHole));
    EXPECT_FALSE(reveal->HitTest(inHole));
    EXPECT_TRUE(reveal->HitTest(besideHole));
    // The rectangle still covers the hole.
    EXPECT_TRUE(reveal->HitTestBounds(inHole, mw::HashString("Hotspot0")));
    mw::PathRegistry::Destroy();
}

// Art the game places without its anchor (a second copy of a background put at the
// screen's corner) stands where at= puts it; the points and rectangles go with it.
TEST_F(TitleGenTest, ASequenceGivenAPlaceStandsThereWhateverTheAnchor) {
    testsupport::HeadlessGL gl;
    std::string error;
    ASSERT_TRUE(Generate("anim Back size=100x40 anchor=centre\n seq Idle\n  point Origin 50 20\n"
                         " seq Band size=100x20 at=0,124\n  point Origin 0 0\n  rect Hotspot0 0 0 100 20\n",
                         error))
        << error;
    mw::PathRegistry::Create();
    mw::TileAnimData data("Back", true, false);
    const std::uint16_t idle = data.GetSequenceIndexByName(mw::HashString("Idle"));
    const std::uint16_t band = data.GetSequenceIndexByName(mw::HashString("Band"));
    const mw::RectSeries* idleBounds = data.GetRectSeries(idle, mw::BOUNDS_RECT_SERIES_HASH);
    const mw::RectSeries* bandBounds = data.GetRectSeries(band, mw::BOUNDS_RECT_SERIES_HASH);
    ASSERT_NE(nullptr, idleBounds);
    ASSERT_NE(nullptr, bandBounds);
    EXPECT_EQ(-50, idleBounds->GetRect(0).left);
    EXPECT_EQ(-20, idleBounds->GetRect(0).top);
    EXPECT_EQ(0, bandBounds->GetRect(0).left);
    EXPECT_EQ(124, bandBounds->GetRect(0).top);
    EXPECT_EQ(144, bandBounds->GetRect(0).bottom);
    ASSERT_NE(nullptr, data.GetPointSeries(band, mw::HashString("Origin")));
    EXPECT_EQ(124, data.GetPointSeries(band, mw::HashString("Origin"))->GetPoint(0).y);
    ASSERT_NE(nullptr, data.GetRectSeries(band, mw::HashString("Hotspot0")));
    EXPECT_EQ(100, data.GetRectSeries(band, mw::HashString("Hotspot0"))->GetRect(0).right);
    mw::PathRegistry::Destroy();
}

TEST_F(TitleGenTest, LevelsTexturesAndPacksAreWrittenWhereTheEngineLooks) {
    std::string error;
    ASSERT_TRUE(Generate("level Park1 bounds=3200x480\n spawn SpawnPoint 100 400 id=#PlayerOne style=7\n"
                         " wall 0 440 3200 480\n"
                         "texture Water size=8x4 format=3 packed=1\n"
                         "pack Extras id=LP-PKG-FIELDTRIP-EXTRA1 short=More\n"
                         "anim Bonus pack=Extras\n seq Idle\n",
                         error))
        << error;
    const std::string fun = ReadText(dir / "Out/Title/Levels/Park1.fun");
    EXPECT_NE(std::string::npos, fun.find(std::to_string(testsupport::FunHash("Global")))) << fun;
    EXPECT_NE(std::string::npos, fun.find(std::to_string(testsupport::FunHash("PlayerOne")))) << fun;
    EXPECT_NE(std::string::npos, fun.find(std::to_string(testsupport::FunHash("Wall")))) << fun;

    const std::vector<unsigned char> tex = ReadBytes(dir / "Out/Title/Textures/Water.tex");
    ASSERT_GE(tex.size(), testsupport::kTextureFileHeaderSize);
    EXPECT_EQ(3u, LE32(tex, testsupport::kTextureFileFormatOffset));
    EXPECT_EQ(8u, LE32(tex, testsupport::kTextureFileWidthOffset));
    EXPECT_EQ(4u, LE32(tex, testsupport::kTextureFileHeightOffset));
    EXPECT_NE(0u, LE32(tex, testsupport::kTextureFilePackedSizeOffset));

    EXPECT_EQ("PackageId=LP-PKG-FIELDTRIP-EXTRA1\nShortName=More\n", ReadText(dir / "Out/Packs/Extras/meta.inf"));
    EXPECT_FALSE(ReadBytes(dir / "Out/Packs/Extras/Files/AnimData/Bonus.anim").empty());
    EXPECT_TRUE(ReadBytes(dir / "Out/Title/AnimData/Bonus.anim").empty());

    std::string refused;
    EXPECT_FALSE(Generate("anim Stray pack=Nowhere\n seq Idle\n", refused));
    EXPECT_NE(std::string::npos, refused.find("not declared above")) << refused;
    EXPECT_FALSE(Generate("pack Short id=LP-PKG\n", refused));
    EXPECT_NE(std::string::npos, refused.find("at least 22")) << refused;
}

TEST_F(TitleGenTest, ALevelsPropsGoIntoAnAutomaticArenaOverItsBoundsAndItsSpawnsStayGlobal) {
    std::string error;
    ASSERT_TRUE(Generate("level Park2 bounds=2400x272\n spawn SpawnPoint 100 150 id=#PlayerOne\n"
                         " prop SwimBy 1600 120 id=#Pelo1 style=12 r=0xFFFFFFFF d=0\n"
                         " prop Collectible 400 200 id=#FirstBB index=3\n"
                         "level Plain bounds=800x272\n spawn SpawnPoint 10 150 id=#PlayerOne\n",
                         error))
        << error;
    const std::string fun = ReadText(dir / "Out/Title/Levels/Park2.fun");
    const std::size_t global = fun.find(std::to_string(testsupport::FunHash("Global")) + "\n");
    const std::size_t automatic = fun.find(std::to_string(testsupport::FunHash("AutomaticArena")) + "\n");
    ASSERT_NE(std::string::npos, global) << fun;
    ASSERT_NE(std::string::npos, automatic) << fun;
    const std::size_t playerOne = fun.find(std::to_string(testsupport::FunHash("PlayerOne")));
    const std::size_t pelo = fun.find(std::to_string(testsupport::FunHash("Pelo1")));
    const std::size_t firstBB = fun.find(std::to_string(testsupport::FunHash("FirstBB")));
    // The spawn in the global arena's chunk, the props in the automatic arena's, which
    // ends on the level's last column and row.
    EXPECT_TRUE(global < playerOne && playerOne < automatic) << fun;
    EXPECT_TRUE(automatic < pelo && automatic < firstBB && pelo < firstBB) << fun;
    EXPECT_NE(std::string::npos, fun.find("\n0 2399 0 271\n2 ", automatic)) << fun;
    EXPECT_NE(std::string::npos, fun.find(std::to_string(testsupport::FunHash("SwimBy")) + " SwimBy 12 3 1600 120"))
        << fun;
    // A level without props has no automatic arena.
    const std::string plain = ReadText(dir / "Out/Title/Levels/Plain.fun");
    EXPECT_EQ(std::string::npos, plain.find(std::to_string(testsupport::FunHash("AutomaticArena")))) << plain;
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
        "anim A textscale=5\n seq Idle",
        "anim A textscale=x\n seq Idle",
        "anim A textat=left\n seq Idle",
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
    Manifest m;
    ASSERT_TRUE(titlegen::ReadManifestFile(MW_PLACEHOLDER_MANIFEST, m, error)) << error;
    ASSERT_TRUE(titlegen::WriteTitle(m, {dir / "Out/Title", dir / "Out/Shared", dir / "Out/Packs"}, written, error))
        << error;
    EXPECT_FALSE(written.empty());
    EXPECT_NE(std::string::npos, ReadText(dir / "Out/Title/meta.inf").find("PackageId="));
}

std::string Folded(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every sequence of the game's art at its first and last frame, as the generator draws
// it: the label's ink lies only on the panel's plain colour (not on its border, not on
// or beside its frame mark), its lines do not run into each other, and they read the
// name and the state, or the end of them where the panel is too small for all of it.
// A sound encoded again is played back from its first encoding: the same packets, whatever
// the caller did to the ones it was given, and another sound between them changes nothing.
TEST(VorbisPackets, ASoundEncodedAgainGivesItsFirstPacketsWhateverTheCallerChanged) {
    struct Packet {
        std::vector<unsigned char> bytes;
        long bos, eos;
        ogg_int64_t granulepos, packetno;
        bool header;
        bool operator==(const Packet& o) const {
            return bytes == o.bytes && bos == o.bos && eos == o.eos && granulepos == o.granulepos &&
                   packetno == o.packetno && header == o.header;
        }
    };
    auto encode = [](const std::vector<std::int16_t>& samples, unsigned channels, std::uint32_t rate) {
        std::vector<Packet> packets;
        const bool ok = testsupport::EncodeVorbisPackets(samples, channels, rate, [&](ogg_packet& p, bool header) {
            packets.push_back({std::vector<unsigned char>(p.packet, p.packet + p.bytes), p.b_o_s, p.e_o_s,
                               p.granulepos, p.packetno, header});
            p.granulepos += 4410; // as a video's track moves its sound to where it starts
            if (p.bytes > 0) p.packet[0] ^= 0xFF;
        });
        EXPECT_TRUE(ok);
        return packets;
    };
    const auto tone = testsupport::SineWave(6000, 2, 22050, 440.0);
    const auto first = encode(tone, 2, 22050);
    ASSERT_GT(first.size(), 3u);
    const auto other = encode(testsupport::SineWave(6000, 2, 22050, 660.0), 2, 22050);
    EXPECT_NE(other, first);
    EXPECT_EQ(encode(tone, 2, 22050), first);
    EXPECT_NE(encode(tone, 1, 44100), first);
}

TEST(Label, EveryLabelOfTheGamesArtLiesWholeInsideItsPanel) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(titlegen::ReadManifestFile(MW_PLACEHOLDER_MANIFEST, m, error)) << error;
    for (const titlegen::Entry& e : m.entries) {
        if (e.kind != "anim") continue;
        int width = 64, height = 64;
        if (const std::string* size = e.options.Find("size")) {
            ASSERT_TRUE(titlegen::ParseSize(*size, width, height)) << e.name;
        }
        titlegen::LabelStyle style;
        ASSERT_TRUE(titlegen::AnimLabelStyle(e, style, error)) << e.name << ": " << error;
        const std::uint32_t colour = titlegen::ColourFor(e.name);
        for (const titlegen::SequenceEntry& seq : e.sequences) {
            const int w = seq.width ? seq.width : width, h = seq.height ? seq.height : height;
            for (int f : {0, seq.frames - 1}) {
                const std::string state = seq.frames > 1 ? seq.name + " " + std::to_string(f + 1) : seq.name;
                SCOPED_TRACE(e.name + " " + state);
                const testsupport::TileAnimImage labelled =
                    titlegen::MakePanel(w, h, colour, e.name, state, f, seq.frames, style);
                const testsupport::TileAnimImage bare = titlegen::MakePanel(w, h, colour, "", "", f, seq.frames, style);
                const testsupport::TileAnimImage unmarked = titlegen::MakePanel(w, h, colour, "", "", 0, 1, style);
                // The frame mark's first row, where the bare panels differ.
                int markTop = h;
                for (int y = 0; y < h && markTop == h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (bare.At(x, y) != unmarked.At(x, y)) markTop = y;
                int astray = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        if (labelled.At(x, y) == bare.At(x, y)) continue;
                        // Ink: on the plain colour with plain colour around it, above the mark.
                        bool plain = y + 1 < markTop;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int px = x + dx, py = y + dy;
                                plain = plain && px >= 0 && py >= 0 && px < w && py < h && bare.At(px, py) == colour;
                            }
                        astray += plain ? 0 : 1;
                    }
                EXPECT_EQ(0, astray) << "ink pixels on the border or the frame mark";

                const bool mark = markTop < h;
                const titlegen::LabelLayout label = titlegen::LayOutLabel(w, h, e.name, state, mark, style);
                std::string shown;
                for (std::size_t i = 0; i < label.lines.size(); ++i) {
                    shown += label.lines[i].text;
                    if (i > 0) {
                        EXPECT_GT(label.lines[i].y, label.lines[i - 1].y + label.face.GlyphHeight());
                    }
                }
                EXPECT_TRUE(EndsWith(Folded(e.name + state), Folded(shown))) << shown;
                EXPECT_TRUE(w < 24 || h < 24 || !shown.empty()) << "nothing shown";
            }
        }
    }
}

// How names that did not fit read now: broken at their words before the face shrinks,
// the theme or menu part left off only when even the compact capitals cannot hold it.
TEST(Label, ANameBreaksAtItsWordsBeforeItShrinksOrLosesAPart) {
    const struct {
        int width, height;
        const char* name;
        const char* state;
        bool mark; // a sequence of more than one frame
        bool compact;
        std::vector<std::string> lines;
    } cases[] = {
        {480, 272, "M1_Background", "Idle", false, false, {"M1_Background", "Idle"}},
        {140, 80, "M1_ActivityButton", "Active", false, false, {"M1_ActivityButton", "Active"}},
        {40, 40, "BackButton", "Active", false, false, {"Back", "Button", "Active"}},
        {32, 48, "Quon", "IdleR 1", true, false, {"Quon", "Idle", "R 1"}},
        {64, 64, "EggRock", "EggRock_Idle 2", true, false, {"EggRock", "EggRock_", "Idle 2"}},
        {32, 48, "Quon_GestureLib", "LF_12ArmsOut 3", true, true, {"Quon_", "Gesture", "Lib", "LF_12", "ArmsOut", "3"}},
        {48, 48, "Park_HideSpots", "RabbitHide1_Hidden", false, true, {"Park_Hide", "Spots", "Rabbit", "Hide1_", "Hidden"}},
        {32, 32, "Park_HiddenCollectable", "AppleCore", false, true, {"Apple", "Core"}},
        {24, 24, "FoamNibs", "FoamNibs_Highlight 4", true, true, {"Highl", "ight", "4"}},
        {8, 6, "LipFlap", "Talk 1", true, false, {}},
    };
    for (const auto& c : cases) {
        const titlegen::LabelLayout label = titlegen::LayOutLabel(c.width, c.height, c.name, c.state, c.mark);
        std::vector<std::string> lines;
        for (const titlegen::LabelLine& line : label.lines) lines.push_back(line.text);
        EXPECT_EQ(c.lines, lines) << c.name << " " << c.state;
        if (!lines.empty()) {
            EXPECT_EQ(c.compact, label.face.compact) << c.name << " " << c.state;
        }
    }
}

// The game writes counts on some panels, each as two characters of its placeholder face
// centred on a point: the tally's board at "CollectTally" and "BitesTally" in 36 points,
// the world's find counters at "BitesTally" in 18. No label line comes near a count.
TEST(Label, LabelsStayClearOfTheCountsTheGameWritesOnAPanel) {
    const struct {
        const char* anim;
        const char* point;
        std::uint16_t size;
    } counts[] = {
        {"A7_Tally", "CollectTally", 36},
        {"A7_Tally", "BitesTally", 36},
        {"FoamNibs_Tally", "BitesTally", 18},
        {"PuppyPark_Collectables_Tally", "BitesTally", 18},
        {"City_Collectables_Tally", "BitesTally", 18},
        {"DinoDig_Collectables_Tally", "BitesTally", 18},
    };
    Manifest m;
    std::string error;
    ASSERT_TRUE(titlegen::ReadManifestFile(MW_PLACEHOLDER_MANIFEST, m, error)) << error;
    for (const auto& c : counts) {
        SCOPED_TRACE(std::string(c.anim) + " " + c.point);
        const testsupport::FontSpec font = testsupport::MakePlaceholderFont(c.size);
        int advance = 0;
        for (const testsupport::FontSpec::Entry& g : font.glyphs)
            if (g.record.code == '0') advance = g.record.advance;
        const int halfWidth = advance, halfHeight = c.size / 2;

        const titlegen::Entry* entry = nullptr;
        for (const titlegen::Entry& e : m.entries)
            if (e.kind == "anim" && e.name == c.anim) entry = &e;
        ASSERT_NE(nullptr, entry);
        int width = 64, height = 64;
        if (const std::string* size = entry->options.Find("size")) {
            ASSERT_TRUE(titlegen::ParseSize(*size, width, height));
        }
        titlegen::LabelStyle style;
        ASSERT_TRUE(titlegen::AnimLabelStyle(*entry, style, error)) << error;
        for (const titlegen::SequenceEntry& seq : entry->sequences) {
            const titlegen::PointEntry* point = nullptr;
            for (const titlegen::PointEntry& p : seq.points)
                if (p.series == c.point) point = &p;
            for (const titlegen::PointEntry& p : entry->defaultPoints)
                if (!point && p.series == c.point) point = &p;
            ASSERT_NE(nullptr, point) << seq.name;
            const int w = seq.width ? seq.width : width, h = seq.height ? seq.height : height;
            for (int f = 0; f < seq.frames; ++f) {
                if (std::find(seq.blank.begin(), seq.blank.end(), f) != seq.blank.end()) continue;
                const std::string state = seq.frames > 1 ? seq.name + " " + std::to_string(f + 1) : seq.name;
                const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(f), point->perFrame.size() - 1);
                const int px = point->perFrame.empty() ? point->x : point->perFrame[i].first;
                const int py = point->perFrame.empty() ? point->y : point->perFrame[i].second;
                const titlegen::LabelLayout label =
                    titlegen::LayOutLabel(w, h, entry->name, state, seq.frames > 1, style);
                for (const titlegen::LabelLine& line : label.lines) {
                    const bool apart = line.x + label.face.Width(line.text) <= px - halfWidth ||
                                       line.x >= px + halfWidth || line.y + label.face.GlyphHeight() <= py - halfHeight ||
                                       line.y >= py + halfHeight;
                    EXPECT_TRUE(apart) << state << ": \"" << line.text << "\" at " << line.x << "," << line.y;
                }
            }
        }
    }
}

#ifdef MW_TITLEGEN_EXE
// A folder given as the manifest, a manifest of no asset and an empty path are refused in
// one line naming the file, before the output folder is made: read as empty, they wrote a
// title of nothing and said so as a success.
TEST(TitleGenCommandTest, AManifestOfNoAssetIsRefusedBeforeAnythingIsMade) {
    testsupport::TempDir dir;
    const std::string folder = dir.MakeDir("data");
    const std::string empty = dir.Write("empty.manifest", std::string());
    const std::string comments = dir.Write("comments.manifest", std::string("# nothing yet\n\n"));
    dir.Write("top.manifest", std::string("include empty.manifest\n"));
    const struct {
        const char* name;
        std::string manifest, message;
    } cases[] = {
        {"a folder", folder, folder + ": a folder, not a manifest"},
        {"an empty file", empty, empty + ": holds no asset"},
        {"comments only", comments, comments + ": holds no asset"},
        {"an empty file included", dir / "top.manifest", dir / "top.manifest" + ": holds no asset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::RunResult r = testsupport::RunProgram({MW_TITLEGEN_EXE, c.manifest, dir / "out"});
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("mw_titlegen: " + c.message + "\n", r.err);
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(testsupport::FileExists(dir / "out"));
    }
    // A folder named by an include is no manifest either.
    dir.MakeDir("sub.manifest");
    dir.Write("top.manifest", std::string("sound A ms=10\ninclude sub.manifest\n"));
    const testsupport::RunResult included = testsupport::RunProgram({MW_TITLEGEN_EXE, dir / "top.manifest", dir / "out"});
    EXPECT_EQ(1, included.exitCode);
    EXPECT_EQ("mw_titlegen: " + dir / "top.manifest" + ": the included " + dir.Path() +
                  "/sub.manifest is a folder, not a manifest\n",
              included.err);
    EXPECT_FALSE(testsupport::FileExists(dir / "out"));

    // An empty path names nothing: an empty output folder wrote the title at the root
    // ("/Title"). Run as the ordinary user, who cannot write there.
    dir.Write("top.manifest", std::string("sound A ms=10\n"));
    testsupport::LetOrdinaryUserThrough(dir.Path());
    const struct {
        const char* name;
        std::string manifest, out, message;
    } unnamed[] = {
        {"no output folder", dir / "top.manifest", "", "the output folder \"\": an empty path names no folder"},
        {"no manifest", "", dir / "out", "the manifest \"\": an empty path names no file"},
    };
    for (const auto& c : unnamed) {
        SCOPED_TRACE(c.name);
        const testsupport::RunResult r =
            testsupport::RunProgram(testsupport::AsOrdinaryUser({MW_TITLEGEN_EXE, c.manifest, c.out}));
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("mw_titlegen: " + c.message + "\n", r.err);
        EXPECT_EQ("", r.out);
    }
}

// A manifest, or a file it includes, that cannot be read whole is refused in one line naming
// it with the cause, before the output folder is made. A read that failed part-way (a
// failing card: strace's EIO once the first read is in) ended the text there, and the title
// of the lines before it was written as a success. Played by the ordinary user.
TEST(TitleGenCommandTest, AManifestThatCannotBeReadWholeIsRefusedWithItsCause) {
    testsupport::TempDir dir;
    // An asset at each end and, between them, more comment than one buffered read takes.
    std::string padded = "sound A ms=10\n";
    for (int i = 0; i < 100; ++i) padded += "# " + std::string(98, '.') + "\n";
    padded += "sound Z ms=10\n";
    const std::string whole = dir.Write("whole.manifest", padded);
    const std::string sub = dir.Write("sub.manifest", padded);
    const std::string top = dir.Write("top.manifest", std::string("sound T ms=10\ninclude sub.manifest\n"));
    const std::string locked = dir.Write("locked.manifest", padded);
    testsupport::GiveToOrdinaryUser(dir.Path());
    ASSERT_EQ(0, chmod(locked.c_str(), 0));
    const struct {
        const char* name;
        std::string manifest, failing; // failing: the file whose second read fails, if any
        std::string message;
    } cases[] = {
        {"not there", dir / "none.manifest", "", "cannot read " + dir / "none.manifest" + " (No such file or directory)"},
        {"not the user's to read", locked, "", "cannot read " + locked + " (Permission denied)"},
        {"a device", "/dev/null", "", "/dev/null: a character device, not a manifest"},
        {"a read failing part-way", whole, whole, "cannot read " + whole + " (Input/output error)"},
        {"an included file's read failing part-way", top, sub,
         top + ": cannot read the included " + sub + " (Input/output error)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        if (!c.failing.empty())
            args = {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=read", "-e",
                    "inject=read:error=EIO:when=2+", "-P", c.failing, "--"};
        for (const std::string& word : testsupport::AsOrdinaryUser({MW_TITLEGEN_EXE, c.manifest, dir / "out"}))
            args.push_back(word);
        const testsupport::RunResult r =
            testsupport::RunProgram(args, c.failing.empty() ? std::map<std::string, std::string>{} : testsupport::Traced());
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        EXPECT_EQ("mw_titlegen: " + c.message + "\n", r.err);
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(testsupport::FileExists(dir / "out"));
    }
}

// An entry the writer refuses is named by the manifest file that lists it and its line
// there: an included file's line counts from its own top, and said as the top file's it
// named a line that holds something else, or nothing.
TEST(TitleGenCommandTest, AnEntryItCannotWriteIsNamedByTheFileThatListsIt) {
    testsupport::TempDir dir;
    const std::string top = dir / "top.manifest", more = dir / "more.manifest";
    const struct {
        const char* name;
        std::string top, more, message;
    } cases[] = {
        {"refused in the top file", "sound A ms=10\nsound B folder=../x\ninclude more.manifest\n", "sound C ms=10\n",
         top + ":2, sound B: "},
        {"refused in an included file", "sound A ms=10\ninclude more.manifest\nsound B ms=10\n",
         "# the rest\nsound C folder=../x\n", more + ":2, sound C: "},
        {"a file an included entry writes again", "text A.txt one\ninclude more.manifest\n",
         "\n\n\ntext A.txt two\n", more + ":4: A.txt is written by two entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("top.manifest", c.top);
        dir.Write("more.manifest", c.more);
        const testsupport::RunResult r = testsupport::RunProgram({MW_TITLEGEN_EXE, top, dir / "out"});
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(0u, r.err.find("mw_titlegen: " + c.message)) << r.err;
        EXPECT_FALSE(testsupport::FileExists(dir / "out"));
    }
}

// A title written whole whose closing line cannot be written (standard output on /dev/full)
// ends in no success: the line's loss is said with its cause. The title, whole, stays.
TEST(TitleGenCommandTest, AClosingLineItCannotWriteIsSaid) {
    testsupport::TempDir dir;
    const std::string manifest = dir.Write("one.manifest", std::string("sound A ms=10\n"));
    const testsupport::RunResult r = testsupport::RunProgram(
        {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh", MW_TITLEGEN_EXE, manifest, dir / "out"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("mw_titlegen: cannot write to standard output (No space left on device)\n", r.err);
    EXPECT_TRUE(testsupport::FileExists(dir / "out"));
}

// --help is asked for, not a mistake: the usage on standard output and success; a command
// line it cannot read is refused with the usage on standard error.
TEST(TitleGenCommandTest, HelpIsTheUsageOnStandardOutput) {
    const std::string usage = "usage: mw_titlegen <manifest> <output folder>\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {"--help", {"--help"}, 0, usage, ""},
        {"-h", {"-h"}, 0, usage, ""},
        {"one word", {"x.manifest"}, 1, "", usage},
        {"three words", {"a", "b", "c"}, 1, "", usage},
        // An option for a file or folder wrote a title into a folder named "--help".
        {"an option for the folder", {"x.manifest", "--help"}, 1, "", "mw_titlegen: unknown option --help\n" + usage},
        {"an option for the manifest", {"-v", "out"}, 1, "", "mw_titlegen: unknown option -v\n" + usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {MW_TITLEGEN_EXE};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testsupport::RunResult r = testsupport::RunProgram(args);
        EXPECT_EQ(c.status, r.exitCode);
        EXPECT_EQ(c.out, r.out);
        EXPECT_EQ(c.err, r.err);
    }
    const testsupport::RunResult full =
        testsupport::RunProgram({"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh", MW_TITLEGEN_EXE, "--help"});
    EXPECT_EQ(1, full.exitCode);
    EXPECT_EQ("mw_titlegen: cannot write to standard output (No space left on device)\n", full.err);
}

// Two writers on one output folder would write the same files, and the first to fail would
// remove them under the other, which then said its title was whole: the second is refused
// while the first writes, touching nothing, and the first writes its title whole.
TEST(TitleGenCommandTest, ASecondWriterOnTheSameFolderIsRefused) {
    testsupport::TempDir dir;
    const std::string out = dir / "out";
    soaktest::Started first({MW_TITLEGEN_EXE, MW_PLACEHOLDER_MANIFEST, out}, dir / "first.out", dir / "first.err");
    ASSERT_TRUE(soaktest::Eventually([&] { return soaktest::FilesIn(out) > 5 || first.Ended(); }, 600));
    ASSERT_FALSE(first.Ended()) << "the first wrote its title before the second could start";
    const testsupport::RunResult second = testsupport::RunProgram({MW_TITLEGEN_EXE, MW_PLACEHOLDER_MANIFEST, out});
    const int status = first.WaitStatus(600);
    EXPECT_EQ(1, second.exitCode);
    EXPECT_EQ("mw_titlegen: " + out + ": another title writer is using this folder\n", second.err);
    EXPECT_EQ("", second.out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << soaktest::ReadText(dir / "first.err");
    EXPECT_EQ(testsupport::PlaceholderTitleFiles(MW_PLACEHOLDER_MANIFEST).size(), soaktest::FilesIn(out));

}

// A stop while the title is written (Ctrl-C to its process group, SIGTERM, a terminal's
// hangup) ends the writing at once and what was written goes, half a title being no title;
// the program then ends by that signal. A folder given keeps what it held before. A stop
// signal ignored when it started (nohup, a script's background job) stays ignored: the
// title is written whole.
TEST(TitleGenCommandTest, AStopWhileTheTitleIsWrittenLeavesNothingItWrote) {
    const struct {
        const char* name;
        int signal;
        bool given;               // the output folder is there, with a file of its own
        std::vector<int> ignored; // at its start
    } cases[] = {
        {"Ctrl-C", SIGINT, false, {}},
        {"SIGTERM, a folder given", SIGTERM, true, {}},
        {"its terminal closed", SIGHUP, false, {}},
        {"under nohup, its terminal closed", SIGHUP, false, {SIGHUP}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string out = dir / "out";
        if (c.given) dir.Write("out/notes.txt", std::string("the user's own\n"));
        const std::string before = soaktest::TreeState(out);
        soaktest::Started writer({MW_TITLEGEN_EXE, MW_PLACEHOLDER_MANIFEST, out}, dir / "gen.out", dir / "gen.err",
                                 true, c.ignored);
        ASSERT_TRUE(soaktest::Eventually([&] { return soaktest::FilesIn(out) > 5 || writer.Ended(); }, 600));
        ASSERT_EQ(0, kill(-writer.Group(), c.signal));
        const int status = writer.WaitStatus(600);
        if (!c.ignored.empty()) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            EXPECT_EQ(0u, soaktest::ReadText(dir / "gen.out").find("mw_titlegen: ")) << soaktest::ReadText(dir / "gen.err");
            EXPECT_EQ(testsupport::PlaceholderTitleFiles(MW_PLACEHOLDER_MANIFEST).size(), soaktest::FilesIn(out));
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
        EXPECT_EQ("", soaktest::ReadText(dir / "gen.err"));
        if (c.given) EXPECT_EQ(before, soaktest::TreeState(out)) << "the output folder does not hold what it held";
        else EXPECT_FALSE(testsupport::FileExists(out)) << "the half title stayed";
    }
}

std::string ManifestFolder() { return std::filesystem::path(MW_PLACEHOLDER_MANIFEST).parent_path().string(); }

// A file the output folder held at a name the title writes was written over at once, and a
// title that then failed removed it with the rest: the user's file was lost. It is put in
// place only once the title is whole; a failed title leaves it as it was. A link standing at
// the name is replaced, never written through.
TEST(TitleGenCommandTest, AFileTheFolderHeldIsReplacedOnlyByAWholeTitle) {
    testsupport::TempDir dir;
    const std::string manifest =
        dir.Write("two.manifest", std::string("text Notes.txt generated\nsound Beep ms=10 folder=Audio\n"));
    const std::string out = dir / "out";
    const std::string notes = dir.Write("out/Title/Notes.txt", std::string("the user's own\n"));
    const std::string beep = out + "/Title/Audio/Beep.wav";
    const testsupport::RunResult failed = testsupport::RunProgram(
        {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=write", "-e", "inject=write:error=ENOSPC", "-P",
         beep, "--", MW_TITLEGEN_EXE, manifest, out},
        testsupport::Traced());
    EXPECT_EQ(1, failed.exitCode);
    EXPECT_EQ("mw_titlegen: " + manifest + ":2, sound Beep: cannot write Beep.wav (No space left on device)\n",
              failed.err);
    EXPECT_EQ("the user's own\n", ReadText(notes));
    std::vector<std::string> held;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) held.push_back(entry.path().string());
    std::sort(held.begin(), held.end());
    EXPECT_EQ((std::vector<std::string>{out + "/Title", notes}), held) << "what it wrote stayed";

    // Whole, the title's file takes the name; through a link, the link's file is untouched.
    const std::string elsewhere = dir.Write("elsewhere.txt", std::string("not the title's\n"));
    std::filesystem::remove(notes);
    std::filesystem::create_symlink(elsewhere, notes);
    const testsupport::RunResult whole = testsupport::RunProgram({MW_TITLEGEN_EXE, manifest, out});
    EXPECT_EQ(0, whole.exitCode) << whole.err;
    EXPECT_EQ("generated", ReadText(notes));
    EXPECT_FALSE(std::filesystem::is_symlink(notes));
    EXPECT_EQ("not the title's\n", ReadText(elsewhere));
}

// Every file under the folder, however deep, with its bytes, by its path there.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = ReadText(entry.path());
    return files;
}

// A writer killed as it put the title's files in place (kill -9, a crash: strace kills it at
// a rename) left every file it had written beside one the folder held, hidden, never put in
// place; the next writer there ended with success and left them all, a whole title's room.
// A writer holding the folder knows no other writes there: what was left beside a name the
// title writes goes, and is counted. The user's own files stay, however named: not in the
// writer's exact form, beside a name the title does not write, or no regular file (a link
// is not followed). One it cannot remove (strace fails its removal) is said with the cause,
// and stays; the title, whole, still ends in success.
TEST(TitleGenCommandTest, WhatAKilledWriterLeftBesideTheTitleGoesWithTheNextWriter) {
    const struct {
        const char* name;
        const char* killedAt;  // the rename the killed writer met its end at
        const char* unremoved; // the cause strace gives the removals, or null
    } cases[] = {
        {"killed at its first rename", "1", nullptr},
        {"killed at a later rename", "4", nullptr},
        {"what it left cannot be removed", "1", "Operation not permitted"},
    };
    const std::string text = "text meta.inf PackageId=LP-TITLE-0001\\n\ntext Notes.txt generated\n"
                             "sound Beep ms=10 folder=Audio\nshared Click ms=10\n"
                             "pack Extras id=LP-PKG-FIELDTRIP-EXTRA1\nsound Bonus ms=10 pack=Extras\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string manifest = dir.Write("title.manifest", text);
        const std::string out = dir / "out";
        const testsupport::RunResult fresh = testsupport::RunProgram({MW_TITLEGEN_EXE, manifest, dir / "fresh"});
        ASSERT_EQ(0, fresh.exitCode) << fresh.err;
        const std::map<std::string, std::string> title = FilesOf(dir / "fresh");
        ASSERT_EQ(0, testsupport::RunProgram({MW_TITLEGEN_EXE, manifest, out}).exitCode);
        // The user's, named near the writer's form.
        const std::vector<std::string> own = {"Title/.x.titlegen-abc", "Title/.Notes.txt.titlegen-0123",
                                              "Title/.Notes.txt.titlegen-12a", "Title/Notes.txt.titlegen-5",
                                              "Title/.Mine.txt.titlegen-123", "Mine/.Notes.txt.titlegen-5"};
        for (const std::string& file : own) dir.Write("out/" + file, "the user's own " + file);
        // In the writer's form beside a name the title writes, but no regular file.
        const std::string folder = dir.MakeDir("out/Title/.Notes.txt.titlegen-88");
        const std::string link = out + "/Title/Audio/.Beep.wav.titlegen-77";
        const std::string elsewhere = dir.Write("elsewhere.txt", std::string("not the title's\n"));
        std::filesystem::create_symlink(elsewhere, link);

        const testsupport::RunResult killed = testsupport::RunProgram(
            {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
             std::string("inject=rename,renameat,renameat2:signal=KILL:when=") + c.killedAt, "--", MW_TITLEGEN_EXE,
             manifest, out},
            testsupport::Traced());
        ASSERT_NE(0, killed.exitCode);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
            const std::string path = entry.path().string();
            const bool users = path == folder || path == link ||
                               std::find(own.begin(), own.end(), path.substr(out.size() + 1)) != own.end();
            if (path.find(".titlegen-") != std::string::npos && !users) left.push_back(path);
        }
        ASSERT_FALSE(left.empty()) << "the killed writer left nothing beside the title";

        std::vector<std::string> args;
        if (c.unremoved) {
            args = {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=unlink,unlinkat", "-e",
                    "inject=unlink,unlinkat:error=EPERM"};
            for (const std::string& path : left) args.insert(args.end(), {"-P", path});
            args.push_back("--");
        }
        args.insert(args.end(), {MW_TITLEGEN_EXE, manifest, out});
        const testsupport::RunResult again = testsupport::RunProgram(args, testsupport::Traced());
        EXPECT_EQ(0, again.exitCode) << again.err;
        const std::string closing = "mw_titlegen: 6 assets, 6 files in " + out + "\n";
        if (!c.unremoved) {
            EXPECT_EQ("mw_titlegen: removed an earlier title writer's files from " + out + ": " +
                          std::to_string(left.size()) + " never put in place\n" + closing,
                      again.out);
            EXPECT_EQ("", again.err);
            for (const std::string& path : left) EXPECT_FALSE(testsupport::FileExists(path)) << path << " stayed";
        } else {
            EXPECT_EQ(closing, again.out);
            const std::string said = "mw_titlegen: an earlier title writer's ";
            const std::string cause = " could not be removed (" + std::string(c.unremoved) + ")";
            const std::string more = left.size() > 1 ? ", nor " + std::to_string(left.size() - 1) + " more" : "";
            const std::size_t named = again.err.find(cause);
            ASSERT_TRUE(again.err.find(said) == 0 && named != std::string::npos) << again.err;
            const std::string path = again.err.substr(said.size(), named - said.size());
            EXPECT_NE(left.end(), std::find(left.begin(), left.end(), path)) << again.err;
            EXPECT_EQ(said + path + cause + more + "\n", again.err);
            for (const std::string& path : left) EXPECT_TRUE(testsupport::FileExists(path)) << path << " is gone";
        }
        // The title whole, and what the user's own held as it was.
        for (const auto& [file, bytes] : title) EXPECT_EQ(bytes, ReadText(out + "/" + file)) << file;
        for (const std::string& file : own) EXPECT_EQ("the user's own " + file, ReadText(out + "/" + file));
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ("not the title's\n", ReadText(elsewhere));
    }
}

// A title that cannot be written whole (a full disk, a failing card: strace fails one write,
// the first a writer on such a disk meets) is refused in one line naming the entry, the file
// and the cause, and leaves nothing it wrote: a new output folder is gone, and one given with
// a file of its own holds that file alone, untouched. What it cannot remove is named after the
// fault, and is there. A file size limit (`ulimit -f`, its signal at the default) is met so
// too: it killed the writer by SIGXFSZ, nothing said and the half title left. Played by the
// ordinary user, as whoever writes a title. Only the calls on the title's files count: a
// sanitizer build writes into pipes of its own as it checks memory.
TEST(TitleGenCommandTest, ATitleThatCannotBeWrittenWholeLeavesNothingItWrote) {
    const struct {
        const char* name;
        std::vector<std::string> injected; // strace's faults
        bool given;                        // the output folder is there, with a file of its own
        const char* cause;
        const char* unremoved; // why nothing could be removed either, or null
        unsigned limit;        // a file size limit in bytes (ulimit -f), or 0
    } cases[] = {
        {"a full folder given", {"write:error=ENOSPC:when=30"}, true, "No space left on device", nullptr, 0},
        {"a failing card, a new folder", {"write:error=EIO:when=400"}, false, "Input/output error", nullptr, 0},
        {"a full folder that cannot remove", {"write:error=ENOSPC:when=30", "unlink,unlinkat:error=EROFS"}, false,
         "No space left on device", "Read-only file system", 0},
        {"a file size limit", {}, false, "File too large", nullptr, 32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string out = dir / "out";
        if (c.given) dir.Write("out/notes.txt", std::string("the user's own\n"));
        testsupport::GiveToOrdinaryUser(dir.Path());
        const std::string before = soaktest::TreeState(out);
        std::vector<std::string> args = {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e",
                                         "trace=write,unlink,unlinkat"};
        for (const std::string& fault : c.injected) args.insert(args.end(), {"-e", "inject=" + fault});
        for (const std::string& file : testsupport::PlaceholderTitleFiles(MW_PLACEHOLDER_MANIFEST))
            args.insert(args.end(), {"-P", out + "/" + file});
        args.push_back("--");
        if (c.limit) {
            const std::vector<std::string> limited = testsupport::UnderFileSizeLimit(c.limit);
            args.insert(args.end(), limited.begin(), limited.end());
        }
        for (const std::string& word : testsupport::AsOrdinaryUser({MW_TITLEGEN_EXE, MW_PLACEHOLDER_MANIFEST, out}))
            args.push_back(word);
        const testsupport::RunResult r = testsupport::RunProgram(args, testsupport::Traced(), 600000);

        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        EXPECT_EQ("", r.out);
        // mw_titlegen: <manifest>:N, <kind> <name>: cannot write <file> (<cause>)[; what stayed]
        const std::string line = r.err.substr(0, r.err.find('\n'));
        const std::string cause = " (" + std::string(c.cause) + ")";
        const std::size_t write = line.find(": cannot write "), fault = line.find(cause);
        if (r.err != line + "\n" || line.find("mw_titlegen: ") != 0 ||
            !soaktest::StartsAtAListedEntry(line.substr(13), ManifestFolder()) || write == std::string::npos ||
            fault == std::string::npos || write > fault) {
            ADD_FAILURE() << "not one line naming a file that cannot be written and why:\n" << r.err;
            continue;
        }
        const std::string file = line.substr(write + 15, fault - write - 15);
        const std::string after = line.substr(fault + cause.size());
        if (!c.unremoved) {
            EXPECT_EQ("", after) << line;
            if (c.given) {
                EXPECT_EQ(before, soaktest::TreeState(out)) << "the output folder does not hold what it held";
                EXPECT_EQ("the user's own\n", ReadText(out + "/notes.txt"));
            } else {
                EXPECT_FALSE(testsupport::FileExists(out)) << "the output folder made stayed";
            }
            continue;
        }
        // Every file it wrote stays, and every folder it made (the output folder too): the
        // file that failed, the last written, is named, and the rest counted.
        const std::size_t named = after.find(" could not be removed (");
        if (after.find("; " + out + "/") != 0 || named == std::string::npos) {
            ADD_FAILURE() << "what stayed is not named: " << line;
            continue;
        }
        const std::string path = after.substr(2, named - 2);
        EXPECT_EQ(file, std::filesystem::path(path).filename().string()) << line;
        EXPECT_TRUE(testsupport::FileExists(path)) << path;
        const std::size_t stayed = testsupport::Lines(soaktest::TreeState(out)).size() + 1;
        EXPECT_EQ("; " + path + " could not be removed (" + c.unremoved + "), nor " + std::to_string(stayed - 1) +
                      " more of what it wrote",
                  after);
    }
}
#endif

} // namespace
