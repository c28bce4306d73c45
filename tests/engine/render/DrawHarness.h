#ifndef TESTS_ENGINE_RENDER_DRAWHARNESS_H
#define TESTS_ENGINE_RENDER_DRAWHARNESS_H

// What the render-function tests share: a recorder of every batch handed to GL, a
// random one-mesh model whose numbers are exact in 16.16, a scalar reference of the
// vertex stream each draw must produce, and a walk over all 32 variants.

#include <GLES/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/Material.h"
#include "engine/model/MaterialInstance.h"
#include "engine/model/ModelFile.h"
#include "engine/model/ModelInstance.h"
#include "engine/render/GpuRenderFunction.h"
#include "engine/render/RenderObserver.h"
#include "tests/support/ModelFileWriter.h"
#include "tests/support/TempDir.h"

namespace drawtest {

// One glDrawArrays as the render function issued it: the vertices, and the model-view
// matrix, stack depth, depth-write flag and current colour GL had at that moment.
struct Flush {
    std::vector<unsigned char> bytes;
    std::uint32_t vertexCount;
    std::uint32_t stride;
    GLint stackDepth;
    std::array<GLfloat, 16> modelView;
    GLboolean depthMask;
    std::array<GLfloat, 4> colour;
};

class FlushRecorder : public mw::RenderObserver {
public:
    FlushRecorder() { sm_pInstance = this; }
    ~FlushRecorder() { sm_pInstance = nullptr; }
    void OnDrawArrays(const unsigned char* vertices, std::uint32_t vertexCount, std::uint32_t stride) override;

    // Every flush's vertices, one after another.
    std::vector<unsigned char> Stream() const;
    std::vector<std::uint32_t> Counts() const;

    std::vector<Flush> flushes;
};

// A random model: one mesh with one sub-mesh of triangleCount triangles over vertexCount
// vertices and texCount texture coordinates, in keyCount keyframes. Scales, offsets and
// texture coordinates are whole raw values, so the file holds exactly what the reference
// reads. With shareColours every keyframe names one colour array; otherwise each its own.
struct ModelParams {
    std::uint32_t triangleCount = 20;
    std::uint32_t vertexCount = 12;
    std::uint32_t texCount = 9;
    std::uint32_t keyCount = 4;
    bool shareColours = false;
    bool marked = false;
    std::uint32_t seed = 1;
    // Decompression scales and offsets up to these raw magnitudes.
    std::int32_t scaleRange = 0x30000;
    std::int32_t offsetRange = 0x400000;
};

class DrawModel {
public:
    DrawModel(const testsupport::TempDir& dir, const ModelParams& params, std::uint32_t slots = 0);

    const testsupport::ModelFileSpec& Spec() const { return m_spec; }
    mw::ModelFile& File() { return *m_pFile; }
    mw::ModelInstance& Instance() { return *m_pInstance; }
    const mw::ModelSubMesh* SubMesh() const;
    // The mesh's data in keyframe k; null for k < 0.
    const mw::MeshRenderData* Key(int k) const;
    mw::MaterialInstance& Material() { return m_materialInstance; }

private:
    testsupport::ModelFileSpec m_spec;
    std::unique_ptr<mw::ModelFile> m_pFile;
    std::unique_ptr<mw::ModelInstance> m_pInstance;
    mw::Material m_material;
    mw::MaterialInstance m_materialInstance;
};

// One model draw: the form (1, 2 or 4 keyframes), the keyframes as indices into the
// written model (-1: none) and the factors, as the renderer would pass them.
struct DrawCall {
    int form;
    int key[4];
    std::int32_t t;
    std::int32_t t2;
    std::int32_t w;
};

// The vertex stream the draw must hand to GL, worked out corner by corner from the model
// with plain integer arithmetic. Empty when nothing may be drawn.
std::vector<unsigned char> Reference(std::uint32_t mask, const DrawModel& model, const DrawCall& call);

// Issues the call on the variant: Begin with the model's material and a buffer of
// bufferSize bytes, the draw, End.
void Issue(mw::RenderFunction& function, DrawModel& model, const DrawCall& call, unsigned long bufferSize,
           unsigned char* buffer);

// The batch sizes, in vertices, of drawing triangles triangles at a capacity.
std::vector<std::uint32_t> ExpectedCounts(std::uint32_t triangles, std::uint32_t capacity);

// Calls f with every variant, a fresh object each, in mask order.
template <typename F, std::uint32_t... MASKS>
void ForEachVariantIn(F&& f, std::integer_sequence<std::uint32_t, MASKS...>) {
    const int unused[] = {(f(mw::GpuRenderFunctionOf<MASKS>()), 0)...};
    (void)unused;
}

template <typename F>
void ForEachVariant(F&& f) {
    ForEachVariantIn(f, std::make_integer_sequence<std::uint32_t, 32>());
}

} // namespace drawtest

#endif
