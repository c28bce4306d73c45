/*
 * Runs a cannon whose firing span is read from its own idle animation. OnType starts the idle and
 * measures the span, IsInSpan then answers from the two stored ends, and OnClick fires or leaves
 * the world, depending on the type.
 */
#include "game/world/BubbleBlast.h"

#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/sound/SoundManager.h"
#include "framework/scene/ExitReason.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"

namespace game {

MW_DEFINE_RTTI(game::BubbleBlast, "BubbleBlast", mwfw::PlatformerCharacter)
MW_DEFINE_RTTI(game::BubbleBlastIdleState, "BubbleBlastIdleState", mwfw::PlatformerCharacterState)

namespace {
const std::uint32_t kLeftPoint = mw::HashConst("Left");
const std::uint32_t kRightPoint = mw::HashConst("Right");
const std::uint32_t kMiniGame = mw::HashConst("MiniGame");
} // namespace

BubbleBlastIdleState::BubbleBlastIdleState(BubbleBlast& owner, std::uint32_t stateId) : WorldIdleState(owner, stateId) {}
BubbleBlastIdleState::~BubbleBlastIdleState() {}

BubbleBlast::BubbleBlast(mw::ContextPool& pool, mw::TileAnimData* data)
    : WorldAgent(pool, data, kElementTypeId, false),
      m_MaxClickIndex(0),
      m_ClickIndex(0),
      // Without a "type" the span is empty (left past right), so it never fires.
      m_LeftX(1),
      m_RightX(0),
      m_bTriggered(false),
      m_IdleState(*this, kIdleStateId) {}

BubbleBlast::~BubbleBlast() {}

void BubbleBlast::OnType(std::uint32_t value) {
    if (!m_pTileAnimation) return;
    // The idle has to be playing before the points are read, because GetPoint is asked for the
    // current sequence; read earlier, the ends would come from whatever played before.
    m_pTileAnimation->Play(mw::HashAppend(value, "_Idle"), 0);
    m_pTileAnimation->SetLoop(true);
    m_LeftX = m_pTileAnimation->GetPoint(kLeftPoint, -1, mw::CURRENT_SEQUENCE_HASH).x.ToInt();
    m_RightX = m_pTileAnimation->GetPoint(kRightPoint, -1, mw::CURRENT_SEQUENCE_HASH).x.ToInt();
}

void BubbleBlast::OnSoundFXCallback(std::uint32_t) {
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->Play(kBlastSound, SoundCategory::eEffect, 100);
}

void BubbleBlast::OnClick() {
    // Leaving returns before the click index is touched, and needs no animation.
    if (m_Type == kMiniGame) {
        if (GameSceneManager* scenes = GameSceneManager::Get()) scenes->DoneScene(mwfw::ExitReason::eBonus);
        return;
    }
    if (m_pTileAnimation) {
        const std::string suffix = "_Click" + std::to_string(m_ClickIndex);
        m_pTileAnimation->Play(mw::HashAppend(m_Type, suffix.c_str()), 0);
    }
    // With m_MaxClickIndex at its initial 0, the index goes from 0 to 1 and straight back to 0, so
    // "_Click0" plays at each firing.
    ++m_ClickIndex;
    if (m_ClickIndex > m_MaxClickIndex) m_ClickIndex = 0;
}

} // namespace game
