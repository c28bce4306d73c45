#ifndef MWFW_SCREENTRANSITION_H
#define MWFW_SCREENTRANSITION_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/render/ModelRenderer.h"
#include "engine/screen/Fader.h"
#include "engine/screen/Window.h"
#include "framework/scene/ScreenTransition_pf.h"

namespace mw {
class MaterialInstance;
class ModelFile;
class ModelInstance;
}

namespace mwfw {

// The full-screen transition, a top window: it darkens the screen before a scene change
// and brightens it after. A fade waits five updates after it is started and then runs
// over its duration. While a fade runs, and while the screen is left dark, the
// transition counts as faded or transitioning, and the frame loop gives no window input.
//
// With a model (Initialize with the path of "ScreenTransition.mmd") it also has a model
// mode: Play runs one of the model's sequences over a copy of the screen that Capture put
// into the model's "ScreenCapture" material, fading that material out at a given speed.
// The model is drawn with blending, without lighting, face culling or depth test, in an
// orthographic projection over the screen with y down.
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

    // Cleanup, then with a model path: the screen's size, the capture buffer, the model
    // through the model manager and its capture texture. A screen whose capture texture
    // would not fit 16-bit sizes is refused (fade only); a model that does not load leaves
    // the fade only.
    void Initialize(const std::string& path);
    // Towards full cover, or back to clear, over ms; restarts the start delay.
    void FadeOut(std::uint16_t ms);
    void FadeIn(std::uint16_t ms);
    // Without a model only ends the start delay. With one: model mode, the capture fully
    // opaque, the sequence named played from its start; speed is the capture's alpha
    // removed per millisecond once the start delay is over.
    void Play(const char* sequence, mw::FixedPoint speed);
    // Fade mode: the fade is over. Model mode: the model's sequence has ended.
    bool IsTransitionComplete() const;
    // Fade mode: true while a fade runs and while the screen is not clear. Model mode:
    // true until the model's sequence has ended.
    bool IsFadedOrTransitioning() const;
    // Copies the screen into the capture texture (nothing without one).
    void Capture();
    // Gives the model back to the model manager and frees the capture buffer.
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
    mw::ModelInstance* GetModelInstance() const { return m_pModelInstance.get(); }
    mw::ModelRenderer& GetRenderer() { return m_Renderer; }
    mw::MaterialInstance* GetCaptureMaterial() const { return m_pCaptureMaterial; }
    bool IsCaptured() const { return m_bCaptured != 0; }
    mw::FixedPoint GetModelFadeSpeed() const { return m_ModelFadeSpeed; }

private:
    bool LoadModel(std::uint32_t textureWidth, std::uint32_t textureHeight);
    void UpdateModel(std::uint32_t ms);
    void DrawModel();

    std::uint32_t m_StartDelay;
    std::uint32_t m_DelayCount;
    mw::Fader m_Fader;
    std::uint16_t m_FadeMs;
    bool m_bFadingIn;
    std::string m_ModelPath;
    std::unique_ptr<mw::ModelInstance> m_pModelInstance;
    mw::ModelFile* m_pModelFile;
    mw::ModelRenderer m_Renderer;
    mw::MaterialInstance* m_pCaptureMaterial;
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::uint32_t m_TextureWidth;
    std::uint32_t m_TextureHeight;
    std::vector<std::uint8_t> m_CaptureBuffer;
    std::uint8_t m_bCaptured;
    std::uint8_t m_bFadeMode;
    mw::FixedPoint m_ModelFadeSpeed;
};

} // namespace mwfw

#endif
