/*
 * Runs one round of sorting, from the characters' entrance to the outro. The constructor builds
 * the animations and PlayIntro lays out the items, then queues the introduction, whose last step,
 * LoadAnims, opens play. Stylus calls pass through to the question manager, which judges drops and
 * calls back CorrectAnswer or WrongAnswer; the last right answer queues PlayOutro, and that leads
 * to Finished. Speech and most motion are steps in the question manager's sequencer, so their
 * order in the queue is their order on screen. m_bIsPanning ties Pirra and the bins to points of
 * the moving background.
 */
#include "game/activities/sort/A4bScene.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/core/RandomExhaustiveList.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "game/activities/sort/SortingItem.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/CharacterBob.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"

namespace game {

namespace {

typedef A4bAnswerChoice C;

const std::uint32_t kVoicePriority = 100;
const std::uint32_t kOrigin = mw::HashConst("Origin");

// Larger depths lie farther back: a dragged item at 2 passes in front of resting items and bins at
// 4, with the background behind them at 100.
const mw::FixedPoint kBackDepth(100);
const mw::FixedPoint kRestDepth(4);
const mw::FixedPoint kDragDepth(2);
const mw::FixedPoint kVinKelDepth(1);
const mw::FixedPoint kPirraDepth(0);

// Indexed by slot, and slot order is not enum order: the enum has recycle at 0 and trash at 1,
// while trash comes first here. SlotOfCode converts between the two.
const char* const kSlotPoints[A4bLevelData::kSlots] = {"Trash", "Recycle", "Compost"};
const char* const kParkLooks[A4bLevelData::kSlots] = {"Trash", "Recycle", "Compost"};
const char* const kPraise[] = {"PKVK0035", "PKVK0042", "PKVK0043", "PKVK0044"};
const char* const kRemarks[] = {"PKPR0116", "PKPR0117", "PKPR0118"};

std::uint32_t Hash(const std::string& name) { return mw::HashString(name.c_str()); }

// Values 4 to 8 are trays of their own; everything else reads as the bone tray.
C::eChoice Tray(C::eChoice tray) { return tray >= C::eToothTray && tray <= C::eFootTray ? tray : C::eBoneTray; }

// The caller gets a new animation over data from the cache and must see to its deletion.
mw::TileAnimation* NewCached(mw::AnimDataMap& cache, const std::string& name) {
    return new mw::TileAnimation(cache.GetAnimData(name));
}

} // namespace

// Order matters here. The level data decides the layout, the background supplies the points where
// the rest is placed, and PlayIntro comes last because it queues steps on the animations and
// talkers made before it.
A4bScene::A4bScene(bool firstVisit)
    : GameActivityScene(firstVisit), m_SortedCount(0), m_BinLevel(1), m_IdleTimer(0), m_IdleLimit(kIdleLimitMs),
      m_HintCount(0), m_WrongCount(0), m_bIsPanning(false), m_bIntroDone(false), m_HighlightedBin(kNoBin),
      m_pBins{}, m_pPirraAnim(nullptr), m_pPirraTalker(nullptr), m_pPirraBob(nullptr),
      m_pVinKelAnim(nullptr), m_pVinKelTalker(nullptr), m_pBackground(nullptr), m_pLevelData(nullptr),
      m_QuestionManager(this) {
    SetActivityInput(ActivityInput::Sort());
    m_pLevelData = new A4bLevelData();
    m_QuestionManager.m_LogId = m_pLevelData->m_LogId;
    mwfw::Sequencer& queue = m_QuestionManager.GetSequencer();

    const mw::Vector2 screen = GetScreenSize();
    m_pBackground = NewAnimation("A4b_Background", mw::Vector3(screen.x.ToInt() / 2, screen.y.ToInt() / 2, kBackDepth));
    // BackgroundPoint reads the current sequence, so one must be held before the first character
    // or bin is placed.
    m_pBackground->Hold(mw::HashConst("PirraSwimOn"));

    m_pVinKelAnim = NewAnimation("VinKel", BackgroundPoint("VinKel"));
    m_pVinKelAnim->SetDepth(kVinKelDepth);
    m_pVinKelAnim->Hold(mw::HashConst("SwimOn"));
    m_pVinKelAnim->SetLoop(false);
    m_pVinKelTalker = TalkerCast::NewTalker(TalkerCast::eVinKel, m_pVinKelAnim, GetContextPool(), queue);
    m_pVinKelTalker->GetVoAnim()->Hold(mw::HashConst("LF_12Idle"));
    m_pVinKelAnim->Hold(mw::HashConst("SwimOn"));

    for (int slot = 0; slot < A4bLevelData::kSlots; ++slot) {
        mw::Vector3 at = BackgroundPoint(kSlotPoints[slot]);
        at.z = kRestDepth;
        m_pBins[slot] = NewAnimation("A4b_Choices", at);
        // The bins start with their park looks; at the dig the code below replaces them with tray
        // sequences.
        m_pBins[slot]->Hold(mw::HashString(kParkLooks[slot]));
    }

    const GameSceneManager* scenes = GameSceneManager::Get();
    // Without a scene manager the round falls back to level 1.
    m_BinLevel = scenes ? scenes->Story().m_Level : 1;
    if (m_pLevelData->IsDig()) {
        for (int slot = 0; slot < A4bLevelData::kLastSlot; ++slot)
            if (m_pLevelData->m_Bins[slot] != C::eNone) m_pBins[slot]->Play(Hash(SlotLook(slot)), 0);
        // Hiding the bin is enough to take the slot out of play: IsSlotShown then refuses it for
        // touches, highlights and drops.
        if (m_pLevelData->m_Bins[A4bLevelData::kLastSlot] == C::eNone) {
            m_pBins[A4bLevelData::kLastSlot]->SetVisible(false);
        } else {
            m_pBins[A4bLevelData::kLastSlot]->Play(Hash(SlotLook(A4bLevelData::kLastSlot)), 0);
            m_BinLevel = kAllBinsLevel;
        }
    } else if (m_BinLevel != kAllBinsLevel) {
        // Compost is offered in the park at kAllBinsLevel alone; PlayIntro makes the same test
        // before introducing it.
        m_pBins[A4bLevelData::kLastSlot]->SetVisible(false);
    }

    mw::Vector3 pirraAt = BackgroundPoint("Character");
    pirraAt.z = kPirraDepth;
    m_pPirraAnim = NewAnimation("Pirra", pirraAt);
    m_pPirraAnim->Hold(mw::HashConst("IdleR"));
    m_pPirraTalker = TalkerCast::NewTalker(TalkerCast::ePirra, m_pPirraAnim, GetContextPool(), queue);
    m_pPirraTalker->GetVoAnim()->Hold(mw::HashConst("LF_4Idle"));

    m_pPirraBob = new CharacterBob(m_pPirraAnim, mw::FixedPoint(0));
    // The bob stays off until Pirra has swum in, because Update sets her position itself while
    // panning.
    m_pPirraBob->SetEnabled(false);
    m_pPirraBob->SetPosition(m_pPirraAnim->GetPosition());

    PlayIntro();
}

A4bScene::~A4bScene() {
    // Queued steps point at what goes below.
    m_QuestionManager.SeqEmpty();
    delete m_pLevelData;
    DeleteAnimation(m_pBackground);
    delete m_pVinKelTalker;
    DeleteAnimation(m_pVinKelAnim);
    delete m_pPirraBob;
    DeleteAnimation(m_pPirraAnim);
    delete m_pPirraTalker;
    DeleteAnimation(m_pBins[kRecycleSlot]);
    DeleteAnimation(m_pBins[kCompostSlot]);
    DeleteAnimation(m_pBins[kTrashSlot]);
    // The item list holds plain pointers, so its own destructor would free neither the items nor
    // their animations.
    UnloadAnims();
}

// --- Layout and lookups ---------------------------------------------------------------------

mw::Vector3 A4bScene::BackgroundPoint(const char* name) const {
    // The answer depends on the sequence the background is in at the time of the call, so the same
    // name can give different places. Callers hold the wanted sequence first, or read again on
    // each frame as Update does.
    return m_pBackground->GetPoint(mw::HashString(name), -1, mw::CURRENT_SEQUENCE_HASH);
}

// The caller owns the item and its animation. An id outside the table gets the art, line and bin
// of row 0, yet the item still carries the id passed in.
SortingItem* A4bScene::CreateItem(ItemID::eItemID id) {
    const A4bItemRow& row = A4bLevelData::ItemRow(id);
    return new SortingItem(NewCached(GetAnimDataMap(), row.animData), row.sequence, row.vo, id, row.bin);
}

std::string A4bScene::GetTrayAnimation(C::eChoice tray) const { return A4bLevelData::BinSequence(Tray(tray)); }

std::string A4bScene::GetTrayQuestionVo(C::eChoice tray) const { return A4bLevelData::BinIntroVo(Tray(tray)); }

// Highlighting uses the three park codes as names for the slots, at the dig too: there code 0
// means whatever tray stands in kRecycleSlot. Tray codes 3 to 8 and eNone give -1, which
// IsSlotShown and HighlightBin turn down.
int A4bScene::SlotOfCode(std::uint32_t binCode) {
    switch (binCode) {
    case C::eRecycle: return kRecycleSlot;
    case C::eTrash: return kTrashSlot;
    case C::eCompost: return kCompostSlot;
    default: return -1;
    }
}

// The range is tested before the array is read, so the -1 from SlotOfCode can be passed straight
// in.
bool A4bScene::IsSlotShown(int slot) const {
    return slot >= 0 && slot < A4bLevelData::kSlots && m_pBins[slot]->GetVisible();
}

// There is no range check: the slot must be 0, 1 or 2.
C::eChoice A4bScene::SlotBin(int slot) const { return m_pLevelData->m_Bins[slot]; }

// Tests the first two slots and gives the last one for anything else, even a bin that no slot
// holds. With bone, tooth and no tray, the tooth tray gives 1 and the foot tray gives 2.
int A4bScene::SlotOfBin(C::eChoice bin) const {
    for (int slot = 0; slot < A4bLevelData::kLastSlot; ++slot)
        if (SlotBin(slot) == bin) return slot;
    return A4bLevelData::kLastSlot;
}

// The name of the resting sequence. Callers add "_Highlight" for the lit one, so "Trash" becomes
// "Trash_Highlight"; both sequences must exist in the bin's art.
std::string A4bScene::SlotLook(int slot) const {
    return m_pLevelData->IsDig() ? GetTrayAnimation(SlotBin(slot)) : std::string(kParkLooks[slot]);
}

// --- Queue helpers ----------------------------------------------------------------------------

void A4bScene::SeqLine(const std::string& name, std::uint32_t id) {
    // The id is what lets TerminateItemID find this line later and cut it.
    m_QuestionManager.SeqStreamingSound(name, false, SoundCategory::eVoice, kVoicePriority, id);
}

// Like the helpers after it, this queues the change, so it takes effect when the sequencer reaches
// it. Calling SetLoop directly would alter an animation that earlier steps are still using.
void A4bScene::SeqSetLoop(mw::TileAnimation* anim, bool loop) {
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(anim, loop));
}

void A4bScene::SeqSetVisible(mw::TileAnimation* anim, bool visible) {
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(anim, visible));
}

void A4bScene::SeqBob(bool enabled) {
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&CharacterBob::SetEnabled>(m_pPirraBob, enabled));
}

void A4bScene::SeqPanning(bool panning) {
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A4bScene::SetIsPanning>(this, panning));
}

// While the flag is set, Update keeps Pirra and the bins on the background's points, and
// StylusDown starts no drag.
void A4bScene::SetIsPanning(bool panning) { m_bIsPanning = panning; }

// --- The intro and the outro ------------------------------------------------------------------

void A4bScene::PlayIntro() {
    // Input stays locked until LoadAnims, the last step queued below. The items are placed at
    // once, but the swimming and talking are only queued here.
    LockInput();
    m_bIsPanning = true;
    A4bQuestionManager& q = m_QuestionManager;

    const std::vector<ItemID::eItemID>& ids = m_pLevelData->m_Items;
    // A shuffled list of place numbers gives each item a point of its own. With three items and
    // the order 2, 0, 1, the first goes to Object2, the second to Object0 and the third to
    // Object1.
    mw::RandomExhaustiveList<unsigned int> places;
    for (unsigned int i = 0; i < ids.size(); ++i) places.Add(i);
    places.Shuffle();

    // At the dig the Object points are read from DinoIdle; the park reads them from PirraSwimOn,
    // still held since the constructor. PirraSwimOn is put back after the loop, before the
    // entrance plays.
    if (m_pLevelData->IsDig()) m_pBackground->Hold(mw::HashConst("DinoIdle"));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const mw::Vector3 at = BackgroundPoint(("Object" + std::to_string(places.GetItems()[i])).c_str());
        SortingItem* item = CreateItem(ids[i]);
        // An item's index here is its identity for dragging and answers. Sorted items are hidden
        // rather than removed, so the indexes stay valid through the round.
        m_SortingItems.push_back(item);
        GetAnimationEngine().AddAnimation(item->m_pAnim);
        item->m_pAnim->SetAnchor(kOrigin);
        item->m_pAnim->Hold(Hash(item->m_Sequence));
        item->m_pAnim->SetPosition(mw::Vector3(at.x, at.y, kRestDepth));
        item->m_pAnim->SetVisible(true);
    }
    m_pBackground->Hold(mw::HashConst("PirraSwimOn"));
    // Looping is on for the introductions, and LoadAnims turns it off again.
    for (mw::TileAnimation* bin : m_pBins) bin->SetLoop(true);

    // Pirra swims in with the background.
    SeqSetLoop(m_pPirraAnim, true);
    q.SeqAnim(m_pPirraAnim, mw::HashConst("WalkL"), true);
    q.SeqAnim(m_pBackground, mw::HashConst("PirraSwimOn"), false);
    // With looping off, the turn to idle plays once and can finish; looping returns once she
    // stands idle.
    SeqSetLoop(m_pPirraAnim, false);
    q.SeqAnim(m_pPirraAnim, mw::HashConst("WalkToIdleL"), false);
    q.SeqAnim(m_pPirraAnim, mw::HashConst("IdleL"), true);
    SeqPanning(false);
    SeqBob(true);
    SeqSetLoop(m_pPirraAnim, true);

    // She asks the question and introduces each bin while it shows its highlight.
    m_pPirraTalker->PlayVo(m_pLevelData->m_QuestionVo.c_str(), false, false, true);
    if (m_pLevelData->IsDig()) {
        for (int slot = 0; slot < A4bLevelData::kSlots; ++slot) {
            // Without this stop, eNone would read as the bone tray and Pirra would introduce a
            // tray that is hidden.
            if (slot == 2 && SlotBin(2) == C::eNone) break;
            const std::string look = SlotLook(slot);
            q.SeqAnim(m_pBins[slot], Hash(look + "_Highlight"), true);
            m_pPirraTalker->PlayVo(GetTrayQuestionVo(SlotBin(slot)).c_str(), false, false, true);
            q.SeqAnim(m_pBins[slot], Hash(look), true);
        }
        m_pPirraTalker->PlayVo("PKPR0202", false, false, true);
    } else {
        q.SeqWait(2000);
        q.SeqAnim(m_pBins[kRecycleSlot], mw::HashConst("Recycle_Highlight"), true);
        m_pPirraTalker->PlayVo("PKPR0073", false, false, true);
        q.SeqAnim(m_pBins[kRecycleSlot], mw::HashConst("Recycle"), true);
        q.SeqAnim(m_pBins[kTrashSlot], mw::HashConst("Trash_Highlight"), true);
        m_pPirraTalker->PlayVo("PKPR0074", false, false, true);
        q.SeqAnim(m_pBins[kTrashSlot], mw::HashConst("Trash"), true);
        if (m_BinLevel == kAllBinsLevel) {
            q.SeqAnim(m_pBins[kCompostSlot], mw::HashConst("Compost_Highlight"), true);
            m_pPirraTalker->PlayVo("PKPR0075", false, false, true);
            q.SeqAnim(m_pBins[kCompostSlot], mw::HashConst("Compost"), true);
        }
        m_pPirraTalker->PlayVo("PKPR0075b", false, false, true);
    }

    // She swims off, and play starts.
    SeqBob(false);
    // Panning starts after the bob has stopped, and at the entrance it ended before the bob began,
    // so the two do not both drive Pirra's position.
    SeqPanning(true);
    SeqSetLoop(m_pPirraAnim, false);
    q.SeqAnim(m_pPirraAnim, mw::HashConst("IdleToWalkL"), false);
    q.SeqAnim(m_pPirraAnim, mw::HashConst("WalkL"), true);
    SeqSetLoop(m_pPirraAnim, true);
    q.SeqAnim(m_pBackground, mw::HashConst("PirraSwimOff"), false);
    SeqPanning(false);
    SeqSetVisible(m_pPirraAnim, false);
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&A4bScene::LoadAnims>(this));
}

// Loads nothing: it is the end of the intro. It opens input, starts the framework's question and
// sets m_bIntroDone, without which StylusDown ignores touches on items and bins.
void A4bScene::LoadAnims() {
    m_pPirraTalker->GetVoAnim()->Hold(mw::HashConst("RF_4Idle"));
    m_bIntroDone = true;
    UnlockInput();
    m_QuestionManager.SetupQuestion();
    for (mw::TileAnimation* bin : m_pBins) bin->SetLoop(false);
    m_pBackground->Hold(mw::HashConst("Idle"));
}

// Entries become null but the list keeps its length, so a second call does nothing. Other methods
// use the entries without a null test, which makes this fit for teardown only.
void A4bScene::UnloadAnims() {
    for (SortingItem*& item : m_SortingItems) {
        if (!item) continue;
        DeleteAnimation(item->m_pAnim);
        delete item;
        item = nullptr;
    }
}

// Runs as a queued step after the last praise. It locks input and queues no unlock, since the
// scene ends from here.
void A4bScene::PlayOutro() {
    LockInput();
    m_bIsPanning = true;
    A4bQuestionManager& q = m_QuestionManager;
    SeqSetLoop(m_pPirraAnim, true);
    q.SeqAnim(m_pPirraAnim, mw::HashConst("IdleR"), true);
    // The background goes to Outro before Pirra is shown, so her Character point already belongs
    // to the outro when she appears.
    q.SeqHold(m_pBackground, mw::HashConst("Outro"), 0);
    SeqSetVisible(m_pPirraAnim, true);
    q.SeqAnim(m_pBackground, mw::HashConst("Outro"), false);
    SeqPanning(false);
    SeqBob(true);
    const bool dig = m_pLevelData->IsDig();
    m_pPirraTalker->PlayVo(dig ? "PKPR0121" : "PKPR0119", true, false, true);
    m_pPirraTalker->PlayVo(dig ? "PKPR0124" : "PKPR0120", true, false, true);
    q.SeqFunction(mwfw::NewClassFuncSeqItem<&A4bScene::Finished>(this));
}

// Reached from the queue after Pirra's closing lines; it appends a pause and then the step that
// ends the round.
void A4bScene::Finished() {
    m_QuestionManager.SeqSequenceItem(new mwfw::WaitSeqItem(1000));
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A4bQuestionManager::GameFinished>(&m_QuestionManager));
}

// --- Every frame --------------------------------------------------------------------------------

void A4bScene::Update(std::uint32_t ms) {
    // A paused scene stops here, so the queue, the talker, the bob and the idle count stand still
    // together.
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    m_QuestionManager.Update(ms);
    m_pPirraTalker->Update(ms);
    m_pPirraBob->Update(ms);
    // The d-pad's stylus prompt locks input: a drag it cut short gets no release.
    if (IsInputLocked()) m_QuestionManager.ReturnItemInHand();

    // Kept in 64 bits: a long frame must not wrap the 16.16 count.
    const std::int64_t idle = static_cast<std::int64_t>(m_IdleTimer.Raw()) + (static_cast<std::int64_t>(ms) << 16);
    // A 16.16 number holds at most about 32767, so 30000 plus a frame of 4000 would turn negative
    // in 32 bits. In 64 bits it stays 34000 and can be compared with the limit.
    if (idle >= m_IdleLimit.Raw()) {
        m_IdleTimer = mw::FixedPoint(0);
        // Cuts a tagged line that is still waiting or playing, so prompts do not pile up.
        m_QuestionManager.GetSequencer().TerminateItemID(kTaggedId, true);
        SeqLine(m_pLevelData->m_QuestionVo, kTaggedId);
    } else {
        // The sum is below the limit, itself a 16.16 value, so the cast back to 32 bits loses
        // nothing.
        m_IdleTimer = mw::FixedPoint::FromRaw(static_cast<std::int32_t>(idle));
    }

    if (m_bIsPanning) {
        mw::Vector3 pirra = BackgroundPoint("Character");
        pirra.z = kRestDepth;
        m_pPirraAnim->SetPosition(pirra);
        // The bob is given the new position too, so that it starts from where the pan left her.
        m_pPirraBob->SetPosition(m_pPirraAnim->GetPosition());
        for (int slot : {2, 0, 1}) {
            mw::Vector3 at = BackgroundPoint(kSlotPoints[slot]);
            at.z = kRestDepth;
            m_pBins[slot]->SetPosition(at);
        }
    }
}

// --- Input --------------------------------------------------------------------------------------

void A4bScene::StylusDown(const mw::Vector2& p) {
    // Counts as activity even when the touch is ignored below.
    m_IdleTimer = mw::FixedPoint(0);
    GameActivityScene::StylusDown(p);
    if (!m_bIntroDone || m_bIsPanning) return;
    m_QuestionManager.StylusDown(p);
    // Runs whether or not an item was picked up, so touching an item that lies over a bin says
    // both names. The pick-up line has its own id and survives the cut in SayBinName.
    for (int slot = 0; slot < A4bLevelData::kSlots; ++slot) {
        if (!IsSlotShown(slot) || !m_pBins[slot]->HitTest(p)) continue;
        SayBinName(slot);
        return;
    }
}

void A4bScene::SayBinName(int slot) {
    m_QuestionManager.GetSequencer().TerminateItemID(kTaggedId, true);
    if (m_pLevelData->IsDig()) PlayTrayVo(static_cast<std::uint32_t>(slot));
    else SeqLine(A4bLevelData::BinNameVo(SlotBin(slot)), kTaggedId);
}

void A4bScene::StylusHeld(const mw::Vector2& p) {
    m_QuestionManager.StylusHeld(p);
    // One bin is tracked at a time. The lit bin keeps its light until the stylus leaves it; that
    // call clears it, and the next one looks for a new bin.
    if (m_HighlightedBin == kNoBin) {
        for (std::uint32_t code = 0; code < kNoBin; ++code)
            if (CheckOver(code, p)) break;
    } else if (!CheckOver(m_HighlightedBin, p)) {
        HighlightBin(m_HighlightedBin, false);
        m_HighlightedBin = kNoBin;
    }
}

// Reports whether the stylus is over a shown bin, and acts only when that bin is new. Holding
// still over it returns true on later calls without repeating its name or restarting the
// highlight.
bool A4bScene::CheckOver(std::uint32_t binCode, const mw::Vector2& p) {
    const int slot = SlotOfCode(binCode);
    if (!IsSlotShown(slot) || !m_pBins[slot]->HitTest(p)) return false;
    if (m_HighlightedBin != binCode) {
        m_HighlightedBin = binCode;
        m_QuestionManager.GetSequencer().TerminateItemID(kTaggedId, true);
        HighlightBin(binCode, true);
        if (m_pLevelData->IsDig()) PlayTrayVo(static_cast<std::uint32_t>(slot));
        else SeqLine(A4bLevelData::BinNameVo(SlotBin(slot)), kTaggedId);
    }
    return true;
}

// Changes the look alone and leaves m_HighlightedBin to the caller. A code without a slot is
// ignored, so the question manager can pass m_HighlightedBin on without testing it first.
void A4bScene::HighlightBin(std::uint32_t binCode, bool on) {
    const int slot = SlotOfCode(binCode);
    if (slot < 0) return;
    const std::string look = SlotLook(slot);
    mw::TileAnimation* bin = m_pBins[slot];
    bin->Hold(Hash(on ? look + "_Highlight" : look), 0, bin->GetHFlip(), bin->GetVFlip());
}

void A4bScene::StylusUp(const mw::Vector2& p) {
    m_QuestionManager.StylusUp(p);
    GameActivityScene::StylusUp(p);
}

// Moves the item at once, with no travel in between. An index past the end, such as kNoItem, is
// ignored.
void A4bScene::MoveObject(std::uint32_t index, const mw::Vector2& position, bool dragging) {
    if (index >= m_SortingItems.size()) return;
    mw::TileAnimation* anim = m_SortingItems[index]->m_pAnim;
    anim->SetPosition(position);
    anim->SetDepth(dragging ? kDragDepth : kRestDepth);
}

void A4bScene::PlayTrayVo(std::uint32_t slot) {
    // A slot past the last one becomes eNone, which Tray() then reads as the bone tray.
    const C::eChoice tray = slot < A4bLevelData::kSlots ? SlotBin(static_cast<int>(slot)) : C::eNone;
    SeqLine(A4bLevelData::BinNameVo(Tray(tray)), kTaggedId);
}

// --- Answers and hints ----------------------------------------------------------------------------

void A4bScene::CorrectAnswer(std::uint32_t index) {
    // Input stays locked through the praise. The queue's last step unlocks it, or starts the outro
    // if this was the final item.
    LockInput();
    // The next item starts afresh with hints: its first one repeats the question.
    m_HintCount = 0;
    A4bQuestionManager& q = m_QuestionManager;

    const char* praise = kPraise[mw::GameHost::GetRandomU32(std::size(kPraise))];
    m_pVinKelAnim->SetVisible(true);
    q.SeqAnim(m_pVinKelAnim, mw::HashConst("SwimOn"), false);
    q.SeqAnim(m_pVinKelAnim, mw::HashConst("LF_12Idle"), true);
    // The idle loops while he talks; looping goes off before SwimOff so that sequence can end.
    SeqSetLoop(m_pVinKelAnim, true);
    m_pVinKelTalker->PlayVo(praise, false, false, true);
    SeqSetLoop(m_pVinKelAnim, false);
    q.SeqAnim(m_pVinKelAnim, mw::HashConst("SwimOff"), false);
    SeqSetVisible(m_pVinKelAnim, false);

    GameSceneManager* scenes = GameSceneManager::Get();
    if (GameSaveGame* save = GameSaveGame::s_pSaveGame) {
        GameSaveGameData& record = save->GetData();
        const bool dig = m_pLevelData->IsDig();
        std::uint32_t& sorted = dig ? record.FossilsSorted : record.ParkItemsSorted;
        // Stops at the largest value, because one more would wrap the saved total to 0.
        if (sorted < 0xFFFFFFFFu) ++sorted;
        // The saved total must be above kBadgeAfter, not equal to it. Park items and fossils are
        // counted apart, each toward its own badge.
        if (sorted > kBadgeAfter && scenes)
            scenes->AwardBadge(static_cast<GameBadge::eGameBadge>(dig ? kFossilBadge : kParkBadge));
    } else {
        mw::AutomationPrintf("A4bScene::CorrectAnswer: no save game to count the sorted item in\n");
    }

    // Being hidden is what marks an item as sorted: pick-up and hints skip items that are not
    // visible.
    if (index < m_SortingItems.size()) m_SortingItems[index]->m_pAnim->SetVisible(false);

    ++m_SortedCount;
    if (m_SortedCount == m_SortingItems.size()) {
        if (scenes) scenes->AwardAchievement(GameBadge::eSortingDone);
        // Queued rather than called, so the outro waits for the praise to finish.
        q.SeqFunction(mwfw::NewClassFuncSeqItem<&A4bScene::PlayOutro>(this));
    } else {
        SeqUnlockInput();
    }
}

void A4bScene::WrongAnswer(std::uint32_t index) {
    ++m_WrongCount;
    A4bQuestionManager& q = m_QuestionManager;
    // The first two wrong drops of the round get a random remark and leave input open. From the
    // third on, the right bin is shown, and a right answer in between does not reset this count.
    if (m_WrongCount <= 2) {
        q.SeqStreamingSound(kRemarks[mw::GameHost::GetRandomU32(std::size(kRemarks))], false, SoundCategory::eVoice);
        return;
    }
    // Leaves before the lock, since the unlock is queued only at the end of the demonstration.
    if (index >= m_SortingItems.size()) return;
    LockInput();
    const C::eChoice bin = m_SortingItems[index]->m_Bin;
    const int slot = SlotOfBin(bin);
    const std::string look = m_pLevelData->IsDig() ? GetTrayAnimation(bin) : SlotLook(slot);
    q.SeqHold(m_pBins[slot], Hash(look + "_Highlight"), 0);
    q.SeqStreamingSound("PKPR0115", false, SoundCategory::eVoice);
    q.SeqHold(m_pBins[slot], Hash(look), 0);
    SeqUnlockInput();
}

void A4bScene::PressedHint() {
    // A hint during a drag is ignored and does not count.
    if (m_QuestionManager.m_DragIndex != A4bQuestionManager::kNoItem) return;
    m_IdleTimer = mw::FixedPoint(0);
    m_QuestionManager.PlayHint();
    ++m_HintCount;
    m_QuestionManager.GetSequencer().TerminateItemID(kTaggedId, true);
    // The first hint since the last right answer repeats the question; later ones point out an
    // item and its bin.
    if (m_HintCount == 1) {
        SeqLine(m_pLevelData->m_QuestionVo, kTaggedId);
        return;
    }

    SortingItem* item = nullptr;
    // Takes the first unsorted item in list order, so repeated hints keep to the same item until
    // it is sorted.
    for (SortingItem* candidate : m_SortingItems) {
        if (candidate->m_pAnim->GetVisible()) {
            item = candidate;
            break;
        }
    }
    // Everything is sorted: the outro holds the input and keeps it.
    if (!item) return;

    // Set at once so the highlight can loop; the queued steps near the end turn looping off after
    // the bin is back at rest.
    for (mw::TileAnimation* bin : m_pBins) bin->SetLoop(true);
    LockInput();
    A4bQuestionManager& q = m_QuestionManager;
    q.SeqAnim(item->m_pAnim, Hash(item->m_Sequence + "_Highlight"), kTaggedId, false);
    SeqLine("PKNA0115", kTaggedId);
    const int slot = SlotOfBin(item->m_Bin);
    const std::string look = SlotLook(slot);
    q.SeqAnim(m_pBins[slot], Hash(look + "_Highlight"), true);
    if (m_pLevelData->IsDig()) {
        q.SeqStreamingSound("PKNA0116", false, SoundCategory::eVoice);
    } else {
        SeqLine("PKNA0116", kTaggedId);
        q.SeqWait(1000, kTaggedId);
    }
    q.SeqAnim(m_pBins[slot], Hash(look), true);
    for (mw::TileAnimation* bin : m_pBins) SeqSetLoop(bin, false);
    q.SeqAnim(item->m_pAnim, Hash(item->m_Sequence), false);
    SeqUnlockInput();
}

} // namespace game
