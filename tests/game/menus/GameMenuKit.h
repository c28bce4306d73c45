#ifndef TESTS_GAME_MENUS_GAMEMENUKIT_H
#define TESTS_GAME_MENUS_GAMEMENUKIT_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/screen/Window.h"
#include "engine/screen/WindowManager.h"
#include "framework/scene/SceneManager.h"
#include "framework/scene/SimpleScene.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "tests/support/SceneKit.h"
#include "tests/support/TileAnimWriter.h"

namespace gamemenutest {

// The art of the two-button screens, on a 480 x 272 screen:
// - "ExitPopUp": a 300 x 160 panel anchored at its centre, so it covers x 90..390 and
//   y 56..216; its point "YesButton" is at (170, 166), "NoButton" at (310, 166) and
//   "Text" at (240, 96) on the screen.
// - "M5_Background": the whole screen, "YesButton" at (160, 200), "NoButton" at (320, 200).
// - "YesButton" and "NoButton": 60 x 30 buttons anchored at their centre, every look in a
//   colour of its own, hit on their whole picture.
// - "ExitPopUpText": 100 x 20, "Main" and "Exit" in two colours, anchored at its centre.
const std::uint32_t kPanel = 0x203040FFu;
const std::uint32_t kMenuBackground = 0x402010FFu;
const std::uint32_t kMainText = 0x3050F0FFu;
const std::uint32_t kExitText = 0xF0E030FFu;
const char* const kLooks[] = {"Active", "Inactive", "Select", "Trigger", "Activate", "Prompt"};

inline std::uint32_t LookRgba(bool yes, int look) {
    return (yes ? 0x10A00000u : 0xA0100000u) | (std::uint32_t(40 * look + 20) << 8) | 0xFFu;
}

inline testsupport::Rgba ToRgba(std::uint32_t c) {
    return testsupport::Rgba{std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
}

inline testsupport::TileAnimSpec TwoButtonSpec(bool yes) {
    testsupport::TileAnimSpec spec;
    for (int look = 0; look < 6; ++look) {
        spec.Sequence(kLooks[look])
            .Frame(testsupport::TileAnimImage::Solid(60, 30, LookRgba(yes, look)))
            .PointOnAllFrames("Origin", {30, 15})
            .RectOnAllFrames("Hotspot0", {0, 0, 60, 30})
            .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 60, 30});
    }
    return spec;
}

inline void WriteTwoButtonArt(testsupport::SceneKit& kit) {
    kit.WriteAnim("YesButton", TwoButtonSpec(true));
    kit.WriteAnim("NoButton", TwoButtonSpec(false));

    testsupport::TileAnimSpec panel;
    panel.Sequence("Idle")
        .Frame(testsupport::TileAnimImage::Solid(300, 160, kPanel))
        .PointOnAllFrames("Origin", {150, 80})
        .PointOnAllFrames("YesButton", {80, 110})
        .PointOnAllFrames("NoButton", {220, 110})
        .PointOnAllFrames("Text", {150, 40})
        .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 300, 160});
    kit.WriteAnim("ExitPopUp", panel);

    testsupport::TileAnimSpec text;
    const std::pair<const char*, std::uint32_t> texts[] = {{"Main", kMainText}, {"Exit", kExitText}};
    for (const auto& t : texts) {
        text.Sequence(t.first)
            .Frame(testsupport::TileAnimImage::Solid(100, 20, t.second))
            .PointOnAllFrames("Origin", {50, 10});
    }
    kit.WriteAnim("ExitPopUpText", text);

    testsupport::TileAnimSpec menu;
    menu.Sequence("Idle")
        .Frame(testsupport::TileAnimImage::Solid(480, 272, kMenuBackground))
        .PointOnAllFrames("Origin", {240, 136})
        .PointOnAllFrames("YesButton", {160, 200})
        .PointOnAllFrames("NoButton", {320, 200})
        .RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 480, 272});
    kit.WriteAnim("M5_Background", menu);
}

// The clips the two screens play: the device's shared sounds and the voice lines.
inline void WriteTwoButtonSounds(testsupport::SceneKit& kit) {
    kit.WriteOgg("../Shared/h_TROM_MenuSelectSfx_6", 300);
    kit.WriteOgg("../Shared/h_TROM_BackSfx_6", 300);
    kit.WriteOgg("../Shared/h_TROM_DefaultClickSfx_6", 100);
    kit.WriteOgg("../Shared/h_TROM_PromptSfx_6", 300);
    kit.WriteOgg("Audio/Dialogue/PKNA0360", 1500);
    kit.WriteOgg("Audio/Dialogue/PKNA0203", 1500);
    kit.WriteOgg("Audio/Music/LongTune", 6000);
}

// A scene manager that changes scenes the way the game's does: the change is covered by
// a timed wait (the bubbles) rather than the framework's fade, so input still reaches
// the windows meanwhile; every DoneScene asked is logged with its frame, none is dropped
// on the way; and a window given as the exit pop-up is closed as each scene enters.
class GameLikeManager : public mwfw::SceneManager {
public:
    typedef std::function<mw::Scene*()> Factory;

    bool CreateScene(std::uint32_t id) override {
        std::map<std::uint32_t, Factory>::const_iterator it = factories.find(id);
        if (it == factories.end()) return false;
        m_pScene = it->second();
        EnterScene();
        return true;
    }
    void EnterScene() override {
        SceneManager::EnterScene();
        if (exitPopUp && exitPopUp->GetWindowState() != mw::Window::eClosed)
            mw::WindowManager::sm_pInstance->CloseWindow(exitPopUp);
    }
    void DoneScene(mwfw::ExitReason::eExitReason reason) override {
        reasons.push_back(reason);
        reasonFrames.push_back(frame ? frame() : 0);
        SceneManager::DoneScene(reason);
    }
    void QueueFadeOutEffect(mwfw::ExitReason::eExitReason) override {
        m_Sequencer.AppendItem(new mwfw::WaitSeqItem(300, kSceneChangeId));
    }
    void QueueFadeInEffect() override { m_Sequencer.AppendItem(new mwfw::WaitSeqItem(300, kSceneChangeId)); }

    std::map<std::uint32_t, Factory> factories;
    std::vector<mwfw::ExitReason::eExitReason> reasons;
    std::vector<int> reasonFrames;
    std::function<int()> frame;
    mw::Window* exitPopUp = nullptr;
};

// A simple scene whose view is a menu it owns, as the game's scene factory hosts menus.
template <typename MenuT>
class MenuScene : public mwfw::SimpleScene {
public:
    explicit MenuScene(MenuT* menu) : m_menu(menu) { SetView(menu); }
    ~MenuScene() override { delete m_menu; }
    MenuT* GetMenu() const { return m_menu; }

private:
    MenuT* m_menu;
};

// The clips started with their names, in order, from a frame on.
inline std::vector<std::string> StartedSince(const testsupport::SceneKit& kit, int frame) {
    std::vector<std::string> names;
    for (const testsupport::ClipRecord& r : kit.Clips())
        if (r.kind == testsupport::ClipRecord::kStarted && r.frame >= frame) names.push_back(r.name);
    return names;
}

// The frame a clip of that name first started, ended or stopped; -1 when it did not.
inline int FrameOf(const testsupport::SceneKit& kit, testsupport::ClipRecord::Kind kind, const std::string& name) {
    for (const testsupport::ClipRecord& r : kit.Clips())
        if (r.kind == kind && r.name == name) return r.frame;
    return -1;
}

} // namespace gamemenutest

#endif
