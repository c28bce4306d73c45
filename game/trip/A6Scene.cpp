/*
 * Runs a scripted story scene whose whole course is queued in the constructor. The story's step
 * gives the phase and its theme picks the background pose and the lines; the cast is placed on
 * named points of the background, and talkers share the question manager's sequencer with the
 * other steps. Update then drives that queue until its last step ends the scene. With phase 0 or
 * an unknown theme no dialogue is queued, so the closing step is the only one the constructor
 * adds. The queue holds raw pointers to the cast, which fixes the order of teardown.
 */
#include "game/trip/A6Scene.h"

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/PlayMemorySoundSeqItem.h"
#include "framework/sequencer/WaitOnAnimSeqItem.h"
#include "game/save/GameFlowStep.h"
#include "game/save/Theme.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/TalkerCast.h"
#include "game/trip/StoryCast.h"

namespace game {

namespace {

using storycast::FlatPoint;
using storycast::SeqLoop;
using storycast::SeqPlay;

// Indexed by theme, like the table below it and the teacher's second lines, so the entries must
// keep the order of the Theme values. Theme::kCount stands for an unknown theme and must not be
// used as an index.
const char* const kFirstHold[Theme::kCount] = {"ParkSwimOn", "City0", "Dino0"};
const char* const kSecondHold[Theme::kCount] = {"Park1", "City1", "Dino1"};
// Runs parallel to kFriendPoint: one index gives a friend's data and its place on the background.
// The constructor also picks who looks left by this index, so reordering the friends changes that
// too.
const char* const kFriendData[A6Scene::kFriends] = {"MiniGameYsra", "MiniGameBezzo", "MiniGameLumsa", "MiniGamePelo"};
const char* const kFriendPoint[A6Scene::kFriends] = {"Ysra", "Bezzo", "Lumsa", "Pelo"};
const char* const kTeacherSecondLine[Theme::kCount] = {"PKMT0152", "PKMT0155", "PKMT0159"};

// Who says which line in the city's and the dig's first visit.
enum Speaker { eQuon, ePirra, eTeacher };
// One spoken line. The facing is not stored, because QueueFirstVisit derives it from the speaker.
struct ScriptLine {
    Speaker who;
    const char* code;
};
// Array order is playing order here and in the dig's list.
const ScriptLine kCityLines[] = {{ePirra, "PKPR0052"}, {eTeacher, "PKMT0153"}, {ePirra, "PKPR0053"},
                                 {eQuon, "PKQN0096"},  {eTeacher, "PKMT0154"}, {eTeacher, "PKMT0154b"},
                                 {eQuon, "PKQN0202"},  {eTeacher, "PKMT0154c"}};
const ScriptLine kDigLines[] = {{eQuon, "PKQN0093"},  {eTeacher, "PKMT0148"}, {eQuon, "PKQN0097"},
                                {eTeacher, "PKMT0157"}, {eQuon, "PKQN0098"},  {eTeacher, "PKMT0158"},
                                {eQuon, "PKQN0201"},  {eTeacher, "PKMT0158b"}};

} // namespace

// Gives 1 for a trip's first start, 2 for its second and 0 for any other step; 0 leaves the scene
// with nothing to play.
std::uint32_t A6Scene::PhaseOfStep(std::uint32_t step) {
    switch (step) {
    case GameFlowStep::eParkTripStart1:
    case GameFlowStep::eCityTripStart1:
    case GameFlowStep::eDigTripStart1:
        return 1;
    case GameFlowStep::eParkTripStart2:
    case GameFlowStep::eCityTripStart2:
    case GameFlowStep::eDigTripStart2:
        return 2;
    default: return 0;
    }
}

A6Scene::A6Scene(bool firstVisit)
    : GameActivityScene(firstVisit), m_iPhase(0), m_Theme(Theme::kCount), m_pBackground(nullptr),
      m_bFollowPoints(false), m_pQuonAnim(nullptr), m_pFrothdogAnim(nullptr), m_pPirraAnim(nullptr),
      m_pMrTrumbalAnim(nullptr), m_pFriendAnim(), m_pPirraSetAnim(nullptr) {
    SetActivityInput({ActivityInput::ePauseOnly, false, false, false});
    if (const GameSceneManager* scenes = GameSceneManager::Get()) {
        m_iPhase = PhaseOfStep(scenes->Story().m_GameFlowStep);
        m_Theme = scenes->Story().m_Theme;
    }
    // Guards the theme-indexed tables: without a scene manager the theme is still Theme::kCount,
    // one past their end.
    const bool known = m_Theme < Theme::kCount;

    const mw::Vector2 screen = GetScreenSize();
    // The centre in whole pixels: a 1024 by 600 screen gives (512, 300). Depth 12 lies behind the
    // cast's 10.
    m_pBackground = NewAnimation("A6_Background", mw::Vector3(screen.x.ToInt() / 2, screen.y.ToInt() / 2, 12));
    // The pose is set before the cast is placed, since the cast's points are read from the
    // background.
    if (known && m_iPhase == 1) m_pBackground->Hold(mw::HashString(kFirstHold[m_Theme]));
    if (known && m_iPhase == 2) m_pBackground->Hold(mw::HashString(kSecondHold[m_Theme]));

    // The cast stands on the background's points, in front of it.
    auto place = [this](const char* data, const char* point, const char* anchor, mw::Vector3& start) {
        // Writes the caller's start member as well as placing the animation.
        start = FlatPoint(m_pBackground, point);
        mw::TileAnimation* animation = NewAnimation(data, start);
        if (anchor) animation->SetAnchorHash(mw::HashString(anchor));
        // Set after creation, so it replaces the depth that came with the point.
        animation->SetDepth(mw::FixedPoint(10));
        return animation;
    };
    m_pQuonAnim = place("Quon", "Quonn", "Feet", m_QuonStart);
    m_pQuonAnim->SetLoop(true);
    // Played before the talker is built: the talker's constructor saves the current sequence and
    // restarts it. Pirra and the teacher follow the same order.
    m_pQuonAnim->Play(mw::HashConst("IdleR"), 0);
    m_pQuonTalker.reset(TalkerCast::NewTalker(TalkerCast::eQuon, m_pQuonAnim, GetContextPool(),
                                              m_QuestionManager.GetSequencer()));
    // SetupForVo shows the gesture one step before the performance begins, so the gesture is given
    // a pose to stand in until then.
    m_pQuonTalker->GetVoAnim()->Hold(mw::HashConst("RF_4Idle"));

    m_pFrothdogAnim = place("Frothdog", "Frothdog", nullptr, m_FrothdogStart);
    m_pFrothdogAnim->Hold(mw::HashConst("Bottle_Drop"));
    // Frames count from 0, so the last of 12 would be 11. The dog starts in the final pose of the
    // drop.
    m_pFrothdogAnim->SetCurrentFrame(static_cast<std::uint16_t>(m_pFrothdogAnim->GetTotalFrames() - 1));

    m_pPirraAnim = place("Pirra", "Pirra", "Feet", m_PirraStart);
    m_pPirraAnim->SetLoop(true);
    m_pPirraAnim->Play(mw::HashConst("IdleR"), 0);
    m_pPirraTalker.reset(TalkerCast::NewTalker(TalkerCast::ePirra, m_pPirraAnim, GetContextPool(),
                                               m_QuestionManager.GetSequencer()));

    m_pMrTrumbalAnim = place("MrTrumbal", "MrTrumbal", nullptr, m_MrTrumbalStart);
    m_pMrTrumbalAnim->Play(mw::HashConst("Idle"), 0);
    m_pMrTrumbalTalker.reset(TalkerCast::NewTalker(TalkerCast::eMrTrumbal, m_pMrTrumbalAnim, GetContextPool(),
                                                   m_QuestionManager.GetSequencer()));

    // Only the second visit has friends; in the other phases their animations and bobs stay null.
    if (m_iPhase == 2) {
        for (int i = 0; i < kFriends; ++i) {
            m_FriendStart[i] = FlatPoint(m_pBackground, kFriendPoint[i]);
            m_pFriendAnim[i] = NewAnimation(kFriendData[i], m_FriendStart[i]);
            m_pFriendAnim[i]->SetDepth(mw::FixedPoint(10));
            m_pFriendAnim[i]->SetLoop(true);
            // In the city only Pelo looks left; elsewhere the first two do.
            const bool left = m_Theme == Theme::eCity ? i == 3 : i < 2;
            if (known) m_pFriendAnim[i]->Play(mw::HashString(left ? "IdleL" : "IdleR"), 0);
            // The index is the starting phase in radians, which keeps the four out of step: 5
            // sin(phase) starts near 0, 4.2, 4.5 and 0.7.
            m_pFriendBob[i].reset(new CharacterBob(m_pFriendAnim[i], mw::FixedPoint(i)));
            // Needed before the first Update, which would otherwise move the friend to the bob's
            // default rest position.
            m_pFriendBob[i]->SetPosition(m_pFriendAnim[i]->GetPosition());
        }
    }

    if (known && m_iPhase == 1) QueueFirstVisit(m_Theme);
    if (known && m_iPhase == 2) QueueSecondVisit(m_Theme);
    // Appended after all the dialogue, because queue order decides when the scene ends. Steps
    // added later would come after the exit.
    m_QuestionManager.SeqSequenceItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

A6Scene::~A6Scene() {
    // The queue goes first: its steps point at the cast and the talkers.
    m_QuestionManager.SeqEmpty();
    DeleteAnimation(m_pBackground);
    // Talkers and bobs keep raw pointers to animations they do not own, so each goes before the
    // animation it points at.
    m_pQuonTalker.reset();
    m_pPirraTalker.reset();
    m_pMrTrumbalTalker.reset();
    DeleteAnimation(m_pQuonAnim);
    DeleteAnimation(m_pFrothdogAnim);
    DeleteAnimation(m_pPirraAnim);
    DeleteAnimation(m_pMrTrumbalAnim);
    for (int i = 0; i < kFriends; ++i) {
        m_pFriendBob[i].reset();
        DeleteAnimation(m_pFriendAnim[i]);
    }
    DeleteAnimation(m_pPirraSetAnim);
}

// Each line uses the interruptible id and returns the character to its own animation afterwards,
// so the next step finds it visible again.
void A6Scene::Line(Talker* talker, const char* code, bool facingRight) { talker->PlayVo(code, facingRight, false, true); }

// Direct calls on the animations take effect at once and set the opening picture; the Seq calls
// and Line only add steps that run later, in this order.
void A6Scene::QueueFirstVisit(std::uint32_t theme) {
    m_pFrothdogAnim->SetLoop(true);
    if (theme == Theme::ePark) {
        m_pPirraAnim->Play(mw::HashConst("IdleL"), 0);
        // From now on Update puts Quon and the dog on the background's moving points. The flag is
        // not cleared when the walk ends, so later background sequences place them as well.
        m_bFollowPoints = true;
        m_pQuonAnim->SetLoop(true);
        m_pQuonAnim->Play(mw::HashConst("WalkR"), 0);
        m_pFrothdogAnim->Play(mw::HashConst("Swim_On_Bottle_Right"), 0);

        SeqPlay(*this, m_pBackground, "ParkSwimOn");
        SeqPlay(*this, m_pBackground, "Park0");
        SeqPlay(*this, m_pQuonAnim, "IdleR", true);
        SeqLoop(*this, m_pFrothdogAnim, false);
        SeqPlay(*this, m_pFrothdogAnim, "Bottle_Drop_Right");
        SeqPlay(*this, m_pBackground, "Park0_bottle");
        SeqPlay(*this, m_pFrothdogAnim, "Idle_Right");
        SeqLoop(*this, m_pFrothdogAnim, true);
        Line(m_pQuonTalker.get(), "PKQN0093", true);
        Line(m_pMrTrumbalTalker.get(), "PKMT0148", false);
        Line(m_pQuonTalker.get(), "PKQN0094", true);
        // The dog's loop is switched off before the barks, since a looping sequence has no end for
        // the WaitOnAnimSeqItem below to wait for.
        SeqLoop(*this, m_pFrothdogAnim, false);
        SeqPlay(*this, m_pFrothdogAnim, "Barks_Urgent", true);
        // Queued between the start of the barking and the wait for its end, so that sound and
        // movement overlap.
        m_QuestionManager.SeqSequenceItem(
            new mwfw::PlayMemorySoundSeqItem("SFX_FrDogUrgentBarks", SoundCategory::eEffect, 0, false, 100));
        m_QuestionManager.SeqSequenceItem(new mwfw::WaitOnAnimSeqItem(m_pFrothdogAnim));
        Line(m_pMrTrumbalTalker.get(), "PKMT0150", false);
        SeqPlay(*this, m_pFrothdogAnim, "Barks_Right", true);
        m_QuestionManager.SeqSequenceItem(
            new mwfw::PlayMemorySoundSeqItem("SFX_FrDogHappyBarks", SoundCategory::eEffect, 0, false, 100));
        m_QuestionManager.SeqSequenceItem(new mwfw::WaitOnAnimSeqItem(m_pFrothdogAnim));
        Line(m_pPirraTalker.get(), "PKPR0201", false);
        m_QuestionManager.SeqWait(2000);
        Line(m_pQuonTalker.get(), "PKQN0095", true);
        Line(m_pMrTrumbalTalker.get(), "PKMT0151", false);
        return;
    }
    m_pFrothdogAnim->Play(mw::HashConst("Idle_Left"), 0);
    // Only the city needs this pose, as Pirra has no line in the dig's list. It faces right, like
    // her lines there.
    if (theme == Theme::eCity) m_pPirraTalker->GetVoAnim()->Hold(mw::HashConst("RF_4Idle"));
    // Pirra faces left in the park only; the teacher always left, Quon always right.
    for (const ScriptLine& line : theme == Theme::eCity ? kCityLines : kDigLines) {
        // The park has already returned, so every theme other than the city uses the dig's lines.
        switch (line.who) {
        case eQuon: Line(m_pQuonTalker.get(), line.code, true); break;
        case ePirra: Line(m_pPirraTalker.get(), line.code, true); break;
        case eTeacher: Line(m_pMrTrumbalTalker.get(), line.code, false); break;
        }
    }
}

// The teacher speaks first; then Quon and Pirra act together to one shared clip. No talker takes
// part in that clip, so their movement comes from the "FieldTrip" sequences.
void A6Scene::QueueSecondVisit(std::uint32_t theme) {
    m_pPirraAnim->Play(mw::HashConst("IdleL"), 0);
    m_pFrothdogAnim->SetLoop(true);
    m_pFrothdogAnim->Play(mw::HashConst("IdleFront"), 0);
    // A second Pirra animation waits hidden at the first one's position until the queue swaps
    // them.
    m_pPirraSetAnim = NewAnimation("Pirra_Anims", m_pPirraAnim->GetPosition());
    m_pPirraSetAnim->SetVisible(false);

    Line(m_pMrTrumbalTalker.get(), kTeacherSecondLine[theme], false);
    // Queued, not called: a direct call would swap Pirra before the teacher's line had been said.
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A6Scene::SwitchPirraAnims>(this));
    SeqPlay(*this, m_pQuonAnim, "FieldTrip", true);
    SeqPlay(*this, m_pPirraSetAnim, "FieldTrip", true);
    m_QuestionManager.SeqStreamingSound("PKPRQN02", false, SoundCategory::eVoice, 100, 123);
}

void A6Scene::SwitchPirraAnims() {
    m_pPirraAnim->SetVisible(false);
    if (m_pPirraSetAnim) m_pPirraSetAnim->SetVisible(true);
}

void A6Scene::OnSoundFXCallback(std::uint32_t value) {
    // The park's first visit queues the barks itself.
    if (m_iPhase == 1 && m_Theme == Theme::ePark &&
        (value == mw::HashConst("SFX_FrDogUrgentBarks") || value == mw::HashConst("SFX_FrDogHappyBarks")))
        return;
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance)
        sounds->Play("SFX_BottleDrop", SoundCategory::eEffect, 100);
}

void A6Scene::Update(std::uint32_t ms) {
    // A pause stops everything below, the queue included, so the script resumes where it stood.
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    const std::uint32_t marker = m_pFrothdogAnim->GetCallback(mw::HashConst("SoundFX"));
    if (marker != 0) {
        // Cleared before it is handled, so one marker does not sound again on the next frame.
        m_pFrothdogAnim->ClearPendingCallback(mw::HashConst("SoundFX"));
        OnSoundFXCallback(marker);
    }
    // The first bob stands for all four, as the constructor makes them in one loop.
    if (m_pFriendBob[0])
        for (auto& bob : m_pFriendBob) bob->Update(ms);
    if (m_bFollowPoints) {
        // Whole positions: the two take the background's depth while they follow.
        m_pQuonAnim->SetPosition(storycast::Point(m_pBackground, "Quonn"));
        m_pFrothdogAnim->SetPosition(storycast::Point(m_pBackground, "Frothdog"));
    }
    // The queue runs after the cast has been moved, so a line that starts in this frame copies the
    // character's new position to the gesture.
    m_QuestionManager.GetSequencer().Update(ms);
}

} // namespace game
