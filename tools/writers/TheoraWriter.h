#ifndef TOOLS_WRITERS_THEORAWRITER_H
#define TOOLS_WRITERS_THEORAWRITER_H

#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

struct VideoRgb {
    std::uint8_t r, g, b;
};

// One picture of a video, RGB rows from the top, shown for 1 + repeats frames (the
// repeats are stored as the empty packets Theora uses for repeated frames).
struct VideoPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t repeats = 0;
    // Frame slots left out before this picture: nothing is stored for them, the granule
    // positions jump over them (an encoder dropping frames).
    std::uint32_t skippedBefore = 0;

    static VideoPicture Solid(std::uint32_t width, std::uint32_t height, VideoRgb colour);
    // Four colours, one per quarter: top left, top right, bottom left, bottom right.
    static VideoPicture Quarters(std::uint32_t width, std::uint32_t height, VideoRgb topLeft, VideoRgb topRight,
                                 VideoRgb bottomLeft, VideoRgb bottomRight);
};

struct TheoraVideoSpec {
    // The picture size, and where it lies in the coded frame, which is padded to whole
    // 16-pixel blocks (x at most 255, y such that at most 255 rows are left below).
    std::uint32_t width = 32;
    std::uint32_t height = 32;
    std::uint32_t pictureX = 0;
    std::uint32_t pictureY = 0;
    std::uint32_t fpsNumerator = 10;
    std::uint32_t fpsDenominator = 1;
    int quality = 63; // 0 to 63
    // How finely colour is kept: halved across and down (4:2:0), halved across (4:2:2),
    // or at every pixel (4:4:4).
    enum Chroma { k420, k422, k444 } chroma = k420;
    // Each picture must have the size above.
    std::vector<VideoPicture> frames;
    // A Vorbis sound track multiplexed in when not empty: interleaved 16-bit samples.
    std::vector<std::int16_t> sound;
    unsigned soundChannels = 1;
    std::uint32_t soundRate = 22050;
    // Where each stream starts on the file's time line, by its granule positions: the
    // first picture's frame slot, and the sample position of the first sound sample.
    std::uint32_t firstFrameSlot = 0;
    std::uint32_t soundStartSample = 0;
    // The whole sound track on one page, as muxers write short tracks (or long ones with
    // large pages); otherwise a page for every soundPacketsPerPage packets (at least one).
    bool soundOnOnePage = false;
    std::uint32_t soundPacketsPerPage = 2;
    // One page of the sound track's data damaged as a broken copy or transfer leaves it
    // (0: the first page after the sound's headers; -1: none). Readers lose its packets.
    int damagedSoundPage = -1;
    enum PageDamage { kBadChecksum, kDropped } soundPageDamage = kBadChecksum;
    // After the last picture, a video packet of this many bytes whose end never comes:
    // its pages run to the end of the file (the stream is then not marked ended).
    std::size_t unendedPacketBytes = 0;
    // Changes the Theora info header packet before it is paged (tests of bad headers):
    // byte 0 is 0x80, then "theora", the version (3 bytes), the frame width and height
    // in 16-pixel blocks (2 bytes each, big-endian), the picture width and height (3
    // bytes each), its x and y (1 byte each), the frame-rate numerator and denominator
    // (4 bytes each).
    std::function<void(std::vector<unsigned char>& infoHeader)> patchInfoHeader;
};

// An Ogg file with one Theora stream (libtheoraenc), and a Vorbis stream when the video
// has sound, its pages interleaved in time order as a muxer would. Serial numbers and
// encoder settings are fixed, so the same description gives the same bytes. Empty when
// the encoder refuses it.
std::vector<unsigned char> MakeOggTheora(const TheoraVideoSpec& video);

// A video of solid colours, one frame each, at the given size and frame rate.
std::vector<unsigned char> MakeColourVideo(const std::vector<VideoRgb>& colours, std::uint32_t width,
                                           std::uint32_t height, std::uint32_t fps);

// Where each Ogg page starts in bytes (whole pages only).
std::vector<std::size_t> OggPageOffsets(const std::vector<unsigned char>& bytes);
// Sets every page's checksum again, after a test changed bytes inside pages.
void RechecksumOggPages(std::vector<unsigned char>& bytes);
// Damages the page starting at the given offset (one of OggPageOffsets): a byte of its
// body changed, its checksum left as it was, or the whole page taken out.
void DamageOggPage(std::vector<unsigned char>& bytes, std::size_t pageOffset, TheoraVideoSpec::PageDamage damage);
// Damages every data page of the first Vorbis stream but its kept-th (from 0), the sound
// of a broken copy that kept one page. With lonePicture the other streams' data pages before
// that one are taken out too, all but the first.
void DamageSoundButOnePage(std::vector<unsigned char>& bytes, std::size_t kept, TheoraVideoSpec::PageDamage damage,
                           bool lonePicture);

} // namespace testsupport

#endif
