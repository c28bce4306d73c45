/*
 * Handles the things a player picks up, items and treats alike. The constructor makes two hidden
 * overlays, the attribute callbacks set the type and level visibility, and Init hides what the
 * save record already holds. OnClick sounds the find, lets a companion comment, swaps the art for
 * the flourish, sets the record bit and then starts the matching pop-up tally. The overlay helpers
 * and SayItemLine are free functions that work without a Collectible.
 */
#include "game/world/Collectible.h"

#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimation.h"
#include "engine/files/DownloadManager.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "game/save/GameSaveGame.h"
#include "game/save/Theme.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/world/FreeMoving.h"
#include "game/world/WorldStage.h"
#include "game/world/WorldVoice.h"

namespace game {

MW_DEFINE_RTTI(game::Collectible, "Collectible", mwfw::PlatformerCharacter)
MW_DEFINE_RTTI(game::CollectibleIdleState, "CollectibleIdleState", mwfw::PlatformerCharacterState)

namespace {

const std::uint32_t kFlourishIdle = mw::HashConst("Idle");
const std::uint32_t kSparklesIdle = mw::HashConst("Idle0");

GameSaveGameData* SaveRecord() {
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    return save ? &save->GetData() : nullptr;
}

bool IsDownloaded(const char* key) {
    const mw::DownloadManager* downloads = mw::DownloadManager::Get();
    return downloads && downloads->IsDownloaded(key);
}

bool FacingRight(const WorldStage& stage) {
    const FreeMoving* player = stage.GetPlayer();
    return !player || player->IsRightFacing();
}

Talker* TalkerOf(const WorldStage& stage, const char* code) {
    switch (WorldVoice::SpeakerOf(code)) {
    case WorldVoice::eQuon: return stage.GetQuonTalker();
    case WorldVoice::ePirra: return stage.GetPirraTalker();
    default: return nullptr;
    }
}

// Only the two companions comment on finds.
void SayCompanionLine(WorldStage& stage, const char* code) {
    const WorldVoice::Speaker speaker = WorldVoice::SpeakerOf(code);
    if (speaker != WorldVoice::eQuon && speaker != WorldVoice::ePirra) return;
    WorldVoice::Say(TalkerOf(stage, code), code, FacingRight(stage), stage.GetLineSequencer());
}

void PlaceOverlay(mw::TileAnimation* overlay, const mw::Vector3& at) {
    if (overlay) overlay->SetPosition(at);
}

} // namespace

// Gives null when the world's animation context is incomplete, so callers must check. The new
// animation is registered with the engine, but the caller has to release it through
// DeleteWorldOverlay.
mw::TileAnimation* NewWorldOverlay(mw::ContextPool& pool, const char* dataName) {
    mw::AnimationContext* context = pool.m_pWorldAnimationContext;
    if (!context || !context->m_pAnimDataMap || !context->m_pAnimationEngine) return nullptr;
    mw::TileAnimation* overlay = new mw::TileAnimation(context->m_pAnimDataMap->GetAnimData(dataName));
    context->m_pAnimationEngine->AddAnimation(overlay);
    overlay->SetAnchor(WorldAgent::kOriginPoint);
    overlay->SetAnchorEnabled(true);
    return overlay;
}

void DeleteWorldOverlay(mw::ContextPool& pool, mw::TileAnimation*& overlay) {
    if (!overlay) return;
    mw::AnimationContext* context = pool.m_pWorldAnimationContext;
    // The engine must let go of the overlay before it is deleted, or it would keep a pointer to
    // freed memory.
    if (context && context->m_pAnimationEngine) context->m_pAnimationEngine->RemoveAnimation(overlay);
    delete overlay;
    // Clearing the caller's pointer makes a second call do nothing.
    overlay = nullptr;
}

// The first find of a listed type speaks the row's own line and uses up its firstFind mark, which
// changes the caller's table. A repeated or unlisted type gets a remark from the theme's bag
// instead.
void SayItemLine(WorldStage& stage, CollectibleRow* rows, std::size_t count, std::uint32_t type) {
    for (std::size_t i = 0; i < count; ++i) {
        CollectibleRow& row = rows[i];
        if (mw::HashString(row.name) != type) continue;
        if (row.firstFind) {
            row.firstFind = 0;
            SayCompanionLine(stage, row.code);
            return;
        }
        // The type is listed but was found before, so the search ends and the general remark
        // follows.
        break;
    }
    const bool city = stage.GetWorldTheme() == Theme::eCity;
    mw::RandomExhaustiveList<const char*>& bag = city ? stage.GetPirraHints() : stage.GetQuonHints();
    const char* remark = bag.GetNext();
    // A fresh order for the next pass as soon as this one is used up.
    if (bag.IsExhausted()) bag.Shuffle();
    if (remark) SayCompanionLine(stage, remark);
    // OnClick gets here before it calls DoCollectiblePopUpTally, so the tally is read ahead of
    // that call. At 2, 5 or 8 a second line follows the remark; a first find has already returned
    // and never adds it.
    if (stage.GetCollectibleTally() % 3 == 2) {
        const std::uint32_t theme = stage.GetWorldTheme();
        SayCompanionLine(stage, theme == Theme::eCity ? "PKPR0013" : (theme == Theme::eDig ? "PKQN0019" : "PKQN0018"));
    }
}

CollectibleIdleState::CollectibleIdleState(Collectible& owner, std::uint32_t stateId) : WorldIdleState(owner, stateId) {}
CollectibleIdleState::~CollectibleIdleState() {}

Collectible::Collectible(mw::ContextPool& pool, mw::TileAnimData* data)
    : WorldAgent(pool, data, kElementTypeId, true),
      m_IdleState(*this, kIdleStateId),
      m_pFlourish(NewWorldOverlay(pool, "BubbleFlourish")),
      m_pSparkles(NewWorldOverlay(pool, "SparklesCollectable")),
      m_bInClick(false) {
    // Init places the overlays again; this is only their position until then.
    const mw::Vector3 at = m_pTileAnimation ? m_pTileAnimation->GetPosition() : mw::Vector3();
    if (m_pFlourish) {
        m_pFlourish->SetDepth(mw::FixedPoint());
        PlaceOverlay(m_pFlourish, at);
        m_pFlourish->Hold(kFlourishIdle);
        m_pFlourish->SetVisible(false);
    }
    if (m_pSparkles) {
        m_pSparkles->SetDepth(mw::FixedPoint());
        PlaceOverlay(m_pSparkles, at);
        m_pSparkles->SetLoop(true);
        m_pSparkles->Play(kSparklesIdle, 0);
        m_pSparkles->SetVisible(false);
    }
}

Collectible::~Collectible() {
    DeleteWorldOverlay(m_Pool, m_pFlourish);
    DeleteWorldOverlay(m_Pool, m_pSparkles);
}

// The index picks one bit: index 5 gives 0x20. An index past the range, such as 32 for a treat,
// gives 0 instead of an undefined shift; such a find is neither stored in the record nor hidden by
// Init.
std::uint32_t Collectible::RecordBit() const {
    const std::uint32_t bits = IsTreat() ? 32 : kItemBits;
    return m_Index < bits ? (1u << m_Index) : 0u;
}

// Each of the two souvenir types depends on its own download. With no download manager, both count
// as missing.
bool Collectible::IsMissingContent() const {
    return (m_Type == kSouvenir0 && !IsDownloaded("000003")) || (m_Type == kSouvenir1 && !IsDownloaded("000004"));
}

void Collectible::HideAll() {
    if (m_pTileAnimation) m_pTileAnimation->SetVisible(false);
    if (m_pFlourish) m_pFlourish->SetVisible(false);
    if (m_pSparkles) m_pSparkles->SetVisible(false);
}

void Collectible::OnIndex(std::uint32_t value) { SetIndex(value); }

void Collectible::OnType(std::uint32_t value) {
    if (m_pTileAnimation) m_pTileAnimation->Play(value, 0);
}

void Collectible::OnLevelIndex(std::int32_t value) {
    if (IsOnCurrentLevel(value)) {
        if (m_pTileAnimation) m_pTileAnimation->SetVisible(true);
    } else {
        HideAll();
    }
    // Comes after the level check so that it can undo the showing above: being on the right level
    // is not enough for a souvenir whose pack is absent.
    if (IsMissingContent() && m_pTileAnimation) m_pTileAnimation->SetVisible(false);
}

void Collectible::Init() {
    WorldAgent::Init();
    const mw::Vector3 at = m_pTileAnimation ? m_pTileAnimation->GetPosition() : mw::Vector3();
    // The position is read again after WorldAgent::Init, so the overlays sit where the item ends
    // up and not where it stood at construction.
    PlaceOverlay(m_pFlourish, at);
    PlaceOverlay(m_pSparkles, at);
    if (m_pSparkles) m_pSparkles->SetDepth(mw::FixedPoint());
    // The souvenir rule again once every attribute is in, whatever order the level
    // gave "type" and "r" in.
    if (IsMissingContent() && m_pTileAnimation) m_pTileAnimation->SetVisible(false);
    const GameSaveGameData* record = SaveRecord();
    // Treats and items keep their bits in separate fields, so a treat and an item may share an
    // index without hiding each other.
    if (record && (RecordBit() & (IsTreat() ? record->CollectedFoamNibs : record->CollectedItems))) HideAll();
}

bool Collectible::OnClick() {
    // False tells the caller there was nothing to pick up. A find hides its art below, so a later
    // tap on it ends here while it stays hidden.
    if (!m_pTileAnimation || !m_pTileAnimation->GetVisible()) return false;
    // Still handling the last tap: the tap counts as taken, but nothing is tallied twice.
    if (m_bInClick) return true;
    m_bInClick = true;
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->Play(kSparkleSound, SoundCategory::eEffect, 100);

    WorldStage* stage = WorldStage::Find(m_Pool);
    if (stage) {
        WorldRunMemory& run = *stage->GetShared().run;
        if (IsTreat()) {
            ++run.FoamNibsCount;
            // The count already includes this treat, so treats 1, 4 and 7 of the run get a comment
            // and the two between stay silent.
            if (run.FoamNibsCount % 3 == 1) {
                if (stage->GetWorldTheme() == Theme::eCity) {
                    SayCompanionLine(*stage, run.flipflop == 0 ? "PKPR0017" : "PKPR0018");
                } else {
                    SayCompanionLine(*stage, run.flipflop == 0 ? "PKQN0025" : "PKQN0026");
                }
                // Alternates the two lines: outside the city, if treat 1 finds flipflop at 0 and
                // says "PKQN0025", treat 4 says "PKQN0026". The flag lives in the run memory, so
                // the turn is shared by all treats.
                run.flipflop = 1 - run.flipflop;
            }
        } else {
            SayItemLine(*stage, run.collectibles.data(), run.collectibles.size(), m_Type);
        }
    }

    // The art goes before the flourish starts, leaving only the flourish on the spot.
    m_pTileAnimation->SetVisible(false);
    if (m_pSparkles) m_pSparkles->SetVisible(false);
    if (m_pFlourish) {
        m_pFlourish->SetVisible(true);
        m_pFlourish->Play(kFlourishIdle, 0);
    }

    GameSaveGameData* record = SaveRecord();
    if (IsTreat()) {
        // Setting the bit with OR is harmless when it is already set, unlike the counters, which
        // rise with each accepted tap.
        if (record) record->CollectedFoamNibs |= RecordBit();
        if (stage) stage->DoFoamNibPopUpTally();
    } else {
        if (m_Type == kSouvenir1 && record) {
            ++record->Souvenir1Count;
            // Tests for equality so that the badge is asked for at the one find that reaches the
            // number; the count goes on rising after it. Without a save record nothing is counted
            // and no badge comes from here.
            if (record->Souvenir1Count == kSouvenirBadgeCount) {
                if (GameSceneManager* scenes = GameSceneManager::Get())
                    scenes->AwardBadge(static_cast<GameBadge::eGameBadge>(kSouvenirBadge));
            }
        }
        if (record) record->CollectedItems |= RecordBit();
        if (stage) stage->DoCollectiblePopUpTally();
    }
    // Released through the sequencer and not directly, so the flag holds until the queue gets to
    // this item.
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&Collectible::SetInClick>(this, false));
    return true;
}

} // namespace game
