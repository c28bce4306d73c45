/*
 * Runs an item that two taps uncover and collect. OnIndex and Init link it to a bit of the save
 * record, and OnClick turns a tap into queued animation steps. The state flags change at the
 * moment of the tap while the pictures follow later, so m_bInClick stays set until the last queued
 * step clears it and further taps are swallowed meanwhile. The index has to be known before Init,
 * which hides an item whose bit is already set.
 */
#include "game/world/HiddenCollectible.h"

#include "engine/anim/Animation.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/scene/ContextPool.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "game/save/GameSaveGame.h"
#include "game/save/Theme.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/world/FreeMoving.h"
#include "game/world/WorldStage.h"
#include "game/world/WorldVoice.h"

namespace game {

MW_DEFINE_RTTI(game::HiddenCollectible, "HiddenCollectible", mwfw::PlatformerCharacter)
MW_DEFINE_RTTI(game::HiddenCollectibleIdleState, "HiddenCollectibleIdleState", mwfw::PlatformerCharacterState)

namespace {

const std::uint32_t kIdle = mw::HashConst("Idle");
const std::uint32_t kCoverIdle0 = mw::HashConst("Idle0");
const std::uint32_t kCoverIdle1 = mw::HashConst("Idle1");
const std::uint32_t kUncover0 = mw::HashConst("Uncover0");
const std::uint32_t kUncover1 = mw::HashConst("Uncover1");
const std::uint32_t kEmptyPotIdle = mw::HashConst("EmptyPotIdle");

std::uint32_t CurrentTheme() {
    const GameSceneManager* scenes = GameSceneManager::Get();
    return scenes ? scenes->Story().m_Theme : Theme::ePark;
}

// A theme other than city or dig gets the plain cover, which also covers the park fallback of
// CurrentTheme.
const char* CoverName(std::uint32_t theme) {
    return theme == Theme::eCity ? "City_HiddenCollectable"
                                 : (theme == Theme::eDig ? "Dino_HiddenCollectable" : "HiddenCollectable");
}

// Null when there is no save game; callers test for it, so the item still works but nothing is
// recorded.
GameSaveGameData* SaveRecord() {
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    return save ? &save->GetData() : nullptr;
}

void SetVisible(mw::Animation* animation, bool visible) {
    if (animation) animation->SetVisible(visible);
}

// The visibility changes when the sequencer reaches the step, not when this is called.
mwfw::SequencerItem* ShowStep(mw::Animation* animation, bool visible) {
    return mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(animation, visible);
}

} // namespace

HiddenCollectibleIdleState::HiddenCollectibleIdleState(HiddenCollectible& owner, std::uint32_t stateId)
    : WorldIdleState(owner, stateId) {}
HiddenCollectibleIdleState::~HiddenCollectibleIdleState() {}

HiddenCollectible::HiddenCollectible(mw::ContextPool& pool, mw::TileAnimData* data)
    : WorldAgent(pool, data, kElementTypeId, true),
      m_bInView(false),
      m_IdleState(*this, kIdleStateId),
      m_pFlourish(nullptr),
      m_pCover(nullptr),
      m_bUncovered(false),
      m_bInClick(false),
      m_pEmptyPot(nullptr) {
    const mw::Vector3 at = m_pTileAnimation ? m_pTileAnimation->GetPosition() : mw::Vector3();
    m_pFlourish = NewWorldOverlay(pool, "BubbleFlourish");
    if (m_pFlourish) {
        m_pFlourish->SetDepth(mw::FixedPoint());
        m_pFlourish->SetPosition(at);
        m_pFlourish->SetVisible(false);
        m_pFlourish->Hold(kIdle);
    }
    const std::uint32_t theme = CurrentTheme();
    if (theme == Theme::eCity) {
        // The pot comes from the same art as the city's cover; holding EmptyPotIdle is what makes
        // it a pot.
        m_pEmptyPot = NewWorldOverlay(pool, "City_HiddenCollectable");
        if (m_pEmptyPot) {
            m_pEmptyPot->SetDepth(mw::FixedPoint(20));
            m_pEmptyPot->SetVisible(true);
            m_pEmptyPot->Hold(kEmptyPotIdle);
        }
    }
    // No sequence is started here: OnType plays the cover's first idle.
    m_pCover = NewWorldOverlay(pool, CoverName(theme));
    if (m_pCover) {
        m_pCover->SetLoop(true);
        m_pCover->SetVisible(true);
    }
}

HiddenCollectible::~HiddenCollectible() {
    // Steps on the scene's sequencer name this item's animations: the scene empties its
    // sequencer before its level goes.
    DeleteWorldOverlay(m_Pool, m_pFlourish);
    DeleteWorldOverlay(m_Pool, m_pCover);
    DeleteWorldOverlay(m_Pool, m_pEmptyPot);
}

bool HiddenCollectible::HandleAction(std::uint32_t key, std::uint32_t value) {
    // The base goes first so that SetDepths works from the m_Depth it leaves behind.
    const bool handled = WorldAgent::HandleAction(key, value);
    if (key == kKeyDepth) SetDepths();
    return handled;
}

// A larger depth lies further back: with m_Depth 10 the pot gets 11 and the cover 9.
void HiddenCollectible::SetDepths() {
    // The pot behind the item, the cover in front of it.
    if (m_pEmptyPot) m_pEmptyPot->SetDepth(mw::FixedPoint(m_Depth + 1));
    if (m_pCover) m_pCover->SetDepth(mw::FixedPoint(m_Depth - 1));
}

void HiddenCollectible::OnIndex(std::uint32_t value) {
    // Formed wide: a wild index must not wrap round onto a low bit.
    const std::uint64_t index = static_cast<std::uint64_t>(value) + kFirstBit;
    // An "index" of 3 becomes 28. For 0xFFFFFFFF a 32-bit sum would wrap to 24, an ordinary item's
    // bit; the wide sum is clamped instead, and RecordBit then gives 0.
    m_Index = index > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(index);
    SetIndex(m_Index);
}

void HiddenCollectible::OnType(std::uint32_t value) {
    if (m_pEmptyPot) m_pEmptyPot->Hold(kEmptyPotIdle);
    // The type value itself is the sequence the item plays.
    if (m_pTileAnimation) m_pTileAnimation->Play(value, 0);
    if (m_pCover) m_pCover->Play(kCoverIdle0, 0);
}

void HiddenCollectible::OnLevelIndex(std::int32_t value) {
    if (IsOnCurrentLevel(value)) {
        SetVisible(m_pTileAnimation, true);
        return;
    }
    // Hiding the item also disables taps, as OnClick returns false for an invisible animation.
    SetVisible(m_pTileAnimation, false);
    SetVisible(m_pCover, false);
    SetVisible(m_pFlourish, false);
    SetVisible(m_pEmptyPot, false);
}

void HiddenCollectible::Init() {
    WorldAgent::Init();
    const mw::Vector3 at = m_pTileAnimation ? m_pTileAnimation->GetPosition() : mw::Vector3();
    // The pot keeps its own z, whereas the cover takes the item's whole position; SetDepths below
    // then separates them again.
    if (m_pEmptyPot) m_pEmptyPot->SetPosition(mw::Vector3(at.x, at.y, m_pEmptyPot->GetPosition().z));
    if (m_pFlourish) m_pFlourish->SetPosition(at);
    if (m_pCover) m_pCover->SetPosition(at);
    SetDepths();
    mw::AutomationPrintf("Index: %u (Init) %u\n", static_cast<unsigned>(GetIndex()), static_cast<unsigned>(GetIndex()));
    const GameSaveGameData* record = SaveRecord();
    // An index of 32 or more has bit 0, so this test fails and the item is shown again on a later
    // visit. The pot is not hidden with the rest.
    if (record && (record->CollectedItems & RecordBit())) {
        SetVisible(m_pTileAnimation, false);
        SetVisible(m_pCover, false);
        SetVisible(m_pFlourish, false);
    }
}

void HiddenCollectible::OnSoundFXCallback(std::uint32_t) {
    // The marker's value is ignored: any marker gives the same sparkle, and none sounds while the
    // item is out of view.
    if (!m_bInView) return;
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->Play(kInViewSound, SoundCategory::eEffect, 100);
}

bool HiddenCollectible::OnClick() {
    if (!m_pTileAnimation || !m_pTileAnimation->GetVisible()) return false;
    if (m_bInClick) return true;
    WorldStage* stage = WorldStage::Find(m_Pool);
    // The steps run on the world's sequencer; elsewhere on the item's own.
    mwfw::Sequencer& steps = stage ? stage->GetSequencer() : m_Sequencer;
    m_bInClick = true;
    // Looping is turned off at once so that the uncover sequence queued below can reach its end
    // and release the sequencer.
    if (m_pCover) m_pCover->SetLoop(false);

    if (!m_bUncovered) {
        if (m_pCover) {
            steps.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pCover, kUncover0, 0, false));
            steps.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pCover, true));
            // The final true lets the sequencer go on. Waiting here would never end, because the
            // step before has turned looping back on.
            steps.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pCover, kCoverIdle1, 0, true));
        }
        // Set before the cover has moved; a second tap cannot act on it early because m_bInClick
        // is cleared by the last step.
        m_bUncovered = true;
        steps.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&HiddenCollectible::SetInClick>(this, false));
        return true;
    }

    if (m_pCover) steps.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pCover, kUncover1, 0, false));
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance)
        sounds->Play(kSparkleSound, SoundCategory::eEffect, 100);
    // Without a stage there is no spoken line and no tally, but the item is still recorded and
    // hidden.
    if (stage) {
        WorldRunMemory& run = *stage->GetShared().run;
        if (m_Type == Collectible::kFoamNibs) {
            // Every hidden treat speaks; only the city's companion alternates.
            const char* line = "PKQN0026";
            if (stage->GetWorldTheme() == Theme::eCity) line = run.hiddenFlipflop == 0 ? "PKPR0017" : "PKPR0018";
            const FreeMoving* player = stage->GetPlayer();
            Talker* talker = stage->GetWorldTheme() == Theme::eCity ? stage->GetPirraTalker() : stage->GetQuonTalker();
            WorldVoice::Say(talker, line, !player || player->IsRightFacing(), stage->GetLineSequencer());
            // Flipped after the line is chosen: 0 picks PKPR0017 and becomes 1, so the next city
            // treat picks PKPR0018. Treats in other themes flip it too.
            run.hiddenFlipflop = 1 - run.hiddenFlipflop;
        } else {
            SayItemLine(*stage, run.hiddenCollectibles.data(), run.hiddenCollectibles.size(), m_Type);
        }
    }
    // Recorded at the tap, so the item counts as collected even if the queued steps never finish.
    if (GameSaveGameData* record = SaveRecord()) record->CollectedItems |= RecordBit();
    // Comes after the waited-for Uncover1, so the item stays visible until the cover is fully
    // open, then gives way to the flourish.
    steps.AppendItem(ShowStep(m_pTileAnimation, false));
    if (m_pFlourish) {
        steps.AppendItem(ShowStep(m_pFlourish, true));
        steps.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pFlourish, kIdle, 0, false));
    }
    if (stage) steps.AppendItem(mwfw::NewClassFuncSeqItem<&WorldStage::DoCollectiblePopUpTally>(stage));
    // Has to stay last: a tap let in earlier would queue its steps among these.
    steps.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&HiddenCollectible::SetInClick>(this, false));
    return true;
}

} // namespace game
