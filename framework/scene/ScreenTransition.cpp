#include "framework/scene/ScreenTransition.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/math/Rectangle.h"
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

ScreenTransition::ScreenTransition()
    : m_StartDelay(kStartDelay), m_DelayCount(kStartDelay), m_FadeMs(0), m_bFadingIn(true), m_Width(0), m_Height(0),
      m_bCaptured(0), m_bFadeMode(1), m_ModelFadeSpeed() {
    if (mw::Screen* screen = mw::ScreenManager::Get()) SetScreen(screen);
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
    m_CaptureBuffer.assign(static_cast<std::size_t>(textureWidth) * textureHeight * 4u, 0);
    mw::AutomationPrintf("ScreenTransition::Initialize: model transitions are not available, fading only [%s]\n",
                         path.c_str());
}

void ScreenTransition::Cleanup() {
    std::vector<std::uint8_t>().swap(m_CaptureBuffer);
    m_bCaptured = 0;
    m_ModelPath.clear();
    m_Width = 0;
    m_Height = 0;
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

void ScreenTransition::Play(const char*, mw::FixedPoint) { m_DelayCount = m_StartDelay; }

bool ScreenTransition::IsTransitionComplete() const { return m_Fader.IsFadeComplete(); }

bool ScreenTransition::IsFadedOrTransitioning() const {
    return !m_Fader.IsFadeComplete() || m_Fader.GetLevel() != mw::FixedPoint();
}

void ScreenTransition::Update(std::uint32_t ms) {
    if (IsTransitionComplete()) return;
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

void ScreenTransition::Draw() {
    // By the level rather than the fader's target, which a fade of 0 ms leaves as it was.
    if (!IsFadedOrTransitioning()) return;
    mw::ApplyOrthographicProjection(this, mw::FixedPoint(), mw::FixedPoint(-1000));
    m_Fader.Draw();
}

} // namespace mwfw
