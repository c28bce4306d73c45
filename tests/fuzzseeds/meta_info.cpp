// Seeds for fuzz_meta_info: package descriptions, whole and damaged.
#include <string>

#include "tests/support/FuzzSeeds.h"
#include "tests/support/MetaInfoWriter.h"

namespace {

// Copies by iterators, so a zero byte inside the string is kept and counts towards the seed's
// size.
std::vector<unsigned char> Text(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

} // namespace

MW_FUZZ_SEEDS(meta_info) {
    using testsupport::MetaInfoWriter;
    const std::string id = testsupport::PackageIdWithKey("000003");
    // The text with a zero byte passes its length, as the bare literal would end at that zero: 10
    // for "PackageId=", 3 for "abc", the zero, 3 for "def" and the newline make 18. A change to
    // that text needs a new count.
    return testsupport::SeedList{
        Text(MetaInfoWriter().PackageId(id).ShortName("Undersea Extras").ProductId(4242).PartNumber("PN-77")
                 .PackageVersion("1.0.3").Text()),
        Text(MetaInfoWriter().Line("# comment").Line("").PackageId(id).Line("Unknown=kept out").Text()),
        Text("PackageId = " + id + " \r\nShortName=\xC3\xA9t\xC3\xA9\r\n"),
        Text(MetaInfoWriter().PackageId(id).PackageId(id).Text()),
        Text(MetaInfoWriter().PackageId(id).Field("ProductId", "99999999999").Text()),
        Text(MetaInfoWriter().Line("no equals sign").Text()),
        Text(MetaInfoWriter().ShortName("\xFF\xFE").Text()),
        Text(std::string("PackageId=abc\0def\n", 18)),
        Text(""),
    };
}
