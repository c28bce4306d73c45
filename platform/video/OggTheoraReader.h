#ifndef PLATFORM_OGGTHEORAREADER_H
#define PLATFORM_OGGTHEORAREADER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace video {

// What a Theora stream says about its pictures.
struct VideoFormat {
    std::uint32_t width = 0;  // the picture shown, in pixels
    std::uint32_t height = 0;
    // Frames per second: fpsNumerator / fpsDenominator.
    std::uint32_t fpsNumerator = 0;
    std::uint32_t fpsDenominator = 0;
};

// Reads the first Theora stream of an Ogg file frame by frame (libogg, libtheoradec);
// other streams multiplexed with it, such as a Vorbis sound track, are passed over.
// Every packet of the stream is one frame's time slot: a repeated (empty) frame or a
// damaged one keeps the previous picture. Where a slot lies in time comes from the
// pages' granule positions, so a stream may start late and may skip frames; packets
// without one follow the one before. The file is read as the frames are asked for.
//
// A file that cannot be read, holds no Theora stream, has incomplete or bad headers, a
// frame larger than kMaxSide on a side or kMaxPixels in all, or a frame rate above
// kMaxFps or with frames longer than kMaxFrameSeconds is refused with a debug line
// naming it and the fault. A packet larger than MaxPacketBytes ends the stream there,
// and a jump of more than kMaxFrameSeconds in the granule positions is read as damage
// (the frames follow on), each with a debug line.
class OggTheoraReader {
public:
    static const std::uint32_t kMaxSide = 2048;
    static const std::uint32_t kMaxPixels = 2048u * 1152u;
    // Frame rate bounds, so that a video cannot stall on one frame for ever.
    static const std::uint32_t kMaxFps = 240;
    static const std::uint32_t kMaxFrameSeconds = 10;

    static std::unique_ptr<OggTheoraReader> OpenFile(const std::string& path);
    // The bytes stay the caller's and must outlive the reader; name is for debug lines.
    static std::unique_ptr<OggTheoraReader> OpenMemory(const void* data, std::size_t size, const std::string& name);
    ~OggTheoraReader();
    OggTheoraReader(const OggTheoraReader&) = delete;
    OggTheoraReader& operator=(const OggTheoraReader&) = delete;

    const VideoFormat& Format() const { return m_format; }
    const std::string& Name() const;

    // Reads the next frame; false at the end of the stream (or where the file is cut
    // short or stops making sense), and from then on.
    bool NextFrame();
    // The time slot (frames since 0) of the frame NextFrame would read, reading ahead as
    // far as needed to place it; false where NextFrame would be.
    bool NextFrameSlot(std::uint64_t& slot);
    // Frames read so far.
    std::uint32_t FramesRead() const { return m_framesRead; }
    // The slot after the last frame read: where the video ends once no frame follows.
    std::uint64_t EndSlot() const { return m_endSlot; }
    // The largest packet accepted: twice a raw frame with every colour at every pixel,
    // and 1 MB for headers and small frames.
    std::size_t MaxPacketBytes() const;
    // The picture of the last frame read, as RGBA rows from the top (width x height);
    // false while no frame has decoded.
    bool ReadPicture(std::vector<std::uint8_t>& rgba);

private:
    struct State;
    explicit OggTheoraReader(std::unique_ptr<State> state);
    bool ReadHeaders();
    bool CheckFormat();
    bool Refuse(const char* fault);
    // Makes sure the first queued packet has its slot; false at the end of the stream.
    bool QueueNextPacket();
    void PlaceQueued(std::int64_t lastSlot);
    // Reports why the frames stopped, once; false.
    bool EndOfStream();

    std::unique_ptr<State> m_state;
    VideoFormat m_format;
    std::uint32_t m_framesRead;
    std::uint64_t m_endSlot;
};

} // namespace video
} // namespace platform

#endif
