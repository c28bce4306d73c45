/*
 * Runs the tappable props of the world. The type attribute picks the idle and the number of click
 * sequences; OnClick then queues one click, the return to idle and the release of m_bInClick on
 * the prop's own sequencer, so a new click is refused until the last of these has run. Markers in
 * the animation come back through OnSoundFXCallback, which sorts them into effects, plain voices
 * and lines spoken by a companion.
 */
#include "game/world/Clickable.h"

#include <cstring>
#include <string>

#include "engine/anim/TileAnimation.h"
#include "engine/files/DownloadManager.h"
#include "engine/sound/SoundManager.h"
#include "framework/scene/ExitReason.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/Talker.h"
#include "game/world/Collectible.h"
#include "game/world/FreeMoving.h"
#include "game/world/SoundFNames.h"
#include "game/world/WorldStage.h"
#include "game/world/WorldTalkers.h"
#include "game/world/WorldVoice.h"

namespace game {

MW_DEFINE_RTTI(game::Clickable, "Clickable", mwfw::PlatformerCharacter)
MW_DEFINE_RTTI(game::ClickableIdleState, "ClickableIdleState", mwfw::PlatformerCharacterState)

namespace {

const std::uint32_t kSprinklerBadge = 16;
const std::uint32_t kHoleBadge = 17;

// Hashes type, suffix and number as one name: suffix "_Click" with n 2 appends "_Click2" to the
// type's hash.
std::uint32_t Suffixed(std::uint32_t type, const char* suffix, std::uint32_t n) {
    const std::string text = suffix + std::to_string(n);
    return mw::HashAppend(type, text.c_str());
}

} // namespace

ClickableIdleState::ClickableIdleState(Clickable& owner, std::uint32_t stateId) : WorldIdleState(owner, stateId) {}
ClickableIdleState::~ClickableIdleState() {}

Clickable::Clickable(mw::ContextPool& pool, mw::TileAnimData* data)
    : WorldAgent(pool, data, kElementTypeId, true),
      m_MaxClickIndex(0),
      m_ClickIndex(0),
      m_bAutoFired(false),
      m_bReturnToIdle(true),
      m_bNumberedIdles(false),
      m_bInClick(false),
      m_IdleState(*this, kIdleStateId) {}

Clickable::~Clickable() {}

bool Clickable::HandleKindAction(std::uint32_t key, std::uint32_t value) {
    if (key == kKeyHash) {
        // The type is stored before OnType runs, because OnType builds its sequence names from
        // m_Type and not from its argument.
        m_Type = value;
        OnType(value);
        return true;
    }
    if (key == kKeyNoReturn) {
        m_bReturnToIdle = false;
        return true;
    }
    return false;
}

void Clickable::OnType(std::uint32_t value) {
    if (value == kGoldenPuppy) {
        const mw::DownloadManager* downloads = mw::DownloadManager::Get();
        // Replacing m_Type here, ahead of the lookups below, makes the idle, the click count and
        // later clicks all use the statue's sequences.
        if (downloads && downloads->IsDownloaded("000001")) m_Type = kPuppyStatue;
    }
    if (!m_pTileAnimation) return;
    std::uint32_t idle = mw::HashAppend(m_Type, "_Idle");
    // A prop without a plain "_Idle" is taken to have one idle per state, starting at "_Idle0".
    m_bNumberedIdles = !m_pTileAnimation->HasSequence(idle);
    if (m_bNumberedIdles) idle = mw::HashAppend(m_Type, "_Idle0");
    m_pTileAnimation->SetLoop(true);
    m_pTileAnimation->Play(idle, 0);
    std::uint32_t n = 0;
    while (n < kNoClicks && m_pTileAnimation->HasSequence(Suffixed(m_Type, "_Click", n))) ++n;
    // Holds the last valid index, not a count: "_Click0" to "_Click2" stop the loop at n = 3 and
    // give 2. With no click sequence, 0 - 1 wraps to 0xFFFFFFFF, which is kNoClicks. A gap in the
    // numbering ends the count, so sequences after it are not reached.
    m_MaxClickIndex = n - 1;
}

void Clickable::OnLevelIndex(std::int32_t) { ShowForCurrentLevel(); }

// Drops what the stage still has queued, then stores the player's x and the tallies before the
// scene is told to end. The stage, save and scene manager may each be missing, and the other steps
// still run.
void Clickable::LeaveForMiniGame(std::uint32_t playerX) {
    WorldStage* stage = WorldStage::Find(m_Pool);
    if (stage) stage->GetSequencer().Empty();
    if (GameSaveGame* save = GameSaveGame::s_pSaveGame) save->GetData().WorldReentryX = playerX;
    if (stage) stage->SaveTallies();
    if (GameSceneManager* scenes = GameSceneManager::Get()) scenes->DoneScene(mwfw::ExitReason::eBonus);
}

void Clickable::OnClick(std::uint32_t playerX) {
    if ((m_Type == kFinale || m_Type == kSlide) && playerX != 0) return;
    if (m_Type == kMiniGame) {
        LeaveForMiniGame(playerX);
        return;
    }
    // The flag keeps a second tap from queuing another click over a running one; such a tap is
    // dropped, not remembered.
    if (m_bInClick || !m_pTileAnimation) return;
    // Nothing to play: counting on past the end would never come back to the first click.
    if (m_MaxClickIndex == kNoClicks) return;
    m_bInClick = true;
    const std::uint32_t c = m_ClickIndex;
    // The idle loops, so looping goes off at once for the click to play a single pass. It is
    // switched on again by a queued item after the idle has started; a prop given "ri" stays
    // unlooped.
    m_pTileAnimation->SetLoop(false);
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pTileAnimation, Suffixed(m_Type, "_Click", c), 0, false));
    if (m_bReturnToIdle) {
        std::uint32_t idle = mw::HashAppend(m_Type, "_Idle");
        // The numbered idle matches the click that comes next. With m_MaxClickIndex 2, click 0
        // leads to "_Idle1", click 1 to "_Idle2", and click 2 wraps to "_Idle0", in step with
        // m_ClickIndex below.
        if (m_bNumberedIdles) idle = Suffixed(m_Type, "_Idle", c == m_MaxClickIndex ? 0 : c + 1);
        m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pTileAnimation, idle, 0, true));
        m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(m_pTileAnimation, true));
    }
    m_ClickIndex = c + 1;
    if (m_ClickIndex > m_MaxClickIndex) m_ClickIndex = 0;
    GameSceneManager* scenes = GameSceneManager::Get();
    if (scenes && m_Type == kSprinkler) scenes->AwardBadge(static_cast<GameBadge::eGameBadge>(kSprinklerBadge));
    if (scenes && m_Type == kHole) scenes->AwardBadge(static_cast<GameBadge::eGameBadge>(kHoleBadge));
    // Must stay the last item: the click before it is waited for, so the prop accepts a new tap
    // only once that sequence is over.
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&Clickable::SetInClick>(this, false));
}

const char* Clickable::SoundName(std::uint32_t soundHash) {
    for (const char* name : soundfnames)
        if (mw::HashString(name) == soundHash) return name;
    return soundfnames[kSoundFNameCount - 1];
}

void Clickable::OnSoundFXCallback(std::uint32_t soundHash) {
    const char* name = SoundName(soundHash);
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    const WorldVoice::Speaker speaker = WorldVoice::SpeakerOf(name);
    // Names starting with 'S' and the lines of eVinKel go out as effects, with no talker involved.
    if (name[0] == 'S' || speaker == WorldVoice::eVinKel) {
        if (sounds) sounds->Play(name, SoundCategory::eEffect, 100);
        return;
    }
    // A voice without a talking sequence is simply played, since no talker could act it out.
    if (!Talker::IsInSequenceList(name)) {
        if (sounds) sounds->Play(name, SoundCategory::eVoice, 100);
        return;
    }
    const WorldStage* stage = WorldStage::Find(m_Pool);
    // The end-of-section scene speaks for itself.
    if (stage && stage->IsEndOfSection()) return;
    WorldTalkers* talkers = WorldTalkers::Find(m_Pool);
    Talker* talker = nullptr;
    if (talkers) {
        // The talker stays null when there are no talkers or the speaker is none of these three;
        // Say is called all the same.
        if (speaker == WorldVoice::eQuon) talker = talkers->GetQuonTalker();
        if (speaker == WorldVoice::ePirra) talker = talkers->GetPirraTalker();
        if (speaker == WorldVoice::eMrTrumbal) talker = talkers->GetMrTrumbalTalker();
    }
    const FreeMoving* player = stage ? stage->GetPlayer() : nullptr;
    // With no stage or no player, the player counts as facing right.
    WorldVoice::Say(talker, name, !player || player->IsRightFacing(), talkers ? talkers->GetLineSequencer() : nullptr);
}

} // namespace game
