// Triangles per second through the model renderer (N = 2,000 and 5,000 triangles of one
// lit, textured model, drawn at one keyframe and while cross-fading four keyframes) beside
// the floor for the same triangles: the vertices the renderer produced, captured once and
// handed to GL directly in one glDrawArrays with the same state. The ratio of the two is
// the renderer's cost of expanding compressed keyframes in fixed point. Each runs with the
// pixel fill (fill:1) and without it (fill:0: a 1 x 1 scissor on both sides), the
// processor's work a device pays while its GPU fills. The ratios are printed after the
// runs, from the medians of interleaved repetitions (BenchReport.h).
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/files/PathRegistry.h"
#include "engine/model/ModelFile.h"
#include "engine/model/ModelInstance.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderObserver.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ModelFileWriter.h"
#include "tests/support/TempDir.h"

#include "BenchReport.h"

namespace {

const int kSizes[] = {2000, 5000};

testsupport::HeadlessGL& GL() {
    static testsupport::HeadlessGL s_gl(480, 272);
    return s_gl;
}

// Without fill every triangle (and the clear) is cut to one pixel.
void SetFill(bool fill) {
    if (fill) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
}

void SetUp3D() {
    glViewport(0, 0, 480, 272);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// One mesh of n triangles over 600 vertices, lit and textured, in four keyframes, with the
// sequences "Still" (one key) and "Walk" (all four) to cross-fade into.
testsupport::ModelFileSpec Spec(int n) {
    std::mt19937 random(7);
    testsupport::ModelFileSpec spec;
    testsupport::MmdMaterial m;
    m.id = 1;
    m.name = "Body";
    m.texture = "body"; // not on disk: the batch binds the empty texture
    m.normals = 1;
    spec.materials.push_back(m);
    testsupport::MmdSubMesh sub;
    for (int i = 0; i < n; ++i) {
        testsupport::MmdTriangle t;
        for (int k = 0; k < 3; ++k) {
            t.v[k] = static_cast<std::uint16_t>(random() % 600);
            t.t[k] = static_cast<std::uint16_t>(random() % 600);
        }
        sub.triangles.push_back(t);
    }
    spec.meshes.push_back(testsupport::MmdMesh{{sub}});
    for (int k = 0; k < 4; ++k) {
        testsupport::MmdMeshFrame f;
        // A few pixels across: the runs measure vertex work, not llvmpipe's fill rate.
        f.scale = {{1.0 / 8192, 1.0 / 8192, 1.0 / 8192}};
        f.offset = {{0, 0, 0}};
        for (int v = 0; v < 600; ++v) {
            f.vertices.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                  static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random() % 162)});
            f.texCoords.push_back({(random() % 256) / 256.0, (random() % 256) / 256.0});
        }
        spec.keyFrames.push_back(testsupport::MmdKeyFrame{{f}});
    }
    spec.sequences.push_back(testsupport::MakeSequence("Still", {0}, 1, 12, true));
    spec.sequences.push_back(testsupport::MakeSequence("Walk", {0, 1, 2, 3}, 1, 12, true));
    return spec;
}

struct Scene {
    testsupport::TempDir dir;
    std::unique_ptr<mw::ModelFile> file;
    std::unique_ptr<mw::ModelInstance> instance;
    mw::ModelRenderer renderer;

    Scene(int n, bool crossFade) {
        GL();
        file.reset(new mw::ModelFile(testsupport::SaveModelFile(dir.Path(), "bench", Spec(n)), 0));
        instance.reset(new mw::ModelInstance(file.get()));
        instance->Play(mw::HashString("Walk"), 0);
        instance->Update(40); // between two keyframes
        if (crossFade) instance->Play(mw::HashString("Still"), 1000);
        instance->Update(1);
        renderer.AddModel(instance.get());
    }
    ~Scene() { renderer.RemoveModel(instance.get()); }
};

// Keeps the batches one renderer draw hands to GL.
class Capture : public mw::RenderObserver {
public:
    Capture() { sm_pInstance = this; }
    ~Capture() { sm_pInstance = nullptr; }
    void OnDrawArrays(const unsigned char* vertices, std::uint32_t count, std::uint32_t stride) override {
        bytes.insert(bytes.end(), vertices, vertices + static_cast<std::size_t>(count) * stride);
        this->stride = stride;
    }
    std::vector<unsigned char> bytes;
    std::uint32_t stride = 0;
};

void RendererFrame(benchmark::State& state, bool crossFade) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n, crossFade);
    SetUp3D();
    SetFill(state.range(1) != 0);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.renderer.Draw();
        glFinish();
    }
    SetFill(true);
    state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Renderer(benchmark::State& state) { RendererFrame(state, false); }
void BM_RendererCrossFade(benchmark::State& state) { RendererFrame(state, true); }

// The floor: the renderer's own vertices for the frame, in one array, one draw call.
void BM_DirectGL(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n, false);
    SetUp3D();
    Capture capture;
    scene.renderer.Draw();
    const std::vector<unsigned char> vertices = capture.bytes;
    const GLsizei stride = static_cast<GLsizei>(capture.stride);
    const GLfixed ambient[4] = {0xE666, 0xE666, 0xE666, 0x10000};
    SetFill(state.range(1) != 0);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glShadeModel(GL_SMOOTH);
        glLightModelxv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FIXED, stride, vertices.data());
        glNormalPointer(GL_FIXED, stride, vertices.data() + 12);
        glTexCoordPointer(2, GL_FIXED, stride, vertices.data() + 24);
        glPushMatrix();
        glMultMatrixx(reinterpret_cast<const GLfixed*>(scene.instance->m_Matrix.m));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / stride));
        glPopMatrix();
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glFinish();
    }
    SetFill(true);
    state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

const std::vector<std::int64_t> kSizeArgs(std::begin(kSizes), std::end(kSizes));
BENCHMARK(BM_Renderer)->ArgsProduct({kSizeArgs, {1, 0}})->ArgNames({"n", "fill"})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererCrossFade)->ArgsProduct({kSizeArgs, {1, 0}})->ArgNames({"n", "fill"})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectGL)->ArgsProduct({kSizeArgs, {1, 0}})->ArgNames({"n", "fill"})->UseRealTime()->Unit(benchmark::kMicrosecond);

void Summary(const benchreport::Reporter& r) {
    std::printf("\nrenderer time / direct GL time for the same triangles (1.00x: no overhead), medians (quantile spread):\n");
    for (int fill : {1, 0}) {
        std::printf("  %s:\n", fill ? "with fill" : "fill excluded (1 x 1 scissor on both sides)");
        for (int n : kSizes) {
            const std::string suffix = "/n:" + std::to_string(n) + "/fill:" + std::to_string(fill) + "/real_time";
            const benchreport::Spread direct = r.Real("BM_DirectGL" + suffix);
            for (const char* name : {"BM_Renderer", "BM_RendererCrossFade"}) {
                const benchreport::Spread e = r.Real(name + suffix);
                if (e.Empty() || direct.Empty() || e.Median() <= 0) continue;
                std::printf("    %-20s N = %5d: %s  (%.0f against %.0f triangles per second)\n", name, n,
                            benchreport::Format(benchreport::Divide(e, direct)).c_str(), n / (e.Median() * 1e-6),
                            n / (direct.Median() * 1e-6));
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    mw::PathRegistry::Create();
    const int result = benchreport::Run(argc, argv, Summary);
    mw::PathRegistry::Destroy();
    return result;
}
