// Seeds for fuzz_level_file: levels with every chunk kind, in LF and CRLF, and damaged
// copies: cut inside each chunk, totals that do not add up, counts larger than the file,
// an unknown chunk, and grids that cannot be laid out or lie at the ends of the s32 range.
#include <string>
#include <vector>

#include "tests/support/FunWriter.h"
#include "tests/support/FuzzSeeds.h"

using namespace testsupport;

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

FunWriter Whole() {
    FunWriter fun;
    FunArena global = FunArena::Bounds(0, 1599, 0, 271);
    global.spawns.push_back(FunSpawn::At("SpawnPoint", 60, 200).With("id", 12).WithKey(0x760076C6u, 2));
    FunArena automatic = FunArena::Bounds(0, 1599, 0, 271);
    for (int i = 0; i < 4; ++i) automatic.spawns.push_back(FunSpawn::At("SpawnPoint", 100 + 400 * i, 200));
    FunArena numbered = FunArena::Bounds(0, 799, 0, 271);
    numbered.spawns.push_back(FunSpawn::At("SpawnPoint", 50, 50).With("index", 1));
    numbered.actionLists = {{{0, FunHash("enable"), 0}}, {{0, FunHash("index"), 3}, {5, FunHash("id"), 1}}};
    FunGeometry walls = FunGeometry::Solid({FunShape::Box(0, 230, 1600, 272)});
    FunShape slope;
    slope.points = {{1000, 230}, {1100, 180}, {1100, 230}};
    walls.shapes.push_back(slope);
    FunGeometry lines = FunGeometry::Solid({FunShape::Box(0, 0, 10, 10)});
    lines.kind = 1;
    FunStringTable strings;
    strings.lines = {"Sand Dollar", "Kelp", ""};
    fun.Global(global)
        .AutomaticArena(automatic)
        .Arena(numbered)
        .Wall(walls)
        .Wall(lines)
        .Ladder(FunGeometry::Solid({FunShape::Box(300, 100, 320, 230)}))
        .PassThrough(FunGeometry::Solid({FunShape::Box(500, 150, 560, 160)}))
        .Paths({FunPath::Through({{0, 0}, {100, 50}, {200, 0}})})
        .Strings(strings);
    return fun;
}

} // namespace

MW_FUZZ_SEEDS(level_file) {
    SeedList seeds;
    const FunWriter whole = Whole();
    for (bool crlf : {false, true}) {
        const std::string text = whole.Text(crlf);
        seeds.push_back(Bytes(text));
        // Cut inside every chunk.
        for (std::size_t offset : whole.ChunkOffsets(crlf)) seeds.push_back(Bytes(TruncateFun(text, offset + 14)));
    }
    FunArena badSums = FunArena::Bounds(0, 99, 0, 99);
    badSums.spawns.push_back(FunSpawn::At("SpawnPoint", 5, 5).With("id", 1));
    badSums.attributeTotalAdjust = 1;
    badSums.actionTotalAdjust = 2;
    seeds.push_back(Bytes(FunWriter().Arena(badSums).Text()));
    FunArena huge = FunArena::Bounds(0, 99, 0, 99);
    huge.spawnCountAdjust = 3000000000LL;
    seeds.push_back(Bytes(FunWriter().Global(huge).Text()));
    FunStringTable negative;
    negative.lines = {"a"};
    negative.countAdjust = -3;
    seeds.push_back(Bytes(FunWriter().Strings(negative).Text(true)));
    seeds.push_back(Bytes(FunWriter().Raw(12345, "Mystery 0\n").Global(FunArena::Bounds(0, 9, 0, 9)).Text()));
    seeds.push_back(Bytes(FunWriter().Raw(12345, "Mystery\n").Global(FunArena::Bounds(0, 9, 0, 9)).Text()));
    seeds.push_back(Bytes(FunWriter().AutomaticArena(FunArena::Bounds(500, 100, 0, 10)).Text()));
    // Grids at the ends of the s32 range: one whose cells would reach past it, and ones
    // that just fit, with a prop so that their cells are switched.
    seeds.push_back(Bytes(FunWriter().AutomaticArena(FunArena::Bounds(2147483000, 2147483647, 0, 99)).Text()));
    FunArena highest = FunArena::Bounds(2147483000, 2147483646, 0, 99);
    highest.spawns.push_back(FunSpawn::At("SpawnPoint", 10, 10));
    FunArena lowest = FunArena::Bounds(0, 99, -2147483647 - 1, -2147483000);
    lowest.spawns.push_back(FunSpawn::At("SpawnPoint", 10, 10));
    seeds.push_back(Bytes(FunWriter().AutomaticArena(highest).Global(lowest).Text()));
    seeds.push_back(Bytes(FunWriter().Global(highest).AutomaticArena(lowest).Text()));
    seeds.push_back(Bytes(FunWriter().Paths({}, 1000000).Text()));
    return seeds;
}
