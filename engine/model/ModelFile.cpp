#include "engine/model/ModelFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/files/ByteReader.h"
#include "engine/files/FileSystem.h"
#include "engine/math/NormalTable.h"

namespace mw {

namespace {

// A sequence interval longer than this cannot be weighted in 16.16 milliseconds.
const std::uint64_t kLongestInterval = 32767;
const std::uint32_t kMostFramesPerKey = 32;

std::uint32_t Unmarked(std::uint32_t word) { return word & ~ModelFile::kMarkedBit; }
bool IsMarked(std::uint32_t word) { return (word & ModelFile::kMarkedBit) != 0; }

// Whether length bytes at file offset o lie wholly inside the block of size bytes at start.
bool InsideBlock(std::uint32_t o, std::uint64_t length, std::uint32_t start, std::uint64_t size) {
    return o >= start && static_cast<std::uint64_t>(o - start) + length <= size;
}

// Milliseconds of frames at a 16.16 rate, as the instance works them out.
std::uint64_t IntervalMs(std::uint32_t frames, std::int32_t rateRaw) {
    return (static_cast<std::uint64_t>(frames) * 1000u * 65536u) / static_cast<std::uint32_t>(rateRaw);
}

} // namespace

// Decodes the image into the model file's records, checking each against the bytes held.
// The tables are walked in dependency order (materials before the sub-meshes that name
// them, meshes before the keyframes whose arrays they size), so every index is checked
// against a table already read. Nothing is trusted from the header alone: a count is
// only believed once the bytes it claims are known to be there.
class ModelFile::Decoder {
public:
    explicit Decoder(ModelFile& file)
        : m_File(file), m_Reader(file.m_pImage.get(), file.m_ImageSize), m_Header(file.m_Header) {}

    bool Run() {
        return Materials() && Meshes() && KeyFrames() && Sequences();
    }

private:
    bool Fail(const char* fault) { return m_File.Refuse(fault); }

    // count records of size bytes at offset, inside the image. Offset 0 means "no table",
    // which only an empty table may have; the 32-bit limit keeps offset arithmetic in range
    // on the device, where offsets are 32-bit.
    bool Table(std::uint32_t offset, std::uint64_t count, std::uint32_t size) const {
        if (count == 0) return true;
        return offset != 0 && m_Reader.Has(offset, static_cast<std::size_t>(count * size)) &&
               count * size <= 0xFFFFFFFFu;
    }

    bool Materials() {
        if (!Table(m_Header.materialOffset, m_Header.materialCount, Material::kRecordSize))
            return Fail("Material table outside the file");
        m_File.m_Materials.resize(m_Header.materialCount);
        for (std::uint32_t i = 0; i < m_Header.materialCount; ++i) {
            ByteReader r(m_File.m_pImage.get(), m_File.m_ImageSize);
            r.Seek(m_Header.materialOffset + i * Material::kRecordSize);
            m_File.m_Materials[i].Read(r);
        }
        return true;
    }

    bool Meshes() {
        if (!Table(m_Header.meshOffset, m_Header.meshCount, ModelMesh::kSize)) return Fail("Mesh table outside the file");
        m_File.m_Meshes.resize(m_Header.meshCount);
        for (std::uint32_t i = 0; i < m_Header.meshCount; ++i) {
            ModelMesh& mesh = m_File.m_Meshes[i];
            // The file stores no vertex counts: they are the highest index the triangles
            // use, worked out below, so the arrays can be checked against what is drawn.
            const std::size_t at = m_Header.meshOffset + static_cast<std::size_t>(i) * ModelMesh::kSize;
            mesh.subMeshCount = m_Reader.U32At(at + 44);
            mesh.subMeshOffset = m_Reader.U32At(at + 48);
            mesh.firstSubMesh = static_cast<std::uint32_t>(m_File.m_SubMeshes.size());
            mesh.vertexCount = 0;
            mesh.texCoordCount = 0;
            if (!Table(mesh.subMeshOffset, mesh.subMeshCount, ModelSubMesh::kSize))
                return Fail("Sub-mesh table outside the file");
            if (mesh.subMeshCount > kMaxEntries - m_File.m_SubMeshes.size()) return Fail("Too many sub-meshes");
            for (std::uint32_t s = 0; s < mesh.subMeshCount; ++s) {
                if (!SubMesh(mesh, mesh.subMeshOffset + s * ModelSubMesh::kSize)) return false;
            }
        }
        return true;
    }

    bool SubMesh(ModelMesh& mesh, std::uint32_t at) {
        ModelSubMesh sub;
        sub.triangleCount = m_Reader.U32At(at);
        sub.triangleOffset = m_Reader.U32At(at + 4);
        sub.materialIndex = m_Reader.U32At(at + 8);
        sub.firstTriangle = static_cast<std::uint32_t>(m_File.m_Triangles.size());
        if (sub.materialIndex >= m_Header.materialCount) return Fail("Sub-mesh names a material past the table");
        // Triangles always lie in the image: a streamed file keeps them in its static part.
        if (!Table(Unmarked(sub.triangleOffset), sub.triangleCount, ModelTriangle::kSize))
            return Fail("Triangles outside the file");
        if (sub.triangleCount > kMaxEntries - m_File.m_Triangles.size()) return Fail("Too many triangles");
        ByteReader r(m_File.m_pImage.get(), m_File.m_ImageSize);
        r.Seek(Unmarked(sub.triangleOffset));
        for (std::uint32_t t = 0; t < sub.triangleCount; ++t) {
            ModelTriangle tri;
            for (std::uint16_t& v : tri.vertexIndex) {
                v = r.U16();
                mesh.vertexCount = std::max<std::uint32_t>(mesh.vertexCount, v + 1u);
            }
            for (std::uint16_t& c : tri.texCoordIndex) {
                c = r.U16();
                mesh.texCoordCount = std::max<std::uint32_t>(mesh.texCoordCount, c + 1u);
            }
            m_File.m_Triangles.push_back(tri);
        }
        m_File.m_SubMeshes.push_back(sub);
        return true;
    }

    bool KeyFrames() {
        if (!Table(m_Header.keyFrameOffset, m_Header.keyFrameCount, KeyFrame::kSize))
            return Fail("Keyframe table outside the file");
        if (m_Header.keyFrameDataOffset > m_File.m_FileSize) return Fail("Keyframe blocks start past the end");
        if (m_File.m_CacheCount != 0 && m_Header.largestKeyFrame > m_File.m_FileSize)
            return Fail("Largest keyframe larger than the file");
        if (static_cast<std::uint64_t>(m_Header.keyFrameCount) * m_Header.meshCount > kMaxEntries)
            return Fail("Too many keyframe meshes");
        m_File.m_KeyFrames.resize(m_Header.keyFrameCount);
        m_File.m_KeyFrameMeshData.assign(static_cast<std::size_t>(m_Header.keyFrameCount) * m_Header.meshCount, -1);
        for (std::uint32_t i = 0; i < m_Header.keyFrameCount; ++i) {
            KeyFrame& k = m_File.m_KeyFrames[i];
            const std::size_t at = m_Header.keyFrameOffset + static_cast<std::size_t>(i) * KeyFrame::kSize;
            k.dataSize = m_Reader.U32At(at);
            k.dataOffset = m_Reader.U32At(at + 4);
            k.meshDataOffset = m_Reader.U32At(at + 8);
            k.index = i;
            k.firstMeshData = i * m_Header.meshCount;
            if (k.dataSize > m_Header.largestKeyFrame) return Fail("Keyframe block larger than the largest");
            if (k.dataSize != 0 && (k.dataOffset < ModelFileHeader::kSize ||
                                    static_cast<std::uint64_t>(k.dataOffset) + k.dataSize > m_File.m_FileSize))
                return Fail("Keyframe block outside the file");
            if (!Table(k.meshDataOffset, m_Header.meshCount, 4)) return Fail("Keyframe mesh table outside the file");
            for (std::uint32_t m = 0; m < m_Header.meshCount; ++m) {
                const std::uint32_t offset = m_Reader.U32At(k.meshDataOffset + m * 4u);
                if (offset == 0) continue;
                if (!MeshData(k, m, offset)) return false;
            }
        }
        return true;
    }

    bool MeshData(const KeyFrame& k, std::uint32_t meshIndex, std::uint32_t offset) {
        if (!Table(offset, 1, MeshRenderData::kSize)) return Fail("Keyframe mesh data outside the file");
        // Keyframes that do not move a mesh point at the same record: decode it once and
        // let every user share it, growing its counts to the largest mesh that uses it.
        std::map<std::uint32_t, std::int32_t>::iterator found = m_MeshDataAt.find(offset);
        if (found == m_MeshDataAt.end()) {
            ByteReader r(m_File.m_pImage.get(), m_File.m_ImageSize);
            r.Seek(offset);
            MeshRenderData d;
            FixedPoint* fields[4] = {d.scale, d.offset, d.boundsMin, d.boundsMax};
            for (FixedPoint* f : fields) {
                for (int c = 0; c < 3; ++c) f[c] = FixedPoint::FromRaw(r.S32());
            }
            d.vertexOffset = r.U32();
            d.colorOffset = r.U32();
            d.texCoordOffset = r.U32();
            d.vertexCount = 0;
            d.texCoordCount = 0;
            found = m_MeshDataAt.emplace(offset, static_cast<std::int32_t>(m_File.m_MeshData.size())).first;
            m_File.m_MeshData.push_back(d);
            m_File.m_MeshDataBlocks.emplace_back();
        }
        MeshRenderData& d = m_File.m_MeshData[static_cast<std::size_t>(found->second)];
        const ModelMesh& mesh = m_File.m_Meshes[meshIndex];
        // Every use must find the arrays its mesh indexes, in the image or in its own block.
        if (!Array(k, d.vertexOffset, mesh.vertexCount, Vertex::kSize, true) ||
            !Array(k, d.colorOffset, mesh.vertexCount, 4, false) ||
            !Array(k, d.texCoordOffset, mesh.texCoordCount, 8, false))
            return false;
        d.vertexCount = std::max(d.vertexCount, mesh.vertexCount);
        d.texCoordCount = std::max(d.texCoordCount, mesh.texCoordCount);
        std::vector<std::uint32_t>& blocks = m_File.m_MeshDataBlocks[static_cast<std::size_t>(found->second)];
        if (k.dataSize != 0 && std::find(blocks.begin(), blocks.end(), k.dataOffset) == blocks.end())
            blocks.push_back(k.dataOffset);
        m_File.m_KeyFrameMeshData[k.firstMeshData + meshIndex] = found->second;
        return true;
    }

    bool Array(const KeyFrame& k, std::uint32_t word, std::uint32_t count, std::uint32_t size, bool vertices) {
        // A marked word is an offset into the keyframe's own block, which a streamed file
        // loads on demand; an unmarked one (or any word of a file held whole) is in the image.
        const std::uint32_t o = Unmarked(word);
        if (o == 0 || count == 0) return true; // none, or nothing indexes it
        const std::uint64_t length = static_cast<std::uint64_t>(count) * size;
        if (!m_File.InBlocks(word)) {
            if (!m_Reader.Has(o, static_cast<std::size_t>(length))) return Fail("Array outside the file");
            if (vertices && !Normals(m_File.m_pImage.get() + o, count)) return Fail("Vertex normal past the table");
            return true;
        }
        if (!InsideBlock(o, length, k.dataOffset, k.dataSize)) return Fail("Array outside its keyframe block");
        return true;
    }

public:
    static bool Normals(const unsigned char* vertices, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (vertices[i * Vertex::kSize + 3] >= kNormalTableSize) return false;
        }
        return true;
    }

private:
    bool Sequences() {
        if (!Table(m_Header.sequenceOffset, m_Header.sequenceCount, Sequence::kSize))
            return Fail("Sequence table outside the file");
        m_File.m_Sequences.resize(m_Header.sequenceCount);
        for (std::uint32_t i = 0; i < m_Header.sequenceCount; ++i) {
            Sequence& s = m_File.m_Sequences[i];
            const std::size_t at = m_Header.sequenceOffset + static_cast<std::size_t>(i) * Sequence::kSize;
            s.id = m_Reader.U32At(at);
            s.frameRate = FixedPoint::FromRaw(static_cast<std::int32_t>(m_Reader.U32At(at + 36)));
            s.framesPerKey = m_Reader.U32At(at + 44);
            s.keyCount = m_Reader.U32At(at + 48);
            s.keyListOffset = m_Reader.U32At(at + 52);
            s.loop = static_cast<std::uint8_t>(m_Reader.U32At(at + 56) & 0xFF);
            s.firstKey = static_cast<std::uint32_t>(m_File.m_Keys.size());
            if (s.keyCount == 0) return Fail("Sequence without keyframes");
            if (!Timing(s)) return Fail("Sequence timing out of range");
            if (!Table(s.keyListOffset, s.keyCount, 4)) return Fail("Key list outside the file");
            if (s.keyCount > kMaxEntries - m_File.m_Keys.size()) return Fail("Too many sequence keys");
            // Key lists hold file offsets of keyframe records; they become indices here so
            // that a bad list cannot point between records or past the table.
            for (std::uint32_t k = 0; k < s.keyCount; ++k) {
                const std::uint32_t entry = m_Reader.U32At(s.keyListOffset + k * 4u);
                const std::uint32_t from = entry - m_Header.keyFrameOffset;
                if (entry < m_Header.keyFrameOffset || from % KeyFrame::kSize != 0 ||
                    from / KeyFrame::kSize >= m_Header.keyFrameCount)
                    return Fail("Key list names no keyframe entry");
                m_File.m_Keys.push_back(from / KeyFrame::kSize);
            }
        }
        return true;
    }

    // Every interval must last 1 to 32767 ms.
    static bool Timing(const Sequence& s) {
        if (s.frameRate <= FixedPoint() || s.framesPerKey == 0 || s.framesPerKey > kMostFramesPerKey) return false;
        const std::uint32_t lastFrames = s.keyCount % s.framesPerKey;
        for (std::uint32_t frames : {s.framesPerKey, lastFrames}) {
            if (frames == 0) continue;
            const std::uint64_t ms = IntervalMs(frames, s.frameRate.Raw());
            if (ms == 0 || ms > kLongestInterval) return false;
        }
        return true;
    }

    ModelFile& m_File;
    ByteReader m_Reader;
    const ModelFileHeader& m_Header;
    std::map<std::uint32_t, std::int32_t> m_MeshDataAt;
};

ModelFile::ModelFile(const std::string& name, std::uint32_t slotCount)
    : m_Name(), m_NameHash(0), m_RefCount(0), m_CacheCount(slotCount), m_pFile(nullptr), m_bLoaded(false),
      m_FileSize(0), m_Header(), m_ImageSize(0) {
    Load(name);
}

ModelFile::~ModelFile() { Unload(); }

bool ModelFile::Refuse(const char* fault) { return RefuseAsset("ModelFile::Load", m_Name.c_str(), "%s", fault); }

void ModelFile::Load(const std::string& name) {
    const std::uint32_t slots = m_CacheCount;
    Unload();
    m_CacheCount = slots;
    m_Name = name;
    m_NameHash = HashString(name.c_str());

    m_pFile = FileSystem::FileOpen(name, "rb");
    if (!m_pFile) {
        Refuse("Cannot open the file");
        return;
    }
    unsigned char raw[ModelFileHeader::kSize];
    if (!FileSystem::GetRegularFileSize(m_pFile, m_FileSize) ||
        FileSystem::FileRead(raw, 1, ModelFileHeader::kSize, m_pFile) != ModelFileHeader::kSize) {
        Refuse("Header cut short");
        Unload();
        return;
    }
    ByteReader r(raw, sizeof raw);
    r.Skip(12);
    ModelFileHeader& h = m_Header;
    h.materialCount = r.U32();
    h.materialOffset = r.U32();
    h.auxOffset = r.U32();
    h.meshCount = r.U32();
    h.meshOffset = r.U32();
    h.sequenceCount = r.U32();
    h.sequenceOffset = r.U32();
    h.keyFrameCount = r.U32();
    h.keyFrameOffset = r.U32();
    h.largestKeyFrame = r.U32();
    r.Skip(16);
    h.staticSize = r.U32();
    h.aux2Offset = r.U32();
    r.Skip(4);
    h.keyFrameDataOffset = r.U32();

    // A file with no more keyframes than slots is read whole.
    if (h.keyFrameCount <= m_CacheCount) m_CacheCount = 0;
    const std::uint64_t imageSize =
        m_CacheCount == 0 ? m_FileSize : static_cast<std::uint64_t>(ModelFileHeader::kSize) + h.staticSize;
    if (imageSize > m_FileSize) {
        Refuse("Static part longer than the file");
        Unload();
        return;
    }
    m_ImageSize = static_cast<std::uint32_t>(imageSize);
    m_pImage.reset(new (std::nothrow) unsigned char[m_ImageSize]);
    FileSystem::FileRewind(m_pFile);
    if (!m_pImage || FileSystem::FileRead(m_pImage.get(), 1, m_ImageSize, m_pFile) != m_ImageSize) {
        Refuse(m_pImage ? "Reading error" : "Out of memory");
        Unload();
        return;
    }
    if (!Decoder(*this).Run()) {
        Unload();
        return;
    }
    if (m_CacheCount != 0) {
        const std::uint64_t blockSize = static_cast<std::uint64_t>(m_CacheCount) * h.largestKeyFrame;
        if (blockSize > 0xFFFFFFFFu) {
            Refuse("Cache slots too large");
            Unload();
            return;
        }
        m_pCacheBlock.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(blockSize)]);
        if (!m_pCacheBlock) {
            Refuse("Out of memory for the cache slots");
            Unload();
            return;
        }
        m_Frames.resize(m_CacheCount);
        for (std::uint32_t i = 0; i < m_CacheCount; ++i) {
            m_Frames[i] = FileFrame{0, 0, m_pCacheBlock.get() + static_cast<std::size_t>(i) * h.largestKeyFrame, 0};
        }
    }
    m_bLoaded = true;
}

void ModelFile::Unload() {
    if (m_pFile) FileSystem::FileClose(m_pFile);
    m_pFile = nullptr;
    m_bLoaded = false;
    m_pImage.reset();
    m_ImageSize = 0;
    m_pCacheBlock.reset();
    m_Frames.clear();
    m_CacheCount = 0;
    m_FileSize = 0;
    m_Header = ModelFileHeader();
    m_Materials.clear();
    m_Meshes.clear();
    m_SubMeshes.clear();
    m_Triangles.clear();
    m_KeyFrames.clear();
    m_MeshData.clear();
    m_KeyFrameMeshData.clear();
    m_MeshDataBlocks.clear();
    m_Sequences.clear();
    m_Keys.clear();
}

ModelFile* ModelFile::AddRef() {
    ++m_RefCount;
    return this;
}

bool ModelFile::Release() {
    const std::uint32_t before = m_RefCount;
    if (m_RefCount > 0) --m_RefCount;
    return before != 1;
}

// Offset 0 is no array whatever the mark, even in a header that has the blocks begin at 0:
// every reader of a word asks here, so none can take a marked 0 for an offset in a block.
bool ModelFile::InBlocks(std::uint32_t word) const {
    const std::uint32_t o = Unmarked(word);
    return IsMarked(word) && m_CacheCount != 0 && o != 0 && o >= m_Header.keyFrameDataOffset;
}

const unsigned char* ModelFile::FixupPointer(std::uint32_t word, std::uint64_t length) const {
    const std::uint32_t o = Unmarked(word);
    if (!m_bLoaded || o == 0) return nullptr;
    if (!InBlocks(word)) {
        if (o + length > m_ImageSize) return nullptr;
        return m_pImage.get() + o;
    }
    for (const FileFrame& slot : m_Frames) {
        if (slot.size != 0 && InsideBlock(o, length, slot.fileOffset, slot.size))
            return slot.buffer + (o - slot.fileOffset);
    }
    return nullptr;
}

bool ModelFile::FindFrame(std::uint32_t fileOffset, FileFrame*& slot) {
    slot = nullptr;
    for (FileFrame& frame : m_Frames) {
        if (frame.fileOffset == fileOffset) {
            slot = &frame;
            return true;
        }
        if (frame.refCount == 0) slot = &frame;
    }
    return false;
}

void ModelFile::LoadKeyFrame(const KeyFrame* keyFrame) {
    if (m_CacheCount == 0 || !m_pFile || !keyFrame || keyFrame->dataSize == 0) return;
    FileFrame* slot = nullptr;
    if (FindFrame(keyFrame->dataOffset, slot)) {
        ++slot->refCount;
        return;
    }
    if (!slot) return;
    // The slot is taken over whatever happens next: it no longer holds its old block.
    slot->fileOffset = 0;
    slot->size = 0;
    if (FileSystem::FileSeek(m_pFile, static_cast<long>(keyFrame->dataOffset), 0) != 0 ||
        FileSystem::FileRead(slot->buffer, 1, keyFrame->dataSize, m_pFile) != keyFrame->dataSize) {
        RefuseAsset("ModelFile::LoadKeyFrame", m_Name.c_str(), "Reading error");
        return;
    }
    if (!CheckBlockNormals(*keyFrame, slot->buffer)) {
        RefuseAsset("ModelFile::LoadKeyFrame", m_Name.c_str(), "Vertex normal past the table");
        return;
    }
    slot->refCount = 1;
    slot->fileOffset = keyFrame->dataOffset;
    slot->size = keyFrame->dataSize;
}

void ModelFile::ReleaseKeyFrame(const KeyFrame* keyFrame) {
    if (m_CacheCount == 0 || !m_pFile || !keyFrame || keyFrame->dataSize == 0) return;
    FileFrame* slot = nullptr;
    if (FindFrame(keyFrame->dataOffset, slot) && slot->refCount > 0) --slot->refCount;
}

// The vertex arrays a block can give, checked as the block arrives: those of every record
// that would resolve through its slot, this keyframe's own and those of any keyframe with a
// block at the same offset. Only what lies inside the block is read; what Load checked of
// the words is not leant on here.
bool ModelFile::CheckBlockNormals(const KeyFrame& keyFrame, const unsigned char* block) const {
    for (std::size_t i = 0; i < m_MeshData.size(); ++i) {
        const MeshRenderData& d = m_MeshData[i];
        const std::uint64_t length = std::uint64_t{d.vertexCount} * Vertex::kSize;
        const unsigned char* vertices =
            ArrayInBlock(i, d.vertexOffset, length, keyFrame.dataOffset, keyFrame.dataSize, block);
        if (vertices && !Decoder::Normals(vertices, d.vertexCount)) return false;
    }
    return true;
}

Material* ModelFile::GetMaterial(std::uint32_t index) {
    return index < m_Materials.size() ? &m_Materials[index] : nullptr;
}

const Material* ModelFile::GetMaterial(std::uint32_t index) const {
    return index < m_Materials.size() ? &m_Materials[index] : nullptr;
}

const ModelMesh* ModelFile::GetMesh(std::uint32_t index) const {
    return index < m_Meshes.size() ? &m_Meshes[index] : nullptr;
}

const ModelSubMesh* ModelFile::GetSubMesh(const ModelMesh& mesh, std::uint32_t index) const {
    if (index >= mesh.subMeshCount || mesh.firstSubMesh + index >= m_SubMeshes.size()) return nullptr;
    return &m_SubMeshes[mesh.firstSubMesh + index];
}

const ModelTriangle* ModelFile::GetTriangles(const ModelSubMesh& subMesh) const {
    if (subMesh.triangleCount == 0 || subMesh.firstTriangle + subMesh.triangleCount > m_Triangles.size()) return nullptr;
    return &m_Triangles[subMesh.firstTriangle];
}

const KeyFrame* ModelFile::GetKeyFrame(std::uint32_t index) const {
    return index < m_KeyFrames.size() ? &m_KeyFrames[index] : nullptr;
}

const MeshRenderData* ModelFile::GetMeshRenderData(const KeyFrame* keyFrame, std::uint32_t meshIndex) const {
    if (!keyFrame || meshIndex >= m_Meshes.size()) return nullptr;
    const std::size_t entry = static_cast<std::size_t>(keyFrame->firstMeshData) + meshIndex;
    if (entry >= m_KeyFrameMeshData.size() || m_KeyFrameMeshData[entry] < 0) return nullptr;
    return &m_MeshData[static_cast<std::size_t>(m_KeyFrameMeshData[entry])];
}

const Sequence* ModelFile::GetSequence(std::uint32_t index) const {
    return index < m_Sequences.size() ? &m_Sequences[index] : nullptr;
}

const Sequence* ModelFile::FindSequence(std::uint32_t id) const {
    for (const Sequence& s : m_Sequences) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

const KeyFrame* ModelFile::GetKey(const Sequence& sequence, std::uint32_t keyIndex) const {
    if (keyIndex >= sequence.keyCount) return nullptr;
    const std::size_t entry = static_cast<std::size_t>(sequence.firstKey) + keyIndex;
    return entry < m_Keys.size() ? &m_KeyFrames[m_Keys[entry]] : nullptr;
}

// Where an array of a record (length bytes at word) lies in the block of size bytes at
// start, held at buffer: only when one of the record's keyframes names that block and the
// array lies wholly inside it. Null otherwise. The slots' lookups and the check of a block
// as it arrives both ask here, so a block is checked for exactly what it can give.
const unsigned char* ModelFile::ArrayInBlock(std::size_t record, std::uint32_t word, std::uint64_t length,
                                             std::uint32_t start, std::uint64_t size,
                                             const unsigned char* buffer) const {
    const std::uint32_t o = Unmarked(word);
    if (!InBlocks(word) || !InsideBlock(o, length, start, size)) return nullptr;
    const std::vector<std::uint32_t>& blocks = m_MeshDataBlocks[record];
    if (std::find(blocks.begin(), blocks.end(), start) == blocks.end()) return nullptr;
    return buffer + (o - start);
}

const unsigned char* ModelFile::ResolveArray(const MeshRenderData& data, std::uint32_t word,
                                             std::uint64_t length) const {
    if (!m_bLoaded || !InBlocks(word) || m_MeshData.empty() || &data < m_MeshData.data() ||
        &data >= m_MeshData.data() + m_MeshData.size())
        return FixupPointer(word, length);
    const std::size_t record = static_cast<std::size_t>(&data - m_MeshData.data());
    // A refused or absent block leaves its slot empty, so its keyframes resolve nothing.
    for (const FileFrame& slot : m_Frames) {
        if (slot.size == 0) continue;
        const unsigned char* p = ArrayInBlock(record, word, length, slot.fileOffset, slot.size, slot.buffer);
        if (p) return p;
    }
    return nullptr;
}

const unsigned char* ModelFile::GetVertices(const MeshRenderData& data) const {
    return ResolveArray(data, data.vertexOffset, std::uint64_t{data.vertexCount} * Vertex::kSize);
}

const unsigned char* ModelFile::GetColors(const MeshRenderData& data) const {
    return ResolveArray(data, data.colorOffset, std::uint64_t{data.vertexCount} * 4u);
}

const unsigned char* ModelFile::GetTexCoords(const MeshRenderData& data) const {
    return ResolveArray(data, data.texCoordOffset, std::uint64_t{data.texCoordCount} * 8u);
}

Vertex ModelFile::ReadVertex(const unsigned char* vertices, std::uint32_t index) {
    const unsigned char* v = vertices + static_cast<std::size_t>(index) * Vertex::kSize;
    return Vertex{v[0], v[1], v[2], v[3]};
}

void ModelFile::ReadTexCoord(const unsigned char* texCoords, std::uint32_t index, FixedPoint& s, FixedPoint& t) {
    ByteReader r(texCoords + static_cast<std::size_t>(index) * 8u, 8);
    s = FixedPoint::FromRaw(r.S32());
    t = FixedPoint::FromRaw(r.S32());
}

} // namespace mw
