/*
 * Runs a matching quiz as a queue of timed steps on the question manager's sequencer, with taps,
 * hints and an idle timer adding to that queue or cutting it. The constructor picks the question
 * ids, builds the first question and the background, character and VinKel, then queues the intro,
 * whose last step opens the input. Answer empties the queue and fills it with feedback; a right
 * answer ends it with NextQuestion or PlayOutro, a wrong one with the question again. While the
 * panning flag is set, Update makes the pieces follow the background's "Character" point, so the
 * flag has to be switched in step with the background's moves.
 */
#include "game/activities/match/A4cScene.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/core/RandomExhaustiveList.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "game/save/GameFlowStep.h"
#include "game/save/Theme.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/CharacterBob.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"

namespace game {

namespace {

using mw::FixedPoint;
namespace Q = A4cQuestionId;

// A larger depth lies further back: the bubble at 8 is behind its choice at 7, and the character
// at 5 stands in front of both.
const FixedPoint kBackgroundDepth(100);
const FixedPoint kItemDepth(7);
const FixedPoint kChoiceDepth(7);
const FixedPoint kBubbleDepth(8);
const FixedPoint kCharacterDepth(5);
const FixedPoint kVinKelDepth(6);
// Compared with the idle timer as a fixed-point number, so it has to stay below the 32766 at which
// Update stops the timer.
const int kIdleLimitMs = 30000;
// A later question is asked by the idle prompt 5 seconds later than the first.
const int kLaterQuestionIdleMs = -5000;
// Given to the item and hint lines. A talker's clip plays at a higher priority, so CutTaggedLines
// has to stop that clip before one of these is queued.
const std::uint32_t kVoicePriority = 100;
// Marks steps that may be dropped on their own, by the idle prompt or CutTaggedLines, while the
// rest of the queue stays.
const std::uint32_t kTagged = mwfw::kSeqIdInterruptible;

const char* const kMenuSelect = "h_TROM_MenuSelectSfx_6";
const char* const kCorrectSound = "h_TROM_CorrectAnswerSfx_6";
const char* const kWrongSound = "h_TROM_WrongAnswerSfx_6";
const char* const kAfterIntro = "PKNA0114";
const char* const kShowAnswer = "PKNA0121";
// PlayCorrectVO draws by the array's size, so a line can be added or removed here alone.
const char* const kPraise[] = {"PKVK0035b", "PKVK0070", "PKVK0043", "PKVK0044b"};
// One draw picks the remark of either place.
const char* const kWrongPark[] = {"PKPR0117", "PKPR0116", "PKPR0118"};
const char* const kWrongCity[] = {"PKQN0109", "PKQN0110", "PKQN0111"};
static_assert(std::size(kWrongPark) == std::size(kWrongCity), "a remark of each place for every draw");

// The base name is also the stem of the highlighted sequence: "Grass" needs a "Grass_Selected"
// beside it in the art.
struct ChoiceRow {
    const char* baseAnim;
    const char* vo;
};
// Indexed by AnswerChoiceID, so the rows must keep the enum's order. Id 21, the second
// triceratops, repeats row 16's picture and voice. The array's size is fixed by eCount, so a
// forgotten row would compile and leave null names at the end.
const ChoiceRow kChoices[A4cAnswerChoice::eCount] = {
    {"Grass", "PKVK0045"},         {"Seeds", "PKVK0046"},           {"Acorns", "PKVK0047"},
    {"FoamNibs", "PKVK0048"},      {"Fruit", "PKVK0049"},           {"WaterPlants", "PKVK0050"},
    {"Soil", "PKVK0051"},          {"GroceryStore", "PKVK0009b"},   {"HardwareStore", "PKVK0053"},
    {"Bakery", "PKVK0054"},        {"Library", "PKVK0013"},         {"DogPark", "PKVK0056"},
    {"Museum", "PKVK0012"},        {"School", "PKVK0058"},          {"FireStation", "PKVK0059"},
    {"Hospital", "PKVK0060"},      {"Triceratops", "PKVK0061"},     {"TyrannosaurusRex", "PKVK0062"},
    {"Compsognathus", "PKVK0063"}, {"Ankylosaurus", "PKVK0067"},    {"Velociraptor", "PKVK0066"},
    {"Triceratops", "PKVK0061"},   {"Stegosaurus", "PKVK0065"},     {"Brachiosaurus", "PKVK0064"},
    {"Velociraptor", "PKVK0066"},  {"Brachiosaurus", "PKVK0064"},   {"TyrannosaurusRex", "PKVK0062"},
    {"Compsognathus", "PKVK0063"}, {"Compsognathus", "PKVK0063"},   {"Velociraptor", "PKVK0066"},
    {"Ankylosaurus", "PKVK0067"},  {"Nest", "PKVK0106"},            {"Tree", "PKVK0107"},
    {"Burrow", "PKVK0108"},        {"TreeDen", "PKVK0109"},         {"GroundDen", "PKVK0110"},
    {"BoneFossil", "PKVK0100"},    {"ToothFossil", "PKVK0101"},     {"PlantFossil", "PKVK0102"},
    {"Egg_Fossil", "PKVK0103"},    {"NestFossil", "PKVK0104"},      {"FootprintFossil", "PKVK0105"},
};

// The story's step, theme and level; a new story's values without the game's manager.
GameSceneManager::StoryState Story() {
    if (GameSceneManager* scenes = GameSceneManager::Get()) return scenes->Story();
    return GameSceneManager::StoryState();
}

std::uint32_t Hash(const std::string& name) { return mw::HashString(name.c_str()); }

// Keeps x and y and replaces the depth, since points taken from the background carry no layer of
// their own choice.
mw::Vector3 At(const mw::Vector3& point, FixedPoint depth) { return mw::Vector3(point.x, point.y, depth); }

// A null animation is skipped, so callers can shift pieces without checking that they are loaded.
void MoveBy(mw::TileAnimation* animation, FixedPoint dy) {
    if (!animation) return;
    const mw::Vector3& p = animation->GetPosition();
    animation->SetPosition(mw::Vector3(p.x, p.y + dy, p.z));
}

} // namespace

// The order matters: the ids before the first question, the background before anything placed on
// its points, the animations before the talkers and bob built on them, and everything before
// PlayIntro, which queues steps pointing at them.
A4cScene::A4cScene(bool firstVisit)
    : GameActivityScene(firstVisit), m_QuestionIds{}, m_QuestionIndex(0), m_QuestionCount(0), m_HintCount(0),
      m_PanRefY(), m_IdleTimer(), m_IdleLimit(kIdleLimitMs), m_pChoiceAnims{}, m_pBubbleAnims{},
      m_pItemAnim(nullptr), m_pCharacterAnim(nullptr), m_pCharacterTalker(nullptr), m_pCharacterBob(nullptr),
      m_pVinKelAnim(nullptr), m_pVinKelTalker(nullptr), m_pBackground(nullptr), m_pQuestionData(nullptr),
      m_bIsPanning(false), m_QuestionManager() {
    SetActivityInput(ActivityInput::Quiz());

    GetQuestionSet();
    m_pQuestionData = new A4cQuestionData(m_QuestionIds[0]);

    // The background is placed by its centre, with halves cut to whole pixels.
    const mw::Vector2 screen = GetScreenSize();
    m_pBackground = NewAnimation(
        "A4c_Background", mw::Vector3(FixedPoint(screen.x.ToInt() / 2), FixedPoint(screen.y.ToInt() / 2), kBackgroundDepth));
    // Points are read from the frame being shown, so the background must stand on a known frame
    // before the first BackgroundPoint call below.
    m_pBackground->Hold(mw::HashConst("SwimOn"));

    const bool city = Story().m_Theme == Theme::eCity;
    m_pCharacterAnim = NewAnimation(city ? "Quon" : "Pirra", mw::Vector3(FixedPoint(), FixedPoint(), kCharacterDepth));
    m_pCharacterAnim->Play(mw::HashConst("IdleR"), 0);
    // The talker shares the scene's sequencer, which keeps its lines in order with the animation
    // steps queued around them.
    m_pCharacterTalker = TalkerCast::NewTalker(city ? TalkerCast::eQuon : TalkerCast::ePirra, m_pCharacterAnim,
                                               GetContextPool(), m_QuestionManager.GetSequencer());
    m_pCharacterTalker->GetVoAnim()->Hold(mw::HashConst("RF_4Idle"), 0, false, false);
    // The point named "Quon" places Pirra as well.
    m_pCharacterAnim->SetPosition(BackgroundPoint("Quon", kCharacterDepth));
    m_pCharacterAnim->SetLoop(true);
    m_pCharacterBob = new CharacterBob(m_pCharacterAnim, FixedPoint());
    // Off until the intro's script turns it on; during a pan FollowPan places the character
    // instead.
    m_pCharacterBob->SetEnabled(false);
    m_pCharacterBob->SetPosition(m_pCharacterAnim->GetPosition());

    m_pVinKelAnim = NewAnimation("VinKel", BackgroundPoint("VinKel", kVinKelDepth));
    m_pVinKelAnim->Hold(mw::HashConst("SwimOn"));
    m_pVinKelAnim->SetLoop(false);
    m_pVinKelTalker = TalkerCast::NewTalker(TalkerCast::eVinKel, m_pVinKelAnim, GetContextPool(),
                                            m_QuestionManager.GetSequencer());
    m_pVinKelTalker->GetVoAnim()->Hold(mw::HashConst("LF_12Idle"), 0, false, false);
    // Building the talker restarted VinKel's own sequence.
    m_pVinKelAnim->Hold(mw::HashConst("SwimOn"));

    StartQuestion();
    PlayIntro();
}

// The queue is emptied by hand because the question manager is a member and outlives this body,
// while the objects its steps point at are deleted here.
A4cScene::~A4cScene() {
    // Queued steps point at what goes below.
    m_QuestionManager.SeqEmpty();
    UnloadAnims();
    DeleteAnimation(m_pBackground);
    if (m_pCharacterAnim) {
        // The bob was built on the character's animation, so it goes before that animation.
        delete m_pCharacterBob;
        m_pCharacterBob = nullptr;
        DeleteAnimation(m_pCharacterAnim);
    }
    delete m_pCharacterTalker;
    m_pCharacterTalker = nullptr;
    if (m_pVinKelAnim) {
        delete m_pVinKelTalker;
        m_pVinKelTalker = nullptr;
        DeleteAnimation(m_pVinKelAnim);
    }
    delete m_pQuestionData;
    m_pQuestionData = nullptr;
}

// The answer changes with the background's current sequence and frame. Callers that need a certain
// layout hold the background on that frame first, as PlayIntro does.
mw::Vector3 A4cScene::BackgroundPoint(const char* name, FixedPoint depth) const {
    return At(m_pBackground->GetPoint(mw::HashString(name), -1, mw::CURRENT_SEQUENCE_HASH), depth);
}

// An id past the table falls back to entry 0 instead of reading beyond it.
const char* A4cScene::GetChoiceBaseAnim(A4cAnswerChoice::AnswerChoiceID choice) {
    return choice < A4cAnswerChoice::eCount ? kChoices[choice].baseAnim : kChoices[0].baseAnim;
}

// Uses the same fallback as GetChoiceBaseAnim, so the picture and the spoken name still agree.
const char* A4cScene::GetChoiceVo(A4cAnswerChoice::AnswerChoiceID choice) {
    return choice < A4cAnswerChoice::eCount ? kChoices[choice].vo : kChoices[0].vo;
}

// City and dig steps get three shuffled questions, and any other step gets the park's four in
// fixed order. For the city and dig, a level other than 2 or 3 plays as level 1. Code reading the
// ids must go by m_QuestionCount, as the fourth entry is unused after a draw.
void A4cScene::GetQuestionSet() {
    const GameSceneManager::StoryState story = Story();
    const std::uint32_t level = story.m_Level;
    if (story.m_GameFlowStep == GameFlowStep::eCityMatch || story.m_GameFlowStep == GameFlowStep::eDigMatch) {
        mw::RandomExhaustiveList<A4cQuestionId::QuestionIdEnum> bag;
        std::uint32_t first[kDrawnQuestions];
        if (story.m_GameFlowStep == GameFlowStep::eCityMatch) {
            // One question of each of three places, each drawn from its three.
            const std::uint32_t base = level == 2 ? Q::kCityLevel2 : level == 3 ? Q::kCityLevel3 : Q::kCityLevel1;
            for (std::uint32_t i = 0; i < kDrawnQuestions; ++i) {
                const std::uint32_t r = mw::GameHost::GetRandomU32(Q::kCityPerPlace);
                // Level 2 starts at 21; for the second place (i = 1) a draw of 2 gives 21 + 3 + 2
                // = 26, the ball. The ranges of three don't overlap, so the ids are distinct.
                first[i] = base + Q::kCityPerPlace * i + r;
            }
            for (std::uint32_t id : first) bag.Add(static_cast<Q::QuestionIdEnum>(id));
        } else {
            // Every question of the level's bones, each level's up to the next level's first.
            const std::uint32_t from = level == 2 ? Q::kDigLevel2 : level == 3 ? Q::kDigLevel3 : Q::kDigLevel1;
            // The end is exclusive. Level 1 covers 39..41, so all three skulls are asked and just
            // their order varies; levels 2 and 3 cover 42..47 and 48..53, three drawn from six.
            const std::uint32_t end = level == 2 ? Q::kDigLevel3 : level == 3 ? Q::eCount : Q::kDigLevel2;
            for (std::uint32_t id = from; id < end; ++id) bag.Add(static_cast<Q::QuestionIdEnum>(id));
        }
        // For the city this merely mixes the order of the places; for the dig it also decides
        // which bones are asked.
        bag.Shuffle();
        // Each id went into the bag once, so the first three entries can't repeat a question. The
        // bag must hold at least kDrawnQuestions ids.
        for (std::uint32_t i = 0; i < kDrawnQuestions; ++i) m_QuestionIds[i] = bag.GetItems()[i];
        m_QuestionCount = kDrawnQuestions;
        return;
    }
    // The park's four questions of a level, in order. Levels outside 1..3 would reach
    // past the park's twelve questions (level 0 wrapping round entirely), so they are
    // held to the nearest.
    const std::uint32_t parkLevel = std::min<std::uint32_t>(std::max<std::uint32_t>(level, 1), 3);
    if (parkLevel != level) mw::AutomationPrintf("A4cScene::GetQuestionSet: level %u played as %u\n", level, parkLevel);
    // Level 2 gives 4 * (2 - 1) = 4, so questions 4..7 are asked.
    const std::uint32_t base = Q::kParkPerLevel * (parkLevel - 1);
    for (std::uint32_t i = 0; i < Q::kParkPerLevel; ++i) m_QuestionIds[i] = static_cast<Q::QuestionIdEnum>(base + i);
    m_QuestionCount = Q::kParkPerLevel;
}

void A4cScene::StartQuestion() {
    // Set ahead of SetupQuestion, so that the manager doesn't start this question with the
    // previous one's number.
    m_QuestionManager.m_LogId = m_pQuestionData->m_LogId;
    m_QuestionManager.SetupQuestion();
}

// Reads m_pQuestionData and the background's current points, so both must be ready. It overwrites
// the animation pointers, so earlier pieces have to go through UnloadAnims first.
void A4cScene::LoadAnims() {
    m_pItemAnim = NewAnimation("A4c_Questions", BackgroundPoint("ItemToMatch", kItemDepth));
    m_pItemAnim->Play(Hash(m_pQuestionData->m_ItemName), 0);

    // Only the places on screen are shuffled. Slot k keeps entry k of the choices, so slot 0 stays
    // the right one: an order of 2, 0, 1 shows it at "Answer2".
    mw::RandomExhaustiveList<unsigned int> places;
    for (unsigned int p = 0; p < A4cQuestionData::kChoiceCount; ++p) places.Add(p);
    places.Shuffle();
    for (std::uint32_t k = 0; k < A4cQuestionData::kChoiceCount; ++k) {
        const std::string point = "Answer" + std::to_string(places.GetItems()[k]);
        const mw::Vector3 at = BackgroundPoint(point.c_str(), kChoiceDepth);
        m_pChoiceAnims[k] = NewAnimation("A4c_Choices", at);
        m_pChoiceAnims[k]->Play(mw::HashString(GetChoiceBaseAnim(m_pQuestionData->m_Choices[k])), 0);
        m_pBubbleAnims[k] = NewAnimation("BubblePop", At(at, kBubbleDepth));
        m_pBubbleAnims[k]->Play(mw::HashConst("End"), 0);
        m_pBubbleAnims[k]->SetVisible(true);
    }
    m_QuestionManager.SeqWait(10);
}

// The loops bind the pointers by reference, so that DeleteAnimation gets the array entries
// themselves and not copies. Queued steps may point at these animations; Answer empties the queue
// before it queues the question change that leads here.
void A4cScene::UnloadAnims() {
    DeleteAnimation(m_pItemAnim);
    for (mw::TileAnimation*& choice : m_pChoiceAnims) DeleteAnimation(choice);
    for (mw::TileAnimation*& bubble : m_pBubbleAnims) DeleteAnimation(bubble);
}

// Like the three helpers below, this takes effect when the sequencer reaches the step, not at the
// call, so a change can be placed between two animations.
void A4cScene::QueueSetLoop(mw::TileAnimation* animation, bool loop) {
    m_QuestionManager.GetSequencer().AppendItem(
        mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(animation, loop));
}

void A4cScene::QueueSetVisible(mw::TileAnimation* animation, bool visible) {
    m_QuestionManager.GetSequencer().AppendItem(
        mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(animation, visible));
}

// Binds the bob itself, so the queue must be emptied before the bob is deleted.
void A4cScene::QueueBob(bool enabled) {
    m_QuestionManager.GetSequencer().AppendItem(
        mwfw::NewClassFuncSeqItemWithParam<&CharacterBob::SetEnabled>(m_pCharacterBob, enabled));
}

// Lets the script switch following on and off exactly where the background starts or stops moving.
void A4cScene::QueueSetIsPanning(bool panning) {
    m_QuestionManager.GetSequencer().AppendItem(
        mwfw::NewClassFuncSeqItemWithParam<&A4cScene::SetIsPanning>(this, panning));
}

// Lays out the pieces at once, then queues the whole entrance. The flag and the lock set here last
// until the script's own steps change them; IntroFinished opens the input.
void A4cScene::PlayIntro() {
    m_bIsPanning = true;
    LockInput();

    // The pieces are laid out on the points of the first frame, then set off by the
    // "Character" point's rise during the pan up, so that the pan brings them into place.
    m_pBackground->Hold(mw::HashConst("SwimOn"));
    LoadAnims();
    const FixedPoint y1 = BackgroundPoint("Character", FixedPoint()).y;
    // The starting reference for FollowPan, whose first movement is measured from here.
    m_PanRefY = y1;
    m_pBackground->Hold(mw::HashConst("Idle"));
    const FixedPoint y2 = BackgroundPoint("Character", FixedPoint()).y;
    // FollowPan later adds up to y2 - y1, which cancels this shift. With y1 = 100 and y2 = 300 the
    // pieces start 200 higher and the pan brings them 200 down, back to their points.
    MoveBy(m_pItemAnim, y1 - y2);
    for (std::uint32_t k = 0; k < A4cQuestionData::kChoiceCount; ++k) {
        MoveBy(m_pBubbleAnims[k], y1 - y2);
        MoveBy(m_pChoiceAnims[k], y1 - y2);
    }
    // Back to the frame that m_PanRefY was taken from, as otherwise the first FollowPan would add
    // the whole shift in one jump.
    m_pBackground->Hold(mw::HashConst("SwimOn"));

    QueueSetLoop(m_pCharacterAnim, true);
    m_QuestionManager.SeqAnim(m_pCharacterAnim, mw::HashConst("WalkR"), true);
    m_QuestionManager.SeqAnim(m_pBackground, mw::HashConst("SwimOn"), false);
    m_QuestionManager.SeqAnim(m_pBackground, mw::HashConst("Intro"), false);
    // The bob runs while the background rests and the question is spoken, and following stops for
    // that time, since both place the character.
    QueueBob(true);
    QueueSetIsPanning(false);
    QueueSetLoop(m_pCharacterAnim, false);
    m_QuestionManager.SeqAnim(m_pCharacterAnim, mw::HashConst("WalkToIdleR"), false);
    m_QuestionManager.SeqAnim(m_pCharacterAnim, mw::HashConst("IdleR"), true);
    QueueSetLoop(m_pCharacterAnim, true);
    m_pCharacterTalker->PlayVo(m_pQuestionData->m_PromptVo.c_str(), true, false, true);
    // The bob goes off before following resumes for the pan up. m_PanRefY has kept its value
    // through the pause, so the pieces carry on from where they stopped.
    QueueBob(false);
    QueueSetIsPanning(true);
    m_QuestionManager.SeqAnim(m_pBackground, mw::HashConst("PanUp"), false);
    m_QuestionManager.SeqAnim(m_pBackground, mw::HashConst("Idle"), false);
    m_QuestionManager.SeqStreamingSound(kAfterIntro, false, SoundCategory::eVoice);
    // Queued last, so input stays locked until the spoken line after the pan is over.
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A4cScene::IntroFinished>(this));
}

void A4cScene::IntroFinished() {
    m_bIsPanning = false;
    UnlockInput();
}

// A pause freezes everything here together: idle time, bob, pan and queue.
void A4cScene::Update(std::uint32_t ms) {
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    m_pCharacterBob->Update(ms);

    // Held below the fixed-point range whatever the frame's length.
    const int room = 32766 - m_IdleTimer.ToInt();
    // From 29990 a frame of 5000 ms has room for 2776 and stops at 32766, which still passes the
    // limit. The inner max keeps a negative room from becoming a huge unsigned number.
    m_IdleTimer += FixedPoint(static_cast<int>(std::min<std::uint32_t>(ms, static_cast<std::uint32_t>(std::max(room, 0)))));
    if (m_IdleTimer >= m_IdleLimit) {
        m_IdleTimer = FixedPoint();
        // Drops a tagged line still waiting, so that prompts don't pile up behind each other.
        m_QuestionManager.GetSequencer().TerminateItemID(kTagged, true);
        m_pCharacterTalker->PlayVo(m_pQuestionData->m_PromptVo.c_str(), true, false, true);
    }

    if (m_bIsPanning) FollowPan();

    m_pCharacterTalker->Update(ms);
    // Comes last because a step may be NextQuestion, which replaces the question data and pieces
    // used above. A panning flag changed by a step is therefore seen by FollowPan on the next
    // frame.
    m_QuestionManager.GetSequencer().Update(ms);
}

// Moves the pieces by the change since the last call, not to a fixed place, so each keeps its
// offset from the point. If the point goes from 100 to 108, they all move by 8.
void A4cScene::FollowPan() {
    const mw::Vector3 character = BackgroundPoint("Character", kCharacterDepth);
    const FixedPoint d = character.y - m_PanRefY;
    m_PanRefY = character.y;
    for (std::uint32_t k = 0; k < A4cQuestionData::kChoiceCount; ++k) {
        if (!m_pChoiceAnims[k]) continue;
        MoveBy(m_pChoiceAnims[k], d);
        const mw::Vector3& p = m_pChoiceAnims[k]->GetPosition();
        // The bubble keeps its own depth, behind the choice.
        if (m_pBubbleAnims[k]) m_pBubbleAnims[k]->SetPosition(mw::Vector3(p.x, p.y, kBubbleDepth));
    }
    MoveBy(m_pItemAnim, d);
    // The character is put right on the point, and the bob is told the new place so that it starts
    // from there when enabled.
    m_pCharacterAnim->SetPosition(character);
    m_pCharacterBob->SetPosition(m_pCharacterAnim->GetPosition());
}

void A4cScene::StylusDown(const mw::Vector2& point) {
    GameActivityScene::StylusDown(point);
    // Restarts from zero, so the later questions' extra 5 seconds are gone after a tap.
    m_IdleTimer = FixedPoint();

    for (std::uint32_t k = 0; k < A4cQuestionData::kChoiceCount; ++k) {
        mw::TileAnimation* choice = m_pChoiceAnims[k];
        // Wrong choices already tried are hidden by Answer and can't be picked again.
        if (!choice || !choice->GetVisible()) continue;
        // Art without the rectangle would give an empty one at the origin, which a tap
        // in the corner would hit.
        if (!choice->HasRect(mw::HashConst("Hotspot0"), -1, mw::CURRENT_SEQUENCE_HASH)) continue;
        const mw::Rectangle r = choice->GetRect(mw::HashConst("Hotspot0"), -1, mw::CURRENT_SEQUENCE_HASH);
        if (r.left <= point.x && point.x <= r.right && r.top <= point.y && point.y <= r.bottom) {
            // Where choices overlap, the first one hit takes the tap alone.
            Answer(k);
            break;
        }
    }

    if (m_pItemAnim && m_pItemAnim->HitTest(point)) {
        // Without the cut the name would wait behind a hint or prompt still in the queue.
        CutTaggedLines();
        m_QuestionManager.GetSequencer().AppendItem(new mwfw::PlayStreamingSoundSeqItem(
            m_pQuestionData->m_ItemVo.c_str(), SoundCategory::eVoice, kTagged, false, kVoicePriority));
    }
}

// Slot 0 is the right choice. Both outcomes share the opening, in which VinKel swims on and names
// what was tapped.
void A4cScene::Answer(std::uint32_t slot) {
    const A4cAnswerChoice::AnswerChoiceID* choices = m_pQuestionData->m_Choices;
    // A hint may have left the right choice highlighted, and the step that would restore it is
    // lost when the queue is emptied below. This comes before the tapped slot's highlight, so that
    // a tap on slot 0 still ends up selected.
    m_pChoiceAnims[0]->Play(mw::HashString(GetChoiceBaseAnim(choices[0])), 0);
    m_pChoiceAnims[slot]->Play(Hash(std::string(GetChoiceBaseAnim(choices[slot])) + "_Selected"), 0);
    // Played directly, so it sounds with the tap and isn't part of the queue emptied next.
    PlaySoundNow(kMenuSelect, SoundCategory::eEffect);
    m_QuestionManager.SeqEmpty();
    LockInput();
    m_pVinKelAnim->SetVisible(true);

    m_QuestionManager.SeqAnim(m_pVinKelAnim, mw::HashConst("SwimOn"), false);
    m_QuestionManager.SeqAnim(m_pVinKelAnim, mw::HashConst("LF_12Idle"), true);
    QueueSetLoop(m_pVinKelAnim, true);
    m_pVinKelTalker->PlayVo(GetChoiceVo(choices[slot]), false, false, true);

    if (slot == 0) {
        m_QuestionManager.SeqStreamingSound(kCorrectSound, false, SoundCategory::eEffect);
        // Hints are counted per question; a wrong answer leaves the count alone, so the next hint
        // can still show the solution.
        m_HintCount = 0;
        PlayCorrectVO();
        m_QuestionManager.SetState(mwfw::QuestionManager::eFeedbackCa);
        // With three questions, index 2 is the last: 2 + 1 >= 3 leads to the outro.
        if (m_QuestionIndex + 1 >= m_QuestionCount) {
            LockInput();
            GameSceneManager* scenes = GameSceneManager::Get();
            const std::uint32_t theme = Story().m_Theme;
            // Awarded at the last right answer, before the outro has played. The park theme has no
            // badge here.
            if (scenes && theme == Theme::eCity) scenes->AwardAchievement(GameBadge::eMatching1);
            if (scenes && theme == Theme::eDig) scenes->AwardAchievement(GameBadge::eMatching2);
            m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A4cScene::PlayOutro>(this));
        } else {
            // Queued behind the praise, so the old pieces stay on screen until it has been spoken.
            m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A4cScene::NextQuestion>(this));
        }
        return;
    }

    QueueSetLoop(m_pVinKelAnim, false);
    m_QuestionManager.SeqAnim(m_pVinKelAnim, mw::HashConst("SwimOff"), false);
    QueueSetVisible(m_pVinKelAnim, false);
    m_QuestionManager.SeqStreamingSound(kWrongSound, false, SoundCategory::eVoice);
    m_QuestionManager.SetState(mwfw::QuestionManager::eFeedbackWa);
    PlayWrongVO();
    // Hidden for the rest of this question, which leaves one choice fewer to pick from.
    QueueSetVisible(m_pChoiceAnims[slot], false);
    QueueSetVisible(m_pBubbleAnims[slot], false);
    m_QuestionManager.SeqAnim(m_pChoiceAnims[slot], mw::HashString(GetChoiceBaseAnim(choices[slot])), true);
    // Unlocks ahead of the repeated question, so the player may answer while it is spoken; that
    // answer empties the queue.
    SeqUnlockInput();
    m_pCharacterTalker->PlayVo(m_pQuestionData->m_PromptVo.c_str(), true, false, true);
}

void A4cScene::CutTaggedLines() {
    m_QuestionManager.GetSequencer().TerminateItemID(kTagged, true);
    // A talker's clip is the category's own copy and outlives its cut steps; left
    // playing at its higher priority it would refuse the sound queued in its place.
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->Stop(SoundCategory::eVoice);
}

// Queues the praise and VinKel's exit without playing anything itself. The remark is drawn now, at
// the call.
void A4cScene::PlayCorrectVO() {
    const std::uint32_t r = mw::GameHost::GetRandomU32(std::size(kPraise));
    SeqLockInput();
    QueueSetVisible(m_pVinKelAnim, true);
    QueueSetLoop(m_pVinKelAnim, false);
    m_QuestionManager.SeqAnim(m_pVinKelAnim, mw::HashConst("LF_12Idle"), true);
    QueueSetLoop(m_pVinKelAnim, true);
    m_pVinKelTalker->PlayVo(kPraise[r], false, false, true);
    // Looping ends before the exit, so that "SwimOff" can run out and the next step hides VinKel.
    QueueSetLoop(m_pVinKelAnim, false);
    m_QuestionManager.SeqAnim(m_pVinKelAnim, mw::HashConst("SwimOff"), false);
    QueueSetVisible(m_pVinKelAnim, false);
    SeqUnlockInput();
}

void A4cScene::PlayWrongVO() {
    const std::uint32_t r = mw::GameHost::GetRandomU32(std::size(kWrongPark));
    // The dig uses the park's remarks; the city alone has its own.
    const char* line = Story().m_Theme == Theme::eCity ? kWrongCity[r] : kWrongPark[r];
    m_QuestionManager.SeqStreamingSound(line, false, SoundCategory::eVoice);
}

void A4cScene::PressedHint() {
    // A refused press isn't counted, so the first accepted one still just repeats the question.
    if (m_bIsPanning || IsInputLocked()) return;
    m_IdleTimer = FixedPoint();
    m_QuestionManager.PlayHint();
    ++m_HintCount;
    CutTaggedLines();
    mwfw::Sequencer& sequencer = m_QuestionManager.GetSequencer();
    if (m_HintCount == 1) {
        sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem(m_pQuestionData->m_PromptVo.c_str(), SoundCategory::eVoice,
                                                                 kTagged, false, kVoicePriority));
        return;
    }
    const std::string base = GetChoiceBaseAnim(m_pQuestionData->m_Choices[0]);
    // The highlight and its line are tagged and can be cut together by an item tap, another hint
    // or the idle prompt.
    sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pChoiceAnims[0], Hash(base + "_Selected"), 0, false, kTagged));
    sequencer.AppendItem(
        new mwfw::PlayStreamingSoundSeqItem(kShowAnswer, SoundCategory::eVoice, kTagged, false, kVoicePriority));
    // Left untagged on purpose: when the two steps above are cut, this one stays in the queue and
    // takes the highlight off.
    sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pChoiceAnims[0], Hash(base), 0, false));
}

// The new data must be in place before StartQuestion and LoadAnims, which both read it, and the
// old pieces must go before LoadAnims overwrites their pointers. At the last question it does
// nothing.
void A4cScene::NextQuestion() {
    if (m_QuestionIndex + 1 >= m_QuestionCount) return;
    ++m_QuestionIndex;
    delete m_pQuestionData;
    m_pQuestionData = new A4cQuestionData(m_QuestionIds[m_QuestionIndex]);
    StartQuestion();
    m_IdleTimer = FixedPoint(kLaterQuestionIdleMs);
    UnloadAnims();
    LoadAnims();
}

void A4cScene::PlayOutro() {
    LockInput();
    // Following is on again so that the pieces leave with the background. m_PanRefY still holds
    // the height where the intro's pan ended, so they start without a jump.
    m_bIsPanning = true;
    QueueSetVisible(m_pCharacterAnim, true);
    QueueSetLoop(m_pCharacterAnim, true);
    m_QuestionManager.SeqAnim(m_pCharacterAnim, mw::HashConst("IdleR"), true);
    m_QuestionManager.SeqAnim(m_pBackground, mw::HashConst("PanDown"), false);
    // Following stops before the bob starts, so the two don't both place the character during the
    // closing line.
    QueueSetIsPanning(false);
    QueueBob(true);
    m_pCharacterTalker->PlayVo(m_pQuestionData->m_ClosingVo.c_str(), true, false, true);
    // Last in the queue, so the game is reported finished after the closing line.
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A4cQuestionManager::GameFinished>(&m_QuestionManager));
}

// The position is ignored: a release anywhere puts the hint button back to "Active".
void A4cScene::StylusUp(const mw::Vector2&) {
    if (m_pHintButton) m_pHintButton->SetState("Active");
}

} // namespace game
