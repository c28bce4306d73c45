/*
 * Pins the string hash to known values and checks that the whole-string, constant, buffer and
 * append forms agree. Hashes of names serve as ids elsewhere, so a changed result here would
 * change those ids.
 */
#include "engine/core/HashString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

struct HashCase {
    const char* text;
    std::uint32_t hash;
};

TEST(HashString, KnownNames) {
    // Starts at 5381, then multiplies by 33 and adds each byte: 5381 * 33 + 97 = 177670 for "a".
    // Bytes count as unsigned, so "\xE9" adds 233 and gives 177806.
    const HashCase cases[] = {
        {"", 5381u},
        {"a", 177670u},
        {"ab", 5863208u},
        {"Scene", 0x0E14F7B3u},
        {"SideScrollerScene", 0x4AB6237Eu},
        {"Hotspot0", 0x65AE3DA6u},
        {"RTTIBase", 0x342597E3u},
        {"CurrentSequence", 0xB88B88E1u},
        {"\xE9", 177806u},
    };
    for (const HashCase& c : cases) {
        EXPECT_EQ(mw::HashString(c.text), c.hash) << '"' << c.text << '"';
        EXPECT_EQ(mw::HashConst(c.text), c.hash) << '"' << c.text << '"';
        EXPECT_EQ(mw::HashBuffer(c.text, static_cast<std::uint32_t>(std::strlen(c.text))), c.hash);
    }
}

TEST(HashString, AppendFormsContinueTheHash) {
    EXPECT_EQ(mw::HashAppend(177670u, 'b'), 5863208u);
    EXPECT_EQ(mw::HashAppend(mw::HashString("Side"), "ScrollerScene"), mw::HashString("SideScrollerScene"));
    EXPECT_EQ(mw::HashBufferAppend(mw::HashString("Hot"), "spot0", 5), mw::HashString("Hotspot0"));
    // Length 0 reads no byte and returns the start value.
    EXPECT_EQ(mw::HashBuffer("x", 0), 5381u);
}

TEST(HashString, BufferCountsEmbeddedNul) {
    const char bytes[4] = {'a', 'b', '\0', 'c'};
    EXPECT_EQ(mw::HashBuffer(bytes, 4), 0x7C93E18Bu);
    EXPECT_NE(mw::HashBuffer(bytes, 4), mw::HashString("ab"));
}

} // namespace
