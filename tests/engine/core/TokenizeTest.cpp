/*
 * Checks splitting a string at a delimiter. Each delimiter found ends a piece, so n of them give n
 * + 1 pieces, and empty pieces are kept at the start, middle and end. "a:::b" at "::" shows that
 * the search runs from the left: the first two colons go, the third stays.
 */
#include "engine/core/Tokenize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Pieces;

TEST(Tokenize, Splits) {
    const struct { const char* text; const char* delimiter; Pieces pieces; } cases[] = {
        {"a;b;c", ";", {"a", "b", "c"}},
        {"a;;b;", ";", {"a", "", "b", ""}},
        {"", ";", {""}},
        {"abc", ";", {"abc"}},
        {";", ";", {"", ""}},
        {";a", ";", {"", "a"}},
        {"one two  three", " ", {"one", "two", "", "three"}},
        // A longer delimiter is one string, removed whole.
        {"a::b::c", "::", {"a", "b", "c"}},
        {"a:b::c", "::", {"a:b", "c"}},
        {"a:::b", "::", {"a", ":b"}},
        {"x, y, z", ", ", {"x", "y", "z"}},
        // An empty delimiter would match everywhere without consuming anything.
        {"abc", "", {"abc"}},
        {"", "", {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mw::Tokenize(c.text, c.delimiter), c.pieces) << '"' << c.text << "\" at \"" << c.delimiter << '"';
    }
}

TEST(Tokenize, KeepsEmbeddedNul) {
    // The explicit length is needed, as a string built from the bare literal would end at the NUL.
    const std::string text("a\0b;c", 5);
    EXPECT_EQ(mw::Tokenize(text, ";"), (Pieces{std::string("a\0b", 3), "c"}));
}

} // namespace
