#ifndef MW_FILEFRAME_H
#define MW_FILEFRAME_H

#include <cstdint>

namespace mw {

// A cache slot of a streamed model file: the keyframe block it holds (its file offset and
// size; offset 0 and size 0 while never used) and how many users it has. A slot at count 0
// keeps its data until it is reused.
struct FileFrame {
    std::uint32_t fileOffset;
    std::uint32_t size;
    unsigned char* buffer; // largestKeyFrame bytes inside the model file's slot block
    std::uint32_t refCount;
};

} // namespace mw

#endif
