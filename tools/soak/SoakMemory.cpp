#include "tools/soak/SoakMemory.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>

namespace soak {

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

double Mb(long kb) { return kb / 1024.0; }

// Resident memory of each run from its first sample at or past the warm-up: there, its
// peak and its last sample. A run whose samples stop there measured nothing.
std::string RssLines(const std::vector<RunMemory>& runs, std::uint32_t warmUp) {
    std::string text;
    long worstGrowth = 0;
    std::uint32_t measured = 0;
    std::uint32_t longest = 0;
    for (const RunMemory& run : runs) {
        longest = std::max(longest, run.frames);
        long warm = -1;
        long peak = -1;
        long last = -1;
        std::uint32_t warmFrame = 0;
        std::uint32_t lastFrame = 0;
        for (const auto& s : run.rss) {
            if (s.second < 0 || s.first < warmUp) continue;
            if (warm < 0) {
                warm = s.second;
                warmFrame = s.first;
            }
            peak = std::max(peak, s.second);
            last = s.second;
            lastFrame = s.first;
        }
        if (warm < 0 || lastFrame == warmFrame) continue;
        ++measured;
        worstGrowth = std::max(worstGrowth, peak - warm);
        text += Format("rss, seed %u run %u: %.1f MB at frame %u, peak %.1f MB, %.1f MB at frame %u; growth %.1f MB\n",
                       run.seed, run.index, Mb(warm), warmFrame, Mb(peak), Mb(last), lastFrame, Mb(peak - warm));
    }
    if (measured == 0) {
        return Format("memory not measured: no run played past the warm-up (frame %u) to a later sample; the "
                      "longest played %u frames\n",
                      warmUp, longest);
    }
    // Of the runs that played, as the frames' line counts them: a host cut before its first
    // frame is no run.
    const auto played = std::count_if(runs.begin(), runs.end(), [](const RunMemory& run) { return run.frames > 0; });
    return text + Format("largest growth after warm-up: %.1f MB (%u of %ld runs played past frame %u)\n",
                         Mb(worstGrowth), measured, static_cast<long>(played), warmUp);
}

struct SceneGrowth {
    std::uint32_t entries = 0;
    // Runs that entered it twice or more, and entries with one before them: without
    // either, its columns would claim a change of nothing.
    std::uint32_t runsTwice = 0;
    std::uint32_t entriesAfterOne = 0;
    // Between its first and last entries of each run, summed over the runs.
    long rss = 0;
    long inUse = 0;
    long held = 0;
    // From the entry before it to its own, summed over its entries.
    long rssOnEntry = 0;
    long heldOnEntry = 0;
};

bool Readable(const SceneMemorySample& s) { return s.rssKb >= 0 && s.heapInUseKb >= 0 && s.heapHeldKb >= 0; }

// Per scene: does memory at its entries climb from visit to visit, and does entering it
// (the scene before it played and left, this one loaded) leave memory behind?
std::string SceneLines(const std::vector<RunMemory>& runs, std::uint32_t warmUp) {
    std::map<std::uint32_t, SceneGrowth> scenes;
    SceneGrowth total;
    bool anyLine = false;
    for (const RunMemory& run : runs) {
        anyLine = anyLine || !run.scenes.empty();
        std::map<std::uint32_t, SceneMemorySample> first;
        std::map<std::uint32_t, SceneMemorySample> last;
        std::map<std::uint32_t, std::uint32_t> entries;
        const SceneMemorySample* before = nullptr;
        const SceneMemorySample* runFirst = nullptr;
        for (const SceneMemorySample& s : run.scenes) {
            if (s.frame < warmUp || !Readable(s)) continue;
            SceneGrowth& g = scenes[s.scene];
            ++g.entries;
            ++entries[s.scene];
            first.emplace(s.scene, s);
            last[s.scene] = s;
            if (before) {
                ++g.entriesAfterOne;
                g.rssOnEntry += s.rssKb - before->rssKb;
                g.heldOnEntry += s.heapHeldKb - before->heapHeldKb;
            }
            if (!runFirst) runFirst = &s;
            before = &s;
        }
        for (const auto& f : first) {
            if (entries[f.first] < 2) continue;
            SceneGrowth& g = scenes[f.first];
            const SceneMemorySample& l = last[f.first];
            ++g.runsTwice;
            g.rss += l.rssKb - f.second.rssKb;
            g.inUse += l.heapInUseKb - f.second.heapInUseKb;
            g.held += l.heapHeldKb - f.second.heapHeldKb;
        }
        if (runFirst && runFirst != before) {
            ++total.runsTwice;
            total.rss += before->rssKb - runFirst->rssKb;
            total.inUse += before->heapInUseKb - runFirst->heapInUseKb;
            total.held += before->heapHeldKb - runFirst->heapHeldKb;
        }
    }
    if (scenes.empty()) {
        return anyLine ? "memory at scene entries not measured: no scene was entered after the warm-up\n"
                       : "memory at scene entries not measured: the host wrote no memory lines\n";
    }
    std::string text =
        "memory at scene entries after the warm-up, MB: from a scene's first entry of a run to its last (summed\n"
        "over the runs), and on entering it (from the entry before, summed over its entries)\n"
        "scene entries | first to last:     rss  in use    held | on entering:     rss    held\n";
    for (const auto& e : scenes) {
        const SceneGrowth& g = e.second;
        text += Format("%5u %7u | ", e.first, g.entries);
        text += g.runsTwice ? Format("%14s %+7.1f %+7.1f %+7.1f", "", Mb(g.rss), Mb(g.inUse), Mb(g.held))
                            : Format("%38s", "not measured");
        text += " | ";
        text += g.entriesAfterOne ? Format("%12s %+7.1f %+7.1f", "", Mb(g.rssOnEntry), Mb(g.heldOnEntry))
                                  : Format("%28s", "not measured");
        text += "\n";
    }
    if (total.runsTwice == 0)
        return text + "from each run's first scene entry to its last: not measured, no run entered two scenes after the warm-up\n";
    text += Format("from each run's first scene entry to its last: rss %+.1f MB, heap in use %+.1f MB, heap held %+.1f "
                   "MB (free in the heap %+.1f MB)\n",
                   Mb(total.rss), Mb(total.inUse), Mb(total.held), Mb(total.held - total.inUse));
    return text;
}

// The figures that end both of the host's memory lines, from offset at: true when they
// are all there and the line ends with them.
bool ReadFigures(const std::string& line, int at, long& rssKb, long& inUseKb, long& heldKb) {
    int end = 0;
    return at > 0 &&
           std::sscanf(line.c_str() + at, ": rss %ld kB, heap in use %ld kB, heap held %ld kB%n", &rssKb, &inUseKb,
                       &heldKb, &end) == 3 &&
           static_cast<std::size_t>(at + end) == line.size();
}

} // namespace

bool ReadSceneMemoryLine(const std::string& line, SceneMemorySample& sample) {
    SceneMemorySample s;
    int at = 0;
    if (std::sscanf(line.c_str(), "mwhost: memory at scene %u frame %u%n", &s.scene, &s.frame, &at) != 2 ||
        !ReadFigures(line, at, s.rssKb, s.heapInUseKb, s.heapHeldKb)) {
        return false;
    }
    sample = s;
    return true;
}

bool ReadFrameMemoryLine(const std::string& line, std::uint32_t& frame, long& rssKb) {
    std::uint32_t f = 0;
    long rss = -1;
    long inUse = -1;
    long held = -1;
    int at = 0;
    if (std::sscanf(line.c_str(), "mwhost: memory at frame %u%n", &f, &at) != 1 ||
        !ReadFigures(line, at, rss, inUse, held)) {
        return false;
    }
    frame = f;
    rssKb = rss;
    return true;
}

std::string MemoryReport(const std::vector<RunMemory>& runs, std::uint32_t warmUp) {
    return RssLines(runs, warmUp) + SceneLines(runs, warmUp);
}

} // namespace soak
