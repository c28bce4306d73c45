#ifndef TOOLS_WRITERS_FUNWRITER_H
#define TOOLS_WRITERS_FUNWRITER_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Generates ".fun" level files: plain text, a run of chunks, each its chunk id (the name
// hash of its kind, unsigned decimal) and its fields. Every chunk kind can be written,
// with LF or CRLF line ends, with totals that do not match the entries, with counts that
// promise more than follows, and cut short anywhere.
//
//   FunWriter fun;
//   FunArena global;
//   global.bounds = {0, 6400, 0, 480};
//   global.spawns.push_back(FunSpawn::At("SpawnPoint", 100, 400).With("id", FunHash("PlayerOne")));
//   fun.Global(global).Wall(FunGeometry::Solid({FunShape::Box(0, 440, 6400, 480)}));
//   SaveFun(dir / "Title/Levels", "Park1", fun.Text());

// The name hash of the engine (h = h * 33 + byte from 5381).
std::uint32_t FunHash(const std::string& name);

struct FunSpawn {
    std::uint32_t type = 0;      // element type id
    std::string name = "Spawn";  // not kept by the reader
    std::uint32_t style = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::vector<std::pair<std::uint32_t, std::int32_t>> attributes;

    static FunSpawn At(const std::string& kind, std::int32_t x, std::int32_t y);
    FunSpawn& With(const std::string& attribute, std::int32_t value);
    FunSpawn& WithKey(std::uint32_t key, std::int32_t value);
    FunSpawn& Style(std::uint32_t styleId);
};

struct FunAction {
    std::uint32_t agentIndex;
    std::uint32_t key;
    std::int32_t value;
};

struct FunBounds {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
};

// The body of an "Arena", "Global" or "AutomaticArena" chunk.
struct FunArena {
    std::string name = "Arena";
    std::uint32_t id = 0;
    FunBounds bounds;
    std::vector<FunSpawn> spawns;
    std::vector<std::vector<FunAction>> actionLists;
    // Added to the totals written (a bad sum when not 0).
    std::int64_t spawnCountAdjust = 0;
    std::int64_t attributeTotalAdjust = 0;
    std::int64_t actionTotalAdjust = 0;

    static FunArena Bounds(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom);
};

struct FunShape {
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    // Four corners from (left, top), horizontal edge first.
    static FunShape Box(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
};

// The body of a "Wall", "Ladder" or "PassThrough" chunk.
struct FunGeometry {
    std::string name = "Geometry";
    std::uint32_t id = 0;
    std::int32_t kind = 0;      // 0 solid, 1 open lines, 2 closed lines
    std::int32_t thickness = 8; // written only for kind 1
    std::vector<FunShape> shapes;
    std::int64_t shapeCountAdjust = 0;

    static FunGeometry Solid(const std::vector<FunShape>& shapes);
};

struct FunPathPoint {
    std::int32_t x, y, tangentX, tangentY, parameter, arcLength;
};

struct FunPath {
    std::vector<FunPathPoint> points;
    std::vector<std::pair<std::int32_t, std::uint32_t>> triggers;
    // A straight path through the points, arc lengths summed along it.
    static FunPath Through(const std::vector<std::pair<std::int32_t, std::int32_t>>& points);
};

struct FunStringTable {
    std::string name = "Strings";
    std::uint32_t id = 0;
    std::vector<std::string> lines;
    std::int64_t countAdjust = 0;
};

class FunWriter {
public:
    static const std::uint32_t kArena;
    static const std::uint32_t kGlobal;
    static const std::uint32_t kAutomaticArena;
    static const std::uint32_t kPath;
    static const std::uint32_t kWall;
    static const std::uint32_t kLadder;
    static const std::uint32_t kPassThrough;
    static const std::uint32_t kStringTable;

    FunWriter& Arena(const FunArena& arena);
    FunWriter& Global(const FunArena& arena);
    FunWriter& AutomaticArena(const FunArena& arena);
    FunWriter& Paths(const std::vector<FunPath>& paths, std::int64_t countAdjust = 0);
    FunWriter& Wall(const FunGeometry& geometry);
    FunWriter& Ladder(const FunGeometry& geometry);
    FunWriter& PassThrough(const FunGeometry& geometry);
    FunWriter& Strings(const FunStringTable& table);
    // Any chunk id followed by text as given (an unknown kind, or a hand-made body).
    FunWriter& Raw(std::uint32_t chunkId, const std::string& body);

    // The file, with "\n" or "\r\n" line ends; the last chunk ends with a line end.
    std::string Text(bool crlf = false) const;
    // Where each chunk's id starts in Text(crlf), for cutting a file inside a chunk.
    std::vector<std::size_t> ChunkOffsets(bool crlf = false) const;

private:
    FunWriter& Chunk(std::uint32_t id, const std::string& body);
    std::vector<std::string> m_Chunks; // id line and body, with "\n" line ends
};

std::string FunArenaBody(const FunArena& arena);
std::string FunGeometryBody(const FunGeometry& geometry);
std::string FunStringTableBody(const FunStringTable& table);
std::string FunPathBody(const std::vector<FunPath>& paths, std::int64_t countAdjust);

// The text cut after its first n characters.
std::string TruncateFun(const std::string& text, std::size_t n);
// Writes <folder>/<name>.fun (creating the folder); the path written.
std::string SaveFun(const std::string& folder, const std::string& name, const std::string& text);

} // namespace testsupport

#endif
