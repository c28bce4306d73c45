#ifndef TOOLS_TITLEGEN_MANIFEST_H
#define TOOLS_TITLEGEN_MANIFEST_H

#include <cstdint>
#include <string>
#include <vector>

namespace titlegen {

// The list of every asset the game loads, as the placeholder title folder provides them.
// One entry per line; words are separated by blanks; "#" at the start of a word starts
// a comment. An entry line starts with its kind and name and may carry key=value
// options (each kind takes only its own: a misspelt option is refused); the lines after
// an "anim" or "level" entry describe it until the next entry. Every file entry may name
// the folder it goes into (folder=, inside the title folder, or the shared folder for
// "shared") and a downloaded-content pack declared above it (pack=: the file goes into
// the pack's "Files" folder instead of the title's).
//
//   anim M1_Background size=480x272 anchor=centre  # also textscale=1..4, the largest
//                                   # scale of its label, and textat=top or middle, where
//                                   # the label stands (keeping it clear of what the game
//                                   # draws on the panel)
//     point Origin 240 136          # before the first seq: a default for every sequence
//     seq Idle frames=1             # also size=WxH; blank=0,23 leaves those frames
//                                   # transparent; colour=RRGGBB[AA] paints the sequence
//                                   # in a colour of its own; hole=L,T,R,B cuts a
//                                   # see-through rectangle out of every frame (whole
//                                   # 16-pixel tiles in it are left out, so a tile hit
//                                   # test misses there while a rectangle still covers it);
//                                   # at=X,Y puts the picture's top-left X,Y from the
//                                   # sprite's position, wherever the anchor would put it
//                                   # (for art the game places without its anchor)
//     point Mouth 12 14             # picture pixels, on every frame; or one x,y per frame:
//     point Hand 4,20 6,18 8,16     # point Hand 4,20 6,18 8,16 (the last holds on)
//     rect Hotspot0 0 0 480 272     # the same for rectangles: L T R B, or L,T,R,B per
//                                   # frame; "Bounds" is the engine's bounds series,
//                                   # which covers the picture unless given
//     callback Step 0:1 3:0xFFFFFFFF 5:#SFX_BottleDrop
//                                   # frame:value, any 32-bit value, or "#" and a name
//                                   # for the name's hash; frames not given are 0
//   sound SFX_BubbleTransition ms=400             # memory clip, Audio/Memory/<name>.wav
//   stream PKNA0001 ms=2500 folder=Audio/Dialogue  # streamed clip, <folder>/<name>.ogg
//   shared h_TROM_MenuSelectSfx_6 ms=200           # the device's shared sounds (.ogg)
//   font VKCurry sizes=12,16,24
//   background Park_BG size=1024x272
//   texture Water size=64x32 format=3 packed=1     # Textures/<name>.tex; formats as the
//                                                  # engine's (0 RGBA ... 3 5-6-5)
//   level Park1 bounds=6400x480                    # Levels/<name>.fun: a global arena
//     spawn SpawnPoint 100 400 id=#PlayerOne       # type x y, then attribute=value
//                                                  # (numbers or #names) and style=N
//     prop SwimBy 1600 120 id=#Pelo1 style=12 r=0xFFFFFFFF  # as spawn, in the level's
//                                                  # automatic arena (laid out over the
//                                                  # level's bounds), where the props go
//     wall 0 440 6400 480                          # a solid box: L T R B
//   video Intro ms=3000 track=own size=240x136 fps=10  # Video/<name>.ogg, Theora; its own
//                                                  # Vorbis track (track=own) or none
//   model ScreenTransition material=ScreenCapture  # Models/<name>.mmd, one untextured quad
//   pack Extras id=LP-PKG-FIELDTRIP-EXTRA1 short=Extras  # a downloaded-content pack beside
//                                                  # the title (Packs/<name>/meta.inf)
//   text meta.inf PackageId=LP-PKG-FIELDTRIP-000000\nShortName=Field Trip
struct Options {
    std::vector<std::pair<std::string, std::string>> values;
    const std::string* Find(const std::string& key) const;
};

struct PointEntry {
    std::string series;
    int x = 0;
    int y = 0;
    // One (x, y) per frame when given; the last holds for the frames after it.
    std::vector<std::pair<int, int>> perFrame;
};

struct RectEntry {
    std::string series;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    struct Box {
        int left, top, right, bottom;
    };
    std::vector<Box> perFrame; // as for points
};

struct CallbackEntry {
    std::string series;
    std::vector<std::pair<int, std::uint32_t>> values; // frame, value
};

struct SequenceEntry {
    std::string name;
    int frames = 1;
    std::vector<int> blank; // frames left transparent (a pop-up's frames off the screen)
    bool hasColour = false;
    std::uint32_t colour = 0; // 0xRRGGBBAA when hasColour
    std::vector<RectEntry::Box> holes;
    bool hasAt = false; // the picture's top-left from the sprite's position, when set
    int atX = 0;
    int atY = 0;
    int width = 0;  // 0: the animation's size
    int height = 0;
    std::vector<PointEntry> points;
    std::vector<RectEntry> rects;
    std::vector<CallbackEntry> callbacks;
};

struct SpawnEntry {
    std::string type;
    int x = 0;
    int y = 0;
    std::uint32_t style = 0;
    std::vector<std::pair<std::string, std::int32_t>> attributes;
};

struct Entry {
    // anim, sound, stream, shared, font, background, texture, level, video, model, pack, text
    std::string kind;
    std::string name;
    Options options;
    std::vector<SequenceEntry> sequences; // anim only
    // anim: points and rectangles of every sequence that does not give that series itself
    std::vector<PointEntry> defaultPoints;
    std::vector<RectEntry> defaultRects;
    std::vector<SpawnEntry> spawns;           // level only: the global arena
    std::vector<SpawnEntry> props;            // level only: the automatic arena
    std::vector<RectEntry::Box> walls;        // level only
    std::string text;                     // text only: the content, "\n" turned into newlines
    std::string file; // the manifest file it is listed in, as the reader was given it
    int line = 0;
};

struct Manifest {
    std::vector<Entry> entries;
};

// Parses manifest text. On a fault, returns false with error naming the line and the fault;
// nothing of a faulty manifest is used.
bool ParseManifest(const std::string& text, const std::string& name, Manifest& out, std::string& error);

// Reads a manifest file and the files it includes: a line "include NAME" in the top file
// names another manifest in the same folder (letters, digits, "_", "-" and "." only; no
// folder), parsed on its own and appended after the top file's entries. Included files
// include nothing further. False with error on any file that cannot be read whole ("cannot
// read <path> (<cause>)") or parsed, anything but a file ("<path>: a folder, not a
// manifest"), and a manifest of no asset ("<path>: holds no asset").
bool ReadManifestFile(const std::string& path, Manifest& out, std::string& error);

// "480x272" into its two numbers; false unless both are whole numbers from 1 to 8192.
bool ParseSize(const std::string& value, int& width, int& height);

// A 32-bit value as written in a manifest: a number (decimal, or 0x hexadecimal) up to
// 0xFFFFFFFF, or "#" and a name for the name's hash.
bool ParseValue(const std::string& text, std::uint32_t& value);

} // namespace titlegen

#endif
