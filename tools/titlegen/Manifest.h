#ifndef TOOLS_TITLEGEN_MANIFEST_H
#define TOOLS_TITLEGEN_MANIFEST_H

#include <cstdint>
#include <string>
#include <vector>

namespace titlegen {

// The list of every asset the game loads, as the placeholder title folder provides them.
// One entry per line; words are separated by blanks; "#" starts a comment. An entry line
// starts with its kind and name and may carry key=value options (each kind takes only
// its own: a misspelt option is refused); the lines after an "anim" entry describe its
// sequences until the next entry. Every entry may name the folder it goes into
// (folder=, inside the title folder, or the shared folder for "shared").
//
//   anim M1_Background size=480x272 anchor=centre
//     seq Idle frames=1                # also size=WxH; blank=0,23 leaves those frames
//                                      # transparent
//     point Origin 240 136
//     rect Hotspot0 0 0 480 272     # picture pixels; "Bounds" is the engine's bounds series,
//                                   # which covers the picture unless given
//     callback Step 0:1 3:2          # frame:value; frames not given are 0
//   sound SFX_BubbleTransition ms=400             # memory clip, Audio/Memory/<name>.wav
//   stream PKNA0001 ms=2500 folder=Audio/Dialogue  # streamed clip, <folder>/<name>.ogg
//   shared h_TROM_MenuSelectSfx_6 ms=200           # the device's shared sounds (.ogg)
//   font VKCurry sizes=12,16,24
//   background Park_BG size=1024x272
//   video Intro ms=3000 track=own size=240x136 fps=10  # Video/<name>.ogg, Theora; its own
//                                                  # Vorbis track (track=own) or none
//   model ScreenTransition material=ScreenCapture  # Models/<name>.mmd, one untextured quad
//   text meta.inf PackageId=LP-PKG-FIELDTRIP-000000\nShortName=Field Trip
struct Options {
    std::vector<std::pair<std::string, std::string>> values;
    const std::string* Find(const std::string& key) const;
};

struct PointEntry {
    std::string series;
    int x = 0;
    int y = 0;
};

struct RectEntry {
    std::string series;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct CallbackEntry {
    std::string series;
    std::vector<std::pair<int, std::uint32_t>> values; // frame, value
};

struct SequenceEntry {
    std::string name;
    int frames = 1;
    std::vector<int> blank; // frames left transparent (a pop-up's frames off the screen)
    int width = 0;  // 0: the animation's size
    int height = 0;
    std::vector<PointEntry> points;
    std::vector<RectEntry> rects;
    std::vector<CallbackEntry> callbacks;
};

struct Entry {
    std::string kind; // anim, sound, stream, shared, font, background, video, model, text
    std::string name;
    Options options;
    std::vector<SequenceEntry> sequences; // anim only
    std::string text;                     // text only: the content, "\n" turned into newlines
    int line = 0;
};

struct Manifest {
    std::vector<Entry> entries;
};

// Parses manifest text. On a fault, returns false with error naming the line and the fault;
// nothing of a faulty manifest is used.
bool ParseManifest(const std::string& text, const std::string& name, Manifest& out, std::string& error);

// "480x272" into its two numbers; false unless both are whole numbers from 1 to 8192.
bool ParseSize(const std::string& value, int& width, int& height);

} // namespace titlegen

#endif
