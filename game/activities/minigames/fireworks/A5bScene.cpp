/*
 * Runs one timed round of tapping rockets, from the introduction to leaving the scene. Enter
 * starts the question manager's timeline, whose start step sets m_bIntroDone; from then on Update
 * moves the rockets, the round clock and the idle reminder. StylusDown turns a hit into a pop, a
 * new tally and a saved total. When the clock runs out, EndRound bursts the rockets and queues the
 * finale, with the scene's exit as its last step. Queued steps hold bare pointers to the
 * animations, so the queues must be emptied before those are deleted.
 */
#include "game/activities/minigames/fireworks/A5bScene.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"
#include "engine/sound/StreamingSound.h"
#include "engine/text/FontManager.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/FunctionSeqItem.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayMemorySoundSeqItem.h"
#include "framework/sequencer/PlaySoundSeqItem.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "framework/sequencer/PlayInCategory.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/DeviceSounds.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

// Each rocket draws one of these when the scene is built and keeps it for all its bursts, so two
// rockets may share a look.
const char* const kBursts[] = {"A5b_Heartsplosion", "A5b_Smilesplosion", "A5b_Starsplosion",
                              "A5b_Explosion3",    "A5b_Explosion2",    "A5b_Explosion"};
const char* const kRocketData = "A5b_Fireworks";
// The same clip as the first hint line, queued under the same id as the hints, so that a reminder
// and a hint cut each other.
const char* const kIdleReminder = "PKPR0133";

const std::uint32_t kVoicePriority = 100;
const std::uint32_t kHintItemId = A5bQuestionManager::kHintItemId;

const int kBigFireworkY = 270;
const int kWideTallyShift = 120;
// The big firework rises 3 pixels in a 33 ms frame: 90 pixels a second.
const mw::FixedPoint kBigFireworkRise = mw::FixedPoint::FromRaw(0x170A); // 0.09 px/ms

mw::FixedPoint Whole(mw::FixedPoint value) { return mw::FixedPoint::FromRaw(value.Raw() & ~0xFFFF); }

// The save record, or null (with a debug line naming the caller) without a save game.
GameSaveGameData* Record(const char* caller) {
    if (GameSaveGame::s_pSaveGame) return &GameSaveGame::s_pSaveGame->GetData();
    mw::AutomationPrintf("%s: no save game\n", caller);
    return nullptr;
}

void PlayBackSound(std::uint32_t category) {
    mw::StreamingSound sound(sounds::kBack, true);
    mwfw::PlayInCategory(sound, category, true, "A5bScene");
}

} // namespace

// The question manager only stores the scene pointer here, as the scene is not built yet. The idle
// time starts at 20000 of 30000 ms and runs only after the introduction, so the first reminder
// comes after 10 seconds of play without a tap and later ones after 30.
A5bScene::A5bScene(bool firstVisit)
    : GameActivityScene(firstVisit), m_QuestionManager(this), m_pBackground(nullptr), m_pShrimpsplosion(nullptr),
      m_pAmbient(nullptr), m_pBigFirework(nullptr), m_pTally(nullptr), m_pTallyFont(nullptr), m_PopCount(0),
      m_SecondsLeft(kRoundSeconds), m_SecondMs(0), m_IdleTimer(20000), m_IdleTimeout(30000),
      m_AmbientTimer(mw::FixedPoint(7), true, [this](void*, std::uint32_t id) { OnAmbient(id); }, nullptr, 1, true),
      m_bIntroDone(false), m_bRoundOver(false) {
    // The stylus prompt on the d-pad, input never locked for it; A clicks.
    SetActivityInput({ActivityInput::ePauseOnly, true, false, false});

    // Built first, because the places of the tally, the finale and the ambient animation are read
    // from its named points.
    m_pBackground = NewAnimation("A5b_Background", mw::Vector3(0, 0, 1000), false);

    m_Fireworks.reserve(kRockets);
    mw::TileAnimData* rocketData = m_AnimDataMap.GetAnimData(kRocketData);
    for (std::uint32_t i = 0; i < kRockets; ++i) {
        const char* burst = kBursts[mw::GameHost::GetRandomU32(std::size(kBursts))];
        mw::TileAnimData* burstData = m_AnimDataMap.GetAnimData(burst);
        // The spread is added to the slowest speed, so the fastest rocket has kSlowestRocketSpeed
        // + kRocketSpeedSpread - 1.
        const std::uint32_t speed = kSlowestRocketSpeed + mw::GameHost::GetRandomU32(kRocketSpeedSpread);
        Fireworks* rocket = new Fireworks(i, 1, speed, rocketData, burstData);
        m_Fireworks.push_back(rocket);
        m_AnimationEngine.AddAnimation(rocket->GetRocket());
        m_AnimationEngine.AddAnimation(rocket->GetExplosion());
        rocket->GetRocket()->SetDepth(mw::FixedPoint(20));
    }

    m_TallyStyle.colour = mw::Vector3(mw::FixedPoint::FromRaw(0xF7F7), mw::FixedPoint::FromRaw(0xC1C1),
                                      mw::FixedPoint::FromRaw(0x6060));
    m_TallyStyle.alpha = mw::FixedPoint(1);
    m_TallyStyle.shadowColour = mw::Vector3(1, 1, 1);
    m_TallyStyle.shadowAlpha = mw::FixedPoint::FromRaw(0xC000);
    m_TallyStyle.horizontalAlign = mw::TextProperties::eAlignCentre;
    m_TallyStyle.verticalAlign = mw::TextProperties::eAlignMiddle;
    m_TallyStyle.shadowOffsetX = 1;
    m_TallyStyle.shadowOffsetY = 1;
    m_TallyStyle.reserved = 0;
    m_TallyStyle.shadow = 0;

    if (mw::FontManager* fonts = mw::FontManager::sm_pInstance) m_pTallyFont = fonts->GetFont("VKCurry", 24);
    else mw::AutomationPrintf("A5bScene: no font manager for the tally\n");
    m_TallySurface.Initialise(128, 64, 12);

    const mw::Vector3 tally = TallyPoint();
    m_TallySurface.SetPosition(mw::Vector3(tally.x, tally.y, mw::FixedPoint(5)));
    // Cleared to fully transparent, so that the tally animation, set at depth 10 behind the
    // surface's 5, shows around the digits.
    m_TallySurface.SetClearAlpha(mw::FixedPoint());
    m_TallySurface.SetClearColor(mw::Vector3());
    m_AnimationEngine.AddAnimation(&m_TallySurface);

    m_pTally = NewPart("A5b_Tally", mw::Vector3(tally.x, tally.y, mw::FixedPoint(10)), "Idle", false);
    m_pTally->SetLoop(true);
    drawScore(0);

    const mw::Vector3 origin = BackgroundPoint("Origin");
    m_pShrimpsplosion = NewPart("A5b_Shrimpsplosion", mw::Vector3(origin.x, origin.y, mw::FixedPoint(15)),
                                "Shrimpsplosion", false);
    m_pShrimpsplosion->SetVisible(false);

    m_pAmbient = NewPart("A5b_Ambient", mw::Vector3(0, 0, 30), "Idle", false);
    m_pAmbient->SetVisible(false);
    // Called by hand for the first bubble, without waiting for the timer. It needs both the
    // background and m_pAmbient, so it cannot move further up.
    OnAmbient(0);

    m_pBigFirework = NewPart(kRocketData, mw::Vector3(origin.x, mw::FixedPoint(kBigFireworkY), mw::FixedPoint(15)),
                             "FW1", true);
    // Its visibility doubles as the flag for its flight: Update lifts it only while it is shown,
    // so it stays at the launch height until EndRound's step reveals it.
    m_pBigFirework->SetVisible(false);
    m_pBigFirework->SetLoop(true);
}

A5bScene::~A5bScene() {
    // Queued steps point at the animations below.
    m_QuestionManager.SeqEmpty();
    DeleteAnimation(m_pBackground);
    DeleteAnimation(m_pAmbient);
    DeleteAnimation(m_pShrimpsplosion);
    DeleteAnimation(m_pBigFirework);
    for (auto it = m_Fireworks.rbegin(); it != m_Fireworks.rend(); ++it) {
        Fireworks* rocket = *it;
        // Emptied before the two animations go, since its steps may point at them. The rocket
        // itself is deleted last; its destructor touches only the sequencer, not the deleted
        // animations.
        rocket->GetSequencer().Empty();
        mw::TileAnimation* part = rocket->GetRocket();
        DeleteAnimation(part);
        part = rocket->GetExplosion();
        DeleteAnimation(part);
        delete rocket;
    }
    m_Fireworks.clear();
    if (m_pTallyFont) {
        if (mw::FontManager* fonts = mw::FontManager::sm_pInstance) fonts->ReleaseFont(m_pTallyFont);
        m_pTallyFont = nullptr;
    }
    DeleteAnimation(m_pTally);
    // The surface is a member and not a heap object, so it is taken out of the engine but not
    // deleted.
    m_AnimationEngine.RemoveAnimation(&m_TallySurface);
}

mw::TileAnimation* A5bScene::NewPart(const char* name, const mw::Vector3& position, const char* sequence, bool play) {
    mw::TileAnimation* animation = NewAnimation(name, position);
    if (play) animation->Play(mw::HashString(sequence), 0);
    else animation->Hold(mw::HashString(sequence));
    return animation;
}

mw::Vector3 A5bScene::BackgroundPoint(const char* name) const {
    if (!m_pBackground) return mw::Vector3();
    return m_pBackground->GetPoint(mw::HashString(name), -1, mw::CURRENT_SEQUENCE_HASH);
}

mw::Vector3 A5bScene::TallyPoint() const {
    const mw::Vector3 point = BackgroundPoint("Tally");
    mw::Vector3 whole(Whole(point.x), Whole(point.y), Whole(point.z));
    if (IsWideScreen()) whole.x = whole.x + mw::FixedPoint(kWideTallyShift);
    return whole;
}

void A5bScene::Enter() {
    GameActivityScene::Enter();
    m_QuestionManager.SetState(mwfw::QuestionManager::eSetup);
}

void A5bScene::Update(std::uint32_t ms) {
    // Leaves before anything is advanced, so a pause freezes speech, rockets and round clock
    // together.
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    m_AmbientTimer.Update(ms);
    // Run before the check below, so that a start step finishing in this frame lets the round
    // begin in the same frame.
    m_QuestionManager.GetSequencer().Update(ms);

    if (m_bIntroDone) {
        m_SecondMs += ms;
        // Goes on after the round too: the final bursts are steps on the rockets' own sequencers
        // and need these updates to play.
        for (Fireworks* rocket : m_Fireworks) rocket->Update(ms);
        if (!m_pBigFirework->GetVisible() && !m_bRoundOver) {
            m_IdleTimer = m_IdleTimer + mw::FixedPoint(static_cast<int>(ms));
            if (m_IdleTimer >= m_IdleTimeout) {
                m_IdleTimer = mw::FixedPoint();
                m_QuestionManager.GetSequencer().TerminateItemID(kHintItemId, true);
                m_QuestionManager.SeqStreamingSound(kIdleReminder, false, SoundCategory::eVoice, kVoicePriority,
                                                    kHintItemId);
            }
        }
    }

    // A second lasts until the first frame past 1000 ms; the rest is dropped.
    if (m_SecondMs > 1000 && m_SecondsLeft > 0) {
        // With 33 ms frames, 30 frames make 990 ms and the 31st makes 1023, so a counted second
        // takes 1023 ms. However long a frame is, it takes off one second at most. The check for
        // seconds left keeps EndRound to a single call.
        m_SecondMs = 0;
        if (--m_SecondsLeft == 0) EndRound();
    }

    // Rate times the frame's time, so that a 0 ms frame moves nothing.
    if (m_pBigFirework->GetVisible() && ms > 0) {
        const mw::Vector3 at = m_pBigFirework->GetPosition();
        m_pBigFirework->SetPosition(
            mw::Vector3(at.x, at.y - kBigFireworkRise * mw::FixedPoint(static_cast<int>(ms)), at.z));
    }
}

// Queues the whole ending at once. With at least one pop, the round-complete state comes first, so
// the count is spoken before the big firework flies; without pops that state and the finale are
// left out and only the exit is queued.
void A5bScene::EndRound() {
    for (Fireworks* rocket : m_Fireworks) rocket->SeqState(Fireworks::eFinal);
    if (m_PopCount > 0) {
        m_QuestionManager.SetState(mwfw::QuestionManager::eRoundComplete);
        m_QuestionManager.SeqSequenceItem(
            new mwfw::PlayMemorySoundSeqItem("SFX_FireworksLaunch", SoundCategory::eEffect, 0, true, 0));
        m_QuestionManager.SeqSequenceItem(new mwfw::FunctionSeqItem([this] { m_pBigFirework->SetVisible(true); }));
        // The wait is the time of flight: at 0.09 pixels a millisecond, 2000 ms lift the firework
        // about 180 pixels, from y 270 to about 90, before the shrimp burst takes its place.
        m_QuestionManager.SeqWait(2000);
        m_QuestionManager.SeqSequenceItem(new mwfw::FunctionSeqItem([this] {
            m_pShrimpsplosion->SetVisible(true);
            m_pBigFirework->SetVisible(false);
        }));
        m_QuestionManager.SeqSequenceItem(
            new mwfw::PlayMemorySoundSeqItem("SFX_ShrimpTinkle", SoundCategory::eEffect, 0, true, 100));
        m_QuestionManager.SeqAnim(m_pShrimpsplosion, mw::HashConst("Shrimpsplosion"), false);
        m_QuestionManager.SeqStreamingSound(m_QuestionManager.GetDialogue().m_Closing, false, SoundCategory::eVoice);
    }
    // From here on idle reminders stop, B does nothing and the back button no longer prompts, so
    // the player cannot interrupt the queued exit with the exit prompt.
    m_bRoundOver = true;
    m_QuestionManager.SeqSequenceItem(new mwfw::FunctionSeqItem([] {
        if (mwfw::SceneManager* scenes = mwfw::SceneManager::sm_pInstance) scenes->DoneScene(mwfw::ExitReason::eCompleted);
        else mw::AutomationPrintf("A5bScene: no scene manager to end the round\n");
    }));
}

void A5bScene::drawScore(std::uint32_t count) {
    char text[20];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(count));
    // Cleared first, or the new number would be drawn over the old one. Without a font the surface
    // just stays empty.
    m_TallySurface.Clear();
    if (m_pTallyFont) m_TallySurface.DrawText(text, m_pTallyFont, mw::FixedPoint(), mw::FixedPoint(), m_TallyStyle);
}

void A5bScene::OnAmbient(std::uint32_t) {
    // The points are numbered from 1, so a draw of 0 gives BubbleAmbient1.
    const std::string point = "BubbleAmbient" + std::to_string(mw::GameHost::GetRandomU32(kAmbientPlaces) + 1);
    const mw::Vector3 at = BackgroundPoint(point.c_str());
    // Only x and y come from the point; the animation's own z is kept, as it holds the depth of
    // 30.
    m_pAmbient->SetPosition(mw::Vector3(at.x, at.y, m_pAmbient->GetPosition().z));
    m_pAmbient->SetVisible(true);
    m_pAmbient->SetLoop(false);
    m_pAmbient->Play(mw::HashConst("Idle"), 0);
}

void A5bScene::StylusDown(const mw::Vector2& point) {
    m_IdleTimer = mw::FixedPoint();
    for (Fireworks* rocket : m_Fireworks) {
        // Only the state and the hotspot count: a rocket waiting for its launch sound to
        // end is hidden, yet a tap on it pops it.
        if (rocket->GetState() != Fireworks::eActive) continue;
        const mw::Rectangle hot = rocket->GetRocket()->GetRect(mw::HashConst("Hotspot0"), -1, mw::CURRENT_SEQUENCE_HASH);
        if (point.x < hot.left || point.x > hot.right || point.y < hot.top || point.y > hot.bottom) continue;
        m_QuestionManager.PlayFWHitVO();
        ++m_PopCount;
        drawScore(m_PopCount);
        // Changes the state at once, so a second tap during the burst no longer finds the rocket
        // active and cannot count it twice.
        rocket->SeqState(Fireworks::eExplode);
        if (GameSaveGameData* record = Record("A5bScene::StylusDown")) {
            // Stops at the largest 32-bit value: wrapping to 0 would drop the total below the
            // badge's mark.
            if (record->FireworksPops < 0xFFFFFFFFu) ++record->FireworksPops;
            if (record->FireworksPops >= kBadgePops) {
                if (GameSceneManager* scenes = GameSceneManager::Get())
                    scenes->AwardBadge(static_cast<GameBadge::eGameBadge>(kBadge));
            }
        }
        // One tap pops one rocket: where hotspots overlap, the one created first wins.
        return;
    }
    // After the round the back button no longer prompts: the tap counts as one on nothing.
    const eButtonTap tap = TapBackOrHint(point, !m_bRoundOver);
    if (tap == eTapHint || (tap == eTapBack && !m_bRoundOver)) return;
    m_QuestionManager.PlayNothingHitVO();
}

void A5bScene::PressedHint() {
    m_IdleTimer = mw::FixedPoint();
    // Cut before the new step is queued, as both carry the same id. A hint step still waiting from
    // an earlier press goes too, so quick presses do not pile up.
    m_QuestionManager.GetSequencer().TerminateItemID(kHintItemId, true);
    m_QuestionManager.SeqState(mwfw::QuestionManager::ePlayHint, kHintItemId);
}

void A5bScene::PressedB() {
    if (m_bRoundOver) return;
    PlayBackSound(SoundCategory::eSystem);
    if (m_pBackButton) m_pBackButton->SetState(mwfw::Button::kTrigger);
    if (GameSceneManager* scenes = GameSceneManager::Get()) scenes->ExitPrompt();
}

} // namespace game
