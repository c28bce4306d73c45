/*
 * Writes package descriptions into temporary folders, lets Wyx::CMetaInfo read them, and compares
 * its validity, its fields and the debug lines it leaves. A description counts whole or not at
 * all: where a text is refused, the fields checked read back as empty or zero. Parsing and
 * reporting happen in the constructor, so a DebugCapture has to exist before the object does. The
 * last test parses a second text into an existing object.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/debug/Report.h"
#include "platform/title/CMetaInfo.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/MetaInfoWriter.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::MetaInfoWriter;

TEST(MetaInfoTest, ReadsEveryField) {
    testsupport::TempDir dir;
    MetaInfoWriter()
        .Line("# written by the packager")
        .PackageId("LP-PKG-EXTRA-01-000003")
        .ShortName("Undersea Extras")
        .ProductId(4242)
        .PartNumber("PN-77")
        .PackageVersion("1.0.3")
        .Field("Unknown", "kept for later tools")
        .WriteTo(dir.Path());
    Wyx::CMetaInfo info(dir.Path());
    // The text also holds a comment line and a key named Unknown; neither may make the description
    // invalid.
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ("LP-PKG-EXTRA-01-000003", info.GetPackageId().raw());
    EXPECT_EQ("Undersea Extras", info.GetShortName().raw());
    EXPECT_EQ(4242u, info.GetProductId());
    EXPECT_EQ("PN-77", info.GetPartNumber().raw());
    EXPECT_EQ("1.0.3", info.GetPackageVersion().raw());
}

TEST(MetaInfoTest, TextForms) {
    struct Case {
        const char* what;
        // A std::string, so that the NUL case can carry its byte: its length is given as 14, which
        // is 11 for PackageId=P, then the NUL, Q and the newline.
        std::string text;
        bool valid;
        const char* packageId;
        // Ids span 32 bits: 4294967295 is read, while 4294967296 is refused rather than wrapped to
        // 0.
        std::uint32_t productId;
        const char* fault = ""; // what the debug line says is wrong
        // The line is an asset fault (the soak's finding): all but a description with no
        // entry, whose folder's name stands in for its package id.
        bool damaged = true;
    } cases[] = {
        {"only a package id", "PackageId=P\n", true, "P", 0},
        {"blanks, CRLF and no final newline", "  PackageId =  P q \r\n\r\n ProductId= 7", true, "P q", 7},
        {"comment and blank lines", "#x\n\n   \nPackageId=P\n", true, "P", 0},
        {"value holding '='", "PackageId=a=b\n", true, "a=b", 0},
        {"UTF-8 name", "PackageId=P\nShortName=Fr\xC3\xA9" "d\xC3\xA9ric\n", true, "P", 0},
        {"largest product id", "PackageId=P\nProductId=4294967295\n", true, "P", 4294967295u},
        {"empty file", "", false, "", 0, "no PackageId", false},
        {"only comments and blanks", "# none\n\n  \n", false, "", 0, "no PackageId", false},
        {"no package id", "ShortName=S\n", false, "", 0, "no PackageId"},
        {"empty package id", "PackageId=\n", false, "", 0, "no PackageId"},
        {"line without '='", "PackageId=P\ngarbage\n", false, "", 0, "line 2: no '='"},
        {"empty key", "PackageId=P\n=v\n", false, "", 0, "line 2: no key before '='"},
        {"repeated key", "PackageId=P\nPackageId=Q\n", false, "", 0, "line 2: PackageId given twice"},
        {"product id not a number", "PackageId=P\nProductId=12a\n", false, "", 0, "line 2: ProductId is not"},
        {"product id negative", "PackageId=P\nProductId=-1\n", false, "", 0, "line 2: ProductId is not"},
        {"product id too large", "PackageId=P\nProductId=4294967296\n", false, "", 0, "line 2: ProductId is not"},
        {"invalid UTF-8", "PackageId=P\xFF\n", false, "", 0, "not UTF-8 text"},
        {"NUL inside", std::string("PackageId=P\0Q\n", 14), false, "", 0, "holds a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        std::string path = dir.Write("meta.inf", c.text);
        testsupport::DebugCapture lines;
        Wyx::CMetaInfo info(dir.Path());
        EXPECT_EQ(!c.valid, lines.Contains("CMetaInfo::CMetaInfo: Malformed package description [" + path + "]: " +
                                           c.fault));
        // ShortName=S without a PackageId is damage, but a text of comments and blanks is merely
        // malformed.
        EXPECT_EQ(!c.valid && c.damaged, lines.Contains(platform::kAssetFault));
        EXPECT_EQ(c.valid, info.IsValid());
        // A good line before the bad one must not survive: "PackageId=P" followed by "garbage"
        // leaves no P behind.
        EXPECT_EQ(c.packageId, info.GetPackageId().raw());
        EXPECT_EQ(c.productId, info.GetProductId());
        if (!c.valid) {
            EXPECT_EQ("", info.GetShortName().raw());
            EXPECT_EQ("", info.GetPartNumber().raw());
            EXPECT_EQ("", info.GetPackageVersion().raw());
        }
    }
}

// A missing description is no fault of a file (a folder may have none) and says nothing;
// one there that cannot be read says what stands there, as an asset fault.
TEST(MetaInfoTest, MissingFolderOrOversizedFileIsInvalid) {
    testsupport::TempDir dir;
    testsupport::DebugCapture lines;
    EXPECT_FALSE(Wyx::CMetaInfo(dir / "missing").IsValid());
    EXPECT_EQ(std::vector<std::string>{}, lines.Lines());
    // A folder under the description's own name: the path exists but cannot be read as a file, so
    // a report is due.
    dir.MakeDir("asfolder/meta.inf");
    EXPECT_FALSE(Wyx::CMetaInfo(dir / "asfolder").IsValid());
    EXPECT_EQ(std::vector<std::string>{platform::AssetFaultLine("CMetaInfo::CMetaInfo: Not a regular file [" +
                                                                 dir / "asfolder/meta.inf" + "]")},
              lines.Lines());
    lines.Clear();

    // The PackageId is good and the padding is a comment, which leaves size as the reason to
    // refuse: 14 + 65536 + 1 = 65551 bytes.
    std::string big = "PackageId=P\n# " + std::string(Wyx::CMetaInfo::kMaxFileSize, 'x') + "\n";
    dir.Write("big/meta.inf", big);
    EXPECT_FALSE(Wyx::CMetaInfo(dir / "big").IsValid());
    EXPECT_TRUE(lines.Contains("CMetaInfo::CMetaInfo: File larger than 65536 bytes"));
    // Exactly at the limit is still read.
    std::string atLimit = "PackageId=P\n#";
    // The text so far is 13 bytes, so 65523 more bring it to exactly 65536.
    atLimit += std::string(Wyx::CMetaInfo::kMaxFileSize - atLimit.size(), 'x');
    dir.Write("limit/meta.inf", atLimit);
    EXPECT_TRUE(Wyx::CMetaInfo(dir / "limit").IsValid());
}

TEST(MetaInfoTest, ReparsingReplacesEverything) {
    testsupport::TempDir dir;
    MetaInfoWriter().PackageId("P").ShortName("S").ProductId(9).WriteTo(dir.Path());
    Wyx::CMetaInfo info(dir.Path());
    ASSERT_TRUE(info.IsValid());
    // This text lacks a PackageId and is refused. The old S and 9 must go and T must not be taken
    // over, so a failed parse clears the object instead of leaving its earlier state.
    EXPECT_FALSE(info.SetFromText("ShortName=T\n"));
    EXPECT_EQ("", info.GetShortName().raw());
    EXPECT_EQ(0u, info.GetProductId());
}

} // namespace
