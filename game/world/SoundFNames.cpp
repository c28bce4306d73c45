/*
 * Supplies a fixed table of sound and voice clip names, kept as plain string literals. An entry is
 * known by its text, while its position sets when a front-to-back search meets it. Nothing here
 * changes at run time and the pointers are constant-initialized, so the table can be read at any
 * moment, even from another static constructor.
 */
#include "game/world/SoundFNames.h"

namespace game {

// The size comes from kSoundFNameCount, so adding a name means raising that constant too: 113
// names against 112 would not compile, while 111 would leave a null pointer in the last slot,
// index 111. The extern declaration in the header gives this const array external linkage; without
// it the definition would be private to this file.
const char* const soundfnames[kSoundFNameCount] = {
    "SFX_BigDogBark", "SFX_CatClam", "SFX_CowClam", "SFX_BluebirdSong", "SFX_BinSwapPaper",
    "SFX_BinSwapGlass", "SFX_BinLaaaDin", "SFX_SlideSwish", "SFX_FroDogHappyBarks", "SFX_FenceScaleUp",
    "SFX_FenceScaleDown", "SFX_FenceScaleShave", "SFX_BallRoll", "SFX_BubbleBlast", "SFX_ClamHonk",
    "SFX_EggCrack_01", "SFX_EggCrack_02", "SFX_EggCrack_03", "SFX_FireHydrant", "SFX_Flagpole_01",
    "SFX_Flagpole_02", "SFX_Hopscotch_01", "SFX_Hopscotch_02", "SFX_Hopscotch_03", "SFX_PigeonPeck",
    "SFX_PuppySwing", "SFX_SprinklerRainbow", "SFX_SquirrelJuggle", "SFX_SquirrelJuggleBonks",
    "SFX_TrafficLight_01", "SFX_TrafficLight_02", "SFX_BallBounce", "SFX_BallDeflate", "SFX_BaritoneBird",
    "SFX_CrabSeed", "SFX_RockSparkles_01", "SFX_RockSparkles_02", "SFX_RockSparkles_03",
    "SFX_RockSparkles_04", "SFX_RockSparkles_05", "SFX_RockSparkles_06", "SFX_RockSparkles_07",
    "SFX_RockSparkles_08", "SFX_SqueakyBone", "SFX_SwimKol", "SFX_FountainStreamers", "SFX_FountainBubbles",
    "SFX_FountainSquirt", "SFX_SillyStatue_01", "SFX_SillyStatue_02", "SFX_SillyStatue_03",
    "SFX_FunkyPigeon", "SFX_BirdbathSnorkel", "SFX_BirdbathPeriscope", "SFX_KiteFlight", "PKPR0015",
    "PKVK0002", "PKVK0003", "PKPR0016", "PKQN0021", "PKQN0022", "PKQN0023", "PKQN0024", "SFX_DinoRoar",
    "PKQN0173", "SFX_GroovyPretzel", "SFX_CopSiren", "SFX_MarimbaBones01", "SFX_MarimbaBones02",
    "SFX_MarimbaBones03", "SFX_WheelbarrowRace", "SFX_EscalatorLadder", "SFX_ShuffleLadder",
    "SFX_PolkaLadder", "SFX_TentColourClick01", "SFX_TentColourClick02", "SFX_TentColourClick03",
    "SFX_DustTornado", "SFX_DinoYawn", "SFX_DinoBites", "SFX_DinoWhistle", "SFX_SqueekyBone",
    "SFX_BonesAssemble", "SFX_Brushing_01", "SFX_Brushing_02", "SFX_Reveal_01", "SFX_Reveal_02",
    "SFX_MailboxTreasure", "SFX_MailboxCake", "SFX_MailboxDryer", "SFX_WhirlyPretzel", "SFX_TwirlyPretzel",
    "SFX_ClamHorn", "SFX_JackhammerCrabs", "SFX_SewerBoat", "SFX_RevealRoar", "SFX_BunnyHops",
    "SFX_PlantBubbles", "SFX_ClamLaugh", "SFX_ClamRooster", "SFX_EggRock_A", "SFX_EggRock_B",
    "SFX_Hopscotch_B", "SFX_AwningBall", "SFX_AwningReset", "SFX_ManholeCover", "SFX_PileOBones",
    "SFX_DinoDiscoFinale", "SFX_SquirrelHole", "SFX_PaleoCrabs_01", "SFX_PaleoCrabs_02", "SFX_PaleoCrabs_03"};

} // namespace game
