#ifndef PLATFORM_WAVCAPTURE_H
#define PLATFORM_WAVCAPTURE_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {
namespace audio {

// Writes mixed signed 16-bit stereo frames to a ".wav" file; the sizes in the header
// are filled in by Finish.
class WavCapture {
public:
    WavCapture();
    ~WavCapture();
    WavCapture(const WavCapture&) = delete;
    WavCapture& operator=(const WavCapture&) = delete;

    bool Start(const std::string& path, std::uint32_t rate);
    bool IsActive() const { return m_file != nullptr; }
    void Write(const std::int16_t* frames, std::size_t count);
    // Closes the file; false when nothing was capturing or a write failed.
    bool Finish();

private:
    std::FILE* m_file = nullptr;
    std::uint64_t m_dataBytes = 0;
    bool m_failed = false;
};

} // namespace audio
} // namespace platform

#endif
