/*
 * Stores thumbnails as bare 16-bit pixels and accepts them back only at the exact length the given
 * dimensions call for. Write turns the pixels into bytes and swaps them in through an atomic file;
 * Read checks and loads a file, then passes its bytes to Decode, which also works alone on memory.
 * Every failure goes through Refuse, and no state is kept between calls.
 */
#include "framework/canvas/ThumbnailFile.h"

#include <cstdarg>
#include <string>
#include <cstdio>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/BackupFile_pf.h"
#include "engine/files/ByteReader.h"
#include "engine/files/FileSystem.h"

namespace mwfw {

namespace {

// Every fault of a step: "ThumbnailFile::<step>: <fault> [<path>]".
bool Refuse(const char* step, const std::string& path, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The result is always false, so a caller can report a fault and fail in one return statement.
bool Refuse(const char* step, const std::string& path, const char* format, ...) {
    va_list args;
    va_start(args, format);
    mw::RefuseFileV((std::string("ThumbnailFile::") + step).c_str(), path.c_str(), format, args);
    va_end(args);
    return false;
}

} // namespace

bool ThumbnailFile::Write(const std::string& path, const std::vector<std::uint16_t>& pixels) {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels.size() * 2u);
    for (std::uint16_t p : pixels) {
        // The low byte goes first whatever the byte order of the machine: 0x1234 is stored as 34
        // 12.
        bytes.push_back(static_cast<unsigned char>(p));
        bytes.push_back(static_cast<unsigned char>(p >> 8));
    }
    FILE* stream = mw::BackupFile_pf::AtomicOpen(path, "wb").stream;
    if (!stream) return Refuse("Write", path, "Cannot open the file for writing");
    // An empty pixel list skips the write but still goes on to AtomicClose.
    if (!bytes.empty() && !mw::BackupFile_pf::DoWrite(stream, bytes.data(), static_cast<std::uint32_t>(bytes.size()))) {
        // An opened stream must end in either AtomicAbandon or AtomicClose; abandoning it here
        // keeps a half-written file from replacing the old one.
        mw::BackupFile_pf::AtomicAbandon(stream);
        return Refuse("Write", path, "Cannot write %u bytes", static_cast<unsigned>(bytes.size()));
    }
    if (!mw::BackupFile_pf::AtomicClose(stream)) return Refuse("Write", path, "Cannot put the file in place");
    return true;
}

bool ThumbnailFile::Read(const std::string& path, std::uint16_t width, std::uint16_t height,
                         std::vector<std::uint16_t>& pixels) {
    // Emptied before anything can fail, so no early return leaves the caller with old pixels.
    pixels.clear();
    bool notRegular = false;
    FILE* stream = mw::BackupFile_pf::OpenFileForReadWrite(path, "rb", &notRegular).stream;
    // Tested before the null stream so that this case gets its own message.
    if (notRegular) return Refuse("Read", path, "Not a regular file");
    if (!stream) return Refuse("Read", path, "Cannot open the file");
    std::uint32_t size = 0;
    const std::uint64_t expected = FileSize(width, height);
    if (!mw::FileSystem::GetRegularFileSize(stream, size)) {
        mw::FileSystem::FileClose(stream);
        return Refuse("Read", path, "Not a regular file");
    }
    // The comparison is made in 64 bits: 65535 x 65535 pixels need 8589672450 bytes, which no
    // 32-bit size can equal. It also comes before the buffer is allocated, so a file of the wrong
    // length costs no memory.
    if (size != expected) {
        mw::FileSystem::FileClose(stream);
        return Refuse("Read", path, "File is %u bytes, a %ux%u thumbnail is %llu", static_cast<unsigned>(size),
                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                      static_cast<unsigned long long>(expected));
    }
    std::vector<unsigned char> bytes(size);
    const std::uint32_t got = size ? mw::FileSystem::FileRead(bytes.data(), 1, size, stream) : 0;
    // Closed before the count is checked, so a short read does not leak the stream.
    mw::FileSystem::FileClose(stream);
    if (got != size) return Refuse("Read", path, "Read %u of %u bytes", static_cast<unsigned>(got), static_cast<unsigned>(size));
    return Decode(bytes.data(), size, width, height, pixels, path);
}

bool ThumbnailFile::Decode(const unsigned char* bytes, std::uint32_t size, std::uint16_t width, std::uint16_t height,
                           std::vector<std::uint16_t>& pixels, const std::string& name) {
    pixels.clear();
    const std::uint64_t expected = FileSize(width, height);
    // Read has already compared the sizes, but Decode can be called directly and must check for
    // itself. A match also means the size is even, so the loop below leaves no odd byte over.
    if (size != expected)
        return Refuse("Decode", name, "%u bytes, a %ux%u thumbnail is %llu", static_cast<unsigned>(size),
                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                      static_cast<unsigned long long>(expected));
    mw::ByteReader reader(bytes, size);
    pixels.reserve(size / 2u);
    for (std::uint32_t i = 0; i < size / 2u; ++i) pixels.push_back(reader.U16());
    // The reader is asked once after the loop, and a failure discards the pixels decoded so far.
    if (!reader.Ok()) {
        pixels.clear();
        return Refuse("Decode", name, "Pixels cut short");
    }
    return true;
}

} // namespace mwfw
