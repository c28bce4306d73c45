#ifndef MW_MODELFILE_H
#define MW_MODELFILE_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/model/Material.h"
#include "engine/model/MeshRenderData.h"

namespace mw {

// The 84-byte header of a ".mmd" model file, as decoded. Offsets are byte offsets from the
// start of the file (0: none); the words the system does not use are not kept.
struct ModelFileHeader {
    static const std::uint32_t kSize = 84;

    std::uint32_t materialCount;
    std::uint32_t materialOffset;    // materialCount records of 172 bytes
    std::uint32_t auxOffset;         // not used
    std::uint32_t meshCount;
    std::uint32_t meshOffset;        // meshCount entries of 52 bytes
    std::uint32_t sequenceCount;
    std::uint32_t sequenceOffset;    // sequenceCount records of 60 bytes
    std::uint32_t keyFrameCount;
    std::uint32_t keyFrameOffset;    // keyFrameCount entries of 16 bytes
    std::uint32_t largestKeyFrame;   // bytes of the largest keyframe block: one cache slot
    std::uint32_t staticSize;        // bytes after the header that hold every table
    std::uint32_t aux2Offset;        // not used
    std::uint32_t keyFrameDataOffset; // where the keyframe blocks begin
};

// A cache slot of a streamed model file: the keyframe block it holds (its file offset and
// size; offset 0 and size 0 while never used) and how many users it has. A slot at count 0
// keeps its data until it is reused.
struct FileFrame {
    std::uint32_t fileOffset;
    std::uint32_t size;
    unsigned char* buffer; // largestKeyFrame bytes inside the model file's slot block
    std::uint32_t refCount;
};

// A keyframe entry: the block of vertex, colour and texture-coordinate arrays it owns
// (dataOffset is also the cache key when the file streams) and its table of per-mesh
// data. index and firstMeshData, worked out at load, are its place in the keyframe table
// and where its per-mesh entries sit in the model file's list.
struct KeyFrame {
    static const std::uint32_t kSize = 16;

    std::uint32_t dataSize;
    std::uint32_t dataOffset;
    std::uint32_t meshDataOffset;
    std::uint32_t index;
    std::uint32_t firstMeshData;
};

// A named run through keyframes. id is what ModelInstance::Play looks for (the name's
// hash); firstKey, worked out at load, is where its key list sits in the model file's list.
struct Sequence {
    static const std::uint32_t kSize = 60;

    std::uint32_t id;
    FixedPoint frameRate;      // frames per second
    std::uint32_t framesPerKey; // frames from one keyframe to the next
    std::uint32_t keyCount;
    std::uint32_t keyListOffset;
    std::uint8_t loop;
    std::uint32_t firstKey;
};

// A compressed vertex: one byte a coordinate (0 to 255, decompressed by its keyframe's
// scale and offset) and the index of its normal in g_NormalTable.
struct Vertex {
    static const std::uint32_t kSize = 4;

    std::uint8_t x;
    std::uint8_t y;
    std::uint8_t z;
    std::uint8_t normalIndex;
};

// One triangle, corners in the order stored. The vertex index selects the compressed
// vertex and the vertex colour of a keyframe; the other the texture coordinate.
struct ModelTriangle {
    static const std::uint32_t kSize = 12;

    std::uint16_t vertexIndex[3];
    std::uint16_t texCoordIndex[3];
};

// Part of a mesh drawn with one material. triangleOffset is the word as stored (it may be
// a marked offset); firstTriangle, worked out at load, is where the decoded triangles sit
// in the model file's list.
struct ModelSubMesh {
    static const std::uint32_t kSize = 12;

    std::uint32_t triangleCount;
    std::uint32_t triangleOffset;
    std::uint32_t materialIndex;
    std::uint32_t firstTriangle;
};

// A mesh entry of a model file: its sub-meshes. The last three fields are worked out at
// load: where its sub-meshes sit in the model file's list, and how many vertices and
// texture coordinates its triangles index (the length of its arrays in every keyframe).
struct ModelMesh {
    static const std::uint32_t kSize = 52;

    std::uint32_t subMeshCount;
    std::uint32_t subMeshOffset;
    std::uint32_t firstSubMesh;
    std::uint32_t vertexCount;
    std::uint32_t texCoordCount;
};

// One loaded ".mmd" model: meshes of sub-meshes and triangles, their materials, the
// keyframes that give every mesh its compressed vertices, and the sequences that run
// through the keyframes. The file is read whole, or (with cache slots, when it has more
// keyframes than slots) only its header and static part, the keyframe blocks being read
// into equal slots on demand.
//
// At load every table is decoded into records and every count, offset and size is checked
// against the file: a file that does not hold what it announces is refused with a debug
// line and the model file stays empty. Offsets stay offsets: the words addressing the
// vertex, colour and texture-coordinate arrays are kept as stored and resolved by
// FixupPointer, which tells a marked offset (bit 31) from a plain one by the word itself.
class ModelFile {
public:
    static const std::uint32_t kMarkedBit = 0x80000000u;
    // A file needing more than this many triangles, sub-meshes, keyframe mesh entries or
    // sequence keys is refused as too large.
    static const std::uint32_t kMaxEntries = 1u << 20;

    // Loads at once; the name is the path opened.
    ModelFile(const std::string& name, std::uint32_t slotCount);
    ~ModelFile();
    ModelFile(const ModelFile&) = delete;
    ModelFile& operator=(const ModelFile&) = delete;

    void Load(const std::string& name);
    // Frees the image and the slots and closes the file.
    void Unload();
    bool IsLoaded() const { return m_bLoaded; }
    bool IsStreaming() const { return m_CacheCount != 0; }

    ModelFile* AddRef();
    // True while references remain (the count was not 1). Never deletes the file.
    bool Release();

    // The array a stored word addresses, length bytes of it: a plain word or a marked one
    // below the keyframe blocks (or in a file read whole) is an offset into the image; a
    // marked one in a block resolves through the slot that holds all length bytes. Null
    // for 0, for a block not resident, and for anything outside the image.
    const unsigned char* FixupPointer(std::uint32_t word, std::uint64_t length) const;

    // The slot whose block starts at fileOffset; otherwise false with slot the last free
    // slot (or null when all are in use).
    bool FindFrame(std::uint32_t fileOffset, FileFrame*& slot);
    // Take and drop one use of a keyframe's block; only while streaming. A block that
    // finds no free slot stays absent.
    void LoadKeyFrame(const KeyFrame* keyFrame);
    void ReleaseKeyFrame(const KeyFrame* keyFrame);

    // The decoded records; null (or 0) past the end or without an image.
    const ModelFileHeader* GetHeader() const { return m_bLoaded ? &m_Header : nullptr; }
    std::uint32_t GetMaterialCount() const { return static_cast<std::uint32_t>(m_Materials.size()); }
    Material* GetMaterial(std::uint32_t index);
    const Material* GetMaterial(std::uint32_t index) const;
    std::uint32_t GetMeshCount() const { return static_cast<std::uint32_t>(m_Meshes.size()); }
    const ModelMesh* GetMesh(std::uint32_t index) const;
    const ModelSubMesh* GetSubMesh(const ModelMesh& mesh, std::uint32_t index) const;
    const ModelTriangle* GetTriangles(const ModelSubMesh& subMesh) const;
    std::uint32_t GetKeyFrameCount() const { return static_cast<std::uint32_t>(m_KeyFrames.size()); }
    const KeyFrame* GetKeyFrame(std::uint32_t index) const;
    // A keyframe's data for one mesh; null when the keyframe is null or has none for it.
    const MeshRenderData* GetMeshRenderData(const KeyFrame* keyFrame, std::uint32_t meshIndex) const;
    std::uint32_t GetSequenceCount() const { return static_cast<std::uint32_t>(m_Sequences.size()); }
    const Sequence* GetSequence(std::uint32_t index) const;
    // The first sequence with that id.
    const Sequence* FindSequence(std::uint32_t id) const;
    // Entry keyIndex of a sequence's key list.
    const KeyFrame* GetKey(const Sequence& sequence, std::uint32_t keyIndex) const;

    // The three arrays of one mesh in one keyframe, as long as its meshes index them. An
    // array in the keyframe blocks resolves only through the slot of a keyframe that names
    // the record (its block was checked for it), never through another block that happens
    // to hold the same bytes.
    const unsigned char* GetVertices(const MeshRenderData& data) const;
    const unsigned char* GetColors(const MeshRenderData& data) const;
    const unsigned char* GetTexCoords(const MeshRenderData& data) const;
    static Vertex ReadVertex(const unsigned char* vertices, std::uint32_t index);
    static void ReadTexCoord(const unsigned char* texCoords, std::uint32_t index, FixedPoint& s, FixedPoint& t);

    const std::string& GetName() const { return m_Name; }
    std::uint32_t GetNameHash() const { return m_NameHash; }
    std::uint32_t GetRefCount() const { return m_RefCount; }
    std::uint32_t GetCacheCount() const { return m_CacheCount; }
    const FileFrame* GetFrame(std::uint32_t slot) const { return slot < m_Frames.size() ? &m_Frames[slot] : nullptr; }

private:
    class Decoder;

    bool Refuse(const char* fault);
    // Whether a stored word addresses the keyframe blocks (read through the slots) rather
    // than the image: marked, non-zero, at or past where the blocks begin, in a streamed file.
    bool InBlocks(std::uint32_t word) const;
    bool CheckBlockNormals(const KeyFrame& keyFrame, const unsigned char* block) const;
    const unsigned char* ArrayInBlock(std::size_t record, std::uint32_t word, std::uint64_t length,
                                      std::uint32_t start, std::uint64_t size, const unsigned char* buffer) const;
    const unsigned char* ResolveArray(const MeshRenderData& data, std::uint32_t word, std::uint64_t length) const;

    std::string m_Name;
    std::uint32_t m_NameHash;
    std::uint32_t m_RefCount;
    std::uint32_t m_CacheCount;
    FILE* m_pFile;
    bool m_bLoaded;
    std::uint32_t m_FileSize;

    ModelFileHeader m_Header;
    std::unique_ptr<unsigned char[]> m_pImage; // the whole file, or header and static part
    std::uint32_t m_ImageSize;
    std::unique_ptr<unsigned char[]> m_pCacheBlock; // m_CacheCount slots of largestKeyFrame bytes
    std::vector<FileFrame> m_Frames;

    std::vector<Material> m_Materials;
    std::vector<ModelMesh> m_Meshes;
    std::vector<ModelSubMesh> m_SubMeshes;
    std::vector<ModelTriangle> m_Triangles;
    std::vector<KeyFrame> m_KeyFrames;
    std::vector<MeshRenderData> m_MeshData;
    std::vector<std::int32_t> m_KeyFrameMeshData; // per keyframe, per mesh: index in m_MeshData or -1
    // Per record of m_MeshData: the block offsets of the keyframes that name it.
    std::vector<std::vector<std::uint32_t>> m_MeshDataBlocks;
    std::vector<Sequence> m_Sequences;
    std::vector<std::uint32_t> m_Keys;           // key lists: keyframe indices
};

} // namespace mw

#endif
