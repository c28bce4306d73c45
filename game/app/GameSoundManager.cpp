/*
 * Builds the game's one sound manager: its categories with their slot counts, four playing rules
 * and a bank of resident effects. Create makes it once and stores it in the engine's global
 * pointer, through which the rest of the game reaches it. The constructor sets up the categories
 * first, then adds the rules, then loads the effects. The rules are members of this class while
 * the base manager holds pointers to them, so the destructor has to take them out again before the
 * members go.
 */
#include "game/app/GameSoundManager.h"

#include "engine/sound/MemorySound.h"
#include "framework/level/SoundAgent.h"
#include "framework/sound/FrameworkSoundType.h"

namespace game {

// The framework's level sound agents cannot name the title's categories: they play in the
// one kept for them.
static_assert(mwfw::SoundAgent::kCategory == SoundCategory::eLevelSound, "the level sound agents' category");

namespace {

// Above the default 100, so a resident effect replaces the oldest sound of a full
// category up to its own priority.
const std::uint32_t kResidentPriority = 301;

} // namespace

// In id order, as Initialise is given them.
const GameSoundManager::CategorySlots GameSoundManager::s_Categories[SoundCategory::eNumCategories] = {
    {SoundCategory::eSkip, 1},
    {SoundCategory::eVoice, 1},
    {SoundCategory::eSpare2, 2},
    {SoundCategory::eSilent3, 0},
    {SoundCategory::eLevelSound, 0},
    {SoundCategory::eSilent5, 0},
    {SoundCategory::eSpare6, 1},
    {SoundCategory::eMenuEffect, 2},
    {SoundCategory::eClick, 1},
    {SoundCategory::eSpare9, 1},
    {SoundCategory::eEffect, 3},
    {SoundCategory::eSystem, 1},
    {SoundCategory::eStylus, 1},
};

// The names handed to the resident bank one by one, in this order. The array's size is fixed by
// kResidentSFXCount, so the two must change together: a name too many does not compile, while one
// too few leaves a null pointer at the end that the load loop would pass on as a name.
const char* const GameSoundManager::s_ResidentSFX[kResidentSFXCount] = {
    "SFX_BubbleTransition", "SFX_FrDogWhimper", "SFX_BigDogBark", "SFX_CatClam", "SFX_CowClam",
    "SFX_BluebirdSong", "SFX_BinSwapPaper", "SFX_BinSwapGlass", "SFX_BinLaaaDin", "SFX_SlideSwish",
    "SFX_FrDogBarks", "SFX_FrDogHappyBarks", "SFX_FrDogDigs", "SFX_FrDogBites", "SFX_FrDogTrick_01A",
    "SFX_FrDogTrick_01B", "SFX_FrDogTrick_02", "SFX_FrDogTrick_03", "SFX_FenceScaleUp", "SFX_FenceScaleDown",
    "SFX_FenceScaleShave", "SFX_BirdChirps", "SFX_BunnyHops", "SFX_SquirrelChatters", "SFX_FoamNibSparkle",
    "SFX_BubblePops", "SFX_BallRoll", "SFX_BubbleBlast", "SFX_ClamHonk", "SFX_EggCrack_01", "SFX_EggCrack_02",
    "SFX_EggCrack_03", "SFX_FireHydrant", "SFX_Flagpole_01", "SFX_Flagpole_02", "SFX_Hopscotch_01",
    "SFX_Hopscotch_02", "SFX_Hopscotch_03", "SFX_PigeonPeck", "SFX_PuppySwing", "SFX_SprinklerRainbow",
    "SFX_SquirrelJuggle", "SFX_SquirrelJuggleBonks", "SFX_TrafficLight_01", "SFX_TrafficLight_02",
    "SFX_BallBounce", "SFX_BallDeflate", "SFX_BaritoneBird", "SFX_CrabSeed", "SFX_RockSparkles_01",
    "SFX_RockSparkles_02", "SFX_RockSparkles_03", "SFX_RockSparkles_04", "SFX_RockSparkles_05",
    "SFX_RockSparkles_06", "SFX_RockSparkles_07", "SFX_RockSparkles_08", "SFX_SqueakyBone", "SFX_SwimKol",
    "SFX_FountainStreamers", "SFX_FountainBubbles", "SFX_FountainSquirt", "SFX_SillyStatue_01",
    "SFX_SillyStatue_02", "SFX_SillyStatue_03", "SFX_FunkyPigeon", "SFX_BirdbathSnorkel",
    "SFX_BirdbathPeriscope", "SFX_KiteFlight", "SFX_DinoRoar", "SFX_GroovyPretzel", "SFX_CopSiren",
    "SFX_MapOpens", "SFX_SubtleSparkle", "SFX_ElevatorDing", "SFX_BusHorn", "SFX_CashRegister",
    "SFX_LibraryShush", "SFX_PretzelCart", "SFX_RestaurantClatter", "SFX_TrainHorn", "SFX_MarimbaBones01",
    "SFX_MarimbaBones02", "SFX_MarimbaBones03", "SFX_WheelbarrowRace", "SFX_EscalatorLadder",
    "SFX_ShuffleLadder", "SFX_PolkaLadder", "SFX_TentColourClick01", "SFX_TentColourClick02",
    "SFX_TentColourClick03", "SFX_DustTornado", "SFX_DinoYawn", "SFX_DinoBites", "SFX_DinoWhistle",
    "SFX_BonesAssemble", "SFX_Brushing_01", "SFX_Brushing_02", "SFX_Reveal_01", "SFX_Reveal_02", "SFX_Fanfare",
    "SFX_ShellScramble", "SFX_Digging", "SFX_FillingNoMatch", "SFX_FillingYesMatch", "SFX_MailboxTreasure",
    "SFX_MailboxCake", "SFX_MailboxDryer", "SFX_WhirlyPretzel", "SFX_TwirlyPretzel", "SFX_ClamHorn",
    "SFX_JackhammerCrabs", "SFX_SewerBoat", "SFX_RevealRoar", "SFX_PlantBubbles", "SFX_ClamLaugh",
    "SFX_ClamRooster", "SFX_EggRock_A", "SFX_EggRock_B", "SFX_Hopscotch_B", "SFX_AwningBall", "SFX_AwningReset",
    "SFX_ManholeCover", "SFX_PileOBones", "SFX_DinoDiscoFinale", "SFX_SquirrelHole", "SFX_PaleoCrabs_01",
    "SFX_PaleoCrabs_02", "SFX_PaleoCrabs_03", "SFX_BunnyTree_01", "SFX_BunnyTree_02", "SFX_BunnyTree_03",
    "SFX_BunnyTree_04", "SFX_FrDogMuffledBark", "SFX_BottleDrop", "SFX_FrDogCrumb", "SFX_FrDogSnatch",
};

void GameSoundManager::Create() {
    // A manager that already exists is kept, so a repeated call changes nothing.
    if (mw::SoundManager::sm_pInstance) return;
    // The constructor, with the loading of the resident effects, has finished before this
    // assignment is made.
    mw::SoundManager::sm_pInstance = new GameSoundManager();
}

GameSoundManager::GameSoundManager() : m_ResidentSFX(0, "Audio/Memory/") {
    std::uint32_t ids[SoundCategory::eNumCategories];
    std::uint32_t slots[SoundCategory::eNumCategories];
    // Splits the table into the two parallel arrays Initialise takes, so that entry i of both
    // describes the same category: i = 10 gives eEffect with 3 slots.
    for (std::uint32_t i = 0; i < SoundCategory::eNumCategories; ++i) {
        ids[i] = s_Categories[i].id;
        slots[i] = s_Categories[i].slots;
    }
    Initialise(SoundCategory::eNumCategories, ids, slots);
    // These are addresses of members, not of heap objects. A rule added here needs a matching
    // RemoveRule in the destructor.
    AddRule(&m_OverrideSameRule);
    AddRule(&m_OverrideAnyRule);
    AddRule(&m_DuckRule);
    AddRule(&m_RestoreRule);
    LoadResidentSFX();
}

// The body runs before the members are destroyed, and the base manager's destructor runs after
// them. A rule still registered by then would leave the base with a pointer to a dead object.
GameSoundManager::~GameSoundManager() {
    // The rules live here: the manager part must not delete them.
    RemoveRule(&m_OverrideSameRule);
    RemoveRule(&m_OverrideAnyRule);
    RemoveRule(&m_DuckRule);
    RemoveRule(&m_RestoreRule);
    // Done while the base manager is still whole, as its own destructor comes later.
    UnloadResidentSFX();
}

void GameSoundManager::LoadResidentSFX() {
    for (const char* name : s_ResidentSFX) {
        // A name for which Load gives null is passed over without a message, and the loop goes on
        // with the next one.
        if (mw::MemorySound* sound = m_ResidentSFX.Load(name)) {
            sound->SetType(mwfw::FrameworkSoundType::Action);
            // Set on the loaded sound itself, once, so a resident effect has this priority before
            // anything plays it.
            sound->SetPriority(kResidentPriority);
        }
    }
}

// Empties the bank in one call; the loader keeps no sound pointers of its own that would need
// clearing too.
void GameSoundManager::UnloadResidentSFX() {
    m_ResidentSFX.Unload();
}

} // namespace game
