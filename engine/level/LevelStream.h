#ifndef MW_LEVELSTREAM_H
#define MW_LEVELSTREAM_H

#include <cstdint>
#include <istream>
#include <string>

namespace mw {

// Token reading for the chunk readers of a level file, over the loader's text stream.
// Level text is outside input: every reader checks what it reads and refuses a chunk by
// putting the stream into its failed state with a short fault text, which the loader
// then reports with the file's name before it stops.
class LevelStream {
public:
    // Words are at most this long; a longer one is skipped whole.
    static const std::size_t kMaxWord = 31;

    static bool ReadU32(std::istream& in, std::uint32_t& value);
    static bool ReadS32(std::istream& in, std::int32_t& value);
    // A word, not kept.
    static bool SkipWord(std::istream& in);
    // What a chunk reader does with an id that names no chunk kind: a debug line, then
    // one word is skipped (the stream fails when there is none). Any further fields of
    // such a chunk are then read as chunk ids.
    static bool SkipUnknownChunk(std::istream& in, std::uint32_t chunkId);
    // Whether a count of items, each at least minTokens tokens long, can still be in the
    // text: every token takes at least two characters (itself and a separator), except
    // the last, which may end the text. Refuses the chunk when it cannot.
    static bool CheckCount(std::istream& in, std::uint64_t count, std::uint32_t minTokens, const char* fault);
    // Puts the stream into its failed state and keeps the fault (a string literal).
    static void Refuse(std::istream& in, const char* fault);
    // The level file the stream reads, for the lines a reader writes without refusing
    // (the loader names it; name must outlive the stream). "" when none was named.
    static void SetFileName(std::ios_base& in, const char* name);
    static const char* GetFileName(std::ios_base& in);
    // The fault a reader gave, or null.
    static const char* GetFault(std::ios_base& in);
    static void ClearFault(std::ios_base& in);
    // Characters not yet read.
    static std::uint64_t Remaining(std::istream& in);
};

} // namespace mw

#endif
