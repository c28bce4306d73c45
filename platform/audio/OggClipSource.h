#ifndef PLATFORM_OGGCLIPSOURCE_H
#define PLATFORM_OGGCLIPSOURCE_H

#include <memory>
#include <string>

#include "platform/audio/ClipSource.h"

namespace platform {
namespace audio {

// An Ogg Vorbis file decoded as it plays (libvorbisfile). Files of more than two channels
// are down-mixed to stereo by the Vorbis channel order (centre to both sides, surrounds
// to their side, the low-frequency channel left out).
class OggClipSource : public ClipSource {
public:
    // Null, with a debug line naming the file and the fault, when the file cannot be
    // opened, is not Ogg Vorbis, or holds no audio that decodes.
    static std::unique_ptr<OggClipSource> Open(const std::string& path);
    ~OggClipSource() override;

    std::uint32_t Rate() const override { return m_rate; }
    bool Next(std::int32_t& left, std::int32_t& right) override;
    bool Rewind() override;

private:
    struct Decoder;
    OggClipSource();
    static std::unique_ptr<OggClipSource> Refuse(const std::string& path, const char* fault);
    bool Refill();
    // Takes the rate and channel layout of the section being read.
    bool UseSection(int section);

    std::unique_ptr<Decoder> m_decoder;
    std::uint32_t m_rate = 0;
    unsigned m_channels = 0;
    int m_section = -1;
    // Left and right weights (1/256) of each channel for the down-mix.
    int m_leftWeight[8] = {};
    int m_rightWeight[8] = {};
    // Decoded samples waiting to be handed out.
    short m_buffer[4096] = {};
    std::size_t m_bufferSamples = 0;
    std::size_t m_bufferPosition = 0;
    bool m_ended = false;
};

} // namespace audio
} // namespace platform

#endif
