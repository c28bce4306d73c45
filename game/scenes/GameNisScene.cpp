#include "game/scenes/GameNisScene.h"

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "game/save/GameSaveGame.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

// Half of a length, fraction cleared.
mw::FixedPoint HalfWhole(mw::FixedPoint length) {
    const std::int32_t raw = length.Raw() < 0 ? -length.Raw() : length.Raw();
    return mw::FixedPoint(static_cast<int>((raw / 2) >> 16));
}

} // namespace

GameNisScene::GameNisScene(const char* animData) : mwfw::NisScene(animData, nullptr) {
    // A title never left (or a player without a save, whose record is always fresh)
    // shows the whole of each scene.
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    SetSkippable(save && !save->GetData_FirstActivation());

    m_pAnim->SetAnchor(mw::HashString("Origin"));
    if (const mw::Screen* screen = mw::ScreenManager::Get()) {
        mw::Rectangle mapping;
        screen->GetVirtualPixelMapping(mapping);
        m_pAnim->SetPosition(mw::Vector3(HalfWhole(mapping.right - mapping.left), HalfWhole(mapping.bottom - mapping.top),
                                         m_pAnim->GetDepth()));
    }
}

GameNisScene::~GameNisScene() {}

void GameNisScene::PlayClick() {
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    if (!sounds) return;
    // The category plays its own copy, so this one can go at once.
    mw::StreamingSound click(kClickSound, false);
    sounds->Play(&click, SoundCategory::eSkip, true);
}

void GameNisScene::Skip() {
    PlayClick();
    mwfw::NisScene::Skip();
}

bool GameNisScene::HandleInput(mwfw::NisView& view) {
    mwfw::NisScene::HandleInput(view);
    mw::Controller* controller = mw::Input::s_pInput ? mw::Input::s_pInput->GetController(0) : nullptr;
    if (controller && controller->GetTriggeredButtons(kClickButtons) != 0) PlayClick();
    return true;
}

} // namespace game
