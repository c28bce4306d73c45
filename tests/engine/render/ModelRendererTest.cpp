// The model renderer: the variant of each material, batches shared by id and sorted by
// priority, texture name and id, culling, which bindings draw, the sky-box pass, depth
// writes, rebinding on material events, the GL state it leaves, and fixture models drawn
// lit, unlit and alpha-tested on the headless display.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/files/PathRegistry.h"
#include "engine/gl/GLTexture.h"
#include "engine/math/NormalTable.h"
#include "engine/model/Camera3D.h"
#include "engine/render/GpuRenderFunction.h"
#include "engine/render/ModelRenderer.h"
#include "tests/engine/render/DrawHarness.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextureFileWriter.h"

using drawtest::FlushRecorder;
using mw::FixedPoint;
using mw::ModelInstance;
using mw::ModelRenderer;
using mw::RenderBatch;
using testsupport::MmdMaterial;
using testsupport::ModelFileSpec;
using testsupport::Rgba;

namespace {

// A flat quad in x and y at one depth, in the model's one keyframe: bytes map to
// -1 + byte / 128 on every axis.
struct Quad {
    // Index into the materials given to QuadModel, not the material's id: in the sorting test
    // index 1 picks the material whose id is 9.
    std::uint32_t material;
    // Opposite corners and the depth, as vertex bytes. Under the fixture's projection byte b lands
    // on pixel b / 4, so 64 to 192 covers pixels 16 to 48, and a larger z is nearer to the viewer.
    std::uint8_t x0, y0, x1, y1, z;
    // Index into mw::g_NormalTable.
    std::uint8_t normal = 0;
    // Red in the highest byte and alpha in the lowest: 0xFF8000FF is drawn as 255, 128, 0, 255.
    std::uint32_t colour = 0xFFFFFFFFu;
    // All four corners get this one s, so the whole quad samples a single texel column: in a
    // picture two texels wide, 0.25 is the middle of the first and 0.75 of the second.
    double s = 0.5;
};

MmdMaterial Mat(std::uint32_t id, const std::string& name, const std::string& texture = "") {
    MmdMaterial m;
    m.id = id;
    m.name = name;
    m.texture = texture;
    return m;
}

// One mesh holding one sub-mesh per quad, one keyframe, and the sequence "Still".
ModelFileSpec QuadModel(const std::vector<MmdMaterial>& materials, const std::vector<Quad>& quads) {
    ModelFileSpec spec;
    spec.materials = materials;
    testsupport::MmdMesh mesh;
    testsupport::MmdMeshFrame frame;
    // Position = offset + scale x byte: 0 gives -1, 128 gives 0 and 255 gives 0.992, so a quad can
    // reach the left and bottom edges of the view exactly but stops just short of the right and
    // top ones.
    frame.scale = {{1.0 / 128, 1.0 / 128, 1.0 / 128}};
    frame.offset = {{-1, -1, -1}};
    for (const Quad& q : quads) {
        // All quads append to the same frame arrays, so each one's indices start where the
        // previous quad ended: the second quad uses vertices 4 to 7.
        const std::uint16_t base = static_cast<std::uint16_t>(frame.vertices.size());
        testsupport::MmdSubMesh sub;
        sub.material = q.material;
        const std::uint16_t a = base, b = base + 1, c = base + 2, d = base + 3;
        // Both triangles run counter-clockwise seen from +z when x0 < x1 and y0 < y1. Positions
        // and texture coordinates share the same indices, which holds because the loop below adds
        // one of each per corner.
        sub.triangles = {testsupport::MmdTriangle{{a, b, c}, {a, b, c}}, testsupport::MmdTriangle{{a, c, d}, {a, c, d}}};
        mesh.subMeshes.push_back(sub);
        const std::uint8_t xs[4] = {q.x0, q.x1, q.x1, q.x0};
        const std::uint8_t ys[4] = {q.y0, q.y0, q.y1, q.y1};
        // Vertices, colours and texture coordinates must grow together, or the shared indices of
        // the triangles above would point at another corner's data.
        for (int k = 0; k < 4; ++k) {
            frame.vertices.push_back(testsupport::MmdVertex{xs[k], ys[k], q.z, q.normal});
            frame.colors.push_back(q.colour);
            frame.texCoords.push_back({q.s, 0.5});
        }
    }
    spec.meshes.push_back(mesh);
    spec.keyFrames.push_back(testsupport::MmdKeyFrame{{frame}});
    // The fixture's Instance() plays the sequence by the hash of this name, so the two spellings
    // have to agree.
    spec.sequences.push_back(testsupport::MakeSequence("Still", {0}, 1, 12, true));
    return spec;
}

// Owns the chain that a draw needs: files, the instances made from them and the renderer that is
// handed raw instance pointers. Load, Instance and Add only append to the vectors, so the pointers
// they return stay good until TearDown.
class ModelRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.Ok());
        // Texture files that a test wants found go below this directory: the leaf picture is saved
        // under Title/Textures. The path is in place before the registry is created.
        m_profile->titlePath = m_dir / "Title";
        mw::PathRegistry::Create();
        // The static outlives the GL context of each test. A new context starts with texture 0
        // bound, so the tracked id is put back to match it.
        mw::GLTexture::m_iBoundTexture = 0;
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is 32 pixels of the 64 x 64 view, and depths from -2 to 2 are kept, which holds
        // every z a vertex byte can give.
        glOrthof(-1, 1, -1, 1, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        // Users go before what they use: the renderer holds pointers to the instances, and the
        // instances were built on the files.
        m_renderer.reset();
        m_instances.clear();
        m_files.clear();
        mw::PathRegistry::Destroy();
    }

    mw::ModelFile* Load(const ModelFileSpec& spec) {
        // The count of files loaded so far makes the name unique within the test: m0, m1 and so
        // on.
        const std::string path = testsupport::SaveModelFile(m_dir / "Models", "m" + std::to_string(m_files.size()), spec);
        m_files.emplace_back(new mw::ModelFile(path, 0));
        EXPECT_TRUE(m_files.back()->IsLoaded());
        return m_files.back().get();
    }
    // With play false the instance never gets a sequence and so has no pose, which the
    // hidden-instance test needs for its last case.
    ModelInstance* Instance(mw::ModelFile* file, bool play = true) {
        m_instances.emplace_back(new ModelInstance(file));
        if (play) m_instances.back()->Play(mw::HashString("Still"), 0);
        return m_instances.back().get();
    }
    // The renderer gets a plain pointer while m_instances keeps ownership, so the instance has to
    // be removed from the renderer before it may be deleted.
    ModelInstance* Add(const ModelFileSpec& spec) {
        ModelInstance* instance = Instance(Load(spec));
        Renderer().AddModel(instance);
        return instance;
    }
    ModelRenderer& Renderer() { return *m_renderer; }
    std::vector<std::uint32_t> SortedIds() const {
        std::vector<std::uint32_t> ids;
        for (const RenderBatch* b : m_renderer->GetSortedBatches()) ids.push_back(b->materialInstance.m_pMaterial->id);
        return ids;
    }
    // Goes through every instance made, including those that were only sky boxes or never added,
    // for which RemoveModel changes nothing. The instances themselves live on until TearDown.
    void RemoveAll() {
        for (std::unique_ptr<ModelInstance>& i : m_instances) m_renderer->RemoveModel(i.get());
        m_renderer->SetSkyBox(nullptr);
    }

    testsupport::ProfileScope m_profile;
    testsupport::TempDir m_dir;
    // Declared before the files, instances and renderer, so the GL context is destroyed after them
    // and is still there for whatever they release.
    testsupport::HeadlessGL m_gl{64, 64};
    std::vector<std::unique_ptr<mw::ModelFile>> m_files;
    std::vector<std::unique_ptr<ModelInstance>> m_instances;
    std::unique_ptr<ModelRenderer> m_renderer{new ModelRenderer};
};

const Quad kCentre{0, 64, 64, 192, 192, 128};

} // namespace

// ForEachVariant runs in mask order, so a plain counter gives the index at which the renderer must
// hold the same variant. Index 32 is the first past the end and must give null.
TEST_F(ModelRendererTest, EachMaskHoldsItsOwnVariantAndMaterialsChooseByTheirFlags) {
    std::uint32_t mask = 0;
    drawtest::ForEachVariant([&](auto&& variant) {
        ASSERT_NE(nullptr, Renderer().GetRenderFunction(mask));
        EXPECT_EQ(variant.GetDescription(), Renderer().GetRenderFunction(mask)->GetDescription()) << mask;
        ++mask;
    });
    EXPECT_EQ(nullptr, Renderer().GetRenderFunction(32));

    struct Case {
        const char* texture;
        std::uint8_t alphaTest, transparent, decal, normals, colours;
        std::uint32_t mask;
    };
    // The mask adds up 1 for a texture name, 2 for alpha test or transparency, 4 for decal, 8 for
    // normals and 16 for colours. "rock" with alpha test alone gives 1 + 2 = 3, and an untextured
    // transparent material with colours gives 2 + 16 = 18.
    const Case cases[] = {
        {"rock", 1, 0, 0, 0, 0, 3}, {"", 0, 1, 0, 0, 1, 18}, {"rock", 1, 1, 1, 1, 1, 31},
        {"", 0, 0, 0, 0, 0, 0},     {"", 0, 0, 1, 1, 0, 12}, {"rock", 0, 0, 0, 1, 1, 25},
    };
    for (const Case& c : cases) {
        // Zeroed afresh for each case, so no flag of the previous row carries over.
        mw::Material m{};
        std::snprintf(m.textureName, sizeof m.textureName, "%s", c.texture);
        m.alphaTest = c.alphaTest;
        m.transparent = c.transparent;
        m.decal = c.decal;
        m.normals = c.normals;
        m.colors = c.colours;
        EXPECT_EQ(c.mask, ModelRenderer::DetermineMask(m)) << c.mask;
    }
}

// The numbers beside the materials are their priorities; opaque ones sort between the decal and
// the alpha-tested material. The list is shuffled and the transparent material has the lowest id,
// so neither insertion order nor id alone could give the expected result.
TEST_F(ModelRendererTest, BatchesComeInPriorityThenTextureThenIdOrder) {
    std::vector<MmdMaterial> materials;
    MmdMaterial transparent = Mat(1, "T"); // 11
    transparent.transparent = 1;
    MmdMaterial decal = Mat(2, "D"); // 1
    decal.decal = 1;
    MmdMaterial tested = Mat(3, "A"); // 7
    tested.alphaTest = 1;
    materials = {transparent, Mat(9, "Ob", "b"), decal, tested, Mat(5, "Oa", "a"), Mat(4, "Oa2", "a")};
    std::vector<Quad> quads;
    // One quad per material, because batches are made for the sub-meshes that use a material.
    for (std::uint32_t i = 0; i < materials.size(); ++i) quads.push_back(Quad{i, 64, 64, 192, 192, 128});
    Add(QuadModel(materials, quads));
    // Opaque: texture "a" before "b", and ids 4 before 5 under the same texture.
    EXPECT_EQ((std::vector<std::uint32_t>{2, 4, 5, 9, 3, 1}), SortedIds());
    RemoveAll();
    EXPECT_TRUE(Renderer().GetSortedBatches().empty());
}

// Two files carry different materials under id 10: the textured one chooses mask 1, the plain one
// would choose mask 0. The batch is made for the first and keeps mask 1, even once only the plain
// material is left in it.
TEST_F(ModelRendererTest, RecordsOfOneIdShareABatchThatKeepsItsFirstVariant) {
    MmdMaterial textured = Mat(10, "Skin", "skin");
    MmdMaterial plain = Mat(10, "Plain");
    ModelInstance* first = Add(QuadModel({textured}, {kCentre}));
    ModelInstance* second = Add(QuadModel({plain}, {kCentre}));
    ASSERT_EQ(1u, Renderer().GetSortedBatches().size());
    RenderBatch* batch = Renderer().GetRenderBatch(10);
    ASSERT_NE(nullptr, batch);
    EXPECT_EQ(2u, batch->materialInstance.GetMaterials().size());
    EXPECT_EQ(2u, batch->modelMeshes.size());
    EXPECT_EQ(Renderer().GetRenderFunction(1), batch->renderFunction);

    Renderer().RemoveModel(first);
    // The same address as before: taking out one of two users edits the batch in place. It
    // disappears only with its last mesh, as the end of the test shows.
    ASSERT_EQ(batch, Renderer().GetRenderBatch(10));
    EXPECT_EQ(1u, batch->materialInstance.GetMaterials().size());
    EXPECT_EQ(Renderer().GetRenderFunction(1), batch->renderFunction);
    EXPECT_EQ(second, batch->modelMeshes.at(0).instance);
    Renderer().RemoveModel(first); // not added any more: nothing changes
    EXPECT_EQ(1u, batch->modelMeshes.size());
    Renderer().RemoveModel(second);
    EXPECT_EQ(nullptr, Renderer().GetRenderBatch(10));
}

TEST_F(ModelRendererTest, MaterialInstancesAreFoundByTheirMaterialsName) {
    Add(QuadModel({Mat(7, "Frame"), Mat(3, "ScreenCapture")}, {kCentre, kCentre}));
    mw::MaterialInstance* capture = Renderer().GetMaterialInstance(mw::HashString("ScreenCapture"));
    ASSERT_NE(nullptr, capture);
    // The result points into the batch itself, so it is good only for as long as that batch
    // exists.
    EXPECT_EQ(&Renderer().GetRenderBatch(3)->materialInstance, capture);
    EXPECT_EQ(nullptr, Renderer().GetMaterialInstance(mw::HashString("Nothing")));
    RemoveAll();
}

TEST_F(ModelRendererTest, CullingUsesTheCameraWhenThereIsOne) {
    ModelInstance* near = Add(QuadModel({Mat(1, "M")}, {kCentre}));
    ModelInstance* far = Add(QuadModel({Mat(1, "M")}, {kCentre}));
    far->SetPosition(mw::Vector3(FixedPoint(0), FixedPoint(0), FixedPoint(50)));
    // Both flags start out true, so the first Update has to clear them actively; without a camera
    // it marks everything as not culled.
    near->SetCulled(true);
    far->SetCulled(true);
    Renderer().Update(0);
    EXPECT_FALSE(near->GetCulled());
    EXPECT_FALSE(far->GetCulled());

    mw::Camera3D camera; // at the origin looking down -z
    // From z = 10 looking down -z, the model at 0 lies ahead and the one at 50 lies behind.
    camera.SetPosition(mw::Vector3(FixedPoint(0), FixedPoint(0), FixedPoint(10)));
    Renderer().m_pCamera = &camera;
    Renderer().Update(0);
    EXPECT_FALSE(near->GetCulled());
    EXPECT_TRUE(far->GetCulled()); // behind the eye
    // The camera is a local and the renderer outlives it until TearDown, so the pointer is taken
    // back here.
    Renderer().m_pCamera = nullptr;
    RemoveAll();
}

TEST_F(ModelRendererTest, SkyBoxFirstWithoutDepthWritesThenOpaqueThenTransparent) {
    MmdMaterial glass = Mat(30, "Glass");
    glass.transparent = 1;
    glass.diffuse = {{0, 0, 1, 0.5}};
    MmdMaterial wall = Mat(20, "Wall");
    wall.diffuse = {{0, 1, 0, 1}};
    MmdMaterial sky = Mat(40, "Sky");
    sky.diffuse = {{1, 0, 0, 1}};
    // The glass comes first in the file but must be drawn last. The wall at byte 100 lies at z =
    // -0.22, behind the glass at 0.
    Add(QuadModel({glass, wall}, {Quad{0, 64, 64, 192, 192, 128}, Quad{1, 64, 64, 192, 192, 100}}));
    ModelInstance* box = Instance(Load(QuadModel({sky}, {kCentre})));
    Renderer().SetSkyBox(box);
    // In the sorted list the sky is an ordinary opaque batch, placed after the wall by its id.
    // That it is drawn first comes from the separate sky-box pass, not from this order.
    EXPECT_EQ((std::vector<std::uint32_t>{20, 40, 30}), SortedIds());

    FlushRecorder recorder;
    Renderer().Update(0);
    Renderer().Draw();
    ASSERT_EQ(3u, recorder.flushes.size());
    // The current colour at each flush tells which material was drawn: red for the sky, green for
    // the wall, blue for the glass.
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Only the wall may write depth: the sky must not hide what is drawn after it, and the glass
    // must not block what lies behind it.
    const GLboolean writes[3] = {GL_FALSE, GL_TRUE, GL_FALSE};
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(colours[i][c], recorder.flushes[i].colour[c]) << i;
        EXPECT_EQ(writes[i], recorder.flushes[i].depthMask) << i;
    }
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(GL_TRUE, depthMask);

    // A new sky box releases the old one's materials; none leaves no sky-box pass.
    ModelInstance* other = Instance(Load(QuadModel({Mat(41, "Night")}, {kCentre})));
    Renderer().SetSkyBox(other);
    EXPECT_EQ(nullptr, Renderer().GetRenderBatch(40));
    // Sky-box meshes are kept in a list of their own, apart from modelMeshes, and that list feeds
    // the sky-box pass.
    EXPECT_EQ(1u, Renderer().GetRenderBatch(41)->skyBoxMeshes.size());
    Renderer().SetSkyBox(nullptr);
    EXPECT_EQ(nullptr, Renderer().GetRenderBatch(41));
    recorder.flushes.clear();
    Renderer().Draw();
    EXPECT_EQ(2u, recorder.flushes.size());
    RemoveAll();
}

TEST_F(ModelRendererTest, HiddenCulledAndUnposedInstancesDrawNothingAndTheirBatchIsSkipped) {
    struct Case {
        const char* what;
        bool visible, culled, meshShown, played;
    };
    // Each row after the first changes one condition from the drawn case, so a failure names the
    // check that is missing.
    const Case cases[] = {
        {"drawn", true, false, true, true},          {"invisible", false, false, true, true},
        {"culled", true, true, true, true},          {"mesh hidden", true, false, false, true},
        {"never played", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MmdMaterial red = Mat(5, "Red");
        red.diffuse = {{1, 0, 0, 1}};
        ModelInstance* instance = Instance(Load(QuadModel({red}, {kCentre})), c.played);
        Renderer().AddModel(instance);
        instance->SetVisible(c.visible);
        instance->SetCulled(c.culled);
        instance->SetMeshVisible(0, c.meshShown);
        FlushRecorder recorder;
        glColor4f(0.25f, 0.25f, 0.25f, 0.25f); // Begin would apply the material's colour
        // Draw is called without Update, because with no camera set Update would clear the culled
        // flag that the case has just set.
        Renderer().Draw();
        const bool drawn = c.visible && !c.culled && c.meshShown && c.played;
        EXPECT_EQ(drawn ? 1u : 0u, recorder.flushes.size());
        GLfloat colour[4] = {0, 0, 0, 0};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // Red's diffuse has 1 in this channel, so a leftover 0.25 shows that Begin was never
        // called for the batch.
        EXPECT_FLOAT_EQ(drawn ? 1.0f : 0.25f, colour[0]);
        EXPECT_EQ(drawn, Renderer().GetRenderBatch(5)->used);
        // Every case uses id 5, so the instance has to leave before the next one or both would
        // share a batch.
        Renderer().RemoveModel(instance);
    }
}

// Setting an override notifies the renderer as a listener, which takes the instance out and adds
// it again. Both instances come from one file, so they share both batches and the change shows as
// an order of second, then first.
TEST_F(ModelRendererTest, AMaterialOverrideRebindsTheInstanceAtTheEndOfItsBatches) {
    const ModelFileSpec spec = QuadModel({Mat(1, "A"), Mat(2, "B")}, {Quad{0, 0, 0, 9, 9, 0}, Quad{1, 0, 0, 9, 9, 0}});
    mw::ModelFile* file = Load(spec);
    ModelInstance* first = Instance(file);
    ModelInstance* second = Instance(file);
    Renderer().AddModel(first);
    Renderer().AddModel(second);
    EXPECT_TRUE(first->HasListener(&Renderer()));
    mw::Material replacement = *file->GetMaterial(0);
    replacement.id = 99;
    first->SetMaterialOverride(0, &replacement);
    // Only material 0 was overridden, yet the batch of material 1 is reordered too: the instance
    // is rebound as a whole.
    for (std::uint32_t id : {1u, 2u}) {
        const std::vector<mw::ModelSubMeshInstance>& meshes = Renderer().GetRenderBatch(id)->modelMeshes;
        ASSERT_EQ(2u, meshes.size()) << id;
        EXPECT_EQ(second, meshes[0].instance) << id;
        EXPECT_EQ(first, meshes[1].instance) << id;
    }
    EXPECT_EQ(nullptr, Renderer().GetRenderBatch(99)); // batches follow the file's own records
    // The replacement is a local that the instance refers to, so the override is dropped before it
    // goes out of scope.
    first->SetMaterialOverride(0, nullptr);
    RemoveAll();
    EXPECT_FALSE(first->HasListener(&Renderer()));
}

TEST_F(ModelRendererTest, DrawLeavesTheStateItPromises) {
    // The first pass draws an empty renderer, which has to leave the same state as one with a
    // model.
    for (bool withModel : {false, true}) {
        SCOPED_TRACE(withModel);
        ModelInstance* instance = withModel ? Add(QuadModel({Mat(1, "M", "tex")}, {kCentre})) : nullptr;
        // Alpha test and depth writes are set to the opposite of what Draw must leave, so the
        // checks below cannot pass on state that was already right.
        glEnable(GL_ALPHA_TEST);
        glDepthMask(GL_FALSE);
        glPushMatrix();
        // A non-identity matrix on a pushed level shows that Draw restores the contents as well as
        // the depth. Element 12 of the matrix read back below is this x translation.
        glTranslatef(0.25f, 0, 0);
        GLint depthBefore = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        Renderer().Draw();
        GLint depthAfter = 0, shade = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_EQ(depthBefore, depthAfter);
        EXPECT_EQ(GL_FLAT, shade);
        EXPECT_EQ(GL_TRUE, depthMask);
        for (GLenum off : {GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_ALPHA_TEST, GL_VERTEX_ARRAY})
            EXPECT_FALSE(glIsEnabled(off)) << off;
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        EXPECT_FLOAT_EQ(0.25f, m[12]);
        glPopMatrix();
        if (instance) Renderer().RemoveModel(instance);
    }
}

// Fixture models by pixel: an unlit quad in its vertex colour; lit quads facing towards
// and away from the light; an alpha-tested quad whose clear texels let a quad behind it
// show through although it was drawn first.
TEST_F(ModelRendererTest, FixtureModelsDrawByPixel) {
    {
        MmdMaterial painted = Mat(1, "Painted");
        painted.colors = 1;
        Quad quad = kCentre;
        quad.colour = 0xFF8000FFu;
        ModelInstance* instance = Add(QuadModel({painted}, {quad}));
        // Unlit, so the pixel shows the vertex colour exactly and can be compared without a
        // tolerance.
        Renderer().m_bLighting = false;
        Renderer().Draw();
        const testsupport::Image image = m_gl.Read();
        EXPECT_EQ((Rgba{255, 128, 0, 255}), image.At(32, 32));
        EXPECT_EQ((Rgba{0, 0, 0, 255}), image.At(4, 4));
        Renderer().RemoveModel(instance);
        Renderer().m_bLighting = true;
    }
    {
        // The depth buffer is cleared along with the colour, since the previous block's quad left
        // its depth at z = 0, where these quads lie as well.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        MmdMaterial lit = Mat(2, "Lit");
        lit.normals = 1;
        lit.diffuse = {{1, 1, 1, 1}};
        lit.ambient = {{0.2, 0.2, 0.2, 1}};
        // The table's normals nearest +z and -z.
        std::uint8_t front = 0, back = 0;
        // Strict comparisons keep the first of equal entries. The index is narrowed to a byte
        // because that is what a vertex stores for its normal.
        for (unsigned i = 0; i < mw::kNormalTableSize; ++i) {
            if (mw::g_NormalTable[i].z > mw::g_NormalTable[front].z) front = static_cast<std::uint8_t>(i);
            if (mw::g_NormalTable[i].z < mw::g_NormalTable[back].z) back = static_cast<std::uint8_t>(i);
        }
        // Pixels 4 to 30 for the left quad and 34 to 60 for the right one, so columns 16 and 48
        // are well inside them. Both have the same winding and differ only in normal.
        Quad left{0, 16, 64, 120, 192, 128, front};
        Quad right{0, 136, 64, 240, 192, 128, back};
        ModelInstance* instance = Add(QuadModel({lit}, {left, right}));
        Renderer().m_bCullFace = false;
        Renderer().Draw();
        const testsupport::Image image = m_gl.Read();
        // Towards the light: ambient 0.9 x 0.2 + 0.1 x 0.2, plus 0.99 x (n . l) of the
        // direction (-0.5, 0.809, 0.309); away from it the ambient alone.
        const double l = 0.309 / std::sqrt(0.25 + 0.809 * 0.809 + 0.309 * 0.309);
        // With a normal of exactly +z this is 0.2 + 0.99 x 0.309 = 0.506, or about 129 of 255,
        // against 51 for the quad facing away. The tolerance of 6 takes up the normal's small x
        // and y parts and rounding.
        const double towards = 0.2 + 0.99 * l * mw::g_NormalTable[front].z.ToDouble();
        EXPECT_NEAR(255 * towards, image.At(16, 32).g, 6);
        EXPECT_NEAR(255 * 0.2, image.At(48, 32).g, 6);
        Renderer().RemoveModel(instance);
        Renderer().m_bCullFace = true;
    }
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        testsupport::TileAnimImage picture(2, 1);
        picture.At(0, 0) = 0xFFFFFF00u; // clear
        picture.At(1, 0) = 0x00FF00FFu; // opaque green
        // The file name matches the texture name of the leaf material, and the file is written
        // before the model that needs it is added.
        testsupport::SaveTextureFile(m_dir / "Title/Textures", "leaf", testsupport::MakeTextureFileSpec(picture, 0));
        MmdMaterial leaf = Mat(3, "Leaf", "leaf");
        leaf.alphaTest = 1;
        leaf.diffuse = {{1, 1, 1, 1}};
        // The left half of the view at z = 0.5, in front of the full-size quad at z = -0.5.
        Quad front{0, 0, 0, 128, 255, 192};
        front.s = 0.25;
        Quad behind{0, 0, 0, 255, 255, 64};
        behind.s = 0.75;
        // The nearer quad is the first sub-mesh and so is drawn first. If its clear texels were
        // not discarded they would write depth, and the green quad would then fail the depth test
        // in the left half.
        ModelInstance* instance = Add(QuadModel({leaf}, {front, behind}));
        Renderer().m_bLighting = false;
        Renderer().Draw();
        const testsupport::Image image = m_gl.Read();
        EXPECT_EQ((Rgba{0, 255, 0, 255}), image.At(16, 32)); // through the front quad's clear texels
        EXPECT_EQ((Rgba{0, 255, 0, 255}), image.At(48, 32));
        Renderer().RemoveModel(instance);
    }
}
