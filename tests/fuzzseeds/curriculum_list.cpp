// Seeds for fuzz_curriculum_list: lists files as a parent's tools and the title write
// them, and damaged ones.
#include <string>

#include "tests/support/CyoListWriter.h"
#include "tests/support/FuzzSeeds.h"

namespace {

// The bytes are copied by the string's length, but a literal becomes a string only up to its first
// NUL, so a seed holding one needs an explicit length.
std::vector<unsigned char> Text(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

} // namespace

MW_FUZZ_SEEDS(curriculum_list) {
    using testsupport::CyoListWriter;
    // The last text that is not empty ends its word in a lone 0xE9, which is not valid UTF-8,
    // while the one before it spells the same letter as 0xC3 0xA9. The completion 99999999999 is
    // above 4294967295, so it does not fit in 32 bits.
    return testsupport::SeedList{
        Text(CyoListWriter()
                 .Line("# spelling, week 3")
                 .List(0, "SPELL-WEEK-3", 2)
                 .Entry("cat", "PKCW_cat", 0)
                 .Entry("ice cream", "PKCW_icecream", 1)
                 .Entry("extraordinarily long", "PKCW_long", 2)
                 .List(2, "MATH-ADD", 1)
                 .Entry("1.1", "", 1)
                 .Entry("1.2")
                 .Text()),
        Text("List = 2 \r\nId=MATH\r\nEntry= 1.2 | |7\r\nCompletion=3\r\n"),
        Text(CyoListWriter()
                 .Line("Entry=before")
                 .List(0, "A", 1)
                 .Line("List=0")
                 .Line("Id=B")
                 .Line("List=x")
                 .Line("Entry=a|b|c|d")
                 .Line("Completion=99999999999")
                 .Text()),
        Text("List=1\nEntry=no id\nList=3\nId=\xC3\xA9t\xC3\xA9\nEntry=caf\xC3\xA9|\xE2\x82\xAC|1\n"),
        Text("List=0\nId=W\nEntry=caf\xE9\n"),
        Text(""),
    };
}
