// Seeds for fuzz_theora_video: small videos in each colour sampling, with repeated
// frames, an offset picture, a Vorbis sound track, late starts and dropped frames, and a
// few damaged ones, among them sound tracks that lost a page.
#include "tests/support/FuzzSeeds.h"
#include "tests/support/TheoraWriter.h"
#include "tests/support/WavWriter.h"

using testsupport::TheoraVideoSpec;
using testsupport::VideoPicture;
using testsupport::VideoRgb;

namespace {

TheoraVideoSpec SmallVideo(TheoraVideoSpec::Chroma chroma) {
    TheoraVideoSpec spec;
    spec.width = 32;
    spec.height = 16;
    spec.chroma = chroma;
    spec.quality = 40;
    spec.frames.push_back(VideoPicture::Solid(32, 16, VideoRgb{200, 20, 20}));
    spec.frames.push_back(
        VideoPicture::Quarters(32, 16, VideoRgb{0, 0, 0}, VideoRgb{255, 255, 255}, VideoRgb{20, 200, 20},
                               VideoRgb{20, 20, 200}));
    spec.frames.back().repeats = 2;
    spec.frames.push_back(VideoPicture::Solid(32, 16, VideoRgb{250, 240, 10}));
    return spec;
}

} // namespace

MW_FUZZ_SEEDS(theora_video) {
    testsupport::SeedList seeds;
    seeds.push_back(testsupport::MakeOggTheora(SmallVideo(TheoraVideoSpec::k420)));
    seeds.push_back(testsupport::MakeOggTheora(SmallVideo(TheoraVideoSpec::k422)));
    seeds.push_back(testsupport::MakeOggTheora(SmallVideo(TheoraVideoSpec::k444)));
    TheoraVideoSpec offset = SmallVideo(TheoraVideoSpec::k420);
    offset.pictureX = 6;
    offset.pictureY = 4;
    offset.fpsNumerator = 30000;
    offset.fpsDenominator = 1001;
    seeds.push_back(testsupport::MakeOggTheora(offset));
    TheoraVideoSpec withSound = SmallVideo(TheoraVideoSpec::k420);
    withSound.sound = testsupport::SineWave(4410, 1, 22050, 440.0);
    const std::vector<unsigned char> muxed = testsupport::MakeOggTheora(withSound);
    seeds.push_back(muxed);
    // Placed by granule positions: pictures and sound that start late, dropped frames,
    // the whole sound on one page.
    TheoraVideoSpec timed = withSound;
    timed.firstFrameSlot = 3;
    timed.soundStartSample = 5000;
    timed.frames[2].skippedBefore = 4;
    timed.soundOnOnePage = true;
    seeds.push_back(testsupport::MakeOggTheora(timed));

    // Damaged: cut in the frames, cut in the headers, and frames with flipped bytes in
    // whole pages.
    std::vector<unsigned char> cut = seeds[0];
    cut.resize(cut.size() * 3 / 4);
    seeds.push_back(cut);
    seeds.push_back(std::vector<unsigned char>(muxed.begin(), muxed.begin() + 200));
    std::vector<unsigned char> flipped = seeds[0];
    const std::vector<std::size_t> pages = testsupport::OggPageOffsets(flipped);
    for (std::size_t i = pages.size() > 3 ? pages[3] + 30 : flipped.size(); i < flipped.size(); i += 9)
        flipped[i] ^= 0x41;
    testsupport::RechecksumOggPages(flipped);
    seeds.push_back(flipped);
    // A page of the sound track with a bad checksum, and one left out, in the middle.
    TheoraVideoSpec lostSound = withSound;
    lostSound.soundPacketsPerPage = 1;
    lostSound.damagedSoundPage = 2;
    seeds.push_back(testsupport::MakeOggTheora(lostSound));
    lostSound.soundPageDamage = TheoraVideoSpec::kDropped;
    lostSound.soundStartSample = 3000;
    seeds.push_back(testsupport::MakeOggTheora(lostSound));
    return seeds;
}
