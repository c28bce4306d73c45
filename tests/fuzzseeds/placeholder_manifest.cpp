// Seeds for fuzz_placeholder_manifest: every kind of entry, sequences with points,
// rectangles and callbacks, text files, and faulty lines.
#include <string>

#include "tests/support/FuzzSeeds.h"

using namespace testsupport;

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

} // namespace

MW_FUZZ_SEEDS(placeholder_manifest) {
    SeedList seeds;
    // The doubled backslash in the text entry puts a backslash and an n into the manifest, not a
    // line break, so both fields of meta.inf stay on one manifest line.
    const std::string whole =
        "# a comment\n"
        "anim M1_Background size=480x272 anchor=centre\n"
        "  seq Idle frames=1\n  point Origin 240 136\n  rect Hotspot0 0 0 480 272\n"
        "  seq Select frames=4 size=64x32\n  callback Step 0:1 3:2\n"
        "sound SFX_BubbleTransition ms=400\nstream PKNA0001 ms=2500 folder=Audio/Dialogue\n"
        "shared h_TROM_MenuSelectSfx_6 ms=200\nfont VKCurry sizes=12,16,24\n"
        "background Park_BG size=1024x272\nvideo Intro ms=3000 track=own size=240x136 fps=10\n"
        "model ScreenTransition material=ScreenCapture\n"
        "text meta.inf PackageId=LP-PKG-FIELDTRIP-000000\\nShortName=Field Trip\n";
    seeds.push_back(Bytes(whole));
    seeds.push_back(Bytes(whole.substr(0, whole.size() / 2)));
    // The callback's pairs run backwards, 2 before 0, and the last value is the largest that 32
    // unsigned bits hold.
    seeds.push_back(Bytes("anim A\nseq S frames=3\ncallback C 2:1 0:4294967295\n"));
    // A point straight after its anim, with no seq between them.
    seeds.push_back(Bytes("anim A\npoint P 1 2\n"));
    // A seq with no anim before it, a key without its equals sign, and carriage returns at the
    // line ends.
    seeds.push_back(Bytes("seq S\r\nsound A ms\r\n"));
    // One path climbs out of its folder and the other is absolute.
    seeds.push_back(Bytes("text ../x y\ntext /abs y\n"));
    // Keys close to the ones used above: trak for track, and on an anim the sizes that a font
    // takes.
    seeds.push_back(Bytes("video V trak=own\nanim A sizes=1x1\n"));
    // A level with its global spawns, its props and a wall; props out of place.
    seeds.push_back(Bytes("level L bounds=2400x272\n spawn SpawnPoint 100 150 id=#PlayerOne\n"
                          " prop SwimBy 1600 120 id=#Pelo1 style=12 r=0xFFFFFFFF d=0\n"
                          " prop Collectible 400 200 id=#FirstBB style=2 index=0 r=0\n wall 0 248 2400 272\n"));
    // A prop before the first level, one with a single coordinate, and one whose r has no value.
    seeds.push_back(Bytes("prop SwimBy 1 2\nlevel L\nprop A 1\nprop B 1 2 r\n"));
    return seeds;
}
