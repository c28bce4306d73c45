// Seeds for fuzz_input_script: host input scripts, every command and a few faults.
#include <string>

#include "tests/support/FuzzSeeds.h"

namespace {

std::vector<unsigned char> Text(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

} // namespace

MW_FUZZ_SEEDS(input_script) {
    // Some numbers sit at the edges: 4294967294 is 2^32 - 2, one below the largest unsigned 32-bit
    // value, and -32768 and 32767 are the ends of the signed 16-bit range. The third script also
    // steps back from 3 to 1.
    return testsupport::SeedList{
        Text("# every command\n1 buttons none\n2 press a+b\n3 release A\n4 buttons 0x30\n5 down 10 20\n"
             "6 move 11 21\n7 up\n8 up 1 2\n9 tap 100 50\n12 suspend\n14 resume\n20 press home+hint+pause+x12\n"),
        Text("1 press up+down+left+right+l+r\n2 release 4095\n"),
        Text("3 tap -32768 32767\n1 tap 0 0\n2 press 0xFFFFFFFF\n"),
        Text("4294967294 tap 1 1\n"),
        Text("1 press\n"),
        Text("0 press a\n"),
        Text("1 down 10\n"),
        Text("1 jump 1 2\n\n\n# no end of line"),
        Text(""),
    };
}
