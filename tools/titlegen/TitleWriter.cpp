#include "tools/titlegen/TitleWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "tools/cmdline/CommandLine.h"
#include "tools/cmdline/WriteWhole.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/ModelFileWriter.h"
#include "tools/writers/OggWriter.h"
#include "tools/writers/TheoraWriter.h"
#include "tools/writers/TileAnimWriter.h"
#include "tools/writers/TiledBackgroundWriter.h"
#include "tools/writers/WavWriter.h"
#include "tools/titlegen/Label.h"
#include "tools/writers/FunWriter.h"
#include "tools/writers/TextureFileWriter.h"

namespace titlegen {

namespace {

const std::uint32_t kMemoryRate = 16000;   // the device's memory clips
const std::uint32_t kStreamRate = 22050;
const double kPi = 3.14159265358979323846;

// Where an entry was listed, as a manifest fault names it ("<file>:<line>"): an included
// file counts its lines from its own top.
std::string ListedAt(const Entry& entry) {
    return entry.file + ":" + std::to_string(entry.line);
}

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

// A file the output folder held at a name the title writes is written beside it, hidden,
// until the whole title is: ".<name>.titlegen-<pid>".
const char kBeside[] = ".titlegen-";

std::string BesideName(const std::string& name) { return "." + name + kBeside + std::to_string(getpid()); }

// The name a file was written beside for, when its own name is exactly of that form (a
// process id as getpid gives one: decimal, no leading zero); empty for any other, which is
// not the writer's.
std::string BesideOf(const std::string& file) {
    const std::size_t mark = file.rfind(kBeside);
    if (file.empty() || file[0] != '.' || mark == std::string::npos || mark < 2) return std::string();
    const std::string pid = file.substr(mark + sizeof kBeside - 1);
    std::uint32_t value = 0;
    if (pid[0] == '0' || !cmdline::ParseU32(pid, value) ||
        value > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max()))
        return std::string();
    return file.substr(1, mark - 1);
}

// Every file and folder one WriteTitle makes, so that a title it cannot finish leaves
// nothing of itself behind: half a title is no title. Each fault keeps its cause.
class Writes {
public:
    // Folders made for the title before it was written (deepest first), which go with it.
    void Adopt(const std::vector<std::string>& made) { m_folders.insert(m_folders.begin(), made.rbegin(), made.rend()); }

    // Given by a caller that holds the output folder: no other title writer writes there, so
    // a file written beside one of the title's and never put in place is a killed writer's,
    // and goes before that name is written again (a whole title of them can fill the disk).
    void SweepInto(Leftovers* leftovers) { m_leftovers = leftovers; }

    // Makes the folder and those above it that are not there, as create_directories does.
    bool MakeFolders(const std::string& path, std::string& cause) {
        std::string sofar;
        std::stringstream parts(path);
        std::string part;
        if (!path.empty() && path[0] == '/') sofar = "/";
        while (std::getline(parts, part, '/')) {
            if (part.empty()) continue;
            sofar += part;
            if (mkdir(sofar.c_str(), 0755) == 0) {
                m_folders.push_back(sofar);
            } else {
                const int error = errno;
                struct stat info;
                if (error != EEXIST || stat(sofar.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
                    cause = std::strerror(error == EEXIST ? ENOTDIR : error);
                    return false;
                }
            }
            sofar += '/';
        }
        return true;
    }

    // Writes the file whole. One the folder held before is written beside it and put in its
    // place only once the whole title is written (Commit): a title that fails leaves it as
    // it was. What this writing made itself is written over in place.
    bool File(const std::string& path, const std::vector<unsigned char>& bytes, std::string& cause) {
        if (m_leftovers) RemoveLeftBeside(path);
        std::string target = path;
        const auto pending = std::find_if(m_replacing.begin(), m_replacing.end(),
                                          [&](const std::pair<std::string, std::string>& p) { return p.second == path; });
        struct stat there;
        if (pending != m_replacing.end()) {
            target = pending->first;
        } else if (std::find(m_files.begin(), m_files.end(), path) == m_files.end() && lstat(path.c_str(), &there) == 0) {
            if (S_ISDIR(there.st_mode)) {
                cause = std::strerror(EISDIR);
                return false;
            }
            const std::size_t slash = path.find_last_of('/');
            const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
            target = path.substr(0, name) + BesideName(path.substr(name));
            m_replacing.emplace_back(target, path);
        }
        // A name beside left by a writer killed before is this writer's to replace.
        const bool beside = target != path && pending == m_replacing.end();
        if (beside) unlink(target.c_str());
        const int fd = open(target.c_str(), O_WRONLY | O_CREAT | (beside ? O_EXCL : O_TRUNC) | O_CLOEXEC, 0666);
        if (fd < 0) {
            cause = std::strerror(errno);
            return false;
        }
        if (std::find(m_files.begin(), m_files.end(), target) == m_files.end()) m_files.push_back(target);
        int err = 0;
        if (!cmdline::WriteWhole(fd, bytes.data(), bytes.size(), err)) {
            cause = std::strerror(err);
            close(fd);
            return false;
        }
        if (close(fd) != 0) {
            cause = std::strerror(errno);
            return false;
        }
        return true;
    }

    // Puts each file written beside one the folder held in that one's place. False with the
    // file and the cause at the first that cannot be.
    bool Commit(std::string& error) {
        for (const auto& [written, place] : m_replacing) {
            if (rename(written.c_str(), place.c_str()) != 0) {
                error = "cannot put " + place + " in place (" + std::strerror(errno) + ")";
                return false;
            }
            std::replace(m_files.begin(), m_files.end(), written, place);
        }
        m_replacing.clear();
        return true;
    }

    // Removes every file written and every folder made (the deepest first, and only once
    // empty: a folder that holds anything else stays). Empty when all went; else what stayed,
    // to follow the fault.
    std::string Clear() {
        std::vector<std::string> stayed;
        for (auto file = m_files.rbegin(); file != m_files.rend(); ++file)
            if (unlink(file->c_str()) != 0 && errno != ENOENT)
                stayed.push_back(*file + " could not be removed (" + std::strerror(errno) + ")");
        for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder)
            if (rmdir(folder->c_str()) != 0 && errno != ENOENT)
                stayed.push_back(*folder + " could not be removed (" + std::strerror(errno) + ")");
        m_files.clear();
        m_folders.clear();
        m_replacing.clear();
        if (stayed.empty()) return std::string();
        std::string said = "; " + stayed.front();
        if (stayed.size() > 1) said += ", nor " + std::to_string(stayed.size() - 1) + " more of what it wrote";
        return said;
    }

private:
    // Removes what killed writers left beside path. Its folder is listed once, at the first
    // file written there, before this writer has made any of its own in it; what was left
    // for a name goes as that name is first written.
    void RemoveLeftBeside(const std::string& path) {
        const std::size_t slash = path.find_last_of('/');
        const std::string lead = path.substr(0, slash == std::string::npos ? 0 : slash + 1);
        auto folder = m_left.find(lead);
        if (folder == m_left.end()) folder = m_left.emplace(lead, LeftIn(lead)).first;
        const auto left = folder->second.find(path.substr(lead.size()));
        if (left == folder->second.end()) return;
        for (const std::string& file : left->second) {
            if (unlink((lead + file).c_str()) == 0) {
                ++m_leftovers->removed;
            } else if (errno != ENOENT) {
                const int err = errno;
                m_leftovers->stayed.push_back("an earlier title writer's " + lead + file + " could not be removed (" +
                                              std::strerror(err) + ")");
            }
        }
        folder->second.erase(left);
    }

    // The regular files of the folder named as File names those it writes beside, by the
    // name each was for. A link or anything else so named is not the writer's: never
    // followed, never removed.
    std::map<std::string, std::vector<std::string>> LeftIn(const std::string& lead) {
        std::map<std::string, std::vector<std::string>> left;
        DIR* dir = opendir(lead.empty() ? "." : lead.c_str());
        if (dir == nullptr) {
            const int err = errno;
            const std::string folder = lead.size() > 1 ? lead.substr(0, lead.size() - 1) : lead.empty() ? "." : lead;
            m_leftovers->stayed.push_back("an earlier title writer's files in " + folder + " could not be looked for (" +
                                          std::strerror(err) + ")");
            return left;
        }
        while (const dirent* entry = readdir(dir)) {
            const std::string name = BesideOf(entry->d_name);
            struct stat info;
            if (!name.empty() && fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode))
                left[name].push_back(entry->d_name);
        }
        closedir(dir);
        return left;
    }

    Leftovers* m_leftovers = nullptr;
    // By folder ("<path>/"), what killed writers left there by the name each was for.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> m_left;
    std::vector<std::string> m_folders; // in the order made
    std::vector<std::string> m_files;
    // Each file written beside one the folder held, with that one's path.
    std::vector<std::pair<std::string, std::string>> m_replacing;
};

// Writes one entry; each refusal goes through Fail, naming the entry.
class EntryWriter {
public:
    EntryWriter(const Entry& entry, const OutputFolders& out, const std::set<std::string>& packs, Writes& writes,
                std::vector<std::string>& written, std::string& error)
        : m_entry(entry), m_out(out), m_packs(packs), m_writes(writes), m_written(written), m_error(error),
          m_root(out.title) {}

    bool Write() {
        if (m_entry.kind != "text" && !SafeName(m_entry.name)) return Fail("name has characters a file name cannot");
        if (const std::string* pack = m_entry.options.Find("pack")) {
            if (!m_packs.count(*pack)) return Fail("pack \"" + *pack + "\" is not declared above");
            m_root = PackFolder(m_out, *pack) + "/Files";
        }
        if (m_entry.kind == "pack") return Pack();
        if (m_entry.kind == "texture") return Texture();
        if (m_entry.kind == "level") return Level();
        if (m_entry.kind == "anim") return Anim();
        if (m_entry.kind == "sound") return Sound();
        if (m_entry.kind == "stream") return Stream(m_root, "Audio/Dialogue");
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
        m_error = ListedAt(m_entry) + ", " + m_entry.kind + " " + m_entry.name + ": " + fault;
        return false;
    }

    // The folder an entry goes into: its folder= option, or the kind's own.
    bool Folder(const std::string& root, const std::string& fallback, std::string& folder, std::string& relative) {
        const std::string* option = m_entry.options.Find("folder");
        relative = option ? *option : fallback;
        if (!relative.empty() && !SafeFolder(relative)) return Fail("folder \"" + relative + "\" is not inside the title");
        folder = relative.empty() ? root : root + "/" + relative;
        return MakeFolders(folder);
    }

    bool MakeFolders(const std::string& folder) {
        std::string cause;
        return m_writes.MakeFolders(folder, cause) || Fail("cannot make " + folder + " (" + cause + ")");
    }

    // Writes one file of the entry into folder; named as shown, or by its name, when it
    // cannot be written.
    bool Put(const std::string& folder, const std::string& file, const std::vector<unsigned char>& bytes,
             const std::string& shown = std::string()) {
        std::string cause;
        return m_writes.File(folder + "/" + file, bytes, cause) ||
               Fail("cannot write " + (shown.empty() ? file : shown) + " (" + cause + ")");
    }

    static std::vector<unsigned char> Bytes(const std::string& text) {
        return std::vector<unsigned char>(text.begin(), text.end());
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
        LabelStyle label;
        std::string fault;
        if (!AnimLabelStyle(m_entry, label, fault)) return Fail(fault);
        const std::uint32_t colour = ColourFor(m_entry.name);

        testsupport::TileAnimSpec spec;
        for (const SequenceEntry& seq : m_entry.sequences) {
            const int w = seq.width ? seq.width : width, h = seq.height ? seq.height : height;
            // Where the picture's top-left sits relative to the sprite's position.
            const int ox = seq.hasAt ? seq.atX : anchor == "topleft" ? 0 : -w / 2;
            const int oy = seq.hasAt ? seq.atY : anchor == "topleft" ? 0 : anchor == "centre" ? -h / 2 : -h;
            testsupport::TileAnimSequenceSpec& s = spec.Sequence(seq.name);
            for (int f = 0; f < seq.frames; ++f) {
                if (std::find(seq.blank.begin(), seq.blank.end(), f) != seq.blank.end()) {
                    s.Frame(testsupport::TileAnimImage(w, h, 0), ox, oy);
                    continue;
                }
                const std::string line2 = seq.frames > 1 ? seq.name + " " + std::to_string(f + 1) : seq.name;
                testsupport::TileAnimImage picture =
                    MakePanel(w, h, seq.hasColour ? seq.colour : colour, m_entry.name, line2, f, seq.frames, label);
                for (const RectEntry::Box& hole : seq.holes)
                    picture.Fill(hole.left, hole.top, hole.right - hole.left, hole.bottom - hole.top, 0);
                s.Frame(picture, ox, oy);
            }
            // The sequence's own series, then the defaults it does not give itself.
            std::vector<PointEntry> points = seq.points;
            std::vector<RectEntry> rects = seq.rects;
            for (const PointEntry& p : m_entry.defaultPoints)
                if (std::none_of(points.begin(), points.end(), [&](const PointEntry& o) { return o.series == p.series; }))
                    points.push_back(p);
            for (const RectEntry& r : m_entry.defaultRects)
                if (std::none_of(rects.begin(), rects.end(), [&](const RectEntry& o) { return o.series == r.series; }))
                    rects.push_back(r);
            bool bounds = false;
            for (const RectEntry& r : rects) bounds = bounds || r.series == "Bounds";
            if (!bounds)
                s.RectOnAllFrames(testsupport::kBoundsSeries,
                                  {Short(ox), Short(oy), Short(ox + w), Short(oy + h)});
            for (const PointEntry& p : points) {
                std::vector<testsupport::TileAnimPoint> perFrame;
                for (int f = 0; f < seq.frames; ++f) {
                    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(f), p.perFrame.size() - 1);
                    const int x = p.perFrame.empty() ? p.x : p.perFrame[i].first;
                    const int y = p.perFrame.empty() ? p.y : p.perFrame[i].second;
                    perFrame.push_back({Short(ox + x), Short(oy + y)});
                }
                s.Point(p.series, perFrame);
            }
            for (const RectEntry& r : rects) {
                std::vector<testsupport::TileAnimRect> perFrame;
                for (int f = 0; f < seq.frames; ++f) {
                    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(f), r.perFrame.size() - 1);
                    const RectEntry::Box b =
                        r.perFrame.empty() ? RectEntry::Box{r.left, r.top, r.right, r.bottom} : r.perFrame[i];
                    perFrame.push_back({Short(ox + b.left), Short(oy + b.top), Short(ox + b.right), Short(oy + b.bottom)});
                }
                s.Rect(r.series == "Bounds" ? testsupport::kBoundsSeries : testsupport::TileAnimName(r.series), perFrame);
            }
            for (const CallbackEntry& c : seq.callbacks) {
                std::vector<std::uint32_t> perFrame(static_cast<std::size_t>(seq.frames), 0);
                for (const auto& fv : c.values) perFrame[static_cast<std::size_t>(fv.first)] = fv.second;
                s.Callback(c.series, perFrame);
            }
        }
        std::string folder, relative;
        if (!Folder(m_root, "AnimData", folder, relative)) return false;
        const testsupport::TileAnimFiles files = testsupport::WriteTileAnim(spec);
        if (!Put(folder, m_entry.name + ".anim", files.anim) || !Put(folder, m_entry.name + ".tex", files.tex))
            return false;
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
        if (!Folder(m_root, "Audio/Memory", folder, relative)) return false;
        const std::string file = m_entry.name + ".wav";
        if (!Put(folder, file, testsupport::MakePcmWav(Tone(kMemoryRate, ms, false), 1, kMemoryRate))) return false;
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
        if (!Put(folder, file, ogg)) return false;
        Record(relative, file);
        return true;
    }

    bool Font() {
        const std::string* sizes = m_entry.options.Find("sizes");
        if (!sizes) return Fail("a font needs sizes=");
        std::string folder, relative;
        if (!Folder(m_root, "Fonts", folder, relative)) return false;
        std::stringstream list(*sizes);
        std::string item;
        while (std::getline(list, item, ',')) {
            char* end = nullptr;
            const long size = std::strtol(item.c_str(), &end, 10);
            if (item.empty() || *end != '\0' || size < 6 || size > 96) return Fail("font size \"" + item + "\"");
            const testsupport::FontFiles files =
                testsupport::WriteFont(testsupport::MakePlaceholderFont(static_cast<std::uint16_t>(size)));
            const std::string base = testsupport::FontBaseName(m_entry.name, static_cast<unsigned>(size));
            if (!Put(folder, base + ".fdata", files.fdata) || !Put(folder, base + ".ftex", files.ftex)) return false;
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
        if (!Folder(m_root, "Levels", folder, relative)) return false;
        const testsupport::TiledBackgroundFiles files = testsupport::WriteTiledBackground(spec);
        if (!Put(folder, m_entry.name + ".til", files.til) || !Put(folder, m_entry.name + "-tiled.tex", files.tex))
            return false;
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
        if (!Folder(m_root, "Video", folder, relative)) return false;
        const std::string file = m_entry.name + ".ogg";
        const std::vector<unsigned char> ogg = testsupport::MakeOggTheora(spec);
        if (ogg.empty()) return Fail("the Theora encoder refused the clip");
        if (!Put(folder, file, ogg)) return false;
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
        if (!Folder(m_root, "Models", folder, relative)) return false;
        if (!Put(folder, m_entry.name + ".mmd", testsupport::WriteModelFile(spec).bytes)) return false;
        Record(relative, m_entry.name + ".mmd");
        return true;
    }

    // A labelled panel in one of the engine's stand-alone texture formats.
    bool Texture() {
        int width = 64, height = 64;
        if (const std::string* size = m_entry.options.Find("size"))
            if (!ParseSize(*size, width, height) || width > 2048 || height > 2048) return Fail("bad size " + *size);
        long format = 0, packed = 0;
        if (!Number("format", 0, 8, 0, format) || !Number("packed", 0, 1, 0, packed)) return false;
        const testsupport::TileAnimImage picture = MakePanel(width, height, ColourFor(m_entry.name), m_entry.name, "", 0, 1);
        std::string folder, relative;
        if (!Folder(m_root, "Textures", folder, relative)) return false;
        const testsupport::TextureFileSpec spec =
            testsupport::MakeTextureFileSpec(picture, static_cast<std::uint32_t>(format), packed != 0);
        if (!Put(folder, m_entry.name + ".tex", testsupport::WriteTextureFile(spec))) return false;
        Record(relative, m_entry.name + ".tex");
        return true;
    }

    // A level of a global arena with its spawns, an automatic arena over the same bounds
    // with its props (when there are any), and solid walls.
    bool Level() {
        int width = 6400, height = 480;
        if (const std::string* bounds = m_entry.options.Find("bounds"))
            if (!ParseSize(*bounds, width, height)) return Fail("bad bounds " + *bounds);
        testsupport::FunArena global = testsupport::FunArena::Bounds(0, width, 0, height);
        global.name = "Global";
        global.spawns = Agents(m_entry.spawns);
        // Its right and bottom edges are inside it: the cells cover exactly the level.
        testsupport::FunArena props = testsupport::FunArena::Bounds(0, width - 1, 0, height - 1);
        props.name = "Props";
        props.spawns = Agents(m_entry.props);
        testsupport::FunWriter fun;
        fun.Global(global);
        if (!props.spawns.empty()) fun.AutomaticArena(props);
        if (!m_entry.walls.empty()) {
            std::vector<testsupport::FunShape> boxes;
            for (const RectEntry::Box& b : m_entry.walls)
                boxes.push_back(testsupport::FunShape::Box(b.left, b.top, b.right, b.bottom));
            fun.Wall(testsupport::FunGeometry::Solid(boxes));
        }
        std::string folder, relative;
        if (!Folder(m_root, "Levels", folder, relative)) return false;
        if (!Put(folder, m_entry.name + ".fun", Bytes(fun.Text()))) return false;
        Record(relative, m_entry.name + ".fun");
        return true;
    }

    static std::vector<testsupport::FunSpawn> Agents(const std::vector<SpawnEntry>& entries) {
        std::vector<testsupport::FunSpawn> agents;
        for (const SpawnEntry& spawn : entries) {
            testsupport::FunSpawn agent = testsupport::FunSpawn::At(spawn.type, spawn.x, spawn.y);
            for (const auto& attribute : spawn.attributes) agent.With(attribute.first, attribute.second);
            if (spawn.style) agent.Style(spawn.style);
            agents.push_back(agent);
        }
        return agents;
    }

    // A downloaded-content pack: its description, and the folder its files go into.
    bool Pack() {
        const std::string* id = m_entry.options.Find("id");
        const std::string* shortName = m_entry.options.Find("short");
        // The device keys a pack by six characters from the 17th of its package id.
        if (!id || id->size() < 22) return Fail("a pack needs id= of at least 22 characters");
        const std::string folder = PackFolder(m_out, m_entry.name);
        if (!MakeFolders(folder + "/Files")) return false;
        const std::string text = "PackageId=" + *id + "\nShortName=" + (shortName ? *shortName : m_entry.name) + "\n";
        if (!Put(folder, "meta.inf", Bytes(text), folder + "/meta.inf")) return false;
        m_written.push_back("Packs/" + m_entry.name + "/meta.inf");
        return true;
    }

    bool Text() {
        const std::size_t slash = m_entry.name.rfind('/');
        const std::string relative = slash == std::string::npos ? std::string() : m_entry.name.substr(0, slash);
        const std::string file = slash == std::string::npos ? m_entry.name : m_entry.name.substr(slash + 1);
        if (!SafeName(file) || (!relative.empty() && !SafeFolder(relative))) return Fail("not a file inside the title");
        const std::string folder = relative.empty() ? m_out.title : m_out.title + "/" + relative;
        if (!MakeFolders(folder) || !Put(folder, file, Bytes(m_entry.text))) return false;
        Record(relative, file);
        return true;
    }

    const Entry& m_entry;
    const OutputFolders& m_out;
    const std::set<std::string>& m_packs;
    Writes& m_writes;
    std::vector<std::string>& m_written;
    std::string& m_error;
    std::string m_root; // the title folder, or the pack's "Files"
};

// Every entry in turn, stopping at the first that cannot be written.
bool WriteEntries(const Manifest& manifest, const OutputFolders& out, Writes& writes, std::vector<std::string>& written,
                  std::string& error, const volatile std::sig_atomic_t* stop) {
    std::string cause;
    for (const std::string& folder : {out.title, out.shared}) {
        if (!writes.MakeFolders(folder, cause)) {
            error = "cannot make " + folder + " (" + cause + ")";
            return false;
        }
    }
    std::set<std::string> seen;
    std::set<std::string> packs;
    for (const Entry& entry : manifest.entries) {
        if (stop && *stop) {
            error = "stopped";
            return false;
        }
        const std::size_t before = written.size();
        if (!EntryWriter(entry, out, packs, writes, written, error).Write()) return false;
        if (entry.kind == "pack") packs.insert(entry.name);
        const std::string* pack = entry.options.Find("pack");
        for (std::size_t i = before; i < written.size(); ++i) {
            const std::string key =
                (entry.kind == "shared" ? "shared:" : pack ? "pack " + *pack + ":" : "title:") + written[i];
            if (!seen.insert(key).second) {
                error = ListedAt(entry) + ": " + written[i] + " is written by two entries";
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool AnimLabelStyle(const Entry& anim, LabelStyle& style, std::string& fault) {
    style = LabelStyle();
    if (const std::string* scale = anim.options.Find("textscale")) {
        if (scale->size() != 1 || (*scale)[0] < '1' || (*scale)[0] > '4') {
            fault = "textscale is 1 to 4";
            return false;
        }
        style.maxScale = (*scale)[0] - '0';
    }
    if (const std::string* at = anim.options.Find("textat")) {
        if (*at != "top" && *at != "middle") {
            fault = "textat is top or middle";
            return false;
        }
        style.top = *at == "top";
    }
    return true;
}

std::string PackFolder(const OutputFolders& out, const std::string& pack) {
    if (!out.packs.empty()) return out.packs + "/" + pack;
    const std::size_t slash = out.title.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : out.title.substr(0, slash)) + "/Packs/" + pack;
}

bool WriteTitle(const Manifest& manifest, const OutputFolders& out, std::vector<std::string>& written,
                std::string& error, const volatile std::sig_atomic_t* stop, const std::vector<std::string>& made,
                Leftovers* leftovers) {
    Writes writes;
    writes.Adopt(made);
    writes.SweepInto(leftovers);
    const std::size_t before = written.size();
    if (WriteEntries(manifest, out, writes, written, error, stop) && writes.Commit(error)) return true;
    error += writes.Clear();
    written.resize(before);
    return false;
}

} // namespace titlegen
