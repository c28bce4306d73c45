#ifndef MW_GPURENDERFUNCTION_H
#define MW_GPURENDERFUNCTION_H

#include <GLES/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/math/FixedPoint.h"
#include "engine/math/NormalTable.h"
#include "engine/model/Material.h"
#include "engine/model/MaterialInstance.h"
#include "engine/model/MeshRenderData.h"
#include "engine/model/ModelFile.h"
#include "engine/model/ModelInstance.h"
#include "engine/render/RenderFunction.h"
#include "engine/render/RenderObserver.h"
#include "engine/world/TileSubMesh.h"

namespace mw {

// The render function of one combination of material features. The features are template
// flags, so each of the 32 variants carries only its own steps; the renderer picks one by
// mask (texture 1, blend 2, decal 4, normals 8, colours 16).
//
// Vertices are written interleaved: position (3 x 16.16), normal (3 x 16.16) with
// USE_NORMALS, texture coordinate (2 x 16.16) with USE_TEXTURE, colour (4 bytes) with
// USE_COLORS. Blend and decal change only Begin and End.
//
// The model draws expand each triangle corner from the compressed keyframe vertices into
// the scratch buffer given to Begin and flush whole triangles to GL whenever the buffer is
// full and once at the end, under the instance's matrix. All weighting is 16.16: every
// product floored on its own, sums wrapping at 32 bits, 1.0 - x as 0x10000 - x; only the
// exact raw values 0 and 0x10000 take the cheaper draws, and nothing is clamped.
//
// Damaged or absent data is never read through: a keyframe, triangle list or array that
// does not resolve (a streamed block not resident, say) leaves the sub-mesh undrawn for
// that call, a triangle whose indices leave its arrays is skipped, and the draws do nothing
// outside Begin/End or with a buffer too small for one triangle.
template <bool USE_NORMALS, bool USE_TEXTURE, bool USE_BLEND, bool USE_COLORS, bool USE_DECAL>
class GpuRenderFunction : public RenderFunction {
public:
    static constexpr std::uint32_t kMask = (USE_TEXTURE ? 1u : 0u) | (USE_BLEND ? 2u : 0u) | (USE_DECAL ? 4u : 0u) |
                                           (USE_NORMALS ? 8u : 0u) | (USE_COLORS ? 16u : 0u);
    static constexpr std::uint32_t kNormalOffset = 12;
    static constexpr std::uint32_t kTexCoordOffset = 12u + (USE_NORMALS ? 12u : 0u);
    static constexpr std::uint32_t kColorOffset = kTexCoordOffset + (USE_TEXTURE ? 8u : 0u);
    static constexpr std::uint32_t kStride = kColorOffset + (USE_COLORS ? 4u : 0u);
    // The world-tile vertex format (bits 0 to 2) this variant draws.
    static constexpr std::uint32_t kTileFormat =
        (USE_NORMALS ? TileSubMesh::kFormatNormals : 0u) | (USE_TEXTURE ? TileSubMesh::kFormatTexCoords : 0u) |
        (USE_COLORS ? TileSubMesh::kFormatColors : 0u);
    // Polygon offset units of a decal, 655/65536.
    static constexpr std::int32_t kDecalUnits = 655;

    GpuRenderFunction()
        : m_pMaterialInstance(nullptr), m_pBuffer(nullptr), m_pWritePosition(nullptr), m_iBufferSize(0),
          m_iTriangleCapacity(0), m_iPendingTriangles(0), m_iVertexSize(kStride), m_iTriangleSize(3 * kStride) {}

    void Begin(MaterialInstance* materialInstance, unsigned char* buffer, unsigned long size) override {
        PointArrays(buffer);
        m_pMaterialInstance = materialInstance;
        m_pBuffer = buffer;
        m_pWritePosition = buffer;
        m_iBufferSize = static_cast<std::uint32_t>(std::min<unsigned long>(size, 0xFFFFFFFFul));
        m_iTriangleCapacity = m_iBufferSize / m_iTriangleSize;
        m_iPendingTriangles = 0;

        glEnableClientState(GL_VERTEX_ARRAY);
        if (USE_NORMALS) glEnableClientState(GL_NORMAL_ARRAY);
        else glDisableClientState(GL_NORMAL_ARRAY);
        if (USE_TEXTURE) BeginTexture(materialInstance);
        else {
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        if (USE_COLORS) glEnableClientState(GL_COLOR_ARRAY);
        else glDisableClientState(GL_COLOR_ARRAY);
        if (USE_BLEND) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        glPolygonOffsetx(FixedPoint::kOne, USE_DECAL ? kDecalUnits : 0);
        if (materialInstance) materialInstance->Apply();
    }

    void End() override {
        if (USE_NORMALS) glDisableClientState(GL_NORMAL_ARRAY);
        if (USE_COLORS) glDisableClientState(GL_COLOR_ARRAY);
        if (USE_TEXTURE) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
        }
        if (USE_DECAL) glPolygonOffsetx(FixedPoint::kOne, 0);
        m_pWritePosition = nullptr;
        m_pMaterialInstance = nullptr;
        m_pBuffer = nullptr;
        m_iBufferSize = 0;
    }

    void Draw(const ModelInstance* instance, const ModelSubMesh* subMesh, const MeshRenderData* data) override {
        Pose pose;
        pose.key[0] = data;
        Expand<1, kCopyColour>(instance, subMesh, pose);
    }

    void Draw(const ModelInstance* instance, const ModelSubMesh* subMesh, const MeshRenderData* a,
              const MeshRenderData* b, FixedPoint t) override {
        if (t.Raw() == FixedPoint::kOne) {
            Draw(instance, subMesh, a);
            return;
        }
        if (t.Raw() == 0 || !a) {
            // A keyframe without data for the mesh leaves the other one alone.
            Draw(instance, subMesh, b);
            return;
        }
        if (!b) {
            Draw(instance, subMesh, a);
            return;
        }
        if (USE_COLORS && a->colorOffset != b->colorOffset) Draw_Interpolation_Vertices_Colors(instance, subMesh, a, b, t);
        else Draw_Interpolation_Vertices(instance, subMesh, a, b, t);
    }

    void Draw(const ModelInstance* instance, const ModelSubMesh* subMesh, const MeshRenderData* a,
              const MeshRenderData* b, FixedPoint t, const MeshRenderData* c, const MeshRenderData* d, FixedPoint t2,
              FixedPoint w) override {
        if (w.Raw() == 0 || !a || !b) {
            // Also a fading-out pair that lacks the mesh: the playing pair alone.
            Draw(instance, subMesh, c, d, t2);
            return;
        }
        if (w.Raw() == FixedPoint::kOne || !c || !d) {
            Draw(instance, subMesh, a, b, t);
            return;
        }
        const bool shared = a->colorOffset == b->colorOffset && c->colorOffset == d->colorOffset &&
                            a->colorOffset == c->colorOffset;
        if (USE_COLORS && !shared) Draw_Interpolation_Vertices_Colors(instance, subMesh, a, b, t, c, d, t2, w);
        else Draw_Interpolation_Vertices(instance, subMesh, a, b, t, c, d, t2, w);
    }

    void Draw(const WorldTileInstance*, const TileSubMesh* subMesh, const unsigned char* vertices) override {
        if (!subMesh || (subMesh->vertexFormat & 7u) != kTileFormat || !vertices) return;
        const std::uint64_t count = 3ull * subMesh->triangleCount;
        if (count > 0x7FFFFFFFull) return;
        PointArrays(vertices);
        if (RenderObserver::sm_pInstance)
            RenderObserver::sm_pInstance->OnDrawArrays(vertices, static_cast<std::uint32_t>(count), kStride);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
        PointArrays(m_pBuffer);
    }

    std::string GetDescription() const override {
        std::string description;
        if (USE_NORMALS) description += "USE_NORMALS ";
        if (USE_TEXTURE) description += "USE_TEXTURE ";
        if (USE_BLEND) description += "USE_BLEND ";
        if (USE_COLORS) description += "USE_COLORS ";
        if (USE_DECAL) description += "USE_DECAL ";
        return description;
    }

    virtual std::uint32_t GetMask() const { return kMask; }

    // Two keyframes with the normals of the nearer one (a from t = 0.5 on) and a's
    // texture coordinates and colours.
    void Draw_Interpolation_Vertices(const ModelInstance* instance, const ModelSubMesh* subMesh,
                                     const MeshRenderData* a, const MeshRenderData* b, FixedPoint t) {
        Expand<2, kCopyColour>(instance, subMesh, TwoKeys(a, b, t));
    }

    // As above with each colour byte blended too: (a x t + b x (1.0 - t)) >> 16.
    void Draw_Interpolation_Vertices_Colors(const ModelInstance* instance, const ModelSubMesh* subMesh,
                                            const MeshRenderData* a, const MeshRenderData* b, FixedPoint t) {
        Expand<2, kBlendColour>(instance, subMesh, TwoKeys(a, b, t));
    }

    // Four keyframes weighted w x t, w x (1.0 - t), (1.0 - w) x t2 and (1.0 - w) x (1.0 - t2);
    // normals of one keyframe, a's texture coordinates and c's colours.
    void Draw_Interpolation_Vertices(const ModelInstance* instance, const ModelSubMesh* subMesh,
                                     const MeshRenderData* a, const MeshRenderData* b, FixedPoint t,
                                     const MeshRenderData* c, const MeshRenderData* d, FixedPoint t2, FixedPoint w) {
        Expand<4, kCopyColour>(instance, subMesh, FourKeys(a, b, t, c, d, t2, w));
    }

    // As above with each colour byte blended per pair (by t and t2), cut to a byte, and the
    // two bytes blended by w.
    void Draw_Interpolation_Vertices_Colors(const ModelInstance* instance, const ModelSubMesh* subMesh,
                                            const MeshRenderData* a, const MeshRenderData* b, FixedPoint t,
                                            const MeshRenderData* c, const MeshRenderData* d, FixedPoint t2,
                                            FixedPoint w) {
        Expand<4, kBlendColour>(instance, subMesh, FourKeys(a, b, t, c, d, t2, w));
    }

    MaterialInstance* GetMaterialInstance() const { return m_pMaterialInstance; }
    const unsigned char* GetBuffer() const { return m_pBuffer; }
    const unsigned char* GetWritePosition() const { return m_pWritePosition; }
    std::uint32_t GetBufferSize() const { return m_iBufferSize; }
    std::uint32_t GetTriangleCapacity() const { return m_iTriangleCapacity; }
    std::uint32_t GetPendingTriangles() const { return m_iPendingTriangles; }
    std::uint32_t GetVertexSize() const { return m_iVertexSize; }
    std::uint32_t GetTriangleSize() const { return m_iTriangleSize; }

private:
    enum eColour { kCopyColour, kBlendColour };

    // What one expansion reads: up to four keyframes with their position weights, the
    // factors the colours blend by, the keyframe giving the normals and the one whose
    // colours are copied.
    struct Pose {
        const MeshRenderData* key[4] = {nullptr, nullptr, nullptr, nullptr};
        std::int32_t weight[4] = {0, 0, 0, 0};
        std::int32_t t = 0;
        std::int32_t t2 = 0;
        std::int32_t w = 0;
        unsigned normalKey = 0;
        unsigned colourKey = 0;
    };

    static std::int32_t Mul(std::int32_t a, std::int32_t b) { return FixedPoint::Mul(a, b); }
    static std::int32_t Add(std::int32_t a, std::int32_t b) { return FixedPoint::Add(a, b); }
    static std::int32_t OneMinus(std::int32_t x) { return FixedPoint::Sub(FixedPoint::kOne, x); }

    static Pose TwoKeys(const MeshRenderData* a, const MeshRenderData* b, FixedPoint t) {
        Pose pose;
        pose.key[0] = a;
        pose.key[1] = b;
        pose.weight[0] = t.Raw();
        pose.weight[1] = OneMinus(t.Raw());
        pose.t = t.Raw();
        pose.normalKey = t.Raw() >= 0x8000 ? 0 : 1;
        pose.colourKey = 0;
        return pose;
    }

    static Pose FourKeys(const MeshRenderData* a, const MeshRenderData* b, FixedPoint t, const MeshRenderData* c,
                         const MeshRenderData* d, FixedPoint t2, FixedPoint w) {
        Pose pose;
        pose.key[0] = a;
        pose.key[1] = b;
        pose.key[2] = c;
        pose.key[3] = d;
        const std::int32_t rest = OneMinus(w.Raw());
        pose.weight[0] = Mul(w.Raw(), t.Raw());
        pose.weight[1] = Mul(w.Raw(), OneMinus(t.Raw()));
        pose.weight[2] = Mul(rest, t2.Raw());
        pose.weight[3] = Mul(rest, OneMinus(t2.Raw()));
        pose.t = t.Raw();
        pose.t2 = t2.Raw();
        pose.w = w.Raw();
        if (w.Raw() > 0x7FFF) pose.normalKey = t.Raw() > 0x7FFF ? 0 : 1;
        else pose.normalKey = t2.Raw() > 0x7FFF ? 2 : 3;
        pose.colourKey = 2;
        return pose;
    }

    // A byte from two bytes: the floor of x x f + y x (1.0 - f), each product exact, the sum
    // wrapping, its whole part's low eight bits kept.
    static std::uint8_t BlendByte(std::uint32_t x, std::uint32_t y, std::int32_t f) {
        const std::int32_t sum = Add(Mul(static_cast<std::int32_t>(x << 16), f),
                                     Mul(static_cast<std::int32_t>(y << 16), OneMinus(f)));
        return static_cast<std::uint8_t>(sum >> 16);
    }

    // offset + byte x scale on one axis of vertex v, exact in 32 bits.
    static std::int32_t Decode(const MeshRenderData& data, const unsigned char* vertices, std::uint32_t v,
                               unsigned axis) {
        const std::int32_t byte = vertices[static_cast<std::size_t>(v) * Vertex::kSize + axis];
        return Add(data.offset[axis].Raw(), Mul(byte << 16, data.scale[axis].Raw()));
    }

    static std::int32_t ReadS32(const unsigned char* p) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                         (static_cast<std::uint32_t>(p[2]) << 16) |
                                         (static_cast<std::uint32_t>(p[3]) << 24));
    }

    // GL reads the buffer in the processor's own order.
    static unsigned char* Put(unsigned char* out, std::int32_t value) {
        std::memcpy(out, &value, sizeof value);
        return out + sizeof value;
    }

    void PointArrays(const unsigned char* base) const {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FIXED, kStride, base);
        if (USE_NORMALS) glNormalPointer(GL_FIXED, kStride, base ? base + kNormalOffset : nullptr);
        if (USE_TEXTURE) glTexCoordPointer(2, GL_FIXED, kStride, base ? base + kTexCoordOffset : nullptr);
        if (USE_COLORS) glColorPointer(4, GL_UNSIGNED_BYTE, kStride, base ? base + kColorOffset : nullptr);
    }

    // The texture, its transform (scaled, then turned about z, then moved, on top of the
    // texture matrix as found) and its wrap modes, from the current material.
    static void BeginTexture(MaterialInstance* materialInstance) {
        const Material* m = materialInstance ? materialInstance->m_pMaterial : nullptr;
        if (materialInstance) materialInstance->m_Texture.Bind();
        glMatrixMode(GL_TEXTURE);
        if (m) {
            glTranslatex(m->texTranslate[0].Raw(), m->texTranslate[1].Raw(), 0);
            glRotatex(m->texRotate.Raw(), 0, 0, FixedPoint::kOne);
            glScalex(m->texScale[0].Raw(), m->texScale[1].Raw(), FixedPoint::kOne);
        }
        glMatrixMode(GL_MODELVIEW);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m && m->wrapS ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m && m->wrapT ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    void Flush() {
        const std::uint32_t vertexCount = 3 * m_iPendingTriangles;
        if (RenderObserver::sm_pInstance) RenderObserver::sm_pInstance->OnDrawArrays(m_pBuffer, vertexCount, kStride);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
        m_pWritePosition = m_pBuffer;
        m_iPendingTriangles = 0;
    }

    // The one walk behind every model draw: resolves the arrays once, then writes each
    // corner of each triangle and flushes whole triangles.
    template <unsigned KEYS, eColour COLOUR>
    void Expand(const ModelInstance* instance, const ModelSubMesh* subMesh, const Pose& pose) {
        if (!instance || !subMesh || !instance->m_pModelFile || !m_pBuffer || m_iTriangleCapacity == 0) return;
        const ModelFile& file = *instance->m_pModelFile;
        const std::uint32_t count = subMesh->triangleCount;
        const ModelTriangle* triangles = nullptr;
        const unsigned char* vertices[KEYS] = {};
        const unsigned char* colours[KEYS] = {};
        const unsigned char* texCoords = nullptr;
        std::uint32_t vertexLimit = 0xFFFFFFFFu;
        std::uint32_t texLimit = 0;
        if (count != 0) {
            triangles = file.GetTriangles(*subMesh);
            if (!triangles) return;
            for (unsigned k = 0; k < KEYS; ++k) {
                if (!pose.key[k] || !(vertices[k] = file.GetVertices(*pose.key[k]))) return;
                vertexLimit = std::min(vertexLimit, pose.key[k]->vertexCount);
            }
            if (USE_TEXTURE) {
                if (!(texCoords = file.GetTexCoords(*pose.key[0]))) return;
                texLimit = pose.key[0]->texCoordCount;
            }
            if (USE_COLORS) {
                if (COLOUR == kCopyColour || KEYS == 1) {
                    if (!(colours[0] = file.GetColors(*pose.key[pose.colourKey]))) return;
                } else {
                    for (unsigned k = 0; k < KEYS; ++k) {
                        if (!(colours[k] = file.GetColors(*pose.key[k]))) return;
                    }
                }
            }
        }

        glPushMatrix();
        glMultMatrixx(reinterpret_cast<const GLfixed*>(instance->m_Matrix.m));
        unsigned char* out = m_pWritePosition;
        for (std::uint32_t i = 0; i < count; ++i) {
            const ModelTriangle& triangle = triangles[i];
            if (!InRange(triangle, vertexLimit, texLimit)) continue;
            for (unsigned corner = 0; corner < 3; ++corner) {
                const std::uint32_t v = triangle.vertexIndex[corner];
                for (unsigned axis = 0; axis < 3; ++axis) out = Put(out, Position<KEYS>(pose, vertices, v, axis));
                if (USE_NORMALS) {
                    const unsigned index = vertices[pose.normalKey][static_cast<std::size_t>(v) * Vertex::kSize + 3];
                    const Vector3& normal = g_NormalTable[index < kNormalTableSize ? index : 0];
                    out = Put(out, normal.x.Raw());
                    out = Put(out, normal.y.Raw());
                    out = Put(out, normal.z.Raw());
                }
                if (USE_TEXTURE) {
                    const unsigned char* st = texCoords + static_cast<std::size_t>(triangle.texCoordIndex[corner]) * 8u;
                    out = Put(out, ReadS32(st));
                    out = Put(out, ReadS32(st + 4));
                }
                if (USE_COLORS) out = PutColour<KEYS, COLOUR>(out, pose, colours, v);
            }
            if (++m_iPendingTriangles == m_iTriangleCapacity) {
                m_pWritePosition = out;
                Flush();
                out = m_pBuffer;
            }
        }
        m_pWritePosition = out;
        if (m_iPendingTriangles != 0) Flush();
        glPopMatrix();
    }

    static bool InRange(const ModelTriangle& triangle, std::uint32_t vertexLimit, std::uint32_t texLimit) {
        for (unsigned corner = 0; corner < 3; ++corner) {
            if (triangle.vertexIndex[corner] >= vertexLimit) return false;
            if (USE_TEXTURE && triangle.texCoordIndex[corner] >= texLimit) return false;
        }
        return true;
    }

    template <unsigned KEYS>
    static std::int32_t Position(const Pose& pose, const unsigned char* const* vertices, std::uint32_t v,
                                 unsigned axis) {
        if (KEYS == 1) return Decode(*pose.key[0], vertices[0], v, axis);
        std::int32_t sum = 0;
        for (unsigned k = 0; k < KEYS; ++k) sum = Add(sum, Mul(pose.weight[k], Decode(*pose.key[k], vertices[k], v, axis)));
        return sum;
    }

    template <unsigned KEYS, eColour COLOUR>
    static unsigned char* PutColour(unsigned char* out, const Pose& pose, const unsigned char* const* colours,
                                    std::uint32_t v) {
        const std::size_t at = static_cast<std::size_t>(v) * 4u;
        if (COLOUR == kCopyColour || KEYS == 1) {
            std::memcpy(out, colours[0] + at, 4);
            return out + 4;
        }
        for (unsigned channel = 0; channel < 4; ++channel) {
            if (KEYS == 2) {
                out[channel] = BlendByte(colours[0][at + channel], colours[1][at + channel], pose.t);
            } else {
                const std::uint8_t first = BlendByte(colours[0][at + channel], colours[1][at + channel], pose.t);
                const std::uint8_t second = BlendByte(colours[2][at + channel], colours[3][at + channel], pose.t2);
                out[channel] = BlendByte(first, second, pose.w);
            }
        }
        return out + 4;
    }

    MaterialInstance* m_pMaterialInstance;
    unsigned char* m_pBuffer;
    unsigned char* m_pWritePosition;
    std::uint32_t m_iBufferSize;
    std::uint32_t m_iTriangleCapacity;
    std::uint32_t m_iPendingTriangles;
    std::uint32_t m_iVertexSize;
    std::uint32_t m_iTriangleSize;
};

// The variant of a mask, as GetMask numbers them.
template <std::uint32_t MASK>
using GpuRenderFunctionOf =
    GpuRenderFunction<(MASK & 8u) != 0, (MASK & 1u) != 0, (MASK & 2u) != 0, (MASK & 16u) != 0, (MASK & 4u) != 0>;

} // namespace mw

#endif
