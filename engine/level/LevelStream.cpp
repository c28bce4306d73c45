/*
 * Reads numbers and words from level text and turns bad input into a failed stream with a reason
 * attached. The fault and the file name travel with the stream itself, in two pword slots, so a
 * chunk reader needs nothing but the stream. CheckCount measures the text left with Remaining and
 * calls Refuse when a count cannot fit; later extractions then fail until the stream's state is
 * cleared.
 */
#include "engine/level/LevelStream.h"

#include <string>

#include "engine/core/AutomationPrintf.h"

namespace mw {

namespace {

int FaultSlot() {
    // xalloc gives a new index per call, so the static keeps one index for every stream.
    static const int slot = std::ios_base::xalloc();
    return slot;
}

int NameSlot() {
    static const int slot = std::ios_base::xalloc();
    return slot;
}

} // namespace

bool LevelStream::ReadU32(std::istream& in, std::uint32_t& value) {
    // Zeroed first because extraction from an already failed stream leaves its target untouched.
    value = 0;
    return static_cast<bool>(in >> value);
}

bool LevelStream::ReadS32(std::istream& in, std::int32_t& value) {
    value = 0;
    return static_cast<bool>(in >> value);
}

bool LevelStream::SkipWord(std::istream& in) {
    std::string word;
    return static_cast<bool>(in >> word);
}

bool LevelStream::SkipUnknownChunk(std::istream& in, std::uint32_t chunkId) {
    RefuseAsset((std::string("LevelLoader: ") + GetFileName(in)).c_str(), "", "unknown chunk id %u: one word skipped",
                static_cast<unsigned>(chunkId));
    return SkipWord(in);
}

bool LevelStream::CheckCount(std::istream& in, std::uint64_t count, std::uint32_t minTokens, const char* fault) {
    if (!in) return false;
    const std::uint64_t needed = count * minTokens;
    if (needed == 0) return true;
    // Three items of two tokens need 6 * 2 - 1 = 11 characters, so 10 left is refused. Zero had to
    // return earlier, since the - 1 would wrap.
    if (needed * 2 - 1 > Remaining(in)) {
        Refuse(in, fault);
        return false;
    }
    return true;
}

void LevelStream::Refuse(std::istream& in, const char* fault) {
    // The first fault is kept, so a later refusal cannot hide the original cause.
    if (!GetFault(in)) in.pword(FaultSlot()) = const_cast<char*>(fault);
    in.setstate(std::ios_base::failbit);
}

void LevelStream::SetFileName(std::ios_base& in, const char* name) { in.pword(NameSlot()) = const_cast<char*>(name); }

const char* LevelStream::GetFileName(std::ios_base& in) {
    const char* name = static_cast<const char*>(in.pword(NameSlot()));
    return name ? name : "";
}

const char* LevelStream::GetFault(std::ios_base& in) { return static_cast<const char*>(in.pword(FaultSlot())); }

void LevelStream::ClearFault(std::ios_base& in) { in.pword(FaultSlot()) = nullptr; }

std::uint64_t LevelStream::Remaining(std::istream& in) {
    if (!in || in.eof()) return 0;
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1)) return 0;
    in.seekg(0, std::ios_base::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(here);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

} // namespace mw
