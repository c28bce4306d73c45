/*
 * Runs one section of a side-scrolling level. The constructor takes theme, section and level from
 * the story, Enter places the player and finds the props to watch, and Update compares the
 * player's x and the view with those props each frame. A watcher that starts a scripted moment
 * raises m_bReachedEnd at once to hold the player, queues its steps in a sequencer and, where
 * control comes back, ends them with QueueRelease. Found items pass through the pop-up tallies,
 * and Leave marks a completed section in the save record.
 */
#include "game/world/SideScrollerScene.h"

#include <GLES/gl.h>

#include <iterator>

#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/files/PathRegistry.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "engine/view/Camera.h"
#include "framework/level/Arena.h"
#include "framework/level/AutomaticArena.h"
#include "framework/level/ScrollerView.h"
#include "framework/level/SpawnPoint.h"
#include "framework/level/SpawnPointFactory.h"
#include "framework/level/StyleManager.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"
#include "framework/sequencer/ClassCheckBoolFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayInCategory.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/WaitOnAnimSeqItem.h"
#include "framework/sequencer/WaitSeqItem.h"
#include "framework/ui/Button.h"
#include "game/save/GameSaveGame.h"
#include "game/save/Theme.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneData.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/Talker.h"
#include "game/talk/TalkerCast.h"
#include "game/world/AgentStyles.h"
#include "game/world/BubbleBlast.h"
#include "game/world/Clickable.h"
#include "game/world/Collectible.h"
#include "game/world/FreeMoving.h"
#include "game/world/FrothdogPopup.h"
#include "game/world/HiddenCollectible.h"
#include "game/world/NISCharacter.h"
#include "game/world/SwimBy.h"
#include "game/world/WorldCollisionPools.h"
#include "game/world/WorldVoice.h"

namespace game {

MW_DEFINE_RTTI(game::SideScrollerScene, "SideScrollerScene", mwfw::ScrollerScene)

const mw::FixedPoint SideScrollerScene::kForegroundFactor = mw::FixedPoint::FromRaw(0x12000); // 1.125
const mw::FixedPoint SideScrollerScene::kDistantFactor = mw::FixedPoint::FromRaw(0xD999);     // 0.85

namespace {

// Sections count from 1 to 5, so the mask of the earlier ones is (1 << 4) - 1 = 15, the bits of
// sections 1 to 4.
const std::uint32_t kLastSection = 5;
// Section n marks bit n - 1 of the save record's section masks.
const std::uint32_t kEarlierSections = (1u << (kLastSection - 1)) - 1;
// Where the rabbit hides at the end of the section.
const std::uint32_t kRabbitSection = 3;
// The park's last section gives these for its last collectible and its last treat.
const std::uint32_t kCollectedBadge = 15;
const std::uint32_t kFoamNibsBadge = 22;
// Indexed by theme; the section number is appended to make the file name, so the first entry with
// section 3 becomes "Park_Level3".
const char* const kLevelNames[Theme::kCount] = {"Park_Level", "BigBubbleCity_Level", "DinoDig_Level"};
const char* const kBackgroundNames[Theme::kCount] = {"Park_Level", "City_Level", "DinoDig_Level"};
const char* const kMusic[Theme::kCount] = {"MUS_Pokol_PupPark", "MUS_Pokol_BubCity", "MUS_Pokol_Dinos"};
// The greeting of sections 2 to 5, by theme.
const char* const kGreetings[kLastSection - 1][Theme::kCount] = {{"PKQN0260", "PKPR0260", "PKQN0264"},
                                           {"PKQN0261", "PKPR0261", "PKQN0265"},
                                           {"PKQN0262", "PKPR0262", "PKQN0266"},
                                           {"PKQN0263", "PKPR0263", "PKQN0267"}};
// FindSwimBy appends 1, 2 or 3 to each name and takes the first current match, so the order here
// is also the order of preference.
const char* const kSwimNames[] = {"Pelo", "Ysra", "Bezzo", "Lumsa"};
// The sequencer id of the narrator's lines and the hint click.
const std::uint32_t kNarratorId = 123;

mwfw::PlayStreamingSoundSeqItem* NarratorLine(const char* code) {
    return new mwfw::PlayStreamingSoundSeqItem(code, SoundCategory::eVoice, kNarratorId, false, 100);
}

// Null when there is no save game, so callers test the result and go on without stored progress.
GameSaveGameData* SaveRecord() {
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    return save ? &save->GetData() : nullptr;
}

// Null without a scene manager. Callers then fall back to the park theme or leave out what depends
// on the story.
const GameSceneManager::StoryState* Story() {
    const GameSceneManager* scenes = GameSceneManager::Get();
    return scenes ? &scenes->Story() : nullptr;
}

} // namespace

// Theme, section and level index have to be settled before the tallies are read, because TallySlot
// picks its place in the save record from them. The animations of the section and the player wait
// for Enter; only the pop-ups and buttons are made here.
SideScrollerScene::SideScrollerScene(bool, std::shared_ptr<WorldRunMemory> runMemory)
    : mwfw::ScrollerScene(SceneId::eWorld),
      m_DistantBG(32, 0),
      m_bDistantBGLoaded(false),
      m_Foreground(32, 0),
      m_bForegroundLoaded(false),
      m_WorldTheme(Theme::ePark),
      m_Section(kDefaultSection),
      m_LevelIndex(0),
      m_bHintProcessing(false),
      m_bEndOfSection(false),
      m_pSwimBy(nullptr),
      m_bSwimByDone(false),
      m_pFrothdogPopup(nullptr),
      m_bPopupDone(false),
      m_TallyTheme(Theme::ePark),
      m_FoamNibTally(0),
      m_FoamNibsFound(0),
      m_CollectibleTally(0),
      m_ItemsFound(0),
      m_ItemsAtEntry(0),
      m_FoamNibsAtEntry(0),
      m_ItemsTotal(0),
      m_FoamNibsTotal(0),
      m_pVinKelAnim(nullptr),
      m_bParkMiniGameCalled(false),
      m_bDigMiniGameCalled(false),
      m_IdleHintCount(0),
      m_bDPadHintShown(false),
      m_bLeftStopSpoken(false),
      m_pPlayerAnimData(nullptr),
      m_pPlayer(nullptr),
      m_pCharacterAnim(nullptr),
      m_pQuonAnim(nullptr),
      m_pCollectibleBubble(nullptr),
      m_pForwardArrow(nullptr),
      m_pPauseOverlay(nullptr),
      m_pBackButton(nullptr),
      m_pHintButton(nullptr),
      m_pPauseButton(nullptr),
      m_pNISCharacter(nullptr),
      m_bHiddenCollectiblesSought(false),
      m_pNISTalker(nullptr),
      m_Shared(std::move(runMemory)) {
    m_pLineSequencer = &m_Sequencer;
    const GameSceneManager::StoryState* story = Story();
    const std::uint32_t theme = story ? story->m_Theme : Theme::ePark;
    mw::AnimDataMap& art = *m_WorldAnimationContext.m_pAnimDataMap;
    m_FoamNibPopUp.reset(new PopUpTally(art, "FoamNibs_Tally", m_OverlayAnimationEngine));
    // A theme that is neither park nor city gets the dig's art, which also covers a value out of
    // range.
    m_CollectiblePopUp.reset(new PopUpTally(
        art,
        theme == Theme::ePark ? "PuppyPark_Collectables_Tally"
                              : (theme == Theme::eCity ? "City_Collectables_Tally" : "DinoDig_Collectables_Tally"),
        m_OverlayAnimationEngine));
    m_Caustics.Load();
    if (mwfw::StyleManager* styles = mwfw::StyleManager::sm_pInstance) styles->Load(g_AgentStyles, kAgentStyleCount);
    m_AgentFactoryManager.Register(new BubbleBlastFactory());
    m_AgentFactoryManager.Register(new SwimByFactory());
    m_AgentFactoryManager.Register(new FrothdogPopupFactory());
    m_AgentFactoryManager.Register(new CollectibleFactory());
    m_AgentFactoryManager.Register(new HiddenCollectibleFactory());
    m_AgentFactoryManager.Register(new ClickableFactory());
    m_AgentFactoryManager.Register(new NISCharacterFactory());

    // Without a story the values of the initialiser list stand: the park, the default section and
    // level index 0.
    if (story) {
        m_WorldTheme = story->m_Theme;
        // m_TallyTheme indexes the save record's arrays, so it takes over only a theme below
        // kCount and otherwise stays at the park.
        if (story->m_Theme < Theme::kCount) m_TallyTheme = static_cast<std::int32_t>(story->m_Theme);
        m_Section = SectionOfStep(story->m_GameFlowStep);
        // The story counts levels from 1 and the save record from 0: level 1 becomes index 0, and
        // level 0 becomes -1, which TallySlot turns away.
        m_LevelIndex = static_cast<std::int32_t>(story->m_Level) - 1;
    }

    GameSaveGameData* record = SaveRecord();
    std::uint32_t* foamNibs = TallySlot(true);
    std::uint32_t* collectibles = TallySlot(false);
    // Section 1 starts a level afresh: the stored tallies and both section masks are cleared, and
    // the running tallies keep their initial 0. A later section picks up the totals that
    // SaveTallies stored before.
    if (m_Section == 1) {
        if (foamNibs) *foamNibs = 0;
        if (collectibles) *collectibles = 0;
        if (record) {
            record->SectionsCollected = 0;
            record->SectionsFoamNibs = 0;
        }
    } else {
        m_FoamNibTally = foamNibs ? *foamNibs : 0;
        m_CollectibleTally = collectibles ? *collectibles : 0;
    }

    MakeButtons();
    // Both lists are filled under the one test of the first, so lists that already hold their
    // lines keep the shuffled order.
    if (m_QuonHints.GetCount() == 0) {
        for (const char* code : {"PKQN0014", "PKQN0015", "PKQN0016", "PKQN0017"}) m_QuonHints.Add(code);
        m_QuonHints.Shuffle();
        for (const char* code : {"PKPR0009", "PKPR0010", "PKPR0011", "PKPR0012"}) m_PirraHints.Add(code);
        m_PirraHints.Shuffle();
    }
}

SideScrollerScene::~SideScrollerScene() {
    // Queued lines go before the talkers they name.
    m_Sequencer.Empty();
    m_SwimBySequencer.Empty();
    // What Leave lets go of, when the scene goes without being left.
    ReleaseSectionObjects();
    // The overlay and the pause button are not among the things ReleaseSectionObjects frees, so
    // they go here.
    DeleteAnimation(m_pPauseOverlay, m_OverlayAnimationEngine);
    delete m_pPauseButton;
    // ReleaseSectionObjects has already freed these two and set them to null, and deleting null
    // does nothing.
    delete m_pBackButton;
    delete m_pHintButton;
    m_pPauseButton = m_pBackButton = m_pHintButton = nullptr;
    delete m_pMrTrumbalTalker;
    delete m_pVinKelTalker;
    // This pointer owns the talker of a Pirra or Quon met at the end of the section.
    // m_pPirraTalker and m_pQuonTalker only point at talkers owned elsewhere, so deleting through
    // them as well would free one twice.
    delete m_pNISTalker;
    m_pMrTrumbalTalker = m_pVinKelTalker = m_pNISTalker = nullptr;
    // The player agent goes with the level; its animation data after it.
    UnloadLevel();
    m_AgentEngine.DestroyAllAgents();
    delete m_pPlayerAnimData;
}

// The run memory is made once per call and captured by the returned function, so every scene that
// function makes shares it. That is how a first sighting in one section is still known in the
// next.
std::function<SideScrollerScene*(bool)> SideScrollerScene::MakeFactory() {
    std::shared_ptr<WorldRunMemory> runMemory = std::make_shared<WorldRunMemory>();
    return [runMemory](bool firstVisit) { return new SideScrollerScene(firstVisit, runMemory); };
}

// True picks the FoamNibs tally, false the collectible tally. Null means that there is no record
// or that the theme or level index lies outside its arrays, and callers then skip the read or
// write.
std::uint32_t* SideScrollerScene::TallySlot(bool foamNibs) const {
    GameSaveGameData* record = SaveRecord();
    if (!record || m_WorldTheme >= GameSaveGameData::kThemes || m_LevelIndex < 0 ||
        static_cast<std::uint32_t>(m_LevelIndex) >= GameSaveGameData::kLevels)
        return nullptr;
    return foamNibs ? &record->FoamNibTally[m_TallyTheme][m_LevelIndex]
                    : &record->CollectibleTally[m_TallyTheme][m_LevelIndex];
}

// An unknown theme or a section above 5 gives an empty string instead of reading past the name
// table.
std::string SideScrollerScene::LevelFileName(std::uint32_t theme, std::uint32_t section) {
    if (theme >= Theme::kCount || section > kLastSection) return std::string();
    return kLevelNames[theme] + std::to_string(section);
}

// Kept apart from the level names because the second theme differs: section 2 uses
// "BigBubbleCity_Level2" for the level but "City_Level2" for the background.
std::string SideScrollerScene::BackgroundFileName(std::uint32_t theme, std::uint32_t section) {
    if (theme >= Theme::kCount || section > kLastSection) return std::string();
    return kBackgroundNames[theme] + std::to_string(section);
}

std::string SideScrollerScene::GetLevelFunFile(std::uint32_t) const { return LevelFileName(m_WorldTheme, m_Section); }

std::string SideScrollerScene::GetLevelBackgroundFile(std::uint32_t) const {
    return BackgroundFileName(m_WorldTheme, m_Section);
}

// A step whose section is not 1 to 5 gets kDefaultSection, so the rest of the scene can index its
// tables by section.
std::uint32_t SideScrollerScene::SectionOfStep(std::uint32_t step) {
    const std::uint32_t section = GameSceneData::WorldSection(step);
    return section >= 1 && section <= kLastSection ? section : kDefaultSection;
}

std::uint32_t SideScrollerScene::CountBits(std::uint32_t bits) {
    std::uint32_t n = 0;
    // Each pass clears the lowest set bit, so the loop runs once per set bit: 11 (binary 1011)
    // goes to 10, 8 and 0, which counts 3.
    for (; bits; bits &= bits - 1) ++n;
    return n;
}

// FindGlobalSpawn looks for spawn points; the game's own agent factories are registered in the
// constructor.
void SideScrollerScene::RegisterFactories() { m_AgentFactoryManager.Register(new mwfw::SpawnPointFactory()); }

void SideScrollerScene::SetupPhysics() { DefineWorldCollisionPools(m_CollisionPoolMap); }

void SideScrollerScene::ClearStop() {
    if (m_pPlayer) m_pPlayer->ClearStop();
}

void SideScrollerScene::LockInput() { mwfw::ScrollerScene::LockInput(); }

void SideScrollerScene::UnlockInput() { mwfw::ScrollerScene::UnlockInput(); }

// Searches the global arena alone and returns the first spawn point of that name. Null means no
// arena or no such point, and each user then keeps a default position.
mw::Agent* SideScrollerScene::FindGlobalSpawn(std::uint32_t nameHash) const {
    const mwfw::Arena* global = GetGlobalArena();
    if (!global) return nullptr;
    for (mw::Agent* agent : global->GetAgents())
        if (mw::IsOfType<mwfw::SpawnPoint>(agent) && agent->GetName() == nameHash) return agent;
    return nullptr;
}

void SideScrollerScene::Enter() {
    // The lock lasts through the opening; the last step queued by UnlockAfterOpening lifts it.
    LockInput();
    GameSaveGameData* record = SaveRecord();
    const GameSceneManager::StoryState* story = Story();
    const bool reentry = story && IsReentryStep(story->m_GameFlowStep);
    // Coming back into a section keeps the item masks, and the bits already set count as found: a
    // mask of 13 gives 3 items. Any other entry clears both masks and starts from 0.
    if (record && reentry) {
        m_ItemsAtEntry = CountBits(record->CollectedItems);
        m_FoamNibsAtEntry = CountBits(record->CollectedFoamNibs);
    } else {
        if (record) record->CollectedItems = record->CollectedFoamNibs = 0;
        m_ItemsAtEntry = m_FoamNibsAtEntry = 0;
    }

    mwfw::ScrollerScene::Enter();
    InitButtons();
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) {
        if (story && story->m_Theme < Theme::kCount) sounds->PlayBackgroundMusic(kMusic[story->m_Theme], true);
    }
    if (mw::Input* input = mw::Input::s_pInput) {
        if (mw::Controller* controller = input->GetController(mw::Input::s_Player1Controller)) controller->Clear();
    }
    // Without an "EndPos" spawn m_EndX keeps the value it had; WatchEnd compares the player's x
    // with it.
    if (const mw::Entity* end = mw::TypeCast<mw::Entity>(FindGlobalSpawn(mw::HashString("EndPos"))))
        m_EndX = end->GetPosition().x;

    MakeSectionAnimations();
    // Runs before PlacePlayer: if the character met at the end and the player are the same one,
    // the shared Quon or Pirra pointer must finish on the player's talker.
    FindEndOfSectionCharacter();
    PlacePlayer();
    MakeVinKel();
    m_pSwimBy = FindSwimBy();
    m_pFrothdogPopup = FindFrothdogPopup();
    CountSectionTargets();
    // The opening's lines are queued first and the unlocking after them, since the sequencer works
    // in the order of queueing.
    QueueOpening();
    UnlockAfterOpening();
}

// The caller owns the result and has to give it back to DeleteAnimation with the same engine.
mw::TileAnimation* SideScrollerScene::NewAnimation(const char* name, mw::AnimationEngine& engine) {
    mw::TileAnimation* animation = new mw::TileAnimation(m_WorldAnimationContext.m_pAnimDataMap->GetAnimData(name));
    engine.AddAnimation(animation);
    animation->SetAnchor(mw::HashString("Origin"));
    animation->SetAnchorEnabled(true);
    animation->SetDepth(mw::FixedPoint());
    return animation;
}

void SideScrollerScene::DeleteAnimation(mw::TileAnimation*& animation, mw::AnimationEngine& engine) {
    if (!animation) return;
    // The engine holds a pointer to the animation, so it lets go before the delete. The caller's
    // pointer is then set to null, which makes a second call do nothing; Leave and the destructor
    // both rely on that.
    engine.RemoveAnimation(animation);
    delete animation;
    animation = nullptr;
}

namespace {
// True for a virtual width of exactly 480; without a screen the answer is false.
bool IsWideScreen() {
    const mw::Screen* screen = mw::ScreenManager::Get();
    return screen && screen->GetVirtualWidth() == 480;
}
} // namespace

void SideScrollerScene::MakeButtons() {
    mw::AnimDataMap& art = *m_WorldAnimationContext.m_pAnimDataMap;
    m_pBackButton = new mwfw::Button(art.GetAnimData("BackButton"), m_OverlayAnimationEngine,
                                     mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), mw::FixedPoint(1)));
    m_pBackButton->Enable();
    // On other widths the hint button, pause button and overlay stay null, which is why
    // HandleInput tests each pointer before using it.
    if (!IsWideScreen()) return;
    m_pHintButton = new mwfw::Button(art.GetAnimData("HintButton"), m_OverlayAnimationEngine,
                                     mw::Vector3(mw::FixedPoint(480), mw::FixedPoint(), mw::FixedPoint(1)));
    m_pHintButton->Enable();
    m_pPauseButton = new mwfw::Button(art.GetAnimData("PauseButton"), m_OverlayAnimationEngine, mw::Vector3());
    m_pPauseButton->Enable();
    m_pPauseOverlay = new mw::TileAnimation(art.GetAnimData("PauseOverlay"));
    // Hidden until the pause button is tapped. HandleInput reads this visibility to tell its own
    // pause from one started elsewhere.
    m_pPauseOverlay->SetVisible(false);
    m_pPauseOverlay->SetDepth(mw::FixedPoint());
    m_pPauseOverlay->Hold(mw::HashString("Idle"), 0, false, false);
    m_OverlayAnimationEngine.AddAnimation(m_pPauseOverlay);
}

void SideScrollerScene::MakeSectionAnimations() {
    const char* const bubbles[Theme::kCount] = {"Park_Collectables", "City_Collectables", "Dino_Collectables"};
    // The bubble is needed for the lesson in section 1; elsewhere the pointer stays null and
    // QueueShow skips it. The theme test also guards the index into the name table.
    if (m_Section == 1 && m_WorldTheme < Theme::kCount) {
        m_pCollectibleBubble = NewAnimation(bubbles[m_WorldTheme], m_WorldAnimationEngine);
        if (const mw::Entity* spawn = mw::TypeCast<mw::Entity>(FindGlobalSpawn(mw::HashString("CollectibleBubble")))) {
            const mw::Vector3 at = spawn->GetPosition();
            m_pCollectibleBubble->SetPosition(mw::Vector3(at.x, at.y, mw::FixedPoint()));
        }
        m_pCollectibleBubble->Hold(mw::HashString("CollectibleBubble"), 0, false, false);
        m_pCollectibleBubble->SetVisible(false);
    }
    const bool wide = IsWideScreen();
    m_pForwardArrow = NewAnimation(wide ? "ForwardArrow" : "ForwardArrow_Vantaro", m_OverlayAnimationEngine);
    // A first place only: DPadPressed and WatchFirstHiddenCollectible move the arrow to where they
    // need it.
    m_pForwardArrow->SetPosition(mw::Vector3(mw::FixedPoint(160), mw::FixedPoint(wide ? 136 : 120), mw::FixedPoint()));
    m_pForwardArrow->SetLoop(true);
    m_pForwardArrow->SetVisible(false);
}

// The change happens when the sequencer reaches the step, not at the call. A null animation queues
// nothing, so callers need no test. The cast matches the class whose SetVisible the step names.
void SideScrollerScene::QueueShow(mw::TileAnimation* animation, bool show) {
    if (!animation) return;
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&mw::Animation::SetVisible>(
        static_cast<mw::Animation*>(animation), show));
}

void SideScrollerScene::QueueNarrator(const char* code) {
    m_Sequencer.AppendItem(NarratorLine(code));
}

// Shows the arrow while each line is spoken: the front sequence with the first line, a pause of
// 1.5 seconds with the arrow hidden, then the back sequence with the second line.
void SideScrollerScene::QueueArrowLesson(const char* first, const char* second) {
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pForwardArrow, mw::HashString("Front"), 0, true));
    QueueShow(m_pForwardArrow, true);
    QueueNarrator(first);
    QueueShow(m_pForwardArrow, false);
    m_Sequencer.AppendItem(new mwfw::WaitSeqItem(1500));
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pForwardArrow, mw::HashString("Back"), 0, true));
    QueueShow(m_pForwardArrow, true);
    QueueNarrator(second);
    QueueShow(m_pForwardArrow, false);
}

void SideScrollerScene::FindEndOfSectionCharacter() {
    struct Candidate {
        const char* name;
        TalkerCast::eTalkerCast who;
    };
    // The order is the priority: the search stops at the first candidate that is in the section
    // and has an animation, so at most one character is taken.
    const Candidate candidates[] = {
        {"MrTrumbal", TalkerCast::eMrTrumbal}, {"Pirra", TalkerCast::ePirra}, {"Quon", TalkerCast::eQuon}};
    for (const Candidate& candidate : candidates) {
        NISCharacter* found = FindProp<NISCharacter>(mw::HashString(candidate.name));
        // The talker is built on the character's animation, so a character without one is passed
        // over.
        if (!found || !found->GetTileAnimation()) continue;
        m_pNISCharacter = found;
        Talker* talker = TalkerCast::NewTalker(candidate.who, found->GetTileAnimation(), &m_ContextPool, m_Sequencer);
        // Comparing addresses is enough here: candidate refers to an element of this very array,
        // so its name pointer equals the one in its own entry.
        if (candidate.name == candidates[0].name) {
            m_pMrTrumbalTalker = talker;
        } else {
            m_pNISTalker = talker;
            (candidate.name == candidates[1].name ? m_pPirraTalker : m_pQuonTalker) = talker;
        }
        return;
    }
    // Not fatal: m_pNISCharacter stays null, and WatchEnd then finishes the section through
    // EndWithoutCharacter.
    mw::AutomationPrintf("SideScrollerScene: the section has no end-of-section character\n");
}

void SideScrollerScene::PlacePlayer() {
    const mw::Entity* spawn = mw::TypeCast<mw::Entity>(FindGlobalSpawn(mw::HashString("PlayerOne")));
    mw::Vector3 start = spawn ? spawn->GetPosition() : mw::Vector3();
    start.z = mw::FixedPoint(10);
    const GameSceneManager::StoryState* story = Story();
    GameSaveGameData* record = SaveRecord();
    // On re-entry x comes from the save record while y stays that of the spawn point. The mask
    // limits x to 0 to 32767, which fits the whole part of a 16.16 value without touching its top
    // bit.
    if (story && record && IsReentryStep(story->m_GameFlowStep))
        start.x = mw::FixedPoint(static_cast<std::int32_t>(record->WorldReentryX & 0x7FFFu));

    const bool pirra = m_WorldTheme == Theme::eCity;
    // The scene owns this data, and the player's animation depends on it, so the destructor frees
    // it after the agents are gone.
    m_pPlayerAnimData = new mw::TileAnimData(pirra ? "Pirra" : "Quon", false, false);
    m_pPlayer = new FreeMoving(m_ContextPool, m_pPlayerAnimData);
    m_pPlayer->KeepLastBangIn(m_Shared.run->lastBangPos);
    m_pPlayer->Init();
    m_pPlayer->SetPosition(start);
    // The halt clock stands still until UnlockAfterOpening starts it, so that the opening does not
    // count as idling and bring on a hint.
    m_pPlayer->StopHaltTime();
    if (mwfw::Arena* global = GetGlobalArena()) {
        global->AddExternalAgent(m_pPlayer);
    } else {
        m_AgentEngine.AddAgent(m_pPlayer);
    }

    // This talker belongs to the scene through m_pPlayerTalker. The Quon or Pirra pointer set
    // below only repeats it, and ReleaseSectionObjects clears that copy before the delete.
    m_pPlayerTalker = TalkerCast::NewTalker(pirra ? TalkerCast::ePirra : TalkerCast::eQuon, m_pPlayer->GetTileAnim(),
                                            &m_ContextPool, m_Sequencer, m_pPlayer);
    (pirra ? m_pPirraTalker : m_pQuonTalker) = m_pPlayerTalker;

    // The ride in a bubble blast, and the Quon the end-of-section scripts move about.
    m_pCharacterAnim = NewAnimation(pirra ? "Pirra_Anims" : "Quon_Anims", m_WorldAnimationEngine);
    m_pCharacterAnim->SetVisible(false);
    m_pQuonAnim = NewAnimation("Quon_Anims", m_WorldAnimationEngine);
    m_pQuonAnim->SetVisible(false);

    // The camera is put on the start point before it begins to track, so the first view already
    // shows the player.
    m_View.GetCamera().SnapToPosition(start);
    m_View.TrackCharacter(m_pPlayer);
}

void SideScrollerScene::MakeVinKel() {
    const std::uint32_t swimOn = mw::HashString("SwimOn");
    m_pVinKelAnim = NewAnimation("VinKel", m_WorldAnimationEngine);
    m_pVinKelAnim->SetVisible(true);
    if (const mw::Entity* spawn = mw::TypeCast<mw::Entity>(FindGlobalSpawn(mw::HashString("VinKel")))) {
        const mw::Vector3 at = spawn->GetPosition();
        m_pVinKelAnim->SetPosition(mw::Vector3(at.x, at.y, mw::FixedPoint()));
    }
    m_pVinKelAnim->Hold(swimOn, 0, false, false);
    m_pVinKelTalker = TalkerCast::NewTalker(TalkerCast::eVinKel, m_pVinKelAnim, &m_ContextPool, m_Sequencer);
    // The gesture waits facing left, the way the fish's lines start.
    if (mw::TileAnimation* gesture = m_pVinKelTalker->GetVoAnim()) gesture->Hold(mw::HashString("LF_12Idle"), 0, false, false);
    // Held once more so that the fish ends up on SwimOn whatever the set-up of talker and gesture
    // did to its animation.
    m_pVinKelAnim->Hold(swimOn, 0, false, false);
}

// Gathers the agents of all cells into one list of plain pointers; the agents still belong to
// their cells. No prop arena gives an empty list, and empty cells are skipped.
std::vector<mw::Agent*> SideScrollerScene::PropAgents() const {
    std::vector<mw::Agent*> agents;
    const mwfw::AutomaticArena* props = GetAutomaticArena();
    if (!props) return agents;
    for (const mwfw::Arena* cell : props->GetCells()) {
        if (!cell) continue;
        for (mw::Agent* agent : cell->GetAgents())
            if (agent) agents.push_back(agent);
    }
    return agents;
}

// Adds to m_FoamNibsTotal and m_HiddenCollectibles without resetting them, so it has to run once
// per scene, after Enter has set the counts at entry.
void SideScrollerScene::CountSectionTargets() {
    std::uint32_t collectibles = 0;
    std::uint32_t hidden = 0;
    for (mw::Agent* agent : PropAgents()) {
        if (const Collectible* item = mw::TypeCast<Collectible>(agent)) {
            // Props meant for another level may stand in the same section; they would make the
            // totals impossible to reach if they were counted.
            if (item->GetLevelIndex() != m_LevelIndex) continue;
            ++collectibles;
            if (item->GetType() == Collectible::kFoamNibs) ++m_FoamNibsTotal;
        } else if (HiddenCollectible* covered = mw::TypeCast<HiddenCollectible>(agent)) {
            // Every hidden collectible goes on the list that WatchHiddenCollectibles walks, but
            // only those of this level count towards the total.
            m_HiddenCollectibles.push_back(covered);
            if (covered->GetLevelIndex() == m_LevelIndex) ++hidden;
        }
    }
    m_ItemsFound = m_ItemsAtEntry;
    m_FoamNibsFound = m_FoamNibsAtEntry;
    // FoamNibs are collectibles too but have their own total, so they are taken out here: 10
    // collectibles with 6 FoamNibs among them and 2 hidden ones make 10 - 6 + 2 = 6.
    m_ItemsTotal = collectibles - m_FoamNibsTotal + hidden;
}

void SideScrollerScene::QueueOpening() {
    // Guards the tables below, which are indexed by section and theme, and the talker that speaks
    // the lines.
    if (m_Section > kLastSection || m_WorldTheme >= Theme::kCount || !m_pPlayerTalker) return;
    if (m_Section >= 2) {
        // The greetings start at section 2, so section 2 reads row 0 and section 5 reads row 3.
        m_pPlayerTalker->PlayVo(kGreetings[m_Section - 2][m_WorldTheme], true, false, true);
        return;
    }
    // A new level teaches the first treat again: the cleared flag lets WatchFirstTreat speak and
    // keeps HintPressed to the hints from eCommonHint on.
    m_Shared.run->bFirstBBSighted = false;
    const char* const first[Theme::kCount] = {"PKQN0001", "PKPR0001", "PKQN0003"};
    const char* const second[Theme::kCount] = {"PKQN0002", nullptr, "PKQN0004"};
    const char* const bubble[Theme::kCount] = {"PKNA0350", "PKNA0351", "PKNA0352"};
    const bool city = m_WorldTheme == Theme::eCity;
    m_pPlayerTalker->PlayVo(first[m_WorldTheme], true, false, true);
    m_Sequencer.AppendItem(new mwfw::WaitSeqItem(1500));
    // The city has a single opening line; its null entry skips this step.
    if (second[m_WorldTheme]) m_pPlayerTalker->PlayVo(second[m_WorldTheme], true, false, true);
    QueueShow(m_pCollectibleBubble, true);
    QueueNarrator(bubble[m_WorldTheme]);
    QueueShow(m_pCollectibleBubble, false);
    QueueArrowLesson(city ? "PKNA0093" : "PKNA0092", city ? "PKNA0093b" : "PKNA0092b");
}

// Called even when QueueOpening returned early, because these steps are what lifts the lock set in
// Enter. They store the player pointer now, so PlacePlayer must have run.
void SideScrollerScene::UnlockAfterOpening() {
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&FreeMoving::StartHaltTime>(m_pPlayer));
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&mw::Scene::UnlockInput>(static_cast<mw::Scene*>(this)));
}

void SideScrollerScene::Leave() {
    mwfw::ScrollerScene::Leave();
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->StopBackgroundMusic();
    ReleaseSectionObjects();
    if (GameSaveGameData* record = SaveRecord()) {
        // Section 3 gives 1 << 2 = 4. The mask with 31 keeps the shift within the 32 bits for any
        // section value.
        const std::uint32_t bit = 1u << ((m_Section - 1) & 31u);
        // A section with nothing to find has a total of 0 and is marked as well, so it does not
        // stand in the way of the badges.
        if (m_ItemsFound >= m_ItemsTotal) record->SectionsCollected |= bit;
        if (m_FoamNibsFound == m_FoamNibsTotal) record->SectionsFoamNibs |= bit;
    }
}

// Runs from Leave and again from the destructor, so each pointer freed here is also set to null.
// The pause button and its overlay are left for the destructor.
void SideScrollerScene::ReleaseSectionObjects() {
    DeleteAnimation(m_pCollectibleBubble, m_WorldAnimationEngine);
    DeleteAnimation(m_pCharacterAnim, m_WorldAnimationEngine);
    DeleteAnimation(m_pQuonAnim, m_WorldAnimationEngine);
    // Its talker stays until the scene goes; it only ever lent the fish's animation.
    DeleteAnimation(m_pVinKelAnim, m_WorldAnimationEngine);
    delete m_pBackButton;
    delete m_pHintButton;
    m_pBackButton = m_pHintButton = nullptr;
    // Steps that name the player's talker go with it.
    m_Sequencer.Empty();
    // The copies are compared while the talker still exists and cleared before it is deleted. A
    // copy that points at the talker of the end-of-section character differs and stays.
    if (m_pQuonTalker == m_pPlayerTalker) m_pQuonTalker = nullptr;
    if (m_pPirraTalker == m_pPlayerTalker) m_pPirraTalker = nullptr;
    delete m_pPlayerTalker;
    m_pPlayerTalker = nullptr;
    DeleteAnimation(m_pForwardArrow, m_OverlayAnimationEngine);
}

namespace {

// Both halves of a tile layer are there: its tile file and its tile texture.
bool HasTileLayer(const std::string& name) {
    mw::PathRegistry* paths = mw::PathRegistry::sm_pInstance;
    std::string found;
    // Both searches must succeed; found only receives the path and is not read.
    return paths && paths->FindFile(paths->m_LevelPaths, name + ".til", found) &&
           paths->FindFile(paths->m_LevelPaths, name + "-tiled.tex", found);
}

// The corner of the view as a layer of that factor sees it.
mw::Vector2 LayerPosition(const mwfw::ScrollerView& view, mw::FixedPoint factor) {
    const mw::Camera& camera = view.GetCamera();
    const mw::Vector3 at = camera.GetAbsolutePosition();
    const mw::FixedPoint halfW = mw::FixedPoint::FromRaw(camera.GetScreenWidth().Raw() >> 1);
    const mw::FixedPoint halfH = mw::FixedPoint::FromRaw(camera.GetScreenHeight().Raw() >> 1);
    // With the camera at x 400 and a screen 480 wide the corner is at 160. The foreground factor
    // 1.125 makes that 180, so the layer runs ahead of the world, and 0.85 makes it about 136, so
    // the distant layer lags behind.
    return mw::Vector2((at.x - halfW) * factor, (at.y - halfH) * factor);
}

} // namespace

void SideScrollerScene::LoadBackgrounds(const std::string& name) {
    mwfw::ScrollerScene::LoadBackgrounds(name);
    const std::string foreground = name + "_FG";
    // Both extra layers are optional. For "Park_Level2" the foreground needs "Park_Level2_FG.til"
    // and "Park_Level2_FG-tiled.tex"; if either is absent the flag stays false, and the layer is
    // neither moved nor drawn.
    if (!name.empty() && HasTileLayer(foreground)) {
        m_Foreground.Initialize(foreground.c_str());
        m_bForegroundLoaded = true;
    }
    m_Foreground.SetScrollFactor(kForegroundFactor);
    const std::string distant = name + "_Distant_BG";
    if (!name.empty() && HasTileLayer(distant)) {
        m_DistantBG.Initialize(distant.c_str());
        m_bDistantBGLoaded = true;
    }
    m_DistantBG.SetScrollFactor(kDistantFactor);
}

void SideScrollerScene::UpdateBackgrounds(mwfw::ScrollerView& view) {
    mwfw::ScrollerScene::UpdateBackgrounds(view);
    if (m_bForegroundLoaded) {
        m_Foreground.SetScrollPosition(LayerPosition(view, m_Foreground.GetScrollFactor()));
        m_Foreground.Update();
    }
    if (m_bDistantBGLoaded) {
        m_DistantBG.SetScrollPosition(LayerPosition(view, kDistantFactor));
        m_DistantBG.Update();
    }
}

void SideScrollerScene::DrawBackgrounds() {
    // With the depth test off the order of drawing decides what covers what, so the distant layer
    // comes before the main background.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    if (m_bDistantBGLoaded) m_DistantBG.Draw();
    GetBackground().Draw();
}

void SideScrollerScene::DrawForegrounds() {
    if (m_Caustics.IsOn()) m_Caustics.Draw(m_View.GetCamera().GetViewRect());
    // Set after the caustics and before the early return, so that blending is in this state
    // whether or not the section has a foreground.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!m_bForegroundLoaded) return;
    glEnable(GL_ALPHA_TEST);
    // The reference is 16.16 fixed point: 655 / 65536 is about 0.01, so nearly clear pixels are
    // dropped. The test is turned off again after the layer.
    glAlphaFuncx(GL_GREATER, 655);
    m_Foreground.Draw();
    glDisable(GL_ALPHA_TEST);
}

void SideScrollerScene::PosBackMainChar() {
    // Cleared so that the next touch of the left edge speaks its line again.
    m_bLeftStopSpoken = false;
    if (!m_pPlayer) return;
    mw::Vector3 p = m_pPlayer->GetPosition();
    // One unit right of kLeftEdge, which is 30. WatchLeftEdge reacts up to and including 30, so
    // placing the player at 30 would stop it again at once.
    p.x = mw::FixedPoint(31);
    m_pPlayer->SetPosition(p);
}

// Swaps the player for the ride animation. Fire queues this before the ride and
// QuonAnimOffMainCharOn after it, so the two have to stay exact opposites.
void SideScrollerScene::QuonAnimOnMainCharOff() {
    if (m_pCharacterAnim) m_pCharacterAnim->SetVisible(true);
    if (mw::TileAnimation* player = GetMainCharTileAnim()) player->SetVisible(false);
}

void SideScrollerScene::QuonAnimOffMainCharOn() {
    if (mw::TileAnimation* player = GetMainCharTileAnim()) player->SetVisible(true);
    if (m_pCharacterAnim) m_pCharacterAnim->SetVisible(false);
}

mw::Vector3 SideScrollerScene::GetMainCharPos() const { return m_pPlayer ? m_pPlayer->GetPosition() : mw::Vector3(); }

mw::TileAnimation* SideScrollerScene::GetMainCharTileAnim() const {
    return m_pPlayer ? m_pPlayer->GetTileAnim() : nullptr;
}

// The stored numbers are what the constructor of the next section reads back. Without a slot the
// call does nothing.
void SideScrollerScene::SaveTallies() {
    if (std::uint32_t* slot = TallySlot(true)) *slot = m_FoamNibTally;
    if (std::uint32_t* slot = TallySlot(false)) *slot = m_CollectibleTally;
}

void SideScrollerScene::DoFoamNibPopUpTally() {
    // Count itself shows the step from n to n + 1, so it gets the tally before the increment: at 7
    // it shows 7, ticks to 8, and m_FoamNibTally becomes 8.
    m_FoamNibPopUp->Count(m_FoamNibTally);
    ++m_FoamNibTally;
    ++m_FoamNibsFound;
    const GameSaveGameData* record = SaveRecord();
    const GameSceneManager::StoryState* story = Story();
    // The mask is read as a number: every earlier section, or a mark of the last one.
    if (m_Section >= kLastSection && m_FoamNibsFound == m_FoamNibsTotal && record &&
        record->SectionsFoamNibs >= kEarlierSections && story && story->m_Theme == Theme::ePark) {
        // The manager needs no test of its own: story is not null here, and Story() gives that
        // only when a manager exists.
        GameSceneManager::Get()->AwardBadge(static_cast<GameBadge::eGameBadge>(kFoamNibsBadge));
    }
}

void SideScrollerScene::DoCollectiblePopUpTally() {
    m_CollectiblePopUp->Count(m_CollectibleTally);
    ++m_CollectibleTally;
    ++m_ItemsFound;
    const GameSaveGameData* record = SaveRecord();
    const GameSceneManager::StoryState* story = Story();
    // The found count equals the total only at the last item, which is when the badge is due. With
    // sections 1 to 4 marked the mask is 15 and passes; with section 2 missing it is 13 and does
    // not.
    if (m_Section >= kLastSection && m_ItemsFound == m_ItemsTotal && record &&
        record->SectionsCollected >= kEarlierSections && story && story->m_Theme == Theme::ePark) {
        GameSceneManager::Get()->AwardBadge(static_cast<GameBadge::eGameBadge>(kCollectedBadge));
    }
}

SwimBy* SideScrollerScene::FindSwimBy() {
    mwfw::AutomaticArena* props = GetAutomaticArena();
    if (!props) return nullptr;
    for (const char* base : kSwimNames) {
        for (const char* digit : {"1", "2", "3"}) {
            // Tries Pelo1, Pelo2, Pelo3, then Ysra1 and so on. Each name is looked up in all cells
            // before the next, so the order of names counts for more than the order of cells.
            const std::uint32_t name = mw::HashAppend(mw::HashString(base), digit);
            for (mwfw::Arena* cell : props->GetCells()) {
                if (!cell) continue;
                SwimBy* swim = cell->GetAgentByName<SwimBy>(name);
                if (swim && swim->IsCurrent()) return swim;
            }
        }
    }
    return nullptr;
}

FrothdogPopup* SideScrollerScene::FindFrothdogPopup() {
    mwfw::AutomaticArena* props = GetAutomaticArena();
    if (!props) return nullptr;
    for (const char* digit : {"1", "2", "3"}) {
        const std::uint32_t name = mw::HashAppend(mw::HashString("Frothdog"), digit);
        for (mwfw::Arena* cell : props->GetCells()) {
            if (!cell) continue;
            FrothdogPopup* pet = cell->GetAgentByName<FrothdogPopup>(name);
            // A pet that is not current is passed over and the search goes on with the next cell
            // or number.
            if (pet && pet->IsCurrent()) return pet;
        }
    }
    return nullptr;
}


// --- The frame: the player's place watched --------------------------------------------------

const char* const SideScrollerScene::sHints[kHintLines] = {"PKNA0096", "PKNA0095", "PKNA0097", "PKNA0098"};

namespace {

const std::uint32_t kHotspot = mw::HashConst("Hotspot0");
const mw::FixedPoint kLeftEdge(30);
const std::uint32_t kDpadMask = mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_DPAD_RIGHT | mw::BUTTON_DPAD_LEFT;
const char* const kPromptSound = "h_TROM_PromptSfx_6";

// A short sound of the device or the shell, started at once as a copy the category owns.
void PlayNow(const char* name, std::uint32_t category) {
    mw::StreamingSound sound(name, true);
    mwfw::PlayInCategory(sound, category, true, "SideScrollerScene");
}

} // namespace

// Returns the first match in the order of the cells, or null when there is no prop arena or no
// cell has such an agent.
template <typename T>
T* SideScrollerScene::FindProp(std::uint32_t nameHash) const {
    mwfw::AutomaticArena* props = GetAutomaticArena();
    if (!props) return nullptr;
    for (mwfw::Arena* cell : props->GetCells()) {
        if (!cell) continue;
        if (T* found = cell->GetAgentByName<T>(nameHash)) return found;
    }
    return nullptr;
}

bool SideScrollerScene::IsHotspotInView(const mw::TileAnimation* animation, const mw::Rectangle& view) {
    // Art without a hotspot is never in view: its empty rectangle would sit at the origin.
    if (!animation || !animation->HasRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH)) return false;
    // The whole hotspot has to lie inside the view; one that is cut by the edge does not count
    // yet.
    return view.ContainsRectangle(animation->GetRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH));
}

// The closing step of a hold. A watcher raises m_bReachedEnd at once, and this step lowers it
// after everything queued before it in the same sequencer. A chain that forgets it leaves the
// player held.
void SideScrollerScene::QueueRelease(mwfw::Sequencer& sequencer) {
    sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&PlayerHold::SetReachedEnd>(static_cast<PlayerHold*>(this), false));
}

void SideScrollerScene::Update(std::uint32_t ms) {
    // Pausing stops the sequencers along with everything else, so a chain of lines carries on
    // where it was.
    if (IsPaused()) return;
    m_Caustics.Advance(ms);
    mwfw::ScrollerScene::Update(ms);
    // The sequencers run before the watchers, so a hold that ends in this frame is already lifted
    // when they look at m_bReachedEnd.
    m_Sequencer.Update(ms);
    m_SwimBySequencer.Update(ms);
    m_FoamNibPopUp->Update(ms);
    m_CollectiblePopUp->Update(ms);
    if (m_pPlayerTalker) m_pPlayerTalker->Update(ms);
    if (!m_pPlayer) return;

    const mw::FixedPoint x = m_pPlayer->GetPosition().x;
    WatchLeftEdge(x);
    WatchEnd(x);
    WatchBubbleBlasts(x);
    const mw::Rectangle view = GetCamera().GetViewRect();
    WatchHiddenCollectibles(view);
    if (m_Section == 1) {
        const GameSceneManager::StoryState* story = Story();
        const std::uint32_t theme = story ? story->m_Theme : Theme::ePark;
        const char* autoProp = nullptr;
        if (theme == Theme::ePark) autoProp = "Eggs";
        if (theme == Theme::eCity) autoProp = "Flag";
        const char* const bones[] = {"PileOfBones0", "PileOfBones1", "PileOfBones2"};
        // The level index picks the pile: index 1 fires "PileOfBones1". An index outside the three
        // leaves autoProp null and nothing fires.
        if (theme == Theme::eDig && m_LevelIndex >= 0 && m_LevelIndex < static_cast<std::int32_t>(std::size(bones)))
            autoProp = bones[m_LevelIndex];
        if (autoProp) AutoFire(FindProp<Clickable>(mw::HashString(autoProp)), view);
        if (m_LevelIndex == 0) {
            WatchFirstTreat(view);
            WatchFirstHiddenCollectible(view);
        }
    }
    if (m_Section == kLastSection) WatchMiniGame(view);
    WatchIdle();
    // The position is read again instead of reusing x, so a move made by the checks above is taken
    // into account.
    WatchSwimByAndPopUp(m_pPlayer->GetPosition().x);
}

void SideScrollerScene::WatchLeftEdge(mw::FixedPoint x) {
    if (x > kLeftEdge) return;
    m_bReachedEnd = true;
    // Repeated in each frame at the edge, while the line below is spoken once.
    m_pPlayer->Stop();
    const mw::TileAnimation* animation = GetMainCharTileAnim();
    const std::uint32_t current = animation ? animation->GetCurrentSequenceHash() : 0;
    // The line waits until the player has come to rest in one of its idle sequences. The flag then
    // stops it from being queued again each frame until PosBackMainChar clears it.
    if (m_bLeftStopSpoken || (current != seqs[eIdleL].hash && current != seqs[eIdleR].hash)) return;
    m_bLeftStopSpoken = true;
    WorldVoice::Say(m_pPlayerTalker, m_WorldTheme == Theme::eCity ? "PKPR0002" : "PKQN0005", m_pPlayer->IsRightFacing(),
                    &m_Sequencer);
    // Order matters: the player is moved off the edge before the release, or the next frame would
    // hold it again.
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&SideScrollerScene::PosBackMainChar>(this));
    QueueRelease(m_Sequencer);
}

void SideScrollerScene::WatchEnd(mw::FixedPoint x) {
    // The raised flag keeps this from firing twice, and it also puts the ending off while another
    // hold is still running.
    if (x < m_EndX || m_bReachedEnd) return;
    m_pPlayer->Stop();
    m_bReachedEnd = true;
    if (m_Section == kRabbitSection) RabbitHide();
    // Stops the idle watch, so that no hint talks over the ending.
    m_pPlayer->StopHaltTime();
    if (m_pNISCharacter) {
        m_pNISCharacter->OnClick(m_Section);
    } else {
        EndWithoutCharacter();
    }
}

void SideScrollerScene::EndWithoutCharacter() {
    // Guards against queueing the exit a second time.
    if (m_bEndOfSection) return;
    mw::AutomationPrintf("SideScrollerScene: section %u ends with no one to meet the player\n", m_Section);
    LockInput();
    m_bEndOfSection = true;
    // The tallies are stored before the scene is reported done, because the next section starts
    // from them.
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&SideScrollerScene::SaveTallies>(this));
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&mw::Scene::UnlockInput>(static_cast<mw::Scene*>(this)));
    m_Sequencer.AppendItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

void SideScrollerScene::WatchBubbleBlasts(mw::FixedPoint x) {
    const std::uint32_t px = static_cast<std::uint32_t>(x.ToInt());
    // The blasts are numbered from 0 without gaps: the first number that is not found ends the
    // loop, so with 0, 1 and 3 present number 3 would not be watched.
    for (std::uint32_t n = 0;; ++n) {
        const std::string name = "BubbleBlast" + std::to_string(n);
        BubbleBlast* blast = FindProp<BubbleBlast>(mw::HashString(name.c_str()));
        if (!blast) return;
        // Both ends belong to the range: with 200 to 260, x 260 is still inside and 261 arms the
        // blast again. A triggered blast therefore stays quiet until the player has left it.
        if (px < static_cast<std::uint32_t>(blast->m_LeftX) || px > static_cast<std::uint32_t>(blast->m_RightX)) {
            blast->m_bTriggered = false;
        } else if (!blast->m_bTriggered) {
            Fire(*blast);
        }
    }
}

void SideScrollerScene::Fire(BubbleBlast& blast) {
    blast.m_bTriggered = true;
    m_pPlayer->RestartHaltTime();
    mw::TileAnimation* const blastAnim = blast.GetTileAnimation();
    // Remembered because SetLoopAndPlayBlastAnim runs later as a queued step that carries only the
    // sequence hash.
    m_Shared.theBlastTileAnim = blastAnim;
    const int direction = m_pPlayer->GetIntDirection();
    m_bReachedEnd = true;
    if (m_pCharacterAnim) {
        m_pCharacterAnim->SetVisible(false);
        // Put in the player's place now but kept hidden; the queued swap shows it once the blast
        // has started.
        m_pCharacterAnim->SetPosition(m_pPlayer->GetPosition());
    }
    // Without the art there is nothing to play, but the hold is already set, so its release must
    // still be queued.
    if (!blastAnim || !m_pCharacterAnim) {
        QueueRelease(m_Sequencer);
        return;
    }
    // A looping animation would not come to an end, and a later step waits for this one to finish.
    blastAnim->SetLoop(false);
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(blastAnim, mw::HashString("BubbleBlast_Play"), 0, true));
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&SideScrollerScene::QuonAnimOnMainCharOff>(this));
    m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(
        m_pCharacterAnim, mw::HashString(direction < 1 ? "BubbleBlast_Left" : "BubbleBlast_Right"), 0, true));
    const std::uint32_t r = mw::GameHost::GetRandomU32(2);
    const GameSceneManager::StoryState* story = Story();
    const std::uint32_t theme = story ? story->m_Theme : Theme::ePark;
    const char* line = nullptr;
    if (theme == Theme::ePark || theme == Theme::eDig) line = r == 1 ? "PKQN0006" : "PKQN0006b";
    if (theme == Theme::eCity) line = r == 1 ? "PKPR0003" : "PKPR0136";
    if (line) m_Sequencer.AppendItem(NarratorLine(line));
    // Both the ride and the blast must have finished before the player reappears and is released.
    m_Sequencer.AppendItem(new mwfw::WaitOnAnimSeqItem(m_pCharacterAnim));
    m_Sequencer.AppendItem(new mwfw::WaitOnAnimSeqItem(blastAnim));
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItem<&SideScrollerScene::QuonAnimOffMainCharOn>(this));
    QueueRelease(m_Sequencer);
    // Comes after the release: the player can already move while the blast goes back to its idle
    // loop.
    m_Sequencer.AppendItem(
        mwfw::NewClassFuncSeqItemWithParam<&SideScrollerScene::SetLoopAndPlayBlastAnim>(this, mw::HashString("BubbleBlast_Idle")));
}

void SideScrollerScene::SetLoopAndPlayBlastAnim(std::uint32_t sequence) {
    if (!m_Shared.theBlastTileAnim) return;
    // Undoes the loop setting that Fire turned off for the single play.
    m_Shared.theBlastTileAnim->SetLoop(true);
    m_Shared.theBlastTileAnim->Play(sequence, 0);
}

void SideScrollerScene::WatchHiddenCollectibles(const mw::Rectangle& view) {
    // The flag limits this search to one try, so a section without hidden collectibles does not
    // walk all cells in each frame.
    if (m_HiddenCollectibles.empty() && !m_bHiddenCollectiblesSought) {
        // The section's list, when the entry did not make it.
        m_bHiddenCollectiblesSought = true;
        if (mwfw::AutomaticArena* props = GetAutomaticArena()) {
            for (mwfw::Arena* cell : props->GetCells()) {
                if (!cell) continue;
                for (mw::Agent* agent : cell->GetAgents())
                    if (HiddenCollectible* hidden = mw::TypeCast<HiddenCollectible>(agent)) m_HiddenCollectibles.push_back(hidden);
            }
        }
    }
    const std::uint32_t first = mw::HashString("FirstHC");
    for (HiddenCollectible* hidden : m_HiddenCollectibles) {
        if (!hidden) continue;
        const mw::TileAnimation* animation = hidden->GetTileAnimation();
        // IsHotspotInView is false for a null animation, so the order of the tests protects the
        // GetVisible call. Only the one named "FirstHC" can get a true value.
        hidden->m_bInView = IsHotspotInView(animation, view) && animation->GetVisible() && hidden->GetName() == first;
    }
}

void SideScrollerScene::AutoFire(Clickable* prop, const mw::Rectangle& view) {
    if (!prop) return;
    // Leaving the view arms the prop again, so it fires once for each time its hotspot comes fully
    // into view rather than in every frame.
    if (!IsHotspotInView(prop->GetTileAnimation(), view)) {
        prop->m_bAutoFired = false;
        return;
    }
    if (prop->m_bAutoFired) return;
    prop->m_bAutoFired = true;
    prop->OnClick(0);
}

void SideScrollerScene::WatchFirstTreat(const mw::Rectangle& view) {
    if (m_Shared.run->bFirstBBSighted) return;
    Collectible* treat = FindProp<Collectible>(mw::HashString("FirstBB"));
    mw::TileAnimation* animation = treat ? treat->GetTileAnimation() : nullptr;
    // A missing treat gives a null animation, for which the test is false, so the lesson simply
    // waits.
    if (!IsHotspotInView(animation, view)) return;
    m_bReachedEnd = true;
    const char* line =
        m_WorldTheme == Theme::ePark ? "PKQN0027" : (m_WorldTheme == Theme::eCity ? "PKPR0019" : "PKQN0028");
    WorldVoice::Say(m_pPlayerTalker, line, m_pPlayer->IsRightFacing(), &m_Sequencer);
    // Three rounds of highlight and normal art make the treat blink after the spoken line.
    for (int i = 0; i < 3; ++i) {
        m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(animation, mw::HashString("FoamNibs_Highlight"), 0, false));
        m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(animation, mw::HashString("FoamNibs"), 0, false));
    }
    QueueRelease(m_Sequencer);
    // From here on HintPressed may also draw the hints below eCommonHint. The flag lives in the
    // run memory and so outlasts this scene.
    m_Shared.run->bFirstBBSighted = true;
}

void SideScrollerScene::WatchFirstHiddenCollectible(const mw::Rectangle& view) {
    if (m_Shared.run->bFirstHCSighted) return;
    HiddenCollectible* hidden = FindProp<HiddenCollectible>(mw::HashString("FirstHC"));
    const mw::TileAnimation* animation = hidden ? hidden->GetTileAnimation() : nullptr;
    if (!IsHotspotInView(animation, view)) return;
    m_bReachedEnd = true;
    const bool city = m_WorldTheme == Theme::eCity;
    WorldVoice::Say(m_pPlayerTalker, city ? "PKPR0014" : "PKQN0178_b", true, &m_Sequencer);
    if (m_pForwardArrow) {
        // The arrow belongs to the overlay, which works in screen coordinates, so the world
        // position has to be converted.
        mw::Vector3 at = GetCamera().WorldToScreen(animation->GetPosition());
        at.z = mw::FixedPoint();
        m_pForwardArrow->SetPosition(at);
        m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(m_pForwardArrow, mw::HashString("Hidden"), 0, true));
    }
    QueueShow(m_pForwardArrow, true);
    m_Sequencer.AppendItem(NarratorLine(city ? "PKNA0094b" : "PKNA0094"));
    QueueShow(m_pForwardArrow, false);
    QueueRelease(m_Sequencer);
    // QueueOpening does not clear this flag as it does the one for the first treat, so starting
    // another level does not by itself repeat the lesson.
    m_Shared.run->bFirstHCSighted = true;
}

void SideScrollerScene::WatchMiniGame(const mw::Rectangle& view) {
    const GameSceneManager::StoryState* story = Story();
    if (!story) return;
    // Points at the flag of the theme whose last section is being played. It stays null for any
    // other theme or step, and the city has no entry at all.
    bool* called = nullptr;
    const std::uint32_t step = story->m_GameFlowStep;
    if (story->m_Theme == Theme::ePark && step == GameFlowStep::eParkWorld5) called = &m_bParkMiniGameCalled;
    if (story->m_Theme == Theme::eDig && step == GameFlowStep::eDigWorld5) called = &m_bDigMiniGameCalled;
    if (!called) return;
    Clickable* prop = FindProp<Clickable>(mw::HashString("MiniGame"));
    mw::TileAnimation* animation = prop ? prop->GetTileAnimation() : nullptr;
    // Out of view the flag is cleared, so the invitation is given again when the player comes
    // back.
    if (!IsHotspotInView(animation, view)) {
        *called = false;
        return;
    }
    if (*called) return;
    m_bReachedEnd = true;
    *called = true;
    animation->SetLoop(false);
    // The pointer itself tells the park from the dig, which saves a second look at the theme.
    if (called == &m_bParkMiniGameCalled) {
        WorldVoice::Say(m_pPlayerTalker, "PKQN0043", true, &m_Sequencer);
        WorldVoice::Say(m_pPlayerTalker, "PKQN0044", true, &m_Sequencer);
    } else {
        WorldVoice::Say(m_pQuonTalker, "PKQN0054", true, &m_Sequencer);
    }
    for (int i = 0; i < 3; ++i) {
        m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(animation, mw::HashString("MiniGame_Highlight"), 0, false));
        m_Sequencer.AppendItem(new mwfw::PlayAnimSequenceSeqItem(animation, mw::HashString("MiniGame_Idle"), 0, false));
    }
    QueueRelease(m_Sequencer);
}

void SideScrollerScene::WatchIdle() {
    if (m_pPlayer->GetHaltTime() <= kIdleHintMs) return;
    // Measures the next idle stretch from zero; otherwise the limit would be exceeded in each
    // following frame.
    m_pPlayer->RestartHaltTime();
    const std::uint32_t before = m_IdleHintCount;
    m_IdleHintCount = before + 1;
    // Counting from 0, the first idle stretch gives a hint, and HintPressed sets the count to 1.
    // The next two see before as 1 and 2 and stay silent; the third sees 3, and 3 % 3 == 0 gives
    // the next hint.
    if (m_IdleHintCount == 1 || before % 3 == 0) HintPressed(false);
}

void SideScrollerScene::WatchSwimByAndPopUp(mw::FixedPoint x) {
    // The done flag makes this happen once per scene, when the player reaches or passes the
    // swimmer's x.
    if (m_pSwimBy && !m_bSwimByDone && m_pSwimBy->GetPosition().x <= x) {
        m_bSwimByDone = true;
        mw::Vector3 at = m_pPlayer->GetPosition();
        at.x = m_pSwimBy->GetPosition().x;
        // Sets the player exactly level with the swimmer, since a frame's movement can carry it
        // past; y and depth are kept.
        m_pPlayer->SetPosition(at);
        m_bReachedEnd = true;
        m_pSwimBy->PlayAnim();
        // These waits have a sequencer of their own, so they do not hold up lines in m_Sequencer.
        // The release follows when both the swimmer's steps and its talker's have run out.
        m_SwimBySequencer.AppendItem(mwfw::NewClassCheckBoolFuncSeqItem<&SwimBy::IsSeqEmpty>(m_pSwimBy, true));
        m_SwimBySequencer.AppendItem(mwfw::NewClassCheckBoolFuncSeqItem<&SwimBy::IsTalkerSeqEmpty>(m_pSwimBy, true));
        QueueRelease(m_SwimBySequencer);
    }
    // Unlike the swimmer, the pop-up does not hold the player.
    if (m_pFrothdogPopup && !m_bPopupDone && m_pFrothdogPopup->GetPosition().x <= x) {
        m_bPopupDone = true;
        m_pFrothdogPopup->PlayAnim();
    }
}

// --- Input and hints --------------------------------------------------------------------------

bool SideScrollerScene::HandleInput(mwfw::ScrollerView& view) {
    const mw::Screen::MultiTouchState* touch =
        mw::FirstTouch(view.GetScreen() ? view.GetScreen() : mw::ScreenManager::Get());
    const bool pressed = touch && touch->m_bPressed;
    const bool released = touch && touch->m_bReleased;
    const bool down = touch && touch->m_bDown;
    const mw::Vector2 at = touch ? touch->m_LastPosition : mw::Vector2();

    // Handled before the tests for pause and lock further down, since the button must also work to
    // end a pause. A return value of true means that the input has been used up.
    if (m_pPauseButton) {
        if (pressed && m_pPauseButton->HitTest(at, true, true)) {
            m_pPauseButton->SetState(mwfw::Button::kTrigger);
            mwfw::SceneManager* manager = mwfw::SceneManager::sm_pInstance;
            if (IsPaused()) {
                // Paused by something else (the overlay hidden): the tap is only taken.
                if (m_pPauseOverlay && m_pPauseOverlay->GetVisible()) {
                    m_pPauseOverlay->SetVisible(false);
                    PlayNow(kPromptSound, SoundCategory::eSystem);
                    if (manager) manager->ResumeScene();
                    // The finger that ended the pause is still down. Until it is lifted its touch
                    // is swallowed, so that it does not also steer the player.
                    m_Shared.UnpauseHeld = true;
                }
                return true;
            }
            if (m_pPauseOverlay) m_pPauseOverlay->SetVisible(true);
            PlayNow(kPromptSound, SoundCategory::eSystem);
            if (manager) manager->PauseScene();
            return true;
        }
        if (released) {
            m_pPauseButton->SetState(mwfw::Button::kActive);
            m_Shared.UnpauseHeld = false;
        }
        if (down && m_Shared.UnpauseHeld) return true;
    }
    if (IsPaused() || IsInputLocked()) return false;
    if (mwfw::ScrollerScene::HandleInput(view)) return true;

    mw::Controller* controller = mw::Input::s_pInput ? mw::Input::s_pInput->GetController(0) : nullptr;
    const std::uint32_t buttons = controller ? controller->GetTriggeredButtons(mw::BUTTON_HINT | kDpadMask) : 0;
    if (buttons & mw::BUTTON_HINT) {
        HintPressed(true);
        return true;
    }
    if (buttons & kDpadMask) DPadPressed();
    // The idle watch starts again only when the child does something.
    if (m_pPlayer && ((buttons & kDpadMask) || pressed || down || released)) m_pPlayer->RestartHaltTime();

    // With the player's input disabled and no hold in force, everything below is skipped and the
    // input counts as used. Only the hint button and D-pad presses above still have an effect.
    if (m_bDisableMainCharInput && !m_bReachedEnd) return true;
    // Press and release on the button both ask for a hint; HintPressed ignores the second while
    // the first is still being processed.
    if (released && m_pHintButton && m_pHintButton->HitTest(at, true, true)) {
        m_pHintButton->SetState(mwfw::Button::kActive);
        HintPressed(true);
        return true;
    }
    if (pressed) {
        if (m_pBackButton && m_pBackButton->HitTest(at, true, true)) {
            PlayNow(kPromptSound, SoundCategory::eSystem);
            m_pBackButton->SetState(mwfw::Button::kTrigger);
            if (GameSceneManager* scenes = GameSceneManager::Get()) scenes->ExitPrompt();
            return true;
        }
        if (m_pHintButton && m_pHintButton->HitTest(at, true, true)) {
            m_pHintButton->SetState(mwfw::Button::kTrigger);
            HintPressed(true);
            return true;
        }
        // Props live in world coordinates, while the touch comes in screen coordinates.
        const mw::Vector3 world = view.GetCamera().ScreenToWorld(mw::Vector3(at.x, at.y, mw::FixedPoint()));
        mw::Entity* hit = nullptr;
        if (mwfw::AutomaticArena* props = GetAutomaticArena()) {
            for (mwfw::Arena* cell : props->GetCells()) {
                // The assignment inside the condition keeps the hit, and the search stops at the
                // first cell that has one.
                if (cell && (hit = cell->FindEntityAtPoint(mw::Vector2(world.x, world.y))) != nullptr) break;
            }
        }
        // The exact type id is compared, which is what makes the static casts below valid. Without
        // a hit the id is 0.
        const std::uint32_t kind = hit ? hit->GetTypeInfo()->id : 0;
        if (kind == Collectible::typeInfo.id) {
            // The prop answers whether it took the click. If it did, the rest of this touch
            // belongs to it and does not reach the player.
            m_Shared.bCollectibleClickHeld = static_cast<Collectible*>(hit)->OnClick();
        } else if (kind == HiddenCollectible::typeInfo.id) {
            m_Shared.bCollectibleClickHeld = static_cast<HiddenCollectible*>(hit)->OnClick();
        } else if (kind == Clickable::typeInfo.id) {
            static_cast<Clickable*>(hit)->OnClick(
                m_pPlayer ? static_cast<std::uint32_t>(m_pPlayer->GetPosition().x.ToInt()) : 0u);
            m_Shared.bCollectibleClickHeld = true;
            return true;
        }
    }
    if (released) {
        // The release that ends a click on a prop is used up here, and until it comes the branch
        // below swallows the touch as well.
        if (m_Shared.bCollectibleClickHeld) {
            m_Shared.bCollectibleClickHeld = false;
            return true;
        }
    } else if (m_Shared.bCollectibleClickHeld) {
        return true;
    }
    // No talker or no sequencer counts as idle, so a section without a voice can still be steered.
    const bool talkerIdle = !m_pPlayerTalker || !m_pPlayerTalker->GetSequencer() || m_pPlayerTalker->GetSequencer()->IsEmpty();
    // Comes down to this: a held player always gets the input, together with the flag that says
    // so; otherwise it needs enabled input and a talker that has finished speaking.
    if ((!m_bDisableMainCharInput || m_bReachedEnd) && (talkerIdle || m_bReachedEnd)) {
        if (m_pPlayer && controller) m_pPlayer->HandleInput(*controller, m_bReachedEnd);
        return false;
    }
    return true;
}

void SideScrollerScene::DPadPressed() {
    // With the sequencer empty, presses alternate: the first shows the arrow with its line, the
    // next plays a click and arms the lesson again. While steps are queued a press does neither.
    if (!m_bDPadHintShown && m_Sequencer.IsEmpty()) {
        m_bDPadHintShown = true;
        if (m_pForwardArrow) {
            // The overlay draws in screen pixels: the camera's centre is where it shows.
            const mw::Camera& camera = GetCamera();
            const mw::Vector3 centre = camera.WorldToScreen(camera.GetAbsolutePosition());
            const mw::Screen* screen = mw::ScreenManager::Get();
            const int halfHeight = screen ? screen->GetVirtualHeight() / 2 : 0;
            m_pForwardArrow->Hold(mw::HashString("Front"));
            m_pForwardArrow->SetPosition(mw::Vector3(centre.x, mw::FixedPoint(halfHeight), mw::FixedPoint()));
            m_pForwardArrow->SetVisible(true);
        }
        m_Sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem("PKNA0202", SoundCategory::eVoice, 0, false, 100));
        // Queued behind the line, so the arrow disappears when the line has been spoken.
        QueueShow(m_pForwardArrow, false);
    } else if (m_Sequencer.IsEmpty()) {
        m_bDPadHintShown = false;
        PlayNow("h_TROM_DefaultClickSfx_6", SoundCategory::eEffect);
    }
}

void SideScrollerScene::HintPressed(bool withSound) {
    // One hint at a time: the flag stays up until the step queued last in this method lowers it.
    if (m_bHintProcessing) return;
    // A hint that was asked for also restarts the count of WatchIdle, so the next idle hint comes
    // on the third idle stretch after it.
    m_IdleHintCount = 1;
    m_bHintProcessing = true;
    if (withSound)
        m_Sequencer.AppendItem(
            new mwfw::PlayStreamingSoundSeqItem("h_TROM_HintButtonSfx_6", SoundCategory::eEffect, kNarratorId, false, 100));
    std::uint32_t i = mw::GameHost::GetRandomU32(kDrawnHints);
    // Before the first treat the first draw is thrown away for one without the treats' line.
    if (!m_Shared.run->bFirstBBSighted) i = mw::GameHost::GetRandomU32(kDrawnHints - eCommonHint) + eCommonHint;
    // The hint meant for the park and the dig does not fit the city, which has its own in its
    // place.
    if (i == eParkDigHint && m_WorldTheme == Theme::eCity) i = eCityHint;
    // The remainder keeps the index inside the table whatever value was drawn.
    m_Sequencer.AppendItem(NarratorLine(sHints[i % kHintLines]));
    m_Sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&SideScrollerScene::SetHintProcessing>(this, false));
}

void SideScrollerScene::Resume() {
    m_bPaused = 0;
    // HandleInput leaves the button in its trigger state when it opens the exit prompt, so it is
    // put back here.
    if (m_pBackButton) m_pBackButton->SetState(mwfw::Button::kActive);
}

// --- What the end-of-section scripts ask of the world ------------------------------------------

mw::TileAnimation* SideScrollerScene::GetRabbitTileAnim() const {
    mw::Agent* rabbit = FindProp<mw::Agent>(mw::HashString("RabbitHideAway"));
    // Looked up as a plain agent and then cast, so an agent of that name that is no platformer
    // character gives null instead of a wrong pointer.
    mwfw::PlatformerCharacter* character = mw::TypeCast<mwfw::PlatformerCharacter>(rabbit);
    return character ? character->GetTileAnimation() : nullptr;
}

void SideScrollerScene::TriggerDinoDisco() {
    // Kept in m_Shared so that IsInDDClick can be asked afterwards whether the prop is still busy.
    m_Shared.theDD = FindProp<Clickable>(mw::HashString("DinoDisco"));
    if (m_Shared.theDD) m_Shared.theDD->OnClick(0);
    else mw::AutomationPrintf("SideScrollerScene: the section has no DinoDisco\n");
}

void SideScrollerScene::TriggerFrothdogSlide() {
    // Uses the same pointer as TriggerDinoDisco, so IsInDDClick answers for whichever of the two
    // was triggered last.
    m_Shared.theDD = FindProp<Clickable>(mw::HashString("EndSlide"));
    if (m_Shared.theDD) m_Shared.theDD->OnClick(0);
    else mw::AutomationPrintf("SideScrollerScene: the section has no EndSlide\n");
}

// False when nothing has been triggered or the prop was not found, so a script that waits for the
// click to end does not wait for a missing prop.
bool SideScrollerScene::IsInDDClick() { return m_Shared.theDD && m_Shared.theDD->m_bInClick; }

} // namespace game
