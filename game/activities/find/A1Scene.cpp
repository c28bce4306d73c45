/*
 * Runs the park search, in which three hidden animals are found by tapping their hiding spots. The
 * constructor draws the spots and the order of the records, then queues the intro and first
 * question; from then on StylusDown matches a tap to a spot and Find queues the reaction. Nearly
 * all that is seen or heard goes through the question manager's sequencer, which Update advances,
 * while the found mask and question count change at once. Flags cleared by queued steps keep taps
 * and hints out until earlier reactions are through.
 */
#include "game/activities/find/A1Scene.h"

#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "framework/sequencer/ClassCheckBoolFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "game/activities/find/SoundMarkers.h"
#include "game/activities/find/SwapShuffle.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"

namespace game {

namespace {

// Quon's questions, by the number of finds so far: always in this order, whichever
// animal was found.
const char* const sQuestions[A1Scene::kAnimals] = {"PKQN0064", "PKQN0065", "PKQN0066"};

using mw::HashConst;

// Indexed by animal (bird, rabbit, squirrel), as are the reveal sequences below; sQuestions above
// goes by the number of finds instead.
const char* const kVinKelLines[A1Scene::kAnimals] = {"PKVK0006", "PKVK0007", "PKVK0005"};
const char* const kIntroLines[] = {"PKQN0057", "PKQN0058", "PKQN0059", "PKQN0059b", "PKQN0060"};
const char* const kGoodbyeLine = "PKQN0088";
const char* const kCorrectSound = "h_TROM_CorrectAnswerSfx_6";
const char* const kDeadClickSound = "h_TROM_DeadClickSfx_6";
const char* const kHintSound = "h_TROM_HintButtonSfx_6";
const char* const kRevealSequences[A1Scene::kAnimals] = {"Bird_Reveal", "Rabbit_Reveal", "Squirrel_Reveal"};

// The effects the animations call for by name hash; anything else is a happy bark.
const char* const kSoundEffects[] = {"SFX_BirdChirps",       "SFX_BunnyHops",    "SFX_SquirrelChatters",
                                     "SFX_FrDogMuffledBark", "SFX_FrDogWhimper", "SFX_BottleDrop"};
const char* const kDefaultSoundEffect = "SFX_FrDogHappyBarks";
constexpr std::uint32_t kSeqIdLine = 123;
constexpr int kFindPauseMs = 1500;
constexpr int kIntroEndPauseMs = 1000;
constexpr std::uint32_t kSwaps = 20;
// Each animal has one bit in m_FoundMask: 1 + 2 + 4 = 7. A change in the number of animals needs a
// new value here.
constexpr std::uint8_t kAllFound = 7;

// A permutation of the animals by twenty adjacent swaps, each drawn as the pair's first.
void ShuffleAnimals(std::uint32_t (&order)[A1Scene::kAnimals]) {
    // The shuffle only swaps, so this starting order 0, 1, 2 is what guarantees each animal
    // appears exactly once.
    for (std::uint32_t i = 0; i < A1Scene::kAnimals; ++i) order[i] = i;
    ShuffleByAdjacentSwaps(order, kSwaps);
}

// All four edges count as inside: a spot from x = 10 to x = 20 still takes a tap at 20.
bool InsideInclusive(const mw::Rectangle& r, const mw::Vector2& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Replaces only the depth, where lower is nearer the viewer. The background lies at 4, the animals
// at 3 and their hiding spots at 2, so a spot covers its animal.
mw::Vector3 AtDepth(const mw::Vector3& place, int depth) { return mw::Vector3(place.x, place.y, mw::FixedPoint(depth)); }

} // namespace

// m_Hiding stores the addresses of each animal's members, not their values. It can therefore be
// set up while they are still null, and Hide, Find and the destructor reach the later contents by
// animal index.
A1Scene::A1Scene(bool firstVisit)
    : GameActivityScene(firstVisit), m_pBackground(nullptr), m_SpotChoice{0, 0, 0}, m_HideKind{0, 1, 2},
      m_pQuonAnim(nullptr), m_pFrothdogAnim(nullptr), m_pVinKelAnim(nullptr), m_pQuonTalker(nullptr),
      m_pVinKelTalker(nullptr), m_pBirdSpotAnim(nullptr), m_BirdSpotName(0), m_pBirdAnim(nullptr),
      m_pRabbitSpotAnim(nullptr), m_RabbitSpotName(0), m_pRabbitAnim(nullptr), m_pSquirrelSpotAnim(nullptr),
      m_SquirrelSpotName(0), m_pSquirrelAnim(nullptr), m_pQuestionData(nullptr), m_QuestionOrder{0, 1, 2},
      m_iQuestion(0), m_bProcessingInput(false), m_FoundMask(0), m_bHintLock(true),
      m_bSkipDeadClick(false), m_bOutroMoving(false),
      m_Hiding{{&m_pBirdSpotAnim, &m_BirdSpotName, &m_pBirdAnim},
               {&m_pRabbitSpotAnim, &m_RabbitSpotName, &m_pRabbitAnim},
               {&m_pSquirrelSpotAnim, &m_SquirrelSpotName, &m_pSquirrelAnim}} {
    SetActivityInput(ActivityInput::SearchAndFind());

    const mw::Vector2 screen = GetScreenSize();
    m_pBackground = NewAnimation("Park_Background",
                                 mw::Vector3(mw::FixedPoint(screen.x.ToInt() / 2), mw::FixedPoint(screen.y.ToInt() / 2),
                                             mw::FixedPoint(4)));
    // Has to come before any BackgroundPoint call, since points are read from the sequence the
    // background is showing.
    m_pBackground->Hold(HashConst("Idle"));

    m_QuonPos = BackgroundPoint("Quonn");
    m_pQuonAnim = NewAnimation("Quon", AtDepth(m_QuonPos, 2), false);
    m_pQuonAnim->SetAnchor(HashConst("Feet"));
    m_pQuonAnim->Play(HashConst("IdleR"), 0);
    m_pQuonAnim->SetLoop(true);
    m_pQuonTalker = TalkerCast::NewTalker(TalkerCast::eQuon, m_pQuonAnim, GetContextPool(), m_Questions.GetSequencer());
    m_pQuonTalker->GetVoAnim()->Hold(HashConst("RF_4Idle"), 0, false, false);

    m_FrothdogPos = BackgroundPoint("Frothdog");
    m_pFrothdogAnim = NewAnimation("Frothdog", m_FrothdogPos);
    m_pFrothdogAnim->Hold(HashConst("Swim_On_Bottle"));

    m_pVinKelAnim = NewAnimation("VinKel", BackgroundPoint("VinKel"));
    m_pVinKelAnim->Hold(HashConst("SwimOn"));
    // VinKel's own art holds his gestures too.
    m_pVinKelTalker =
        TalkerCast::NewTalker(TalkerCast::eVinKel, m_pVinKelAnim, GetContextPool(), m_Questions.GetSequencer());
    m_pVinKelTalker->GetVoAnim()->Hold(HashConst("LF_12Idle"), 0, false, false);
    m_pVinKelAnim->Hold(HashConst("SwimOn"));

    // Each animal has its own numbered points, "Bird0", "Squirrel0" and so on. The number is a
    // single character, so this naming works for at most ten spots.
    for (std::uint32_t i = 0; i < kSpots; ++i) {
        const std::string digit(1, static_cast<char>('0' + i));
        m_BirdPos[i] = BackgroundPoint(("Bird" + digit).c_str());
        m_SquirrelPos[i] = BackgroundPoint(("Squirrel" + digit).c_str());
        m_RabbitPos[i] = BackgroundPoint(("Rabbit" + digit).c_str());
    }
    // The draws are independent and may be equal; that is harmless because each number indexes the
    // animal's own set of points.
    for (std::uint32_t animal = 0; animal < kAnimals; ++animal)
        m_SpotChoice[animal] = mw::GameHost::GetRandomU32(kSpots);
    // A shuffle rather than three separate draws, so the three spots get different kinds. Hide
    // reads m_HideKind, so this has to come first.
    ShuffleAnimals(m_HideKind);
    Hide(kBird, m_BirdPos[m_SpotChoice[kBird]], "BirdHide", "Bird_Hidden");
    Hide(kRabbit, m_RabbitPos[m_SpotChoice[kRabbit]], "RabbitHide", "Rabbit_Hidden");
    Hide(kSquirrel, m_SquirrelPos[m_SpotChoice[kSquirrel]], "SquirrelHide", "Squirrel_Hidden");

    // This order decides which animal the question record describes. What Quon asks aloud follows
    // sQuestions and does not depend on it.
    ShuffleAnimals(m_QuestionOrder);
    m_pQuestionData = new A1QuestionData(m_QuestionOrder[0]);
    // Only the first find of a play counts as a first answer.
    m_Questions.SetupQuestion();

    StorySetup();
    // StorySetup has already filled the queue, so the first question comes after the whole intro,
    // and the hint lock opens after the question.
    QuonSays(sQuestions[0]);
    QueueSetter(&mwfw::ClassFuncWithParam<A1Scene, bool, &A1Scene::SetHintLock>, false);
    // Keeps the idle prompt from repeating the question during the intro; the reset queued near
    // the end of StorySetup starts the count again.
    m_IdlePrompt.Stop();
}

A1Scene::~A1Scene() {
    // Queued items point at the animations below.
    m_Questions.SeqEmpty();
    DeleteAnimation(m_pBackground);
    DeleteAnimation(m_pQuonAnim);
    DeleteAnimation(m_pFrothdogAnim);
    DeleteAnimation(m_pVinKelAnim);
    for (Hiding& h : m_Hiding) {
        DeleteAnimation(*h.spot);
        DeleteAnimation(*h.animal);
    }
    // Already null after the third find, when Find builds no further record.
    delete m_pQuestionData;
    delete m_pQuonTalker;
    delete m_pVinKelTalker;
}

mw::Vector3 A1Scene::BackgroundPoint(const char* name) const {
    // The result follows the background's current sequence, which the outro relies on to move Quon
    // and Frothdog. Depth comes back as 0, for callers to replace.
    return AtDepth(m_pBackground->GetPoint(mw::HashString(name), -1, mw::CURRENT_SEQUENCE_HASH), 0);
}

// Builds one animal and the spot in front of it, writing through m_Hiding into the animal's own
// members. The spot's name is the look plus the drawn kind: "BirdHide" with kind 2 gives
// "BirdHide2", which plays "BirdHide2_Hidden". Its hash is kept so that Find can append "_Reveal"
// to it.
void A1Scene::Hide(int animal, const mw::Vector3& place, const char* look, const char* hiddenSequence) {
    const Hiding& h = m_Hiding[animal];
    *h.spot = NewAnimation("Park_HideSpots", AtDepth(place, 2));
    *h.spotName = mw::HashString((look + std::to_string(m_HideKind[animal])).c_str());
    (*h.spot)->Play(mw::HashAppend(*h.spotName, "_Hidden"), 0);
    *h.animal = NewAnimation("Park_Objects", AtDepth(place, 3));
    (*h.animal)->SetLoop(true);
    (*h.animal)->Play(mw::HashString(hiddenSequence), 0);
}

void A1Scene::QuonSays(const char* line) { m_pQuonTalker->PlayVo(line, true, false, true); }

void A1Scene::VinKelSays(const char* line) { m_pVinKelTalker->PlayVo(line, false, false, true); }

void A1Scene::QueueLoop(mw::TileAnimation* animation, bool loop) {
    // Looping changes when the queue gets here, not at the call, so it can be switched between two
    // queued sequences.
    m_Questions.GetSequencer().AppendItem(new mwfw::ClassFuncSeqItemWithParam<bool>(
        &mwfw::ClassFuncWithParam<mw::TileAnimation, bool, &mw::TileAnimation::SetLoop>, animation, loop));
}

// The thunk receives this as a bare void*, so the compiler can't check the class: pass only thunks
// made for an A1Scene member.
void A1Scene::QueueSetter(void (*thunk)(void*, bool), bool value) {
    m_Questions.GetSequencer().AppendItem(new mwfw::ClassFuncSeqItemWithParam<bool>(thunk, this, value));
}

void A1Scene::StorySetup() {
    // The lock applies at once, while its release is queued as the last step below, so input stays
    // shut for the whole intro.
    LockInput();
    mwfw::QuestionManager& q = m_Questions;
    q.SeqAnim(m_pFrothdogAnim, HashConst("Swim_On_Bottle"), false);
    QueueLoop(m_pFrothdogAnim, true);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Idle_Bottle"), true);
    QuonSays(kIntroLines[0]);
    // Frothdog's loop goes off before each one-shot and on again before each idle; a looping bark
    // or drop would not come to an end.
    QueueLoop(m_pFrothdogAnim, false);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Muffled_Bark"), true);
    QueueLoop(m_pFrothdogAnim, true);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Idle_Bottle"), true);
    QuonSays(kIntroLines[1]);
    QueueLoop(m_pFrothdogAnim, false);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Bottle_Drop"), true);
    // Holds the queue until Bottle_Drop has ended, so the background doesn't show the bottle
    // before Frothdog has let go of it.
    q.SeqRetBoolFunction(mwfw::NewClassCheckBoolFuncSeqItem<&A1Scene::IsPuppyDone>(this, true));
    q.SeqHold(m_pBackground, HashConst("Bottle"), 0);
    QueueLoop(m_pFrothdogAnim, true);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Idle_Right"), true);
    QuonSays(kIntroLines[2]);
    QueueLoop(m_pFrothdogAnim, false);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Barks_Right"), false);
    QueueLoop(m_pFrothdogAnim, true);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Idle_Right"), true);
    QuonSays(kIntroLines[3]);
    QuonSays(kIntroLines[4]);
    // The idle count restarts only now, so time spent on the story isn't taken for a player who
    // does nothing.
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&A1Scene::InactiveReset>(this));
    q.SeqWait(kIntroEndPauseMs);
    SeqUnlockInput();
}

void A1Scene::Update(std::uint32_t ms) {
    // While paused, neither the idle count nor the queue advances.
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    if (m_IdlePrompt.Update(ms)) RepeatQuestion();
    PumpSoundMarkers();
    // Set only between the two queued setters of QueueCompletion. During that time both figures
    // are placed on the background's moving points, at depth 2.
    if (m_bOutroMoving) {
        m_pQuonAnim->SetPosition(AtDepth(BackgroundPoint("Quonn"), 2));
        m_pFrothdogAnim->SetPosition(AtDepth(BackgroundPoint("Frothdog"), 2));
    }
    // Steps queued by the taps, hints and idle prompts start from here.
    m_Questions.GetSequencer().Update(ms);
}

void A1Scene::PumpSoundMarkers() {
    mw::TileAnimation* const marked[] = {m_pBirdAnim, m_pRabbitAnim, m_pSquirrelAnim, m_pFrothdogAnim};
    // Room for one value from each of the four animations. Only the first "taken" entries are
    // filled, so the loop must stop there.
    std::uint32_t values[4];
    const std::size_t taken = TakeSoundMarkers(marked, 4, values);
    for (std::size_t i = 0; i < taken; ++i) OnSoundFXCallback(values[i]);
}

void A1Scene::OnSoundFXCallback(std::uint32_t value) {
    PlaySoundEffect(SoundMarkerName(value, kSoundEffects, sizeof kSoundEffects / sizeof kSoundEffects[0],
                                    kDefaultSoundEffect));
}

bool A1Scene::IsPuppyDone() { return m_pFrothdogAnim->IsAnimEnded(); }

void A1Scene::StylusDown(const mw::Vector2& point) {
    // One tap is handled at a time: the flag set below is cleared by a queued step, so taps made
    // during a reaction are dropped.
    if (m_bProcessingInput) return;
    GameActivityScene::StylusDown(point);
    m_bProcessingInput = true;
    m_IdlePrompt.Stop();

    int found = -1;
    bool madeFind = false;
    // The search stops at the first match, so where spots overlap the bird goes before the rabbit
    // and the rabbit before the squirrel.
    for (int a = 0; a < kAnimals && found < 0; ++a) {
        const mw::Rectangle spot =
            (*m_Hiding[a].spot)->GetRect(HashConst("Hotspot0"), -1, mw::CURRENT_SEQUENCE_HASH);
        if (InsideInclusive(spot, point)) found = a;
    }
    // A spot already found counts as a miss. The test for a negative index must come first,
    // because shifting by -1 is undefined.
    if (found < 0 || (m_FoundMask & (1u << found))) {
        // A miss on Quon himself asks for the question again; only a tap that also has nothing to
        // do with a button gets the dead click sound.
        if (m_pQuonAnim->HitTest(point)) {
            RepeatQuestion();
        } else if ((m_pBackButton && m_pBackButton->GetState() == "Trigger") || m_bSkipDeadClick) {
            // The tap pressed the back button, or the hint button just before.
            m_bSkipDeadClick = false;
        } else {
            m_Questions.SeqStreamingSound(kDeadClickSound, false, SoundCategory::eVoice);
        }
    } else {
        Find(found);
        madeFind = true;
    }
    // Queued behind the reaction chosen above, so the next tap is accepted once that has played.
    QueueSetter(&mwfw::ClassFuncWithParam<A1Scene, bool, &A1Scene::SetProcessingInput>, false);
    // Find sets its bit at once, so the last find is known here before its animations start. With
    // bird and squirrel found the mask is 5, and the rabbit's 2 makes it 7.
    if (madeFind && m_FoundMask == kAllFound) QueueCompletion();
    m_Questions.SeqFunction(mwfw::NewClassFuncSeqItem<&A1Scene::InactiveReset>(this));
}

void A1Scene::Find(int animal) {
    // Quon's remark after each animal.
    static const char* const sAnimalsRemark[kAnimals] = {"PKQN0083", "PKQN0084", "PKQN0082"};
    mwfw::QuestionManager& q = m_Questions;
    const Hiding& h = m_Hiding[animal];

    q.SeqStreamingSound(kCorrectSound, false, SoundCategory::eVoice);
    q.SetState(mwfw::QuestionManager::eFeedbackCa);
    q.SeqAnim(*h.spot, mw::HashAppend(*h.spotName, "_Reveal"), true);
    (*h.animal)->SetLoop(false);
    // The animal's loop, on since Hide, was switched off directly above, so the reveal runs once
    // and the queue can go on.
    q.SeqAnim(*h.animal, mw::HashString(kRevealSequences[animal]), false);

    QueueLoop(m_pFrothdogAnim, false);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Barks_Right"), false);
    QueueLoop(m_pFrothdogAnim, true);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Idle_Right"), true);

    q.SeqAnim(m_pVinKelAnim, HashConst("SwimOn"), false);
    q.SeqAnim(m_pVinKelAnim, HashConst("LF_12Idle"), kSeqIdLine, true);
    VinKelSays(kVinKelLines[animal]);
    q.SeqAnim(m_pVinKelAnim, HashConst("SwimOff"), false);
    QuonSays(sAnimalsRemark[animal]);

    delete m_pQuestionData;
    m_pQuestionData = nullptr;
    // Counts up while the reaction is still waiting in the queue. After the first find it is 1, so
    // the new record describes m_QuestionOrder[1] and Quon asks PKQN0065, whichever animal was
    // tapped.
    ++m_iQuestion;
    // After the third find there is no question left to describe or ask.
    if (m_iQuestion < kAnimals) {
        m_pQuestionData = new A1QuestionData(m_QuestionOrder[m_iQuestion]);
        q.SeqWait(kFindPauseMs);
        QuonSays(sQuestions[m_iQuestion]);
    }
    m_FoundMask = static_cast<std::uint8_t>(m_FoundMask | (1u << animal));
}

void A1Scene::QueueCompletion() {
    // The badge and the hint lock take effect immediately; only the farewell below waits for the
    // last find to play out.
    GameSceneManager::Get()->AwardBadge(static_cast<GameBadge::eGameBadge>(kBadge));
    m_bHintLock = true;
    mwfw::QuestionManager& q = m_Questions;
    q.SeqWait(kFindPauseMs);
    QuonSays(kGoodbyeLine);
    q.SeqAnim(m_pQuonAnim, HashConst("IdleToWalkR"), true);
    q.SeqAnim(m_pFrothdogAnim, HashConst("Swim_Right"), true);
    // Goes on just before the background's Outro and off after Outro1, so Update carries both
    // figures along for exactly those two sequences.
    QueueSetter(&mwfw::ClassFuncWithParam<A1Scene, bool, &A1Scene::SetOutroMoving>, true);
    q.SeqAnim(m_pBackground, HashConst("Outro"), false);
    q.SeqAnim(m_pQuonAnim, HashConst("WalkR"), true);
    q.SeqAnim(m_pBackground, HashConst("Outro1"), false);
    QueueSetter(&mwfw::ClassFuncWithParam<A1Scene, bool, &A1Scene::SetOutroMoving>, false);
    // Has to be the last item, as it ends the scene once the farewell is over.
    q.GetSequencer().AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

void A1Scene::StylusUp(const mw::Vector2& point) { GameActivityScene::StylusUp(point); }

void A1Scene::PressedHint() {
    // A hint counts only when nothing is queued, so it can't talk over a reaction or pile up
    // behind one.
    if (!m_Questions.GetSequencer().IsEmpty() || m_bHintLock) return;
    m_bHintLock = true;
    // The stylus that pressed the on-screen button lands on nothing of the park.
    m_bSkipDeadClick = true;
    m_Questions.SeqStreamingSound(kHintSound, false, SoundCategory::eVoice);
    InactiveReset();
    RepeatQuestion();
    // Reopens the lock after the repeated question has had its turn in the queue.
    QueueSetter(&mwfw::ClassFuncWithParam<A1Scene, bool, &A1Scene::SetHintLock>, false);
}

void A1Scene::RepeatQuestion() {
    // Past the third find the question table has no entry left.
    if (m_iQuestion < kAnimals) QuonSays(sQuestions[m_iQuestion]);
}

void A1Scene::InactiveReset() { m_IdlePrompt.Reset(); }

} // namespace game
