/*
 * Runs the city-map search: it builds the backdrop, places and characters, draws the three places
 * of a play, and plays the scripted opening and ending around the questions. The constructor poses
 * everything and picks the targets. Enter and DoOutro then queue their steps on the question
 * manager's sequencer, which Update runs after the animation and idle work. Queued steps flip the
 * moving flags, and while one is set Follow pins the figures and the map to named points of the
 * playing background. Positions therefore come from the background's current sequence, so it has
 * to exist and be posed before any point is read.
 */
#include "game/activities/find/A1BScene.h"

#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/WaitOnAnimSeqItem.h"
#include "game/activities/find/SoundMarkers.h"
#include "game/activities/find/SwapShuffle.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameSceneManager.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"

namespace game {

// The row number is the place's identity: row n sits at the background's point "Hiden", and the
// save record's deck holds row numbers. Reordering rows moves the places and changes what a stored
// deck means. The name is also the stem of the place's sequences, as in "Museum_Idle" and
// "Museum_CA".
const SearchPlace CityObjects[A1BScene::kPlaces] = {
    {"BigBubbleBuilding", "PKPR0038", "PKVK0008"}, {"BusStop", "PKPR0040", "PKVK0010"},
    {"GroceryStore", "PKPR0039", "PKVK0009"},      {"Library", "PKPR0043", "PKVK0013"},
    {"PoliceStation", "PKPR0046", "PKVK0016"},     {"PretzelCart", "PKPR0045", "PKVK0015"},
    {"HardwareStore", "PKPR0044_alt", "PKVK0053"}, {"Museum", "PKPR0042", "PKVK0012"},
    {"TrainStation", "PKPR0041", "PKVK0011"},
};

// Pirra's remarks after a find.
const char* const sFeedBacks[PlaceSearchScene::kQuestions] = {"PKPR0047", "PKPR0048", "PKPR0049"};

namespace {

using mw::HashConst;

const PlaceSearchScene::Tables kCityTables = {CityObjects, A1BScene::kPlaces, sFeedBacks, "_Highlight", false, true};

// The effects the places' markers name by hash.
const char* const kSoundEffects[] = {"SFX_ElevatorDing",      "SFX_BusHorn",  "SFX_CashRegister",
                                     "SFX_LibraryShush",      "SFX_CopSiren", "SFX_PretzelCart",
                                     "SFX_RestaurantClatter", "SFX_DinoRoar", "SFX_TrainHorn"};
const char* const kMapOpens = "SFX_MapOpens";
constexpr int kQuonPauseMs = 1500;
// Pirra's bob swings this far either way, one step an update.
constexpr int kBobLimit = 19;
// Raw fixed-point units for one count of the bob, so the movement stays in integer steps.
constexpr std::int32_t kBobRawPerStep = 1024;

mw::Vector3 AtDepth(const mw::Vector3& place, int depth) { return mw::Vector3(place.x, place.y, mw::FixedPoint(depth)); }

} // namespace

// The base class receives the animation and name arrays before this class has initialised them, so
// its constructor may keep them but must not read their contents.
A1BScene::A1BScene(bool firstVisit)
    : PlaceSearchScene(firstVisit, kCityTables, m_pPlaceAnim, m_PlaceName), m_pBackground(nullptr), m_PlaceName{},
      m_pPlaceAnim{}, m_pFoldingPirraAnim(nullptr), m_pPirraAnim(nullptr), m_bPirraMoving(false),
      m_pPirraTalker(nullptr), m_pMapAnim(nullptr), m_pQuonAnim(nullptr), m_bQuonMoving(false), m_pQuonTalker(nullptr),
      m_bOutroMoving(false), m_iBob(0), m_iBobStep(1) {
    const mw::Vector2 screen = GetScreenSize();
    m_pBackground = NewAnimation("City_Background",
                                 mw::Vector3(mw::FixedPoint(screen.x.ToInt() / 2), mw::FixedPoint(screen.y.ToInt() / 2),
                                             mw::FixedPoint(6)));
    // The pose comes before the first BackdropPoint call, because points are looked up on the
    // background's current sequence.
    m_pBackground->Hold(HashConst("IntroNIS"));

    for (std::uint32_t row = 0; row < kPlaces; ++row) {
        // Row 0 looks up "Hide0" and row 8 "Hide8", so the background needs one such point for
        // each row.
        m_PlacePos[row] = BackdropPoint(("Hide" + std::to_string(row)).c_str());
        m_PlaceName[row] = mw::HashString(CityObjects[row].name);
        m_pPlaceAnim[row] = NewAnimation("City_Objects", AtDepth(m_PlacePos[row], 3));
        m_pPlaceAnim[row]->Play(mw::HashAppend(m_PlaceName[row], "_Idle"), 0);
        // The places stay hidden through the opening, until Enter's queued SetObjectsVisibility
        // shows them.
        m_pPlaceAnim[row]->SetVisible(false);
    }
    // The targets must be drawn before Enter, which queues the question of m_Target[0].
    DrawPlaces();
    ShuffleRemarkOrder(m_RemarkOrder);

    m_PirraPos = BackdropPoint("Pirra");
    // She is anchored at her feet, so the "Pirra" point marks where she stands.
    m_pPirraAnim = NewAnimation("Pirra", AtDepth(m_PirraPos, 2), false);
    m_pPirraAnim->SetAnchor(HashConst("Feet"));
    m_pPirraAnim->Play(HashConst("IdleR"), 0);
    m_pPirraTalker =
        TalkerCast::NewTalker(TalkerCast::ePirra, m_pPirraAnim, GetContextPool(), m_Questions.GetSequencer());
    m_pPirraTalker->GetVoAnim()->Hold(HashConst("RF_4Idle"), 0, false, false);

    // A second figure at the same point and depth, used for the opening's folding sequence.
    // UseFoldingPirra keeps one of the two visible at a time.
    m_pFoldingPirraAnim = NewAnimation("City_Pirra_Intro", AtDepth(m_PirraPos, 2), false);
    m_pFoldingPirraAnim->SetAnchor(HashConst("Feet"));
    m_pFoldingPirraAnim->Play(HashConst("FoldL"), 0);
    m_pFoldingPirraAnim->SetVisible(false);

    m_QuonPos = BackdropPoint("Quon");
    m_pQuonAnim = NewAnimation("Quon", AtDepth(m_QuonPos, 5), false);
    m_pQuonAnim->SetAnchor(HashConst("Feet"));
    m_pQuonAnim->Play(HashConst("IdleL"), 0);
    // Quon stays out of sight until DoOutro queues his appearance.
    m_pQuonAnim->SetVisible(false);

    m_MapPos = BackdropPoint("Map");
    m_pMapAnim = NewAnimation("City_Map", AtDepth(m_MapPos, 4));
    m_pMapAnim->Hold(HashConst("TransitionToGame"));

    m_pVinKelAnim = NewAnimation("VinKel", AtDepth(BackdropPoint("VinKel"), 2));
    m_pVinKelAnim->Hold(HashConst("SwimOn"));
    m_pVinKelTalker =
        TalkerCast::NewTalker(TalkerCast::eVinKel, m_pVinKelAnim, GetContextPool(), m_Questions.GetSequencer());
    m_pVinKelTalker->GetVoAnim()->Hold(HashConst("LF_12Idle"), 0, false, false);
    m_pVinKelAnim->Hold(HashConst("SwimOn"));

    FillVinKelRemarks();
}

A1BScene::~A1BScene() {
    // Queued items point at the animations and talkers below.
    m_Questions.SeqEmpty();
    DeleteAnimation(m_pBackground);
    for (mw::TileAnimation*& place : m_pPlaceAnim) DeleteAnimation(place);
    DeleteAnimation(m_pPirraAnim);
    DeleteAnimation(m_pFoldingPirraAnim);
    delete m_pPirraTalker;
    DeleteAnimation(m_pMapAnim);
    DeleteAnimation(m_pVinKelAnim);
    DeleteAnimation(m_pQuonAnim);
    // Still null if the outro was never queued, in which case delete does nothing.
    delete m_pQuonTalker;
    delete m_pVinKelTalker;
}

// The result follows the background as it plays, which is what Follow relies on. Its depth is 0,
// so callers give the figure its own depth through AtDepth.
mw::Vector3 A1BScene::BackdropPoint(const char* name) const {
    return AtDepth(m_pBackground->GetPoint(mw::HashString(name), -1, mw::CURRENT_SEQUENCE_HASH), 0);
}

// The play's three places come from the save record's deck, shuffled whenever a round of
// three plays begins; the cursor moves on at once, so a play left early still uses them.
void A1BScene::DrawPlaces() {
    // Without a save record the method returns early and leaves m_Target as it was.
    if (!GameSaveGame::s_pSaveGame) return;
    GameSaveGameData& save = GameSaveGame::s_pSaveGame->GetData();
    std::uint32_t cursor = save.A1BDeckCursor;
    // The save's reader keeps the cursor at 0, 3 or 6; anything else starts a round.
    if (cursor > GameSaveGameData::kDeckSize - kQuestions || cursor % kQuestions != 0) cursor = 0;
    // The swaps reorder the deck in the save record itself, so the next two plays continue in the
    // same order. If the deck holds each row once, the three plays of a round share no place.
    if (cursor == 0) ShuffleByAdjacentSwaps(save.A1BDeck, kDeckSwaps);
    // The remainder keeps a row inside the table whatever the entry holds: 11 would become 2. With
    // the cursor at 3, entries 3, 4 and 5 are used.
    for (std::uint32_t i = 0; i < kQuestions; ++i) m_Target[i] = save.A1BDeck[cursor + i] % kPlaces;
    // A cursor of 3 becomes 6, and 6 goes back to 0, which makes the next play shuffle again.
    save.A1BDeckCursor = cursor == GameSaveGameData::kDeckSize - kQuestions ? 0 : cursor + kQuestions;
}

// Queues the whole opening at once; nothing in it runs until Update drives the sequencer. Clicks
// and hints are unlocked at the end, after the first question has been spoken.
void A1BScene::Enter() {
    GameActivityScene::Enter();
    mwfw::QuestionManager& q = m_Questions;
    mwfw::Sequencer& s = q.GetSequencer();
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::UseFoldingPirra>(this, true));
    q.SeqAnim(m_pFoldingPirraAnim, HashConst("FoldL"), false);
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::UseFoldingPirra>(this, false));
    AskerSays("PKPR0035");
    AskerSays("PKPR0035b");
    q.SeqAnim(m_pPirraAnim, HashConst("IdleToWalkL"), false);
    QueueLoop(m_pPirraAnim, true);
    q.SeqAnim(m_pPirraAnim, HashConst("WalkL"), true);
    // From here Follow carries Pirra and the map along the background's points. The walk, the
    // background and the map run together, and the wait on the map's animation further down keeps
    // the flag set until the map has opened.
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetPirraMoving>(this, true));
    q.SeqAnim(m_pBackground, HashConst("TransitionToGame"), true);
    q.SeqAnim(m_pMapAnim, HashConst("TransitionToGame"), true);
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&A1BScene::SeqMapOpensSfx>(this));
    s.AppendItem(new mwfw::WaitOnAnimSeqItem(m_pMapAnim));
    // With the loop off Bob stops too, so she turns round without drifting.
    QueueLoop(m_pPirraAnim, false);
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetPirraMoving>(this, false));
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetObjectsVisibility>(this, true));
    q.SeqAnim(m_pPirraAnim, HashConst("AboutFaceL"), false);
    q.SeqAnim(m_pPirraAnim, HashConst("IdleR"), true);
    // The loop goes back on before she speaks, because Bob updates her talker only while she
    // loops.
    QueueLoop(m_pPirraAnim, true);
    AskerSays("PKPR0036");
    AskerSays(CityObjects[m_Target[0]].question);
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&PlaceSearchScene::SetClickLock>(this, false));
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&PlaceSearchScene::SetHintLock>(this, false));
    QueueInactiveReset();
}

// A pause freezes the queue along with the movement. Follow comes after Bob so that the
// background's point overrides the bob while Pirra is being moved. The sequencer runs last, so a
// moving flag it sets takes effect in the next update, and when it clears one the figures have
// already been placed for this update.
void A1BScene::Update(std::uint32_t ms) {
    if (IsPaused()) return;
    Bob(ms);
    GameActivityScene::Update(ms);
    UpdateIdle(ms);
    PumpPlaceSoundMarkers();
    Follow();
    m_Questions.GetSequencer().Update(ms);
}

// Pirra drifts up and down while she loops a sequence, her gestures with her.
void A1BScene::Bob(std::uint32_t ms) {
    if (!m_pPirraAnim->GetLoop()) return;
    m_pPirraTalker->Update(ms);
    // The counter is added to her current position, so it acts as a speed rather than an offset.
    // From 0 it climbs to 20, passes the limit and turns the step; the next value, 19, is back in
    // range, so the step does not flip again. Over a full cycle the additions cancel out.
    m_iBob += m_iBobStep;
    if (m_iBob > kBobLimit || m_iBob < -kBobLimit) m_iBobStep = -m_iBobStep;
    mw::Vector3 at = m_pPirraAnim->GetPosition();
    at.y = at.y + mw::FixedPoint::FromRaw(m_iBob * kBobRawPerStep);
    m_pPirraAnim->SetPosition(at);
}

// The queued steps clear one flag before setting another, so the branches do not compete. Once a
// flag is cleared the figures keep the last position given here.
void A1BScene::Follow() {
    if (m_bPirraMoving) {
        m_pPirraAnim->SetPosition(AtDepth(BackdropPoint("Pirra"), 2));
        m_pMapAnim->SetPosition(AtDepth(BackdropPoint("Map"), 4));
    } else if (m_bQuonMoving) {
        m_pQuonAnim->SetPosition(AtDepth(BackdropPoint("Quon"), 5));
    } else if (m_bOutroMoving) {
        m_pPirraAnim->SetPosition(AtDepth(BackdropPoint("Pirra"), 2));
        m_pMapAnim->SetPosition(AtDepth(BackdropPoint("Map"), 4));
        m_pQuonAnim->SetPosition(AtDepth(BackdropPoint("Quon"), 5));
    }
}

void A1BScene::UseFoldingPirra(bool folding) {
    m_pPirraAnim->SetVisible(!folding);
    m_pFoldingPirraAnim->SetVisible(folding);
}

void A1BScene::SetObjectsVisibility(bool visible) {
    // Either pose prepares the map for what follows: "Game" for the search, or the sequence that
    // DoOutro plays on it later.
    m_pMapAnim->Hold(visible ? HashConst("Game") : HashConst("TransitionToOutro"));
    for (mw::TileAnimation* place : m_pPlaceAnim) place->SetVisible(visible);
}

void A1BScene::SeqMapOpensSfx() { PlaySoundEffect(kMapOpens); }

void A1BScene::OnSoundFXCallback(std::uint32_t value) {
    // A value naming none of the nine is silent.
    PlaySoundEffect(SoundMarkerName(value, kSoundEffects, sizeof kSoundEffects / sizeof kSoundEffects[0], nullptr));
}

// The suffix is hashed onto the stored name, so row 7 plays "Museum_CA" and then "Museum_Idle".
// Both are waited for, so whatever is queued next starts with the place back at rest.
void A1BScene::QueueFind(std::uint32_t row) {
    mw::TileAnimation* place = m_pPlaceAnim[row];
    m_Questions.SeqAnim(place, mw::HashAppend(m_PlaceName[row], "_CA"), false);
    m_Questions.GetSequencer().AppendItem(new mwfw::WaitOnAnimSeqItem(place));
    m_Questions.SeqAnim(place, mw::HashAppend(m_PlaceName[row], "_Idle"), false);
    m_Questions.GetSequencer().AppendItem(new mwfw::WaitOnAnimSeqItem(place));
}

// The badge is awarded at once, while the outro is merely queued, so leaving during the outro does
// not lose it.
void A1BScene::Completed() {
    GameSceneManager::Get()->AwardBadge(static_cast<GameBadge::eGameBadge>(kBadge));
    DoOutro();
}

void A1BScene::DoOutro() {
    mwfw::QuestionManager& q = m_Questions;
    mwfw::Sequencer& s = q.GetSequencer();
    s.AppendItem(new mwfw::ClassFuncSeqItemWithParam<mw::FixedPoint>(
        &mwfw::ClassFuncWithParam<mw::TileAnimation, mw::FixedPoint, &mw::TileAnimation::SetDepth>, m_pQuonAnim,
        mw::FixedPoint(5)));
    s.AppendItem(new mwfw::ClassFuncSeqItemWithParam<bool>(
        &mwfw::ClassFuncWithParam<mw::Animation, bool, &mw::Animation::SetVisible>, m_pQuonAnim, true));
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetObjectsVisibility>(this, false));
    // Quon's gestures are loaded only now that he has something to say.
    if (!m_pQuonTalker)
        m_pQuonTalker =
            TalkerCast::NewTalker(TalkerCast::eQuon, m_pQuonAnim, GetContextPool(), m_Questions.GetSequencer());

    // The flag brackets the background's sequence, so Quon is carried for as long as it plays. The
    // same pattern is used below for Pirra, the map and Quon together.
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetQuonMoving>(this, true));
    q.SeqAnim(m_pBackground, HashConst("EndOfLevel"), false);
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetQuonMoving>(this, false));
    AskerSays("PKPR0050");
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetOutroMoving>(this, true));
    q.SeqAnim(m_pMapAnim, HashConst("TransitionToOutro"), true);
    q.SeqAnim(m_pBackground, HashConst("TransitionToOutro"), false);
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetOutroMoving>(this, false));
    Says(m_pQuonTalker, false, "PKQN0089");
    q.SeqWait(kQuonPauseMs);
    Says(m_pQuonTalker, false, "PKQN0090");
    AskerSays("PKPR0051");
    QueueLoop(m_pPirraAnim, false);
    q.SeqAnim(m_pPirraAnim, HashConst("AboutFaceR"), false);
    // Pirra's step does not hold the queue and Quon's does, so both set off together and the walk
    // loops start after his has finished.
    q.SeqAnim(m_pPirraAnim, HashConst("IdleToWalkL"), true);
    q.SeqAnim(m_pQuonAnim, HashConst("IdleToWalkL"), false);
    QueueLoop(m_pPirraAnim, true);
    QueueLoop(m_pQuonAnim, true);
    q.SeqAnim(m_pPirraAnim, HashConst("WalkL"), true);
    q.SeqAnim(m_pQuonAnim, HashConst("WalkL"), true);
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetOutroMoving>(this, true));
    q.SeqAnim(m_pBackground, HashConst("SwimOff"), false);
    s.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&A1BScene::SetOutroMoving>(this, false));
    // Queued last, so the scene ends as completed after the background has finished "SwimOff".
    s.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

} // namespace game
