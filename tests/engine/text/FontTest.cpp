// Fonts: glyph files, measuring and laying out one line, refusal of damaged files, and
// the shared font cache.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/files/PathRegistry.h"
#include "engine/text/Font.h"
#include "engine/text/FontManager.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FontWriter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TileAnimWriter.h"

using namespace testsupport;

namespace {

// 1.0 in the 16.16 format that Raw() returns, so 6 pixels read as 6 * 0x10000.
const std::int32_t kOne = 0x10000;

// A font of line height 10: 'A' (width 5, advance 6), 'B' (width 4, advance 5, spacing 2),
// the space (advance 3, spacing 1), 'C' with spacing -3, and code 200 (a byte above 127).
FontSpec TestSpec() {
    FontSpec spec;
    spec.lineHeight = 10;
    // The order of the records counts: the quad test takes placements[1] for 'B'. Five records of
    // 24 bytes give the 120 bytes named in the damaged-file test.
    spec.Box('A', 5, 6).Box('B', 4, 5, 2).Box(' ', 0, 3, 1).Box('C', 3, 4, -3).Box(200, 6, 7, 1);
    return spec;
}

// Loads the glyph file from memory and no texture, so the layout tests run without a graphics
// context. The caller owns the font. A failure is noted with EXPECT, because ASSERT needs a
// function that returns void, and the font is handed back even then.
mw::Font* MakeFont(const FontSpec& spec, FontFiles* out = nullptr) {
    const FontFiles files = WriteFont(spec);
    if (out) *out = files;
    mw::Font* font = new mw::Font();
    EXPECT_TRUE(font->SetGlyphData(files.fdata.data(), files.fdata.size(), "Test_10.fdata"));
    return font;
}

// The two widths differ by the spacing. MeasureText adds a glyph's own spacing in front of it
// unless it comes first: "AB" is 6 + 2 + 5 = 13. FormatText returns the plain sum of advances, 6 +
// 5 = 11.
struct MeasureCase {
    const char* text;
    int width;         // MeasureText, whole pixels
    int pen;           // FormatText
    unsigned triangles;
};

TEST(FontLayoutTest, MeasureAndFormatFollowTheirOwnSpacingRules) {
    std::unique_ptr<mw::Font> font(MakeFont(TestSpec()));
    // A skipped character does not break the run: in "AxB" the spacing of 'B' still applies, as if
    // 'x' were not there. Negative spacing pulls a glyph back, and code 200 shows that the bytes
    // of the text are read as unsigned.
    const std::vector<MeasureCase> cases = {
        {"", 0, 0, 0},
        {"A", 6, 6, 2},
        {"AB", 6 + 2 + 5, 6 + 5, 4},
        {"  ", 3 + 1 + 3, 6, 0},          // spaces move the pen and take no triangles
        {"A B", 6 + 1 + 3 + 2 + 5, 14, 4},
        {"AxB", 13, 11, 4},                // 'x' has no glyph: skipped entirely
        {"\xC8", 7, 7, 2},                 // code 200
        {"AC", 6 - 3 + 4, 10, 4},
        {"xyz", 0, 0, 0},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t measured = 99;
        const mw::Vector2 size = font->MeasureText(c.text, &measured);
        EXPECT_EQ(c.width * kOne, size.x.Raw());
        EXPECT_EQ(10 * kOne, size.y.Raw());
        EXPECT_EQ(c.triangles, measured);

        // Two triangles of three corners with two coordinates make 12 values a character. One more
        // keeps room for the mark 0x7777, even for empty text.
        std::vector<std::int16_t> pos(std::strlen(c.text) * 12 + 1, 0x7777);
        std::vector<mw::FixedPoint> uv(std::strlen(c.text) * 12 + 1);
        std::uint32_t formatted = 99;
        mw::Vector2 extent;
        EXPECT_EQ(c.pen, font->FormatText(c.text, pos.data(), uv.data(), formatted, &extent));
        EXPECT_EQ(c.triangles, formatted);
        EXPECT_EQ(c.pen * kOne, extent.x.Raw());
        EXPECT_EQ(10 * kOne, extent.y.Raw());
        // Nothing is written past the triangles counted.
        EXPECT_EQ(0x7777, pos[formatted * 6]);
    }
    EXPECT_EQ(nullptr, font->FindGlyph('x'));
    std::uint32_t t = 5;
    // Null text counts as empty and still sets the count, which held 5 before.
    font->MeasureText(nullptr, &t);
    EXPECT_EQ(0u, t);
}

TEST(FontLayoutTest, GlyphQuadsAndTextureCoordinates) {
    FontFiles files;
    std::unique_ptr<mw::Font> font(MakeFont(TestSpec(), &files));
    std::int16_t pos[24];
    mw::FixedPoint uv[24];
    std::uint32_t triangles = 0;
    font->FormatText("AB", pos, uv, triangles, nullptr);
    ASSERT_EQ(4u, triangles);
    // A at 0: (x,0) (x,H) (x+w,H) (x,0) (x+w,H) (x+w,0).
    const std::int16_t a[12] = {0, 0, 0, 10, 5, 10, 0, 0, 5, 10, 5, 0};
    // B at advance(A) + spacing(B) = 8, width 4.
    const std::int16_t b[12] = {8, 0, 8, 10, 12, 10, 8, 0, 12, 10, 12, 0};
    // 'B' stands at 8, although the pen after "AB" is 11 and not 13: the spacing shifts the quad
    // but is not carried along in the pen.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(a[i], pos[i]) << i;
        EXPECT_EQ(b[i], pos[12 + i]) << i;
    }
    const mw::CharacterEntry* g = font->FindGlyph('B');
    ASSERT_NE(nullptr, g);
    const mw::FixedPoint expect[12] = {g->left, g->top, g->left, g->bottom, g->right, g->bottom,
                                       g->left, g->top, g->right, g->bottom, g->right, g->top};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(expect[i], uv[12 + i]) << i;
    // The writer placed B's picture and the record points at it.
    const std::pair<int, int> at = files.placements[1];
    // Texture coordinates are fractions of the texture in 16.16: pixel 8 in a texture 64 wide
    // would be (8 << 16) / 64 = 8192, or 0.125. The 4 and 10 added below are the width of 'B' and
    // the line height.
    EXPECT_EQ((at.first << 16) / files.textureWidth, g->left.Raw());
    EXPECT_EQ(((at.first + 4) << 16) / files.textureWidth, g->right.Raw());
    EXPECT_EQ(((at.second + 10) << 16) / files.textureHeight, g->bottom.Raw());
}

TEST(FontLayoutTest, LaterRecordOfACodeWinsAndPensWrapAt16Bits) {
    FontSpec spec;
    spec.lineHeight = 4;
    spec.Box('A', 2, 3).Box('A', 7, 9).Box('W', 1, 30000);
    std::unique_ptr<mw::Font> font(MakeFont(spec));
    EXPECT_EQ(7, font->FindGlyph('A')->width);
    std::uint32_t t = 0;
    EXPECT_EQ(9 * kOne, font->MeasureText("A", &t).x.Raw());

    // Three advances of 30000 pass 32767: the pen wraps modulo 65536, the measured width
    // is a 32-bit sum.
    std::int16_t pos[36];
    mw::FixedPoint uv[36];
    EXPECT_EQ(static_cast<std::int16_t>(90000 - 65536), font->FormatText("WWW", pos, uv, t, nullptr));
    // Index 24 is the first x of the third quad, after two quads of 12 values: 60000 - 65536 =
    // -5536.
    EXPECT_EQ(static_cast<std::int16_t>(30000 + 30000 - 65536), pos[24]) << "third quad's x wrapped";
    // 90000 * 65536 does not fit in 32 bits; what is left has the whole part 90000 - 65536 =
    // 24464, the same as the pen.
    EXPECT_EQ(24464, font->MeasureText("WWW", nullptr).x.ToInt()) << "16.16 width wraps without overflow";
}

struct BadFontCase {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* line;
};

TEST(FontLayoutTest, MalformedGlyphFileLeavesAnEmptyFont) {
    const FontFiles good = WriteFont(TestSpec());
    std::vector<BadFontCase> cases;
    cases.push_back({"empty", {}, "Header cut short, 0 bytes"});
    // The header takes 8 bytes, so 7 is the longest that is still too short.
    cases.push_back({"header cut", std::vector<unsigned char>(good.fdata.begin(), good.fdata.begin() + 7),
                     "Header cut short, 7 bytes"});
    cases.push_back({"last glyph cut", std::vector<unsigned char>(good.fdata.begin(), good.fdata.end() - 1),
                     "5 glyphs need 120 bytes, 119 present"});
    std::vector<unsigned char> many = good.fdata;
    // The glyph count is the first 16-bit field, and 65535 * 24 = 1572840. The size has to be
    // checked before the glyphs are read.
    PatchLE16(many, 0, 0xFFFF);
    cases.push_back({"glyph count beyond the file", many, "65535 glyphs need 1572840 bytes"});
    for (const BadFontCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a font that is already loaded, so the checks below show that a failed load
        // clears the old glyphs and height instead of keeping them.
        std::unique_ptr<mw::Font> font(MakeFont(TestSpec()));
        DebugCapture lines;
        EXPECT_FALSE(font->SetGlyphData(c.bytes.data(), c.bytes.size(), "Bad_9.fdata"));
        EXPECT_FALSE(font->IsLoaded());
        EXPECT_EQ(0, font->GetHeight());
        EXPECT_EQ(nullptr, font->FindGlyph('A'));
        std::uint32_t t = 9;
        EXPECT_EQ(0, font->MeasureText("AB", &t).x.Raw());
        EXPECT_EQ(0u, t);
        ASSERT_EQ(1u, lines.Lines().size());
        EXPECT_NE(std::string::npos, lines.Lines()[0].find("FontFile::Parse: ")) << lines.Lines()[0];
        EXPECT_NE(std::string::npos, lines.Lines()[0].find(c.line)) << lines.Lines()[0];
        EXPECT_NE(std::string::npos, lines.Lines()[0].find("[Bad_9.fdata]"));
    }
    // A file longer than its glyphs is fine (the rest is not read).
    std::vector<unsigned char> longer = good.fdata;
    longer.resize(longer.size() + 5, 0xEE);
    mw::Font font;
    EXPECT_TRUE(font.SetGlyphData(longer.data(), longer.size(), "Long_9.fdata"));
    EXPECT_EQ(10, font.GetHeight());
}

// Fonts loaded from the Fonts search list, through the cache.
class FontCacheTest : public ::testing::Test {
protected:
    // The title path is set before the registry is created, and the registry before the font
    // cache. TearDown goes the other way round, and it runs before the members are destroyed, so
    // the fonts are deleted while gl still exists.
    void SetUp() override {
        profile->titlePath = dir / "Title";
        mw::PathRegistry::Create();
        mw::FontManager::Create();
    }
    void TearDown() override {
        mw::FontManager::Destroy();
        mw::PathRegistry::Destroy();
    }
    std::string Fonts() const { return dir / "Title/Fonts"; }
    static FontSpec SpecOfHeight(std::uint16_t h) {
        FontSpec spec;
        spec.lineHeight = h;
        spec.Box('A', 3, 4);
        return spec;
    }

    ProfileScope profile;
    HeadlessGL gl;
    TempDir dir;
};

TEST_F(FontCacheTest, SharedFontIsCountedAndDeletedWithItsLastUser) {
    SaveFont(Fonts(), "Debug", 7, SpecOfHeight(7));
    mw::FontManager& fonts = *mw::FontManager::sm_pInstance;
    // The second request finds the first font by its key and raises its count, so each of the two
    // needs its own ReleaseFont.
    mw::Font* a = fonts.GetFont("Debug", 7);
    mw::Font* b = fonts.GetFont("Debug", 7);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_STREQ("Debug", a->GetName());
    EXPECT_EQ(7, a->GetHeight());
    const mw::FontData* record = fonts.FindFontData(a);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(2u, record->referenceCount);
    EXPECT_STREQ("Debug", record->name);
    EXPECT_EQ(7u, record->size);
    EXPECT_EQ(mw::FontManager::GetNameKey("Debug", 7), record->key);
    EXPECT_EQ(mw::HashString("Debug_7"), record->key);

    fonts.ReleaseFont(a);
    EXPECT_EQ(1u, fonts.FindFontData(a)->referenceCount);
    EXPECT_EQ(7, a->GetHeight()) << "still loaded";
    fonts.ReleaseFont(a);
    // The font is deleted by now; its address serves as a lookup key and must not be followed.
    EXPECT_EQ(nullptr, fonts.FindFontData(a));
    EXPECT_EQ(0u, fonts.GetFontCount());
    // Both entries are gone: the next request loads a new font.
    mw::Font* c = fonts.GetFont("Debug", 7);
    // A count of 1 shows the fresh load. The address would not, as the allocator may hand out the
    // same one again.
    EXPECT_EQ(1u, fonts.FindFontData(c)->referenceCount);
    fonts.ReleaseFont(c);
}

TEST_F(FontCacheTest, EachSizeHasItsOwnFiles) {
    SaveFont(Fonts(), "Debug", 7, SpecOfHeight(7));
    SaveFont(Fonts(), "Debug", 8, SpecOfHeight(8));
    mw::FontManager& fonts = *mw::FontManager::sm_pInstance;
    mw::Font* seven = fonts.GetFont("Debug", 7);
    mw::Font* eight = fonts.GetFont("Debug", 8);
    EXPECT_NE(seven, eight);
    EXPECT_EQ(7, seven->GetHeight());
    EXPECT_EQ(8, eight->GetHeight());
    EXPECT_EQ(2u, fonts.GetFontCount());
}

TEST_F(FontCacheTest, NamesAgreeingInTheirFirst30CharactersShareOneFont) {
    // "<name>_<size>" is cut to 30 characters before hashing.
    const std::string longName(29, 'N');
    // 29 letters and "_12" make 32 characters, and the cut leaves the letters and the underscore.
    // The size is lost, so 12, 13 and 19 give one key, and the request for 13 below gets the font
    // of size 12.
    SaveFont(Fonts(), longName, 12, SpecOfHeight(12));
    mw::FontManager& fonts = *mw::FontManager::sm_pInstance;
    mw::Font* a = fonts.GetFont(longName.c_str(), 12);
    mw::Font* b = fonts.GetFont(longName.c_str(), 13);
    EXPECT_EQ(a, b);
    EXPECT_EQ(2u, fonts.FindFontData(a)->referenceCount);
    EXPECT_EQ(mw::FontManager::GetNameKey(longName.c_str(), 12), mw::FontManager::GetNameKey(longName.c_str(), 19));
    EXPECT_NE(mw::FontManager::GetNameKey("Debug", 12), mw::FontManager::GetNameKey("Debug", 13));
}

TEST_F(FontCacheTest, UnknownFontsAreIgnoredAndDestroyFreesEveryFont) {
    SaveFont(Fonts(), "Debug", 7, SpecOfHeight(7));
    mw::FontManager& fonts = *mw::FontManager::sm_pInstance;
    mw::Font* a = fonts.GetFont("Debug", 7);
    fonts.GetFont("Debug", 7);
    fonts.GetFont("Debug", 7);
    // On the stack and unknown to the cache: ReleaseFont must neither delete it nor change a
    // count.
    mw::Font stranger;
    fonts.ReleaseFont(&stranger);
    fonts.ReleaseFont(nullptr);
    EXPECT_EQ(3u, fonts.FindFontData(a)->referenceCount);
    // Create again has no effect; Destroy deletes the font with three users (the leak
    // checker of the sanitizer build would see it otherwise).
    mw::FontManager::Create();
    EXPECT_EQ(&fonts, mw::FontManager::sm_pInstance);
    // From here on fonts and a are dangling. The second Destroy, and the one in TearDown, find no
    // instance and must do nothing.
    mw::FontManager::Destroy();
    EXPECT_EQ(nullptr, mw::FontManager::sm_pInstance);
    mw::FontManager::Destroy();
}

TEST_F(FontCacheTest, MissingOrDamagedFilesGiveAnEmptyFont) {
    // A name that is cached as empty: measured as nothing, and a line names the file.
    DebugCapture lines;
    // A font that cannot be loaded still gives a valid pointer, so a caller can measure with it
    // and get 0.
    mw::Font* missing = mw::FontManager::sm_pInstance->GetFont("Nowhere", 9);
    ASSERT_NE(nullptr, missing);
    EXPECT_FALSE(missing->IsLoaded());
    EXPECT_EQ(0, missing->MeasureText("A", nullptr).x.Raw());
    EXPECT_TRUE(lines.Contains("Font::Load: Cannot find [Nowhere_9.fdata]"));

    FontFiles files = WriteFont(SpecOfHeight(9));
    // 8 bytes of header and 12 of the 24 that the one glyph needs.
    files.fdata.resize(20);
    SaveFontFiles(Fonts(), "Cut", 9, files);
    mw::Font cut("Cut", 9);
    EXPECT_FALSE(cut.IsLoaded());
    EXPECT_TRUE(lines.Contains("FontFile::Parse: 1 glyphs need 24 bytes, 12 present"));
}

// Every damaged or missing font file is refused in one line that names it and the fault;
// a texture too small for the size its glyph file gives names both files.
TEST_F(FontCacheTest, EachDamagedFontFileIsNamedInItsLine) {
    const FontFiles good = WriteFont(SpecOfHeight(9));
    const struct {
        const char* what;
        // Changes a copy of the good files. Leaving one empty asks for it to be missing on disk.
        std::function<void(FontFiles&)> damage;
        std::vector<std::string> named; // in the line, with the fault
    } cases[] = {
        {"glyph file missing", [](FontFiles& f) { f.fdata.clear(); }, {"Cannot find [Bad_9.fdata]"}},
        {"glyph file cut", [](FontFiles& f) { f.fdata.resize(5); }, {"Header cut short", "Bad_9.fdata"}},
        {"glyph count past the file", [](FontFiles& f) { PatchLE16(f.fdata, 0, 500); },
         {"500 glyphs need", "Bad_9.fdata"}},
        {"texture missing", [](FontFiles& f) { f.ftex.clear(); }, {"Cannot find [Bad_9.ftex]"}},
        {"texture cut", [](FontFiles& f) { f.ftex.resize(f.ftex.size() - 1); },
         {"texture (as", "Bad_9.fdata gives it) needs", "Bad_9.ftex]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FontFiles files = good;
        c.damage(files);
        SaveFontFiles(Fonts(), "Bad", 9, files);
        // An empty file is not a missing one, and an earlier case may have left a file of the same
        // name, so it is removed.
        if (files.fdata.empty()) std::remove((Fonts() + "/Bad_9.fdata").c_str());
        if (files.ftex.empty()) std::remove((Fonts() + "/Bad_9.ftex").c_str());
        DebugCapture lines;
        // The constructor loads directly, past the cache, so each case reads the files just
        // written.
        mw::Font font("Bad", 9);
        EXPECT_FALSE(font.IsLoaded());
        ASSERT_EQ(1u, lines.Lines().size());
        for (const std::string& part : c.named)
            EXPECT_NE(std::string::npos, lines.Lines()[0].find(part)) << lines.Lines()[0];
    }
}

} // namespace
