#ifndef MWFW_SCREENTRANSITION_H
#define MWFW_SCREENTRANSITION_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/screen/Fader.h"
#include "engine/screen/Window.h"
#include "framework/scene/ScreenTransition_pf.h"

namespace mwfw {

// The full-screen transition, a top window: it darkens the screen before a scene change
// and brightens it after. A fade waits five updates after it is started and then runs
// over its duration. While a fade runs, and while the screen is left dark, the
// transition counts as faded or transitioning, and the frame loop gives no window input.
//
// The model mode (a 3D model's animation over a captured copy of the screen) comes with
// the model renderer: until then Initialize keeps the model's path and sizes the capture
// buffer, and Play only ends the start delay.
class ScreenTransition : public ScreenTransition_pf, public mw::Window {
    MW_DECLARE_RTTI
public:
    static ScreenTransition* sm_pInstance;
    static constexpr std::uint32_t kStartDelay = 5;

    // Builds the instance and Initialize(path), when there is none.
    static void Create(const std::string& path);
    // Closes the window if it is open, deletes the instance and clears the pointer.
    static void Destroy();

    ScreenTransition();
    ~ScreenTransition() override;

    // Cleanup, then with a model path: the screen's size and the capture buffer. A screen
    // whose capture texture would not fit 16-bit sizes is refused (fade only).
    void Initialize(const std::string& path);
    // Towards full cover, or back to clear, over ms; restarts the start delay.
    void FadeOut(std::uint16_t ms);
    void FadeIn(std::uint16_t ms);
    // Without a model only ends the start delay.
    void Play(const char* sequence, mw::FixedPoint speed);
    bool IsTransitionComplete() const;
    // True while a fade runs and while the screen is not clear.
    bool IsFadedOrTransitioning() const;
    void Cleanup();

    void Update(std::uint32_t ms) override;
    void Draw() override;

    // Each dimension rounded up to a power of two; false when one is 32768 or more (or 0).
    static bool CaptureTextureSize(std::uint32_t width, std::uint32_t height, std::uint32_t& textureWidth,
                                   std::uint32_t& textureHeight);

    const mw::Fader& GetFader() const { return m_Fader; }
    std::uint32_t GetDelayCount() const { return m_DelayCount; }
    bool IsFadeMode() const { return m_bFadeMode != 0; }
    const std::string& GetModelPath() const { return m_ModelPath; }
    const std::vector<std::uint8_t>& GetCaptureBuffer() const { return m_CaptureBuffer; }
    std::uint32_t GetCaptureWidth() const { return m_Width; }
    std::uint32_t GetCaptureHeight() const { return m_Height; }

private:
    std::uint32_t m_StartDelay;
    std::uint32_t m_DelayCount;
    mw::Fader m_Fader;
    std::uint16_t m_FadeMs;
    bool m_bFadingIn;
    std::string m_ModelPath;
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::vector<std::uint8_t> m_CaptureBuffer;
    std::uint8_t m_bCaptured;
    std::uint8_t m_bFadeMode;
    mw::FixedPoint m_ModelFadeSpeed;
};

} // namespace mwfw

#endif
