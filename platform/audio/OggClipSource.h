#ifndef PLATFORM_OGGCLIPSOURCE_H
#define PLATFORM_OGGCLIPSOURCE_H

#include <memory>
#include <string>

#include "platform/audio/ClipSource.h"

namespace platform {
namespace audio {

// An Ogg Vorbis file decoded as it plays (libvorbisfile). Files with more than two
// channels play their first two.
class OggClipSource : public ClipSource {
public:
    // Null when the file cannot be opened or is not Ogg Vorbis.
    static std::unique_ptr<OggClipSource> Open(const std::string& path);
    ~OggClipSource() override;

    std::uint32_t Rate() const override { return m_rate; }
    bool Next(std::int32_t& left, std::int32_t& right) override;
    bool Rewind() override;

private:
    struct Decoder;
    OggClipSource();
    bool Refill();

    std::unique_ptr<Decoder> m_decoder;
    std::uint32_t m_rate;
    unsigned m_channels;
    int m_section;
    // Decoded samples waiting to be handed out.
    short m_buffer[4096];
    std::size_t m_bufferSamples;
    std::size_t m_bufferPosition;
    bool m_ended;
};

} // namespace audio
} // namespace platform

#endif
