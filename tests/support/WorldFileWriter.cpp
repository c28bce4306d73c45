/*
 * Turns a world description into the bytes of a ".world" file and its ".render" companion, and can
 * save the pair. The world bytes start as a zeroed header, followed by materials, tile records,
 * sub-mesh records and one closing word; the header is patched last, when the offsets are known.
 * Vertices go to the render chunks instead, and these are filled before the tile tables because
 * each sub-mesh record stores an offset into its chunk.
 */
#include "tests/support/WorldFileWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tools/writers/ByteWriter.h"
#include "tools/writers/ChunkedFileWriter.h"

namespace testsupport {

namespace {

// 16.16 fixed point, cut toward zero: 1.5 gives 98304. The value must lie from -32768 up to, but
// not including, 32768 to fit.
std::int32_t Fixed(double v) { return static_cast<std::int32_t>(v * 65536.0); }

// Wraps at 32 bits by unsigned arithmetic; "A" gives 5381 * 33 + 65 = 177638.
std::uint32_t Hash(const std::string& text) {
    std::uint32_t h = 5381;
    for (unsigned char c : text) h = h * 33u + c;
    return h;
}

// Bytes per vertex: 12 for the position, plus what each format bit adds, so format 7 takes 36.
// TileQuad must write the same layout, or the automatic triangle counts go wrong.
std::uint32_t VertexSize(std::uint32_t format) {
    return 12u + ((format & 1) ? 12u : 0u) + ((format & 2) ? 8u : 0u) + ((format & 4) ? 4u : 0u);
}

void WriteMaterial(ByteWriter& w, const MmdMaterial& m) {
    w.U32(m.id).U32(Hash(m.name)).Zeros(32);
    for (const std::array<double, 4>* c : {&m.ambient, &m.diffuse, &m.emission, &m.specular}) {
        for (double v : *c) w.S32(Fixed(v));
    }
    w.U32(0);
    // The cut to 31 characters keeps the name shorter than its 32-byte field.
    w.FixedString(m.texture.substr(0, 31), 32);
    w.S32(Fixed(m.texTranslate[0])).S32(Fixed(m.texTranslate[1])).S32(Fixed(m.texRotate));
    w.S32(Fixed(m.texScale[0])).S32(Fixed(m.texScale[1]));
    w.U8(0).U8(0).U8(m.wrapS).U8(m.wrapT).U8(m.decal).U8(m.normals).U8(m.colors).U8(m.alphaTest).U8(m.transparent);
    w.Zeros(3);
}

void Save(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void WorldFileImage::PatchU32(std::size_t offset, std::uint32_t value) {
    // Lowest byte first; at() throws when the patch would run past the end of the image.
    for (int i = 0; i < 4; ++i) world.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
}

WorldSpec MakeGridWorld(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    WorldSpec spec;
    MmdMaterial ground;
    ground.id = 1;
    ground.name = "Ground";
    spec.materials.push_back(ground);
    spec.cellCount = {{x, y, z}};
    spec.tiles.resize(static_cast<std::size_t>(x) * y * z);
    return spec;
}

WorldFileImage WriteWorldFile(const WorldSpec& spec) {
    WorldFileImage image;
    const std::size_t cells = static_cast<std::size_t>(spec.cellCount[0]) * spec.cellCount[1] * spec.cellCount[2];
    ByteWriter w;
    w.Zeros(wld::kHeaderSize);
    image.materialOffset = spec.materials.empty() ? 0 : static_cast<std::uint32_t>(w.Size());
    for (const MmdMaterial& m : spec.materials) WriteMaterial(w, m);

    // Chunks: every tile's vertices appended to the chunk it names.
    const WorldTileSpec empty;
    // A tile list shorter than the grid is allowed: the cells beyond it read as one shared empty
    // tile.
    auto tileAt = [&](std::size_t i) -> const WorldTileSpec& { return i < spec.tiles.size() ? spec.tiles[i] : empty; };
    auto chunkOf = [&](std::size_t i) {
        const std::uint32_t c = tileAt(i).chunkIndex;
        return c == WorldTileSpec::kOwnChunk ? static_cast<std::uint32_t>(i) : c;
    };
    // There is at least one chunk per cell, and more when a tile names a higher one: 4 cells with
    // a tile naming chunk 9 make 10 chunks.
    std::size_t chunkCount = cells;
    for (std::size_t i = 0; i < cells; ++i) chunkCount = std::max<std::size_t>(chunkCount, chunkOf(i) + 1u);
    image.chunks.assign(chunkCount, std::vector<unsigned char>());
    std::vector<std::vector<std::uint32_t>> dataOffsets(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        std::vector<unsigned char>& chunk = image.chunks[chunkOf(i)];
        for (const WorldSubMeshSpec& s : tileAt(i).subMeshes) {
            // The size is read before the vertices are appended, so it is where they start: after
            // 216 bytes from an earlier sub-mesh, the next gets 216. A given offset is recorded as
            // it is, though the vertices still go to the end.
            dataOffsets[i].push_back(s.dataOffset == WorldSubMeshSpec::kAuto ? static_cast<std::uint32_t>(chunk.size())
                                                                             : s.dataOffset);
            chunk.insert(chunk.end(), s.vertices.begin(), s.vertices.end());
        }
    }

    image.tileOffset = cells ? static_cast<std::uint32_t>(w.Size()) : 0;
    std::vector<std::size_t> tileRecords;
    for (std::size_t i = 0; i < cells; ++i) {
        const WorldTileSpec& t = tileAt(i);
        // Kept because a tile's sub-mesh offset is known only after all tile records are written.
        tileRecords.push_back(w.Size());
        for (double v : t.boundsMin) w.S32(Fixed(v));
        for (double v : t.boundsMax) w.S32(Fixed(v));
        w.U32(static_cast<std::uint32_t>(t.subMeshes.size())).U32(0).U32(chunkOf(i));
    }
    for (std::size_t i = 0; i < cells; ++i) {
        const WorldTileSpec& t = tileAt(i);
        const std::uint32_t at = t.subMeshes.empty() ? 0 : static_cast<std::uint32_t>(w.Size());
        image.subMeshOffsets.push_back(at);
        w.PatchU32(tileRecords[i] + wld::kTileSubMeshOffset, at);
        for (std::size_t k = 0; k < t.subMeshes.size(); ++k) {
            const WorldSubMeshSpec& s = t.subMeshes[k];
            // Whole triangles only: 216 bytes in format 7 give 216 / (3 * 36) = 2. A given count
            // is written even when it disagrees with the vertices.
            const std::uint32_t triangles =
                s.triangleCount == WorldSubMeshSpec::kAuto
                    ? static_cast<std::uint32_t>(s.vertices.size() / (3 * VertexSize(s.format)))
                    : s.triangleCount;
            w.U32(s.format).U32(triangles).U32(dataOffsets[i][k]).U32(0xC0C0C0C0u).U32(0).U32(s.material);
        }
    }
    const std::uint32_t aux = static_cast<std::uint32_t>(w.Size());
    w.U32(0xD0D0D0D0u);

    w.PatchU32(0, 0x31444C57u); // "WLD1": the first words are not read
    w.PatchU32(wld::kMaterialCount, static_cast<std::uint32_t>(spec.materials.size()));
    w.PatchU32(wld::kMaterialOffset, image.materialOffset);
    for (int a = 0; a < 3; ++a) {
        w.PatchU32(wld::kCellSize + 4 * a, static_cast<std::uint32_t>(spec.cellSize[a]));
        w.PatchU32(wld::kGridOrigin + 4 * a, static_cast<std::uint32_t>(spec.gridOrigin[a]));
        w.PatchU32(wld::kCellCount + 4 * a, spec.cellCount[a]);
    }
    w.PatchU32(wld::kTileOffset, image.tileOffset);
    w.PatchU32(wld::kAuxOffset, aux);
    // Copied after the last patch, so the image carries the finished header.
    image.world = w.Bytes();

    ChunkedFileWriter render;
    render.Compressed(spec.compressed);
    // Empty chunks are added too, so that the order of the chunks keeps matching the indexes in
    // the tile records.
    for (std::size_t c = 0; c < image.chunks.size(); ++c)
        render.AddChunk(Hash("Cell" + std::to_string(c)), image.chunks[c]);
    image.render = render.Build();
    return image;
}

// Both files share folder and base name, and existing ones are overwritten; the returned path is
// that of the ".world" file.
std::string SaveWorldImage(const std::string& folder, const std::string& name, const WorldFileImage& image) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".world";
    Save(path, image.world);
    Save(folder + "/" + name + ".render", image.render);
    return path;
}

std::string SaveWorld(const std::string& folder, const std::string& name, const WorldSpec& spec) {
    return SaveWorldImage(folder, name, WriteWorldFile(spec));
}

// Two triangles sharing the diagonal from (x0, y0) to (x1, y1), as six separate vertices with
// texture coordinates from 0 to 1. Format 7 gives 6 * 36 = 216 bytes.
std::vector<unsigned char> TileQuad(std::uint32_t format, double x0, double y0, double x1, double y1, double z,
                                    std::uint32_t rgba) {
    const double corners[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1},
                                  {x0, y0, 0, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    ByteWriter w;
    for (const double* c : corners) {
        w.S32(Fixed(c[0])).S32(Fixed(c[1])).S32(Fixed(z));
        // The normal is (0, 0, 1), 0x10000 being 1.0 in 16.16.
        if (format & 1) w.S32(0).S32(0).S32(0x10000);
        if (format & 2) w.S32(Fixed(c[2])).S32(Fixed(c[3]));
        // Red comes first, from the top byte: 0xFF800040 is written as FF 80 00 40.
        if (format & 4) w.U8(rgba >> 24).U8((rgba >> 16) & 0xFF).U8((rgba >> 8) & 0xFF).U8(rgba & 0xFF);
    }
    return w.Bytes();
}

} // namespace testsupport
