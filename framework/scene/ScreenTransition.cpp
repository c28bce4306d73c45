#include "framework/scene/ScreenTransition.h"

#include <GLES/gl.h>

#include <algorithm>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector3.h"
#include "engine/model/MaterialInstance.h"
#include "engine/model/ModelInstance.h"
#include "engine/model/ModelManager.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::ScreenTransition, "ScreenTransition", mw::Window)

ScreenTransition* ScreenTransition::sm_pInstance = nullptr;

void ScreenTransition::Create(const std::string& path) {
    if (sm_pInstance) return;
    sm_pInstance = new ScreenTransition;
    sm_pInstance->Initialize(path);
}

void ScreenTransition::Destroy() {
    ScreenTransition* transition = sm_pInstance;
    if (!transition) return;
    sm_pInstance = nullptr;
    if (transition->GetWindowState() != eClosed && mw::WindowManager::sm_pInstance)
        mw::WindowManager::sm_pInstance->CloseWindow(transition);
    delete transition;
}

namespace {

const char kCaptureMaterial[] = "ScreenCapture";

// The model is drawn this far from the eye: twice the larger side of the screen.
std::uint32_t ModelDepth(std::uint32_t width, std::uint32_t height) { return 2u * std::max(width, height); }

} // namespace

ScreenTransition::ScreenTransition()
    : m_StartDelay(kStartDelay), m_DelayCount(kStartDelay), m_FadeMs(0), m_bFadingIn(true), m_pModelFile(nullptr),
      m_Renderer(), m_pCaptureMaterial(nullptr), m_Width(0), m_Height(0), m_TextureWidth(0), m_TextureHeight(0),
      m_bCaptured(0), m_bFadeMode(1), m_ModelFadeSpeed() {
    if (mw::Screen* screen = mw::ScreenManager::Get()) SetScreen(screen);
    // The screen model shows a flat copy of the screen: no light, no culling, no depth.
    m_Renderer.m_bLighting = false;
    m_Renderer.m_bCullFace = false;
    m_Renderer.m_bDepthTest = false;
}

ScreenTransition::~ScreenTransition() { Cleanup(); }

bool ScreenTransition::CaptureTextureSize(std::uint32_t width, std::uint32_t height, std::uint32_t& textureWidth,
                                          std::uint32_t& textureHeight) {
    textureWidth = 0;
    textureHeight = 0;
    if (width == 0 || height == 0 || width >= 32768 || height >= 32768) return false;
    std::uint32_t w = 1;
    while (w < width) w <<= 1;
    std::uint32_t h = 1;
    while (h < height) h <<= 1;
    textureWidth = w;
    textureHeight = h;
    return true;
}

void ScreenTransition::Initialize(const std::string& path) {
    Cleanup();
    if (path.empty()) return;
    const mw::Screen* screen = mw::ScreenManager::Get();
    if (!screen) {
        mw::AutomationPrintf("ScreenTransition::Initialize: no screen, fading only [%s]\n", path.c_str());
        return;
    }
    const mw::Rectangle& mapping = screen->m_VirtualPixelMapping;
    const std::int32_t width = (mapping.right - mapping.left).ToInt();
    const std::int32_t height = (mapping.bottom - mapping.top).ToInt();
    std::uint32_t textureWidth = 0;
    std::uint32_t textureHeight = 0;
    if (width <= 0 || height <= 0 ||
        !CaptureTextureSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), textureWidth,
                            textureHeight)) {
        mw::AutomationPrintf("ScreenTransition::Initialize: cannot capture a %d x %d screen, fading only [%s]\n",
                             width, height, path.c_str());
        return;
    }
    m_ModelPath = path;
    m_Width = static_cast<std::uint32_t>(width);
    m_Height = static_cast<std::uint32_t>(height);
    m_TextureWidth = textureWidth;
    m_TextureHeight = textureHeight;
    // Zeroed whole, so that the first upload shows black rather than leftover memory.
    m_CaptureBuffer.assign(static_cast<std::size_t>(textureWidth) * textureHeight * 4u, 0);
    if (!LoadModel(textureWidth, textureHeight))
        mw::AutomationPrintf("ScreenTransition::Initialize: cannot load the model, fading only [%s]\n", path.c_str());
}

bool ScreenTransition::LoadModel(std::uint32_t textureWidth, std::uint32_t textureHeight) {
    mw::ModelManager* manager = mw::ModelManager::sm_pInstance;
    if (!manager) return false;
    manager->Load(m_ModelPath, 0);
    m_pModelFile = manager->GetModel(m_ModelPath);
    if (!m_pModelFile) return false;
    m_pModelInstance.reset(new mw::ModelInstance(m_pModelFile));
    // The first material: opaque white, alpha-tested and without vertex colours, so that
    // the screen model draws with blending and its alpha can fade it.
    if (mw::Material* first = m_pModelFile->GetMaterial(0)) {
        for (mw::FixedPoint& c : first->diffuse) c = mw::FixedPoint(1);
        first->alphaTest = 1;
        first->colors = 0;
    }
    m_Renderer.AddModel(m_pModelInstance.get());

    m_pCaptureMaterial = m_Renderer.GetMaterialInstance(mw::HashString(kCaptureMaterial));
    if (!m_pCaptureMaterial || !m_pCaptureMaterial->m_pMaterial) {
        mw::RefuseAsset("ScreenTransition::Initialize", m_ModelPath.c_str(),
                        "no \"%s\" material, the model shows no screen", kCaptureMaterial);
        m_pCaptureMaterial = nullptr;
    } else {
        // The screen's share of the texture fills the model. The capture lies upside down
        // in the texture's first rows, so t runs from the screen's top row (height over
        // the texture height) down to its bottom row (0).
        mw::Material& m = *m_pCaptureMaterial->m_pMaterial;
        const mw::FixedPoint w(static_cast<std::int32_t>(m_Width));
        const mw::FixedPoint h(static_cast<std::int32_t>(m_Height));
        const mw::FixedPoint tw(static_cast<std::int32_t>(textureWidth));
        const mw::FixedPoint th(static_cast<std::int32_t>(textureHeight));
        m.texScale[0] = w / tw;
        m.texScale[1] = -(h / th);
        m.texTranslate[0] = mw::FixedPoint();
        m.texTranslate[1] = h / th;
        mw::GLTexture& texture = m_pCaptureMaterial->m_Texture;
        texture.Free();
        texture.Initialize(mw::TextureFormat::eRGB);
        texture.Allocate();
        texture.Update(static_cast<std::uint16_t>(textureWidth), static_cast<std::uint16_t>(textureHeight),
                       mw::PixelFormat::eRGB565, m_CaptureBuffer.data());
    }
    m_pModelInstance->SetPosition(mw::Vector3(mw::FixedPoint(static_cast<std::int32_t>(m_Width / 2)),
                                              mw::FixedPoint(static_cast<std::int32_t>(m_Height / 2)),
                                              mw::FixedPoint(static_cast<std::int32_t>(ModelDepth(m_Width, m_Height)))));
    return true;
}

void ScreenTransition::Cleanup() {
    if (m_pModelInstance) {
        mw::ModelManager* manager = mw::ModelManager::sm_pInstance;
        // Without the manager the file went with it: nothing may touch it any more.
        if (!manager) m_pModelInstance->m_pModelFile = nullptr;
        m_Renderer.RemoveModel(m_pModelInstance.get());
        if (manager) manager->ReleaseModel(m_pModelFile);
        m_pModelInstance.reset();
        if (manager) manager->UnLoad(m_ModelPath);
    }
    m_pModelFile = nullptr;
    m_pCaptureMaterial = nullptr;
    m_bFadeMode = 1;
    std::vector<std::uint8_t>().swap(m_CaptureBuffer);
    m_bCaptured = 0;
    m_ModelPath.clear();
    m_Width = 0;
    m_Height = 0;
    m_TextureWidth = 0;
    m_TextureHeight = 0;
}

void ScreenTransition::Capture() {
    if (!m_pCaptureMaterial) return;
    CopyFrameBuffer(m_pCaptureMaterial->m_Texture, m_Width, m_Height);
    m_bCaptured = 1;
}

void ScreenTransition::FadeOut(std::uint16_t ms) {
    m_bFadeMode = 1;
    m_DelayCount = 0;
    m_FadeMs = ms;
    m_bFadingIn = false;
    m_Fader.FadeOut(ms);
}

void ScreenTransition::FadeIn(std::uint16_t ms) {
    m_bFadeMode = 1;
    m_DelayCount = 0;
    m_FadeMs = ms;
    m_bFadingIn = true;
    m_Fader.FadeIn(ms);
}

void ScreenTransition::Play(const char* sequence, mw::FixedPoint speed) {
    if (!m_pModelInstance) {
        m_DelayCount = m_StartDelay;
        return;
    }
    m_ModelFadeSpeed = speed;
    m_DelayCount = 0;
    m_bFadeMode = 0;
    if (m_pCaptureMaterial) m_pCaptureMaterial->m_pMaterial->diffuse[3] = mw::FixedPoint(1);
    m_pModelInstance->Play(mw::HashString(sequence ? sequence : ""), 0);
}

bool ScreenTransition::IsTransitionComplete() const {
    if (!m_bFadeMode) return !m_pModelInstance || m_pModelInstance->IsAnimEnded();
    return m_Fader.IsFadeComplete();
}

bool ScreenTransition::IsFadedOrTransitioning() const {
    if (!m_bFadeMode) return !IsTransitionComplete();
    return !m_Fader.IsFadeComplete() || m_Fader.GetLevel() != mw::FixedPoint();
}

void ScreenTransition::Update(std::uint32_t ms) {
    if (IsTransitionComplete()) return;
    if (!m_bFadeMode) {
        UpdateModel(ms);
        return;
    }
    if (m_DelayCount < m_StartDelay) {
        ++m_DelayCount;
        // The fader times its fade from its start: started again as the delay ends, so
        // the cover moves from the next update on and takes the whole duration.
        if (m_DelayCount == m_StartDelay) {
            if (m_bFadingIn) m_Fader.FadeIn(m_FadeMs);
            else m_Fader.FadeOut(m_FadeMs);
        }
        return;
    }
    m_Fader.Update(ms);
}

void ScreenTransition::UpdateModel(std::uint32_t ms) {
    if (m_DelayCount < m_StartDelay) {
        ++m_DelayCount;
        return;
    }
    if (m_pCaptureMaterial) {
        mw::FixedPoint& alpha = m_pCaptureMaterial->m_pMaterial->diffuse[3];
        const mw::FixedPoint fade = m_ModelFadeSpeed * mw::FixedPoint(static_cast<std::int32_t>(ms));
        alpha = fade >= alpha ? mw::FixedPoint() : alpha - fade;
    }
    m_Renderer.Update(ms);
}

// An orthographic box over the screen, y down, with the eye looking into positive depth;
// the far plane reaches past the model on any screen size.
void ScreenTransition::DrawModel() {
    const mw::Vector2 size = GetSize();
    const std::int32_t depth = static_cast<std::int32_t>(std::max<std::uint32_t>(1000u, 2u * ModelDepth(m_Width, m_Height)));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthox(0, size.x.Raw(), size.y.Raw(), 0, 0, mw::FixedPoint(-depth).Raw());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_Renderer.Draw();
}

void ScreenTransition::Draw() {
    if (!m_bFadeMode) {
        if (!IsTransitionComplete()) DrawModel();
        return;
    }
    // By the level rather than the fader's target, which a fade of 0 ms leaves as it was.
    if (!IsFadedOrTransitioning()) return;
    mw::ApplyOrthographicProjection(this, mw::FixedPoint(), mw::FixedPoint(-1000));
    m_Fader.Draw();
}

} // namespace mwfw
