/*
 * Plays the closing conversation of a world section from tables of steps. The constructor picks
 * the character's idle pose and makes the pet; OnClick later looks up the script for the theme and
 * section, lets PrepareScript set up its actors, and has QueueScript translate the rows into
 * sequencer items. The steps then run over many frames, using animations and talkers held in the
 * stage's shared record, so this character and those animations must outlive the queue. Closing
 * steps are appended whether or not a script was found.
 */
#include "game/world/NISCharacter.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/sound/SoundManager.h"
#include "framework/scene/ExitReason.h"
#include "framework/sequencer/ClassCheckBoolFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlaySoundSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/WaitOnAnimSeqItem.h"
#include "game/save/Theme.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/CharacterBob.h"
#include "game/talk/Talker.h"
#include "game/world/Collectible.h"
#include "game/world/WorldStage.h"
#include "game/world/WorldVoice.h"

namespace game {

MW_DEFINE_RTTI(game::NISCharacter, "NISCharacter", mwfw::PlatformerCharacter)
MW_DEFINE_RTTI(game::NISCharacterIdleState, "NISCharacterIdleState", mwfw::PlatformerCharacterState)

const char* const NISCharacter::kSoundNames[kSoundNameCount] = {
    "SFX_BigDogBark",      "SFX_BluebirdSong",  "SFX_BinSwapPaper",   "SFX_BinSwapGlass",  "SFX_BinLaaaDin",
    "SFX_SlideSwish",      "SFX_FroDogHappyBarks", "SFX_FenceScaleUp", "SFX_FenceScaleDown", "SFX_FenceScaleShave",
    "SFX_BunnyTree_01",    "SFX_BunnyTree_02",  "SFX_BunnyTree_03",   "SFX_BunnyTree_04"};

namespace {

// Second dimension of kScripts and the upper limit OnClick accepts; sections count from 1.
const std::uint32_t kSections = 5;
const mw::FixedPoint kDepth(50);
const mw::FixedPoint kPetX(2221);
const mw::FixedPoint kPetY(220);

// The values index talkers and facing in QueueScript, so the order must match both arrays.
enum Speaker { eQuon, ePirra, eMrTrumbal, eVinKel };
// The values index actors in QueueScript in this order.
enum Actor { ePet, eOwn, eRabbit, eQuonActor, eFish };
enum StepKind {
    eSay,      // target: Speaker
    eClip,     // a voice clip started, the script goes on
    eSound,    // an effect, waited for
    ePlayWait, // target: Actor
    // Starts the sequence and lets the script go on, so that lines can be spoken over it.
    ePlayGo,
    eLoopOn,
    eLoopOff,
    ePlayNow,  // the sequence started by a plain call
    eWaitAnim,
    eQuonActorOn,
    eSlide,
    eDisco,
    // Holds the script until the stage's IsInDDClick is false, that is, until the slide or disco
    // just triggered is over.
    eWaitProp,
    eEnd
};

// What name holds depends on kind: a voice line, a sound or an animation sequence, and null where
// none is needed. The target must be a valid index even in rows that ignore it, because
// QueueScript reads actors[target] before looking at the kind; such rows use 0. A script has no
// stored length, so it must close with eEnd.
struct Step {
    StepKind kind;
    int target;
    const char* name;
};

const Step kPark1[] = {{eSay, eMrTrumbal, "PKMT0001"}, {eSay, eQuon, "PKQN0037"}, {eSay, eMrTrumbal, "PKMT0002"}, {eEnd, 0, nullptr}};
const Step kPark2[] = {{eSay, ePirra, "PKPR0024"},          {ePlayWait, ePet, "Swim_On_Bottle"}, {eSound, 0, "SFX_FrDogBarks"},
                       {eSay, eQuon, "PKQN0038"},           {eSay, ePirra, "PKPR0025"},          {eSay, eQuon, "PKQN0173"},
                       {eEnd, 0, nullptr}};
// The rabbit plays Start once, then loops under two lines. PKQN0040 does not hold the script, so
// End starts while it is being spoken. The Quon actor then replaces the player's figure, plays
// Rabbit to its end and loops RabbitIdle under the last line.
const Step kPark3[] = {{ePlayWait, eRabbit, "Start"},      {eLoopOn, eRabbit, nullptr},       {ePlayGo, eRabbit, "Loop"},
                       {eSay, eQuon, "PKQN0039"},          {eSay, eMrTrumbal, "PKMT0003"},    {eClip, 0, "PKQN0040"},
                       {eLoopOff, eRabbit, nullptr},       {ePlayGo, eRabbit, "End"},         {eQuonActorOn, 0, nullptr},
                       {ePlayWait, eQuonActor, "Rabbit"},  {ePlayGo, eQuonActor, "RabbitIdle"}, {eLoopOn, eQuonActor, nullptr},
                       {eSay, eMrTrumbal, "PKMT0003b"},    {eEnd, 0, nullptr}};
// The fish's idle is started without waiting so that PKVK0004 is spoken over it; SwimOff follows
// once the line is done.
const Step kPark4[] = {{eSay, eQuon, "PKQN0041"},      {eSay, ePirra, "PKPR0026"},     {eSay, eQuon, "PKQN0042"},
                       {eSay, ePirra, "PKPR0026b"},    {eSay, eQuon, "PKQN0042b"},     {eSay, ePirra, "PKPR0136"},
                       {ePlayWait, eFish, "SwimOn"},   {ePlayGo, eFish, "LF_12Idle"},  {eSay, eVinKel, "PKVK0004"},
                       {ePlayWait, eFish, "SwimOff"},  {eEnd, 0, nullptr}};
const Step kPark5[] = {{eSay, eQuon, "PKQN0045"}, {eSay, ePirra, "PKPR0027"}, {eSlide, 0, nullptr},
                       {eWaitProp, 0, nullptr},   {eSound, 0, "SFX_FrDogHappyBarks"}, {eEnd, 0, nullptr}};

const Step kCity1[] = {{eSay, ePirra, "PKPR0028"}, {eSay, eMrTrumbal, "PKMT0004_alt"}, {eEnd, 0, nullptr}};
// The clip runs beside Pretzel_VO, and it is the animation's length that holds the script.
const Step kCity2[] = {{eSay, ePirra, "PKPR0029"}, {eClip, 0, "PKQN0046"}, {ePlayWait, eOwn, "Pretzel_VO"}, {eEnd, 0, nullptr}};
const Step kCity3[] = {{eSay, ePirra, "PKPR0030"}, {eSay, eMrTrumbal, "PKMT0005"}, {eEnd, 0, nullptr}};
const Step kCity4[] = {{eSay, ePirra, "PKPR0031"}, {eClip, 0, "PKQN0047"}, {ePlayWait, eOwn, "Postcard_VO"}, {eEnd, 0, nullptr}};
const Step kCity5[] = {{eSay, ePirra, "PKPR0032"}, {eEnd, 0, nullptr}};

const Step kDig1[] = {{eSay, eQuon, "PKQN0049"}, {eSay, eMrTrumbal, "PKMT0006"}, {eSay, eQuon, "PKQN0049b"}, {eEnd, 0, nullptr}};
const Step kDig2[] = {{eSay, ePirra, "PKPR0033"}, {eSay, eQuon, "PKQN0050"}, {eSay, ePirra, "PKPR0136"}, {eEnd, 0, nullptr}};
const Step kDig3[] = {{eSay, eQuon, "PKQN0051"},  {eSay, eMrTrumbal, "PKMT0007"}, {eSay, eQuon, "PKQN0051b"},
                      {eSay, eMrTrumbal, "PKMT0007b"}, {eEnd, 0, nullptr}};
// MagGlass plays once, as PrepareScript has turned looping off. Looping comes back only after the
// wait, so that IdleL repeats beneath the conversation.
const Step kDig4[] = {{ePlayNow, eOwn, "MagGlass"}, {eWaitAnim, eOwn, nullptr}, {eLoopOn, eOwn, nullptr},
                      {ePlayNow, eOwn, "IdleL"},    {eSay, eQuon, "PKQN0052"},  {eSay, ePirra, "PKPR0034"},
                      {eSay, eQuon, "PKQN0053"},    {eSay, ePirra, "PKPR0136"}, {eEnd, 0, nullptr}};
const Step kDig5[] = {{eSay, eQuon, "PKQN0055"}, {eDisco, 0, nullptr}, {eWaitProp, 0, nullptr}, {eSay, eQuon, "PKQN0056"},
                      {eEnd, 0, nullptr}};

// Indexed by theme and by section minus 1, so the rows must keep the order of the Theme values:
// dig section 4 is kScripts[Theme::eDig][3].
const Step* const kScripts[Theme::kCount][kSections] = {{kPark1, kPark2, kPark3, kPark4, kPark5},
                                                         {kCity1, kCity2, kCity3, kCity4, kCity5},
                                                         {kDig1, kDig2, kDig3, kDig4, kDig5}};

std::uint32_t CurrentTheme() {
    const GameSceneManager* scenes = GameSceneManager::Get();
    return scenes ? scenes->Story().m_Theme : Theme::ePark;
}

// TileAnimation::Play with the sequence alone, as a one-argument member for a step.
constexpr void (mw::TileAnimation::*kPlayFromStart)(std::uint32_t) = &mw::TileAnimation::Play;

} // namespace

NISCharacterIdleState::NISCharacterIdleState(NISCharacter& owner, std::uint32_t stateId) : WorldIdleState(owner, stateId) {}
NISCharacterIdleState::~NISCharacterIdleState() {}

NISCharacter::NISCharacter(mw::ContextPool& pool, mw::TileAnimData* data)
    : WorldAgent(pool, data, kElementTypeId, false),
      m_IdleState(*this, kIdleStateId),
      m_pFrothdogAnim(nullptr),
      m_pRabbitAnim(nullptr),
      m_bClicked(false),
      m_pBob(nullptr) {
    // Called from the body because it may create m_pBob, which the initialiser list has to null
    // first.
    PickIdlePose();
    MakePet();
}

NISCharacter::~NISCharacter() {
    // The pet and the bob belong to this object. The rabbit's animation is borrowed from the stage
    // and is left alone.
    DeleteWorldOverlay(m_Pool, m_pFrothdogAnim);
    delete m_pBob;
    m_pBob = nullptr;
    // Talkers read by this character may go with it: the next reading starts afresh.
    if (WorldStage* stage = WorldStage::Find(m_Pool)) stage->GetShared().m_pQuonTalker = nullptr;
}

// Prefers "Idle"; failing that, takes the first pose in the list that the animation has and the
// section allows. If nothing fits, no sequence is started.
void NISCharacter::PickIdlePose() {
    if (!m_pTileAnimation) return;
    m_pTileAnimation->SetLoop(true);
    const std::uint32_t idle = mw::HashString("Idle");
    if (m_pTileAnimation->HasSequence(idle)) {
        m_pTileAnimation->Play(idle, 0);
        return;
    }
    const WorldStage* stage = WorldStage::Find(m_Pool);
    // Without a stage the section is 0, which rules out the poses tied to a section.
    const std::uint32_t section = stage ? stage->GetSection() : 0;
    struct Pose {
        const char* name;
        std::uint32_t onlySection; // 0: any
    };
    // Order decides: art with both Pretzel_Idle and IdleL takes the first in section 2 but IdleL
    // in section 3.
    const Pose poses[] = {{"Swim_On_Bottle", 0}, {"MagGlassIdle", 0}, {"Postcard_Idle", 4}, {"Pretzel_Idle", 2}, {"IdleL", 0}};
    for (const Pose& pose : poses) {
        const std::uint32_t hash = mw::HashString(pose.name);
        if (!m_pTileAnimation->HasSequence(hash) || (pose.onlySection != 0 && pose.onlySection != section)) continue;
        m_pTileAnimation->Play(hash, 0);
        // Section 2 stands for the pretzel pose here, as no other row carries it; a new row for
        // section 2 would bob as well.
        if (pose.onlySection == 2) m_pBob = new CharacterBob(m_pTileAnimation, mw::FixedPoint());
        return;
    }
}

void NISCharacter::MakePet() {
    m_pFrothdogAnim = NewWorldOverlay(m_Pool, "Frothdog");
    if (!m_pFrothdogAnim) return;
    // kPark2 waits for the pet's swim to end, which needs looping off.
    m_pFrothdogAnim->SetLoop(false);
    m_pFrothdogAnim->Hold(mw::HashString("Swim_On_Bottle"));
    m_pFrothdogAnim->SetPosition(mw::Vector3(kPetX, kPetY, mw::FixedPoint()));
}

void NISCharacter::Init() {
    WorldAgent::Init();
    SetDepth(kDepth);
    // Done after the base Init so that the bob rests at the position the animation has by then.
    if (m_pBob && m_pTileAnimation) m_pBob->SetPosition(m_pTileAnimation->GetPosition());
}

void NISCharacter::Update(std::uint32_t ms) {
    HandleCallbacks();
    // Null until PrepareScript borrows the rabbit for park section 3.
    if (m_pRabbitAnim) {
        const std::uint32_t value = m_pRabbitAnim->GetCallback(kSoundCallbackSeries);
        if (value != 0) {
            // Cleared before it is sounded, so the same marker is not heard again on the next
            // update. Zero means that no marker is pending.
            m_pRabbitAnim->ClearPendingCallback(kSoundCallbackSeries);
            OnSoundFXCallback(value);
        }
    }
    WorldAgent::Update(ms);
    // After the character's own update, which puts the animation back on the body.
    if (m_pBob) m_pBob->Update(ms);
}

bool NISCharacter::HandleAction(std::uint32_t key, std::uint32_t value) {
    // Only the common keys this kind has; the platformer takes the rest.
    if (key == kKeyType || key == kKeyDepth || key == kKeyLevel) return mwfw::PlatformerCharacter::HandleAction(key, value);
    return WorldAgent::HandleAction(key, value);
}

// An unknown hash still makes a sound: it falls through to SFX_BunnyTree_04.
const char* NISCharacter::SoundName(std::uint32_t soundHash) {
    for (const char* name : kSoundNames)
        if (mw::HashString(name) == soundHash) return name;
    return kSoundNames[kSoundNameCount - 1];
}

void NISCharacter::OnSoundFXCallback(std::uint32_t soundHash) {
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance)
        sounds->Play(SoundName(soundHash), SoundCategory::eEffect, 100);
}

// Both pointers are filled by PrepareScript for park section 3. A missing one is skipped, so the
// other figure still changes.
void NISCharacter::QuonOffQuonAnimOn() {
    WorldStage* stage = WorldStage::Find(m_Pool);
    if (!stage) return;
    WorldShared& shared = stage->GetShared();
    if (shared.theQuon) shared.theQuon->SetVisible(false);
    if (shared.theQuonAnim) shared.theQuonAnim->SetVisible(true);
}

void NISCharacter::QuonOnQuonAnimOff() {
    WorldStage* stage = WorldStage::Find(m_Pool);
    if (!stage) return;
    WorldShared& shared = stage->GetShared();
    if (shared.theQuon) shared.theQuon->SetVisible(true);
    if (shared.theQuonAnim) shared.theQuonAnim->SetVisible(false);
}

// Wraps the stage's call so that a step can be queued on this character; the stage is looked up
// when the step runs.
void NISCharacter::TriggerFrothdogSlide() {
    if (WorldStage* stage = WorldStage::Find(m_Pool)) stage->TriggerFrothdogSlide();
}

void NISCharacter::TriggerDinoDisco() {
    if (WorldStage* stage = WorldStage::Find(m_Pool)) stage->TriggerDinoDisco();
}

void NISCharacter::OnClick(std::uint32_t section) {
    WorldStage* stage = WorldStage::Find(m_Pool);
    if (!stage) {
        mw::AutomationPrintf("NISCharacter::OnClick: not in the world scene\n");
        return;
    }
    stage->LockInput();
    if (m_bClicked) return;
    m_bClicked = true;
    stage->MarkEndOfSection();
    WorldShared& shared = stage->GetShared();
    // The Quon pointer stands for all four, which are read together; that is why the destructor
    // clears it alone.
    if (!shared.m_pQuonTalker) {
        shared.m_pQuonTalker = stage->GetQuonTalker();
        shared.m_pPirraTalker = stage->GetPirraTalker();
        shared.m_pVinKelTalker = stage->GetVinKelTalker();
        shared.m_pMrTrumbalTalker = stage->GetMrTrumbalTalker();
    }
    const std::uint32_t theme = CurrentTheme();
    // Section 0 would index before the table's first column, and a theme of kCount or more would
    // run past its last row.
    if (theme < Theme::kCount && section >= 1 && section <= kSections) {
        // Must come before QueueScript, which copies the rabbit and Quon actor pointers while
        // queueing; in the reverse order they could still be null and their steps would be
        // dropped.
        PrepareScript(*stage, theme, section);
        QueueScript(*stage, theme, section);
    } else {
        mw::AutomationPrintf("NISCharacter::OnClick: no script for theme %u section %u\n", theme, section);
    }
    mwfw::Sequencer& script = stage->GetSequencer();
    // Queued for an unknown section too, so the input is given back and the world still ends.
    // Tallies are saved before the scene is reported done.
    script.AppendItem(mwfw::NewClassFuncSeqItem<&WorldStage::SaveTallies>(stage));
    script.AppendItem(mwfw::NewClassFuncSeqItem<&WorldStage::UnlockInput>(stage));
    script.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

void NISCharacter::PrepareScript(WorldStage& stage, std::uint32_t theme, std::uint32_t section) {
    WorldShared& shared = stage.GetShared();
    if (theme == Theme::ePark && section == 3) {
        shared.theQuon = stage.GetMainCharTileAnim();
        shared.theQuonAnim = stage.GetQuonAnim();
        if (shared.theQuonAnim) {
            // Hidden but already standing where the player is, so the later swap happens on the
            // spot.
            shared.theQuonAnim->SetVisible(false);
            shared.theQuonAnim->SetPosition(stage.GetMainCharPos());
        }
        m_pRabbitAnim = stage.GetRabbitTileAnim();
        // Otherwise the script would wait forever on a looping Start.
        if (m_pRabbitAnim) m_pRabbitAnim->SetLoop(false);
        return;
    }
    // These three scripts wait for the character's own animation to finish, but PickIdlePose left
    // it looping.
    const bool ownLoopOff =
        (theme == Theme::eCity && (section == 2 || section == 4)) || (theme == Theme::eDig && section == 4);
    if (ownLoopOff && m_pTileAnimation) m_pTileAnimation->SetLoop(false);
    if (theme == Theme::eDig && section == 2 && shared.m_pPirraTalker && shared.m_pPirraTalker->GetVoAnim())
        shared.m_pPirraTalker->GetVoAnim()->Hold(mw::HashString("LF_4Idle"), 0, false, false);
}

void NISCharacter::QueueScript(WorldStage& stage, std::uint32_t theme, std::uint32_t section) {
    mwfw::Sequencer& script = stage.GetSequencer();
    const WorldShared& shared = stage.GetShared();
    // The pointers are taken now, not when a step runs, so a change to them after this point does
    // not reach the queue.
    mw::TileAnimation* const actors[] = {m_pFrothdogAnim, m_pTileAnimation, m_pRabbitAnim, shared.theQuonAnim,
                                         stage.GetVinKelAnim()};
    Talker* const talkers[] = {shared.m_pQuonTalker, shared.m_pPirraTalker, shared.m_pMrTrumbalTalker,
                               shared.m_pVinKelTalker};
    // True means facing right, in Speaker order: Quon does, Pirra does in the city alone, the
    // other two do not.
    const bool facing[] = {true, theme == Theme::eCity, false, false};
    for (const Step* step = kScripts[theme][section - 1]; step->kind != eEnd; ++step) {
        mw::TileAnimation* actor = actors[step->target];
        const bool needsActor = step->kind == ePlayWait || step->kind == ePlayGo || step->kind == eLoopOn ||
                                step->kind == eLoopOff || step->kind == ePlayNow || step->kind == eWaitAnim;
        // Tests only the kinds that use an animation. With no fish in kPark4, its three moves are
        // left out but PKVK0004 is still queued.
        if (needsActor && !actor) {
            // The level lacks that character: its part of the scene is left out.
            mw::AutomationPrintf("NISCharacter: section %u of theme %u has no actor %d\n", section, theme, step->target);
            continue;
        }
        switch (step->kind) {
        case eSay:
            // Given the script's own sequencer, so the line takes its turn among the other steps.
            WorldVoice::Say(talkers[step->target], step->name, facing[step->target], &script);
            break;
        case eClip:
            // The true lets the script run on beside the clip; the effect below passes false in
            // that place and is waited for.
            script.AppendItem(new mwfw::PlayStreamingSoundSeqItem(step->name, SoundCategory::eVoice, 123, true, 100));
            break;
        case eSound:
            script.AppendItem(new mwfw::PlaySoundSeqItem(step->name, SoundCategory::eEffect, 0, false, 100));
            break;
        case ePlayWait:
        case ePlayGo:
            // The last argument is true for ePlayGo, which goes on at once, and false for
            // ePlayWait.
            script.AppendItem(new mwfw::PlayAnimSequenceSeqItem(actor, mw::HashString(step->name), 0, step->kind == ePlayGo));
            break;
        case eLoopOn:
        case eLoopOff:
            script.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(actor, step->kind == eLoopOn));
            break;
        case ePlayNow:
            // Returns as soon as the sequence starts; a script that needs its end adds eWaitAnim,
            // as kDig4 does after MagGlass.
            script.AppendItem(mwfw::NewClassFuncSeqItemWithParam<kPlayFromStart>(actor, mw::HashString(step->name)));
            break;
        case eWaitAnim:
            script.AppendItem(new mwfw::WaitOnAnimSeqItem(actor));
            break;
        case eQuonActorOn:
            script.AppendItem(mwfw::NewClassFuncSeqItem<&NISCharacter::QuonOffQuonAnimOn>(this));
            break;
        case eSlide:
            script.AppendItem(mwfw::NewClassFuncSeqItem<&NISCharacter::TriggerFrothdogSlide>(this));
            break;
        case eDisco:
            script.AppendItem(mwfw::NewClassFuncSeqItem<&NISCharacter::TriggerDinoDisco>(this));
            break;
        case eWaitProp:
            script.AppendItem(mwfw::NewClassCheckBoolFuncSeqItem<&WorldStage::IsInDDClick>(&stage, false));
            break;
        // Not reached, since the loop stops at eEnd; the case completes the list of kinds.
        case eEnd:
            break;
        }
    }
}

} // namespace game
