#ifndef GAME_GAMENISSCENE_H
#define GAME_GAMENISSCENE_H

#include <cstdint>

#include "engine/input/Buttons.h"
#include "framework/scene/NisScene.h"

namespace game {

// A start-up cut-scene of the game: one animation anchored at its "Origin" in the middle
// of the screen. It cannot be skipped until the title has once been left (the save
// record's first-activation flag); afterwards the framework's skip inputs cut it short,
// with a click. The d-pad, B and hint click whether or not it can be skipped.
class GameNisScene : public mwfw::NisScene {
public:
    static constexpr const char* kClickSound = "h_TROM_DefaultClickSfx_6.ogg";
    // The d-pad, B and hint: these click.
    static constexpr std::uint32_t kClickButtons = mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_DPAD_RIGHT |
                                                   mw::BUTTON_DPAD_LEFT | mw::BUTTON_B | mw::BUTTON_HINT;
    static_assert(kClickButtons == 0x22F, "the d-pad, B and hint");

    explicit GameNisScene(const char* animData);
    ~GameNisScene() override;

    // The click, then the framework's skip (the scene completes).
    void Skip() override;
    // The framework's skip rule, then the click rule; always true.
    bool HandleInput(mwfw::NisView& view) override;

    static void PlayClick();
};

} // namespace game

#endif
