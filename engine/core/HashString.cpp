/*
 * Computes the name hash over text or raw bytes. Appending continues from an earlier result, so
 * hashing "a" and appending "b" equals hashing "ab".
 */
#include "engine/core/HashString.h"

namespace mw {

std::uint32_t HashBufferAppend(std::uint32_t hash, const void* bytes, std::uint32_t length) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // The byte 'a' (97) from the start value gives 5381 * 33 + 97 = 177670; larger results wrap at
    // 32 bits.
    for (std::uint32_t i = 0; i < length; ++i) hash = hash * 33u + p[i];
    return hash;
}

std::uint32_t HashBuffer(const void* bytes, std::uint32_t length) {
    return HashBufferAppend(5381u, bytes, length);
}

std::uint32_t HashAppend(std::uint32_t hash, char c) {
    return hash * 33u + static_cast<unsigned char>(c);
}

std::uint32_t HashAppend(std::uint32_t hash, const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) hash = hash * 33u + *p;
    return hash;
}

std::uint32_t HashString(const char* text) {
    return HashAppend(5381u, text);
}

} // namespace mw
