#include "tools/titlegen/TitleWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "tools/writers/FontWriter.h"
#include "tools/writers/ModelFileWriter.h"
#include "tools/writers/OggWriter.h"
#include "tools/writers/TheoraWriter.h"
#include "tools/writers/TileAnimWriter.h"
#include "tools/writers/TiledBackgroundWriter.h"
#include "tools/writers/WavWriter.h"
#include "tools/titlegen/Label.h"

namespace titlegen {

namespace {

const std::uint32_t kMemoryRate = 16000;   // the device's memory clips
const std::uint32_t kStreamRate = 22050;
const double kPi = 3.14159265358979323846;

bool SafeName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// A folder inside the output: relative, no "..", plain characters.
bool SafeFolder(const std::string& folder) {
    if (folder.empty() || folder[0] == '/') return false;
    std::stringstream parts(folder);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == ".." || !SafeName(part)) return false;
    return true;
}

bool MakeFolders(const std::string& path) {
    std::string sofar;
    std::stringstream parts(path);
    std::string part;
    if (!path.empty() && path[0] == '/') sofar = "/";
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        sofar += part;
        if (mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST) return false;
        sofar += '/';
    }
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Writes one entry; each refusal goes through Fail, naming the entry.
class EntryWriter {
public:
    EntryWriter(const Entry& entry, const OutputFolders& out, std::vector<std::string>& written, std::string& error)
        : m_entry(entry), m_out(out), m_written(written), m_error(error) {}

    bool Write() {
        if (m_entry.kind != "text" && !SafeName(m_entry.name)) return Fail("name has characters a file name cannot");
        if (m_entry.kind == "anim") return Anim();
        if (m_entry.kind == "sound") return Sound();
        if (m_entry.kind == "stream") return Stream(m_out.title, "Audio/Dialogue");
        if (m_entry.kind == "shared") return Stream(m_out.shared, "");
        if (m_entry.kind == "font") return Font();
        if (m_entry.kind == "background") return Background();
        if (m_entry.kind == "video") return Video();
        if (m_entry.kind == "model") return Model();
        if (m_entry.kind == "text") return Text();
        return Fail("cannot write a \"" + m_entry.kind + "\" entry");
    }

private:
    bool Fail(const std::string& fault) {
        m_error = "line " + std::to_string(m_entry.line) + ", " + m_entry.kind + " " + m_entry.name + ": " + fault;
        return false;
    }

    // The folder an entry goes into: its folder= option, or the kind's own.
    bool Folder(const std::string& root, const std::string& fallback, std::string& folder, std::string& relative) {
        const std::string* option = m_entry.options.Find("folder");
        relative = option ? *option : fallback;
        if (!relative.empty() && !SafeFolder(relative)) return Fail("folder \"" + relative + "\" is not inside the title");
        folder = relative.empty() ? root : root + "/" + relative;
        if (!MakeFolders(folder)) return Fail("cannot make " + folder);
        return true;
    }

    bool Number(const char* key, long low, long high, long fallback, long& value) {
        value = fallback;
        const std::string* option = m_entry.options.Find(key);
        if (!option) return true;
        char* end = nullptr;
        value = std::strtol(option->c_str(), &end, 10);
        if (option->empty() || *end != '\0' || value < low || value > high)
            return Fail(std::string(key) + "=" + *option + " is out of range");
        return true;
    }

    void Record(const std::string& relative, const std::string& file) {
        m_written.push_back(relative.empty() ? file : relative + "/" + file);
    }

    bool Anim() {
        int width = 64, height = 64;
        if (const std::string* size = m_entry.options.Find("size"))
            if (!ParseSize(*size, width, height)) return Fail("bad size " + *size);
        std::string anchor = "topleft";
        if (const std::string* a = m_entry.options.Find("anchor")) anchor = *a;
        if (anchor != "topleft" && anchor != "centre" && anchor != "bottom") return Fail("anchor is topleft, centre or bottom");
        if (m_entry.sequences.empty()) return Fail("an animation needs a sequence");
        const std::uint32_t colour = ColourFor(m_entry.name);

        testsupport::TileAnimSpec spec;
        for (const SequenceEntry& seq : m_entry.sequences) {
            const int w = seq.width ? seq.width : width, h = seq.height ? seq.height : height;
            // Where the picture's top-left sits relative to the sprite's position.
            const int ox = anchor == "topleft" ? 0 : -w / 2;
            const int oy = anchor == "topleft" ? 0 : anchor == "centre" ? -h / 2 : -h;
            testsupport::TileAnimSequenceSpec& s = spec.Sequence(seq.name);
            for (int f = 0; f < seq.frames; ++f) {
                if (std::find(seq.blank.begin(), seq.blank.end(), f) != seq.blank.end()) {
                    s.Frame(testsupport::TileAnimImage(w, h, 0), ox, oy);
                    continue;
                }
                const std::string line2 = seq.frames > 1 ? seq.name + " " + std::to_string(f + 1) : seq.name;
                s.Frame(MakePanel(w, h, colour, m_entry.name, line2, f, seq.frames), ox, oy);
            }
            bool bounds = false;
            for (const RectEntry& r : seq.rects) bounds = bounds || r.series == "Bounds";
            if (!bounds)
                s.RectOnAllFrames(testsupport::kBoundsSeries,
                                  {Short(ox), Short(oy), Short(ox + w), Short(oy + h)});
            for (const PointEntry& p : seq.points) s.PointOnAllFrames(p.series, {Short(ox + p.x), Short(oy + p.y)});
            for (const RectEntry& r : seq.rects)
                s.RectOnAllFrames(r.series == "Bounds" ? testsupport::kBoundsSeries : testsupport::TileAnimName(r.series), {Short(ox + r.left), Short(oy + r.top), Short(ox + r.right), Short(oy + r.bottom)});
            for (const CallbackEntry& c : seq.callbacks) {
                std::vector<std::uint32_t> perFrame(static_cast<std::size_t>(seq.frames), 0);
                for (const auto& fv : c.values) perFrame[static_cast<std::size_t>(fv.first)] = fv.second;
                s.Callback(c.series, perFrame);
            }
        }
        std::string folder, relative;
        if (!Folder(m_out.title, "AnimData", folder, relative)) return false;
        testsupport::SaveTileAnim(folder, m_entry.name, spec);
        Record(relative, m_entry.name + ".anim");
        Record(relative, m_entry.name + ".tex");
        return true;
    }

    static std::int16_t Short(int v) { return static_cast<std::int16_t>(v); }

    // A clip's tone: its own pitch, eased in and out so it does not click.
    std::vector<std::int16_t> Tone(std::uint32_t rate, long ms, bool syllables) {
        long hz = 0;
        const std::uint32_t hash = ColourFor(m_entry.name);
        Number("hz", 50, 4000, 300 + static_cast<long>(hash >> 8) % 600, hz);
        const std::size_t frames = static_cast<std::size_t>(rate) * static_cast<std::size_t>(ms) / 1000;
        std::vector<std::int16_t> samples(frames);
        const double fade = rate * 0.01;
        for (std::size_t i = 0; i < frames; ++i) {
            double envelope = std::min(1.0, std::min(i / fade, (frames - i) / fade));
            // Spoken lines come as syllables of about a fifth of a second.
            if (syllables) envelope *= 0.55 + 0.45 * std::sin(2 * kPi * 2.5 * i / rate);
            const double t = static_cast<double>(i) / rate;
            samples[i] = static_cast<std::int16_t>(9000.0 * envelope * std::sin(2 * kPi * hz * t));
        }
        return samples;
    }

    bool Sound() {
        long ms = 0;
        if (!Number("ms", 10, 60000, 300, ms)) return false;
        std::string folder, relative;
        if (!Folder(m_out.title, "Audio/Memory", folder, relative)) return false;
        const std::string file = m_entry.name + ".wav";
        if (!WriteBytes(folder + "/" + file, testsupport::MakePcmWav(Tone(kMemoryRate, ms, false), 1, kMemoryRate)))
            return Fail("cannot write " + file);
        Record(relative, file);
        return true;
    }

    bool Stream(const std::string& root, const std::string& fallback) {
        long ms = 0;
        if (!Number("ms", 10, 600000, 2000, ms)) return false;
        std::string folder, relative;
        if (!Folder(root, fallback, folder, relative)) return false;
        const std::string file = m_entry.name + ".ogg";
        const std::vector<unsigned char> ogg = testsupport::MakeOggVorbis(Tone(kStreamRate, ms, true), 1, kStreamRate);
        if (ogg.empty()) return Fail("the Vorbis encoder refused the clip");
        if (!WriteBytes(folder + "/" + file, ogg)) return Fail("cannot write " + file);
        Record(relative, file);
        return true;
    }

    bool Font() {
        const std::string* sizes = m_entry.options.Find("sizes");
        if (!sizes) return Fail("a font needs sizes=");
        std::string folder, relative;
        if (!Folder(m_out.title, "Fonts", folder, relative)) return false;
        std::stringstream list(*sizes);
        std::string item;
        while (std::getline(list, item, ',')) {
            char* end = nullptr;
            const long size = std::strtol(item.c_str(), &end, 10);
            if (item.empty() || *end != '\0' || size < 6 || size > 96) return Fail("font size \"" + item + "\"");
            testsupport::SaveFont(folder, m_entry.name, static_cast<unsigned>(size),
                                  testsupport::MakePlaceholderFont(static_cast<std::uint16_t>(size)));
            const std::string base = testsupport::FontBaseName(m_entry.name, static_cast<unsigned>(size));
            Record(relative, base + ".fdata");
            Record(relative, base + ".ftex");
        }
        return true;
    }

    bool Background() {
        int width = 1024, height = 272;
        if (const std::string* size = m_entry.options.Find("size"))
            if (!ParseSize(*size, width, height)) return Fail("bad size " + *size);
        // Bands a screen apart, each labelled, so scrolling shows where the view is.
        testsupport::TiledBackgroundSpec spec;
        spec.picture = testsupport::TileAnimImage(width, height, ColourFor(m_entry.name));
        const std::uint32_t other = ColourFor(m_entry.name + "~");
        for (int x = 0, band = 0; x < width; x += 240, ++band) {
            if (band % 2) spec.picture.Fill(x, 0, std::min(240, width - x), height, other);
            DrawText(spec.picture, x + 8, 8, m_entry.name + " " + std::to_string(x), 2, 0xFFFFFFFFu);
        }
        std::string folder, relative;
        if (!Folder(m_out.title, "Levels", folder, relative)) return false;
        testsupport::SaveTiledBackground(folder, m_entry.name, spec);
        Record(relative, m_entry.name + ".til");
        Record(relative, m_entry.name + "-tiled.tex");
        return true;
    }

    // A Theora clip of labelled panels, one a second (the seconds shown on each), with
    // its own Vorbis tone as the sound track or none.
    bool Video() {
        long ms = 0, fps = 0;
        if (!Number("ms", 100, 60000, 3000, ms) || !Number("fps", 1, 30, 10, fps)) return false;
        int width = 240, height = 136;
        if (const std::string* size = m_entry.options.Find("size"))
            if (!ParseSize(*size, width, height) || width > 1024 || height > 1024) return Fail("bad size " + *size);
        const std::string* track = m_entry.options.Find("track");
        if (track && *track != "own" && *track != "none") return Fail("track is own or none");

        testsupport::TheoraVideoSpec spec;
        spec.width = static_cast<std::uint32_t>(width);
        spec.height = static_cast<std::uint32_t>(height);
        spec.fpsNumerator = static_cast<std::uint32_t>(fps);
        spec.quality = 40;
        const long frames = std::max(1L, ms * fps / 1000);
        const int seconds = static_cast<int>((frames + fps - 1) / fps);
        const std::uint32_t colour = ColourFor(m_entry.name);
        for (int second = 0; second < seconds; ++second) {
            const long shown = std::min<long>(fps, frames - second * fps);
            const testsupport::TileAnimImage panel =
                MakePanel(width, height, colour, m_entry.name, std::to_string(second + 1) + " s", second, seconds);
            testsupport::VideoPicture picture;
            picture.width = spec.width;
            picture.height = spec.height;
            picture.repeats = static_cast<std::uint32_t>(shown - 1);
            picture.rgb.reserve(static_cast<std::size_t>(width) * height * 3);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t rgba = panel.At(x, y);
                    picture.rgb.push_back(static_cast<std::uint8_t>(rgba >> 24));
                    picture.rgb.push_back(static_cast<std::uint8_t>(rgba >> 16));
                    picture.rgb.push_back(static_cast<std::uint8_t>(rgba >> 8));
                }
            }
            spec.frames.push_back(picture);
        }
        if (track && *track == "own") {
            spec.sound = Tone(kStreamRate, ms, false);
            spec.soundRate = kStreamRate;
        }
        std::string folder, relative;
        if (!Folder(m_out.title, "Video", folder, relative)) return false;
        const std::string file = m_entry.name + ".ogg";
        const std::vector<unsigned char> ogg = testsupport::MakeOggTheora(spec);
        if (ogg.empty()) return Fail("the Theora encoder refused the clip");
        if (!WriteBytes(folder + "/" + file, ogg)) return Fail("cannot write " + file);
        Record(relative, file);
        return true;
    }

    // One untextured quad over two keyframes, its material named as asked.
    bool Model() {
        testsupport::ModelFileSpec spec = testsupport::MakeTestModel(1, 2);
        const std::string* material = m_entry.options.Find("material");
        if (material && (material->empty() || material->size() > 31)) return Fail("a material name has 1 to 31 characters");
        spec.materials.resize(1);
        spec.materials[0].name = material ? *material : "Material";
        spec.materials[0].texture.clear();
        spec.materials[0].normals = 0;
        std::string folder, relative;
        if (!Folder(m_out.title, "Models", folder, relative)) return false;
        testsupport::SaveModelFile(folder, m_entry.name, spec);
        Record(relative, m_entry.name + ".mmd");
        return true;
    }

    bool Text() {
        const std::size_t slash = m_entry.name.rfind('/');
        const std::string relative = slash == std::string::npos ? std::string() : m_entry.name.substr(0, slash);
        const std::string file = slash == std::string::npos ? m_entry.name : m_entry.name.substr(slash + 1);
        if (!SafeName(file) || (!relative.empty() && !SafeFolder(relative))) return Fail("not a file inside the title");
        const std::string folder = relative.empty() ? m_out.title : m_out.title + "/" + relative;
        if (!MakeFolders(folder)) return Fail("cannot make " + folder);
        const std::vector<unsigned char> bytes(m_entry.text.begin(), m_entry.text.end());
        if (!WriteBytes(folder + "/" + file, bytes)) return Fail("cannot write " + file);
        Record(relative, file);
        return true;
    }

    const Entry& m_entry;
    const OutputFolders& m_out;
    std::vector<std::string>& m_written;
    std::string& m_error;
};

} // namespace

bool WriteTitle(const Manifest& manifest, const OutputFolders& out, std::vector<std::string>& written,
                std::string& error) {
    if (!MakeFolders(out.title) || !MakeFolders(out.shared)) {
        error = "cannot make " + out.title + " or " + out.shared;
        return false;
    }
    std::set<std::string> seen;
    for (const Entry& entry : manifest.entries) {
        const std::size_t before = written.size();
        if (!EntryWriter(entry, out, written, error).Write()) return false;
        for (std::size_t i = before; i < written.size(); ++i) {
            const std::string key = (entry.kind == "shared" ? "shared:" : "title:") + written[i];
            if (!seen.insert(key).second) {
                error = "line " + std::to_string(entry.line) + ": " + written[i] + " is written by two entries";
                return false;
            }
        }
    }
    return true;
}

} // namespace titlegen
