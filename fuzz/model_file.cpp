// Feeds arbitrary bytes to mw::ModelFile as a ".mmd" model, read whole and through two
// cache slots, reads every array the records address, and plays every sequence on an
// instance with cuts and cross-fades. Every refusal prints a debug line; run with
// -close_fd_mask=2 to keep them quiet.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/math/NormalTable.h"
#include "engine/model/ModelFile.h"
#include "engine/model/ModelInstance.h"
#include "fuzz/support/Scratch.h"

namespace {

// The path is made on the first call and kept, so every input goes to the same scratch file.
const std::string& FilePath() {
    static const std::string s_path = fuzzsupport::ScratchPath("input.mmd");
    return s_path;
}


// Being volatile, it forces the store, so the reads behind the sums cannot be optimised away.
volatile std::uint32_t g_sink;

// Reads each of the n bytes, so a range that runs past its buffer is touched here; a null pointer
// gives 0.
std::uint32_t Sum(const unsigned char* p, std::uint32_t n) {
    std::uint32_t s = 0;
    if (p) {
        for (std::uint32_t i = 0; i < n; ++i) s += p[i];
    }
    return s;
}

// Whatever resolves is as long as the meshes index, and its normals are in the table.
void ReadKeyFrame(mw::ModelFile& file, const mw::KeyFrame* key) {
    std::uint32_t sum = 0;
    for (std::uint32_t m = 0; m < file.GetMeshCount(); ++m) {
        const mw::MeshRenderData* d = file.GetMeshRenderData(key, m);
        // A mesh with no data for this key is allowed and skipped.
        if (!d) continue;
        const mw::ModelMesh* mesh = file.GetMesh(m);
        // More entries than the mesh declares are fine, but fewer would let a triangle index past
        // the end.
        if (d->vertexCount < mesh->vertexCount || d->texCoordCount < mesh->texCoordCount) std::abort();
        const unsigned char* v = file.GetVertices(*d);
        // Vertices and colours take 4 bytes each, texture coordinates 8: 10 vertices and 12
        // coordinates read 40 + 40 + 96 bytes.
        sum += Sum(v, d->vertexCount * 4) + Sum(file.GetColors(*d), d->vertexCount * 4) +
               Sum(file.GetTexCoords(*d), d->texCoordCount * 8);
        if (v) {
            for (std::uint32_t i = 0; i < mesh->vertexCount; ++i) {
                if (mw::ModelFile::ReadVertex(v, i).normalIndex >= mw::kNormalTableSize) std::abort();
            }
        }
    }
    g_sink = sum;
}

void Walk(mw::ModelFile& file) {
    for (std::uint32_t m = 0; m < file.GetMeshCount(); ++m) {
        const mw::ModelMesh* mesh = file.GetMesh(m);
        for (std::uint32_t s = 0; s < mesh->subMeshCount; ++s) {
            const mw::ModelSubMesh* sub = file.GetSubMesh(*mesh, s);
            if (!sub || !file.GetMaterial(sub->materialIndex)) std::abort();
            // The triangles may come back null, which the loop condition treats as none.
            const mw::ModelTriangle* t = file.GetTriangles(*sub);
            for (std::uint32_t i = 0; t && i < sub->triangleCount; ++i) {
                for (int c = 0; c < 3; ++c) {
                    if (t[i].vertexIndex[c] >= mesh->vertexCount || t[i].texCoordIndex[c] >= mesh->texCoordCount)
                        std::abort();
                }
            }
        }
    }
    // The cap bounds the work when a file declares a huge number of keys.
    const std::uint32_t keys = file.GetKeyFrameCount() < 64 ? file.GetKeyFrameCount() : 64;
    for (std::uint32_t k = 0; k < keys; ++k) {
        const mw::KeyFrame* key = file.GetKeyFrame(k);
        file.LoadKeyFrame(key);
        ReadKeyFrame(file, key);
        // Keys 0, 3, 6 and so on are not released here, so from key 4 on a two-slot file is asked
        // for more with two loads still outstanding.
        if (k % 3 != 0) file.ReleaseKeyFrame(key);
    }

    mw::ModelInstance instance(&file);
    const std::uint32_t sequences = file.GetSequenceCount() < 8 ? file.GetSequenceCount() : 8;
    for (std::uint32_t s = 0; s < sequences; ++s) {
        // Even sequences cut in with 0, odd ones cross-fade over 150.
        instance.Play(file.GetSequence(s)->id, (s & 1) ? 150 : 0);
        for (int step = 0; step < 12; ++step) {
            // Steps 3, 7 and 11 jump by 5000 between small steps of 97, so each sequence advances
            // 15873 in all.
            instance.Update(step % 4 == 3 ? 5000 : 97);
            ReadKeyFrame(file, instance.m_CurrentFrames.a);
            ReadKeyFrame(file, instance.m_BlendFrames.b);
            mw::Volume box;
            for (std::uint32_t m = 0; m < file.GetMeshCount() && m < 8; ++m)
                instance.GetMeshBoundingVolumeForCurrentPose(static_cast<std::int32_t>(m), box);
        }
        // The guard avoids a modulo by zero; the remainder keeps the index in range, so sequence 5
        // with 3 materials picks 2.
        if (file.GetMaterialCount()) instance.SetMaterialOverride(s % file.GetMaterialCount(), nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::PutFile(FilePath(), data, size);
    // The same bytes are loaded afresh for each slot count, and each file is destroyed before the
    // next is opened.
    for (std::uint32_t slots : {0u, 2u}) {
        mw::ModelFile file(FilePath(), slots);
        if (file.IsLoaded()) Walk(file);
    }
    return 0;
}
