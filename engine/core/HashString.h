#ifndef MW_HASHSTRING_H
#define MW_HASHSTRING_H

#include <cstdint>

namespace mw {

// 32-bit djb2 name hash: h = h * 33 + byte over unsigned bytes, from 5381.
// Names of animations, sequences, sounds, states, chunks and classes are compared by it.
std::uint32_t HashString(const char* text);
std::uint32_t HashBuffer(const void* bytes, std::uint32_t length);
std::uint32_t HashBufferAppend(std::uint32_t hash, const void* bytes, std::uint32_t length);
std::uint32_t HashAppend(std::uint32_t hash, char c);
std::uint32_t HashAppend(std::uint32_t hash, const char* text);

// The same hash at compile time, for switch labels and constants.
constexpr std::uint32_t HashConst(const char* text, std::uint32_t h = 5381u) {
    return *text ? HashConst(text + 1, h * 33u + static_cast<unsigned char>(*text)) : h;
}

} // namespace mw

#endif
