#include "tools/writers/FunWriter.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace testsupport {

namespace {

std::string N(std::int64_t v) { return std::to_string(v); }

std::string ToCrlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

} // namespace

std::uint32_t FunHash(const std::string& name) {
    std::uint32_t h = 5381;
    for (unsigned char c : name) h = h * 33u + c;
    return h;
}

const std::uint32_t FunWriter::kArena = FunHash("Arena");
const std::uint32_t FunWriter::kGlobal = FunHash("Global");
const std::uint32_t FunWriter::kAutomaticArena = FunHash("AutomaticArena");
const std::uint32_t FunWriter::kPath = FunHash("Path");
const std::uint32_t FunWriter::kWall = FunHash("Wall");
const std::uint32_t FunWriter::kLadder = FunHash("Ladder");
const std::uint32_t FunWriter::kPassThrough = FunHash("PassThrough");
const std::uint32_t FunWriter::kStringTable = FunHash("StringTable");

FunSpawn FunSpawn::At(const std::string& kind, std::int32_t x, std::int32_t y) {
    FunSpawn s;
    s.type = FunHash(kind);
    s.name = kind;
    s.x = x;
    s.y = y;
    return s;
}

FunSpawn& FunSpawn::With(const std::string& attribute, std::int32_t value) {
    return WithKey(FunHash(attribute), value);
}

FunSpawn& FunSpawn::WithKey(std::uint32_t key, std::int32_t value) {
    attributes.push_back({key, value});
    return *this;
}

FunSpawn& FunSpawn::Style(std::uint32_t styleId) {
    style = styleId;
    return *this;
}

FunArena FunArena::Bounds(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
    FunArena a;
    a.bounds = {left, right, top, bottom};
    return a;
}

FunShape FunShape::Box(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    FunShape s;
    s.points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return s;
}

FunGeometry FunGeometry::Solid(const std::vector<FunShape>& shapes) {
    FunGeometry g;
    g.shapes = shapes;
    return g;
}

FunPath FunPath::Through(const std::vector<std::pair<std::int32_t, std::int32_t>>& points) {
    FunPath p;
    std::int64_t arc = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            const double dx = points[i].first - points[i - 1].first;
            const double dy = points[i].second - points[i - 1].second;
            // Arc lengths must grow, so a repeated point still adds one.
            arc += std::max<std::int64_t>(1, std::llround(std::hypot(dx, dy)));
        }
        const std::int32_t parameter = points.size() > 1 ? static_cast<std::int32_t>(i * 100 / (points.size() - 1)) : 0;
        p.points.push_back({points[i].first, points[i].second, 1, 0, parameter, static_cast<std::int32_t>(arc)});
    }
    return p;
}

std::string FunArenaBody(const FunArena& a) {
    std::int64_t attributes = 0;
    for (const FunSpawn& s : a.spawns) attributes += static_cast<std::int64_t>(s.attributes.size());
    std::int64_t actions = 0;
    for (const auto& list : a.actionLists) actions += static_cast<std::int64_t>(list.size());
    std::string t = a.name + " " + N(a.id) + "\n";
    t += N(a.bounds.left) + " " + N(a.bounds.right) + " " + N(a.bounds.top) + " " + N(a.bounds.bottom) + "\n";
    t += N(static_cast<std::int64_t>(a.spawns.size()) + a.spawnCountAdjust) + " " +
         N(attributes + a.attributeTotalAdjust) + " " + N(static_cast<std::int64_t>(a.actionLists.size())) + " " +
         N(actions + a.actionTotalAdjust) + "\n";
    for (const FunSpawn& s : a.spawns) {
        t += N(s.type) + " " + s.name + " " + N(s.style) + " " + N(static_cast<std::int64_t>(s.attributes.size())) +
             " " + N(s.x) + " " + N(s.y);
        for (const auto& kv : s.attributes) t += " " + N(kv.first) + " " + N(kv.second);
        t += "\n";
    }
    if (!a.actionLists.empty()) {
        for (std::size_t i = 0; i < a.actionLists.size(); ++i)
            t += (i ? " " : "") + N(static_cast<std::int64_t>(a.actionLists[i].size()));
        t += "\n";
    }
    for (const auto& list : a.actionLists) {
        for (const FunAction& action : list) {
            t += N(action.agentIndex) + " " + N(action.key) + " " + N(action.value) + "\n";
        }
    }
    return t;
}

std::string FunGeometryBody(const FunGeometry& g) {
    std::string t = g.name + " " + N(g.id) + " " + N(g.kind);
    if (g.kind == 1) t += " " + N(g.thickness);
    t += " " + N(static_cast<std::int64_t>(g.shapes.size()) + g.shapeCountAdjust) + "\n";
    for (const FunShape& s : g.shapes) {
        t += N(static_cast<std::int64_t>(s.points.size()));
        for (const auto& p : s.points) t += " " + N(p.first) + " " + N(p.second);
        t += "\n";
    }
    return t;
}

std::string FunStringTableBody(const FunStringTable& table) {
    std::string t = table.name + " " + N(table.id) + " " +
                    N(static_cast<std::int64_t>(table.lines.size()) + table.countAdjust) + "\n";
    for (const std::string& line : table.lines) t += line + "\n";
    return t;
}

std::string FunPathBody(const std::vector<FunPath>& paths, std::int64_t countAdjust) {
    std::string t = "Paths 0 " + N(static_cast<std::int64_t>(paths.size()) + countAdjust) + "\n";
    for (const FunPath& p : paths) {
        t += N(static_cast<std::int64_t>(p.points.size())) + "\n";
        for (const FunPathPoint& q : p.points) {
            t += N(q.x) + " " + N(q.y) + " " + N(q.tangentX) + " " + N(q.tangentY) + " " + N(q.parameter) + " " +
                 N(q.arcLength) + "\n";
        }
        t += N(static_cast<std::int64_t>(p.triggers.size())) + "\n";
        for (const auto& trigger : p.triggers) t += N(trigger.first) + " " + N(trigger.second) + "\n";
    }
    return t;
}

FunWriter& FunWriter::Chunk(std::uint32_t id, const std::string& body) {
    m_Chunks.push_back(N(id) + "\n" + body);
    return *this;
}

FunWriter& FunWriter::Arena(const FunArena& arena) { return Chunk(kArena, FunArenaBody(arena)); }
FunWriter& FunWriter::Global(const FunArena& arena) { return Chunk(kGlobal, FunArenaBody(arena)); }
FunWriter& FunWriter::AutomaticArena(const FunArena& arena) { return Chunk(kAutomaticArena, FunArenaBody(arena)); }
FunWriter& FunWriter::Paths(const std::vector<FunPath>& paths, std::int64_t countAdjust) {
    return Chunk(kPath, FunPathBody(paths, countAdjust));
}
FunWriter& FunWriter::Wall(const FunGeometry& geometry) { return Chunk(kWall, FunGeometryBody(geometry)); }
FunWriter& FunWriter::Ladder(const FunGeometry& geometry) { return Chunk(kLadder, FunGeometryBody(geometry)); }
FunWriter& FunWriter::PassThrough(const FunGeometry& geometry) {
    return Chunk(kPassThrough, FunGeometryBody(geometry));
}
FunWriter& FunWriter::Strings(const FunStringTable& table) { return Chunk(kStringTable, FunStringTableBody(table)); }
FunWriter& FunWriter::Raw(std::uint32_t chunkId, const std::string& body) { return Chunk(chunkId, body); }

std::string FunWriter::Text(bool crlf) const {
    std::string text;
    for (const std::string& chunk : m_Chunks) text += chunk;
    return crlf ? ToCrlf(text) : text;
}

std::vector<std::size_t> FunWriter::ChunkOffsets(bool crlf) const {
    std::vector<std::size_t> offsets;
    std::size_t at = 0;
    for (const std::string& chunk : m_Chunks) {
        offsets.push_back(at);
        at += crlf ? ToCrlf(chunk).size() : chunk.size();
    }
    return offsets;
}

std::string TruncateFun(const std::string& text, std::size_t n) {
    return text.substr(0, n < text.size() ? n : text.size());
}

std::string SaveFun(const std::string& folder, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".fun";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

} // namespace testsupport
