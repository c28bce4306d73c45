// Seeds for fuzz_ogg_sound: Ogg Vorbis clips, mono and stereo, chained, videos with their sound
// track on many pages or on one, sound that starts late, and a few damaged files, among
// them pages lost from a clip (in the middle and just before the last), from a chain's
// second link and from a video's sound track, a video's sound track lost but one page, and
// files joined under one serial number, whole and with the second file's first pages lost,
// its first sound page lost, or the page before the first file's last; and files whose end
// is not a whole clip's: bytes after it, a damaged last page, a video's last page lost.
#include "tests/support/FuzzSeeds.h"
#include "tests/support/OggWriter.h"
#include "tests/support/TheoraWriter.h"
#include "tests/support/WavWriter.h"

using testsupport::TheoraVideoSpec;
using testsupport::VideoPicture;
using testsupport::VideoRgb;

namespace {

TheoraVideoSpec SmallVideo() {
    TheoraVideoSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.quality = 20;
    spec.frames.push_back(VideoPicture::Solid(16, 16, VideoRgb{200, 20, 20}));
    spec.frames.push_back(VideoPicture::Solid(16, 16, VideoRgb{20, 20, 200}));
    spec.sound = testsupport::SineWave(4410, 1, 22050, 440.0);
    return spec;
}

} // namespace

MW_FUZZ_SEEDS(ogg_sound) {
    testsupport::SeedList seeds;
    seeds.push_back(testsupport::MakeOggVorbis(testsupport::SineWave(4410, 1, 22050, 440.0), 1, 22050));
    seeds.push_back(testsupport::MakeOggVorbis(testsupport::SineWave(3000, 2, 16000, 300.0), 2, 16000));
    seeds.push_back(testsupport::MakeOggTheora(SmallVideo()));
    TheoraVideoSpec onePage = SmallVideo();
    onePage.soundOnOnePage = true;
    seeds.push_back(testsupport::MakeOggTheora(onePage));
    TheoraVideoSpec late = SmallVideo();
    late.soundStartSample = 2205;
    late.firstFrameSlot = 1;
    seeds.push_back(testsupport::MakeOggTheora(late));
    late.soundOnOnePage = true;
    seeds.push_back(testsupport::MakeOggTheora(late));

    // Damaged: cut in the sound, cut in the headers, and flipped bytes in whole pages.
    std::vector<unsigned char> cut = seeds[0];
    cut.resize(cut.size() * 2 / 3);
    seeds.push_back(cut);
    seeds.push_back(std::vector<unsigned char>(seeds[3].begin(), seeds[3].begin() + 300));
    std::vector<unsigned char> flipped = seeds[3];
    const std::vector<std::size_t> pages = testsupport::OggPageOffsets(flipped);
    for (std::size_t i = pages.size() > 4 ? pages[4] + 30 : flipped.size(); i < flipped.size(); i += 11)
        flipped[i] ^= 0x29;
    testsupport::RechecksumOggPages(flipped);
    seeds.push_back(flipped);

    // Chained files: a short 8 kHz mono link before a stereo one, and the other way round.
    const testsupport::OggLink lowMono{testsupport::SineWave(800, 1, 8000, 440.0), 1, 8000};
    const testsupport::OggLink stereo{testsupport::SineWave(2205, 2, 22050, 440.0), 2, 22050};
    seeds.push_back(testsupport::MakeChainedOggVorbis({lowMono, stereo}));
    seeds.push_back(testsupport::MakeChainedOggVorbis({stereo, lowMono}));

    // Lost pages: one with a bad checksum and one left out in the middle of a clip, one
    // left out of a chain's second link, and one of a late video sound track.
    const std::vector<std::int16_t> hiss = testsupport::HissingSineWave(11025 * 4, 1, 11025, 440.0);
    const std::vector<unsigned char> paged = testsupport::MakeOggVorbis(hiss, 1, 11025);
    const std::vector<unsigned char> chain =
        testsupport::MakeChainedOggVorbis({lowMono, testsupport::OggLink{hiss, 1, 11025}});
    auto damaged = [](std::vector<unsigned char> bytes, std::size_t fromEnd, TheoraVideoSpec::PageDamage damage) {
        const std::vector<std::size_t> at = testsupport::OggPageOffsets(bytes);
        if (at.size() > fromEnd) testsupport::DamageOggPage(bytes, at[at.size() - 1 - fromEnd], damage);
        return bytes;
    };
    seeds.push_back(damaged(paged, 2, TheoraVideoSpec::kBadChecksum));
    seeds.push_back(damaged(paged, 2, TheoraVideoSpec::kDropped));
    seeds.push_back(damaged(chain, 2, TheoraVideoSpec::kDropped));
    seeds.push_back(damaged(paged, 1, TheoraVideoSpec::kDropped));
    seeds.push_back(damaged(paged, 1, TheoraVideoSpec::kBadChecksum));

    // Files joined under one serial number: with the same headers, and with others.
    const testsupport::OggLink lowHiss{testsupport::HissingSineWave(8000, 1, 8000, 440.0), 1, 8000};
    seeds.push_back(testsupport::MakeChainedOggVorbis({lowHiss, lowHiss}, true));
    const std::vector<unsigned char> otherHeaders = testsupport::MakeChainedOggVorbis({stereo, lowMono}, true);
    seeds.push_back(otherHeaders);
    // The same with the second file's first page lost, or the page of its codebooks.
    const std::vector<std::size_t> joinedPages = testsupport::OggPageOffsets(otherHeaders);
    const std::size_t second = testsupport::MakeChainedOggVorbis({stereo}).size();
    std::size_t secondPage = 0;
    while (secondPage < joinedPages.size() && joinedPages[secondPage] < second) ++secondPage;
    for (std::size_t lost : {0, 1}) {
        std::vector<unsigned char> joined = otherHeaders;
        if (secondPage + lost < joinedPages.size())
            testsupport::DamageOggPage(joined, joinedPages[secondPage + lost], TheoraVideoSpec::kDropped);
        seeds.push_back(joined);
    }
    // Pages lost inside the files of a join with the same headers: the second file's first
    // sound page (after its two header pages), and the page before the first file's last.
    const testsupport::OggLink hissLink{hiss, 1, 11025};
    const std::vector<unsigned char> sameHeaders = testsupport::MakeChainedOggVorbis({hissLink, hissLink}, true);
    const std::vector<std::size_t> samePages = testsupport::OggPageOffsets(sameHeaders);
    const std::size_t firstEnds = testsupport::MakeChainedOggVorbis({hissLink}).size();
    std::size_t seam = 0;
    while (seam < samePages.size() && samePages[seam] < firstEnds) ++seam;
    for (std::size_t page : {seam + 2, seam - 2}) {
        std::vector<unsigned char> joined = sameHeaders;
        if (page < samePages.size()) testsupport::DamageOggPage(joined, samePages[page], TheoraVideoSpec::kDropped);
        seeds.push_back(joined);
    }
    TheoraVideoSpec lostSound = late;
    lostSound.soundOnOnePage = false;
    lostSound.soundPacketsPerPage = 1;
    lostSound.damagedSoundPage = 2;
    lostSound.soundPageDamage = TheoraVideoSpec::kDropped;
    seeds.push_back(testsupport::MakeOggTheora(lostSound));

    // A video's sound track lost but one page in its middle, with one picture page left
    // before it: the seek back to its start finds no sound page with a position.
    TheoraVideoSpec lostTrack = SmallVideo();
    lostTrack.frames.assign(10, VideoPicture::Solid(16, 16, VideoRgb{20, 200, 20}));
    lostTrack.sound = hiss;
    lostTrack.soundRate = 11025;
    lostTrack.soundPacketsPerPage = 10;
    std::vector<unsigned char> lonePage = testsupport::MakeOggTheora(lostTrack);
    testsupport::DamageSoundButOnePage(lonePage, 3, TheoraVideoSpec::kBadChecksum, true);
    seeds.push_back(lonePage);

    // What a file's end holds: bytes that are no page after a whole clip, a damaged last
    // page, and a video with its last page lost.
    std::vector<unsigned char> trailed = seeds[0];
    trailed.insert(trailed.end(), 300, 0);
    seeds.push_back(trailed);
    seeds.push_back(damaged(paged, 0, TheoraVideoSpec::kBadChecksum));
    seeds.push_back(damaged(testsupport::MakeOggTheora(SmallVideo()), 0, TheoraVideoSpec::kDropped));
    return seeds;
}
