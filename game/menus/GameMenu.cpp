/*
 * Supplies the building blocks that the game's menu screens are assembled from. Each build helper
 * stores its new object in one of three owning vectors and returns a plain pointer, so a derived
 * menu must not delete what it gets. Buttons and animations use both the menu's animation engine
 * and the loaded art, which is why the destructor takes things down in a fixed order: queued
 * steps, buttons, animations, art.
 */
#include "game/menus/GameMenu.h"

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/ui/Button.h"
#include "game/menus/MenuKeys.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/DeviceSounds.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const char* const kBubbles = "M1_AmbientBubbles";
const std::uint32_t kIdle = mw::HashConst("Idle");
const std::uint32_t kOrigin = mw::HashConst("Origin");

} // namespace

GameMenu::GameMenu(const char* background) : Menu(nullptr, background) { CentreBackground(); }

GameMenu::~GameMenu() {
    m_Sequencer.Empty();
    // The selection points at one of the buttons deleted on the next line.
    m_pSelected = nullptr;
    m_Buttons.clear();
    // The engine was given plain pointers, so each animation is taken out of it before the vector
    // deletes them.
    for (std::unique_ptr<mw::TileAnimation>& animation : m_Animations) m_AnimEngine.RemoveAnimation(animation.get());
    m_Animations.clear();
    // The art goes last: the buttons and animations above were drawn from it.
    m_Art.clear();
}

mw::TileAnimData* GameMenu::LoadArt(const char* file) {
    // The vector holds pointers, so art handed out earlier stays where it is when the vector
    // grows.
    m_Art.emplace_back(new mw::TileAnimData(file, false, false));
    return m_Art.back().get();
}

mwfw::Button* GameMenu::MakeButton(const char* file, const mw::Vector3& at, std::uint32_t id) {
    return MakeButton(LoadArt(file), at, id);
}

mwfw::Button* GameMenu::MakeButton(mw::TileAnimData* art, const mw::Vector3& at, std::uint32_t id) {
    m_Buttons.emplace_back(new mwfw::Button(art, m_AnimEngine, at));
    mwfw::Button* button = m_Buttons.back().get();
    button->Enable();
    button->m_Id = id;
    return button;
}

mw::TileAnimation* GameMenu::MakeAnimation(mw::TileAnimData* data, const char* point, mw::FixedPoint depth) {
    if (!data) return nullptr;
    mw::TileAnimation* animation = data->CreateCellAnimation();
    animation->SetAnchor(kOrigin);
    animation->SetPosition(GetBackgroundPoint(point, depth));
    return Keep(animation);
}

mw::TileAnimation* GameMenu::AddAnimation(mw::TileAnimData* data, const mw::Vector3& at) {
    if (!data) return nullptr;
    mw::TileAnimation* animation = data->CreateCellAnimation();
    animation->SetPosition(at);
    return Keep(animation);
}

mw::TileAnimation* GameMenu::Keep(mw::TileAnimation* animation) {
    // Placed first: the engine files an animation among equal depths by where it was added.
    m_Animations.emplace_back(animation);
    m_AnimEngine.AddAnimation(animation);
    return animation;
}

mw::TileAnimation* GameMenu::MakeBubbles() {
    mw::TileAnimation* bubbles = AddAnimation(m_AnimDataMap.GetAnimData(kBubbles));
    if (!bubbles) return nullptr;
    bubbles->Play(kIdle, 0);
    bubbles->SetLoop(true);
    return bubbles;
}

void GameMenu::QueueLine(const char* name, std::uint32_t category, bool waits, std::uint32_t id) {
    // The item takes the opposite flag: waits true is passed as false, and the steps after it then
    // hold until the line has ended.
    m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(name, category, id, !waits, kSoundPriority));
}

// The click sounds on every move press, even when false is returned. With nothing selected, the
// first press clicks, selects and returns true; the second clicks and returns false, so the caller
// goes on to move the selection.
bool GameMenu::FirstMoveSelects(std::uint32_t pressed, mwfw::Button* first) {
    if (!(pressed & kMenuMoveKeys)) return false;
    PlayNow(sounds::kMenuSelect, SoundCategory::eMenuEffect);
    if (m_pSelected) return false;
    Select(first);
    return true;
}

GameSaveGameData* GameMenu::SaveRecord() {
    // This points into the save's own record, not a copy, so a write through it changes the live
    // data.
    return GameSaveGame::s_pSaveGame ? &GameSaveGame::s_pSaveGame->GetData() : nullptr;
}

} // namespace game
