// Feeds arbitrary files to the paint canvas's image reader (mwfw::CanvasBuffer, through
// the backup file), then runs the pixel operations on what was read: colour unpacking, a
// flood fill, the thumbnail, and a write and read back.
//
// Input: byte 0 = layout (bits 0-1: 0, 1, 3, 0) | size choice << 2 (bits 2-4, kSizes) |
// 32 when the picture is stored only as the ".bak" copy; byte 1, byte 2 = the fill's
// seed (x, y), which may lie outside; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "framework/canvas/CanvasBuffer.h"
#include "fuzz/support/Scratch.h"

namespace {

const std::uint16_t kSizes[8][2] = {{1, 1}, {2, 3}, {4, 4}, {6, 5}, {8, 8}, {16, 9}, {33, 7}, {64, 48}};
const mw::PixelFormat::ePixelFormat kLayouts[4] = {mw::PixelFormat::eRGBA4444, mw::PixelFormat::eRGBA4444_1,
                                                    mw::PixelFormat::eRGB565, mw::PixelFormat::eRGBA4444};

const std::string& MainPath() {
    static const std::string s_path = fuzzsupport::ScratchPath("file.bin");
    return s_path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const mw::PixelFormat::ePixelFormat layout = kLayouts[data[0] & 3];
    const std::uint16_t width = kSizes[(data[0] >> 2) & 7][0], height = kSizes[(data[0] >> 2) & 7][1];
    const bool onlyCopy = (data[0] & 32) != 0;
    const std::uint8_t* file = data + 3;
    const std::size_t fileSize = size - 3;
    std::remove(MainPath().c_str());
    std::remove((MainPath() + ".bak").c_str());
    fuzzsupport::PutFile(onlyCopy ? MainPath() + ".bak" : MainPath(), file, fileSize);

    mwfw::CanvasBuffer buffer, fresh;
    if (!buffer.Allocate(layout, width, height) || !fresh.Allocate(layout, width, height)) std::abort();
    const bool read = buffer.ReadImageFile(MainPath());
    if (read != (fileSize == buffer.ByteSize())) std::abort();
    const std::uint8_t* expected = read ? file : fresh.Bytes();
    if (std::memcmp(buffer.Bytes(), expected, buffer.ByteSize()) != 0) std::abort();

    const mw::FixedPoint one(1);
    for (std::uint16_t y = 0; y < height; ++y) {
        for (std::uint16_t x = 0; x < width; ++x) {
            const mw::Vector3 c = buffer.Unpack(buffer.Get(x, y));
            if (c.x < mw::FixedPoint() || c.x > one || c.y < mw::FixedPoint() || c.y > one || c.z < mw::FixedPoint() ||
                c.z > one)
                std::abort();
        }
    }
    const std::size_t thumbPixels = layout == mw::PixelFormat::eRGBA4444 ? 0u : (width / 4u) * (height / 4u);
    if (buffer.MakeThumbnail().size() != thumbPixels) std::abort();

    const std::int32_t sx = data[1], sy = data[2];
    const bool inside = buffer.Contains(sx, sy);
    const std::uint32_t value = inside ? (buffer.Get(static_cast<std::uint16_t>(sx), static_cast<std::uint16_t>(sy)) ^ 1u) : 0u;
    const std::uint32_t changed = buffer.Fill(sx, sy, value);
    if (!inside && changed != 0) std::abort();
    if (inside && (changed == 0 || changed > static_cast<std::uint32_t>(width) * height ||
                   buffer.Get(static_cast<std::uint16_t>(sx), static_cast<std::uint16_t>(sy)) != value))
        std::abort();

    if (!buffer.WriteImageFile(MainPath())) std::abort();
    mwfw::CanvasBuffer again;
    if (!again.Allocate(layout, width, height) || !again.ReadImageFile(MainPath())) std::abort();
    if (std::memcmp(again.Bytes(), buffer.Bytes(), buffer.ByteSize()) != 0) std::abort();
    return 0;
}
