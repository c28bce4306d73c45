// The screen transition's model mode: a writer-made "ScreenTransition.mmd" is loaded
// through the model manager, the screen is captured into its "ScreenCapture" texture the
// right way up, the model plays over the scene and fades, and everything goes back to
// the manager on cleanup.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/HashString.h"
#include "engine/model/MaterialInstance.h"
#include "engine/model/ModelInstance.h"
#include "engine/model/ModelManager.h"
#include "framework/scene/ScreenTransition.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ModelFileWriter.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"

namespace {

using mw::FixedPoint;
using mwfw::ScreenTransition;
using testsupport::Rgba;

// A quad filling a 480 x 272 screen around the model's position, texture coordinates
// from (0, 0) at the top left to (1, 1) at the bottom right, in three keyframes of the
// non-looping sequence "Swirl" (300 ms).
testsupport::ModelFileSpec TransitionModel() {
    testsupport::ModelFileSpec spec;
    testsupport::MmdMaterial capture;
    capture.id = 1;
    capture.name = "ScreenCapture";
    capture.texture = "capture";
    capture.colors = 1; // the transition turns vertex colours off
    spec.materials.push_back(capture);
    testsupport::MmdSubMesh quad;
    quad.triangles = {testsupport::MmdTriangle{{0, 1, 2}, {0, 1, 2}}, testsupport::MmdTriangle{{0, 2, 3}, {0, 2, 3}}};
    spec.meshes.push_back(testsupport::MmdMesh{{quad}});
    testsupport::MmdMeshFrame frame;
    frame.scale = {{480.0 / 255, 272.0 / 255, 1}};
    frame.offset = {{-240, -136, 0}};
    frame.vertices = {{0, 0, 0, 0}, {255, 0, 0, 0}, {255, 255, 0, 0}, {0, 255, 0, 0}};
    frame.colors = {0x000000FFu, 0x000000FFu, 0x000000FFu, 0x000000FFu};
    frame.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    spec.keyFrames = {testsupport::MmdKeyFrame{{frame}}, testsupport::MmdKeyFrame{{frame}},
                      testsupport::MmdKeyFrame{{frame}}};
    spec.sequences.push_back(testsupport::MakeSequence("Swirl", {0, 1, 2}, 1, 10, false));
    return spec;
}

class ScreenTransitionModelTest : public ::testing::Test {
protected:
    ScreenTransitionModelTest() {
        mw::ModelManager::Create();
        kit.AddScene({10, "White", {}, 0}, [] { return new testsupport::ProbeScene(nullptr, "W"); });
        kit.Start(10);
        kit.Pump();
        path = testsupport::SaveModelFile(kit.TitlePath() + "/Models", "ScreenTransition", TransitionModel());
    }
    ~ScreenTransitionModelTest() override {
        Transition().Cleanup();
        mw::ModelManager::Destroy();
    }
    static ScreenTransition& Transition() { return *ScreenTransition::sm_pInstance; }

    testsupport::SceneKit kit;
    std::string path;
};

} // namespace

TEST_F(ScreenTransitionModelTest, InitializeLoadsTheModelAndSizesItsCaptureTexture) {
    Transition().Initialize(path);
    mw::ModelInstance* model = Transition().GetModelInstance();
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(1u, mw::ModelManager::sm_pInstance->GetModelCount());
    EXPECT_TRUE(Transition().IsFadeMode());
    EXPECT_EQ(FixedPoint(240), model->m_Position.x);
    EXPECT_EQ(FixedPoint(136), model->m_Position.y);
    EXPECT_EQ(FixedPoint(960), model->m_Position.z);

    mw::MaterialInstance* capture = Transition().GetCaptureMaterial();
    ASSERT_NE(nullptr, capture);
    EXPECT_EQ(capture, Transition().GetRenderer().GetMaterialInstance(mw::HashString("ScreenCapture")));
    EXPECT_EQ(512, capture->m_Texture.GetWidth());
    EXPECT_EQ(512, capture->m_Texture.GetHeight());
    const mw::Material& m = *capture->m_pMaterial;
    EXPECT_EQ(FixedPoint(480) / FixedPoint(512), m.texScale[0]);
    EXPECT_EQ(-(FixedPoint(272) / FixedPoint(512)), m.texScale[1]);
    EXPECT_EQ(FixedPoint(), m.texTranslate[0]);
    EXPECT_EQ(FixedPoint(272) / FixedPoint(512), m.texTranslate[1]);
    // Blended, white and without vertex colours: textured, blended variant.
    EXPECT_EQ(1u, m.alphaTest);
    EXPECT_EQ(0u, m.colors);
    EXPECT_EQ(FixedPoint(1), m.diffuse[0]);
    EXPECT_EQ(Transition().GetRenderer().GetRenderFunction(3), Transition().GetRenderer().GetRenderBatch(1)->renderFunction);

    Transition().Cleanup();
    EXPECT_EQ(nullptr, Transition().GetModelInstance());
    EXPECT_EQ(0u, mw::ModelManager::sm_pInstance->GetModelCount());
    EXPECT_TRUE(Transition().GetRenderer().GetSortedBatches().empty());
    EXPECT_TRUE(Transition().GetModelPath().empty());
}

TEST_F(ScreenTransitionModelTest, TheCapturedScreenPlaysOnTheModelUprightThenFadesAndEnds) {
    Transition().Initialize(path);
    ASSERT_NE(nullptr, Transition().GetCaptureMaterial());
    // The screen to capture: red above, blue below.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 136, 480, 136);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, 480, 136);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    Transition().Capture();
    EXPECT_TRUE(Transition().IsCaptured());

    const FixedPoint speed = FixedPoint::FromRaw(65); // about 0.001 a millisecond
    Transition().Play("Swirl", speed);
    EXPECT_FALSE(Transition().IsFadeMode());
    EXPECT_TRUE(Transition().IsFadedOrTransitioning());
    kit.Pump();
    // Over the white scene the model shows the capture, top at the top.
    EXPECT_EQ((Rgba{255, 0, 0, 255}), kit.Pixel(10, 10));
    EXPECT_EQ((Rgba{255, 0, 0, 255}), kit.Pixel(470, 130));
    EXPECT_EQ((Rgba{0, 0, 255, 255}), kit.Pixel(10, 140));
    EXPECT_EQ((Rgba{0, 0, 255, 255}), kit.Pixel(470, 265));

    mw::FixedPoint& alpha = Transition().GetCaptureMaterial()->m_pMaterial->diffuse[3];
    kit.Pump(4);
    EXPECT_EQ(FixedPoint(1), alpha); // the start delay
    kit.Pump();
    EXPECT_EQ(FixedPoint::FromRaw(0x10000 - 65 * 33), alpha);
    EXPECT_TRUE(kit.PumpUntil([] { return Transition().IsTransitionComplete(); }, 30));
    EXPECT_FALSE(Transition().IsFadedOrTransitioning());
    kit.Pump();
    EXPECT_EQ((Rgba{255, 255, 255, 255}), kit.Pixel(10, 10)); // an ended model draws nothing

    // A fade afterwards works as before.
    Transition().FadeOut(0);
    EXPECT_TRUE(Transition().IsFadeMode());
    kit.Pump();
    EXPECT_EQ((Rgba{0, 0, 0, 255}), kit.Pixel(10, 10));
}

TEST_F(ScreenTransitionModelTest, AModelThatDoesNotLoadLeavesTheFade) {
    testsupport::DebugCapture debug;
    Transition().Initialize(kit.TitlePath() + "/Models/Missing.mmd");
    EXPECT_TRUE(debug.Contains("ScreenTransition::Initialize: cannot load the model, fading only"));
    EXPECT_EQ(nullptr, Transition().GetModelInstance());
    Transition().FadeOut(500);
    Transition().Play("Swirl", FixedPoint(1));
    EXPECT_TRUE(Transition().IsFadeMode());
    EXPECT_EQ(ScreenTransition::kStartDelay, Transition().GetDelayCount());
    EXPECT_EQ(0u, mw::ModelManager::sm_pInstance->GetModelCount());
}
