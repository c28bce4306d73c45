#ifndef TESTS_GAME_WORLD_WORLDART_H
#define TESTS_GAME_WORLD_WORLDART_H

// The placeholder title's art, sounds and lines for the world's sections, as the game's
// run writes them (testsupport::WritePlaceholderAssets), without the sections' own level
// and background files.

#include <string>
#include <vector>

namespace worldtest {

inline const std::vector<std::string>& PlaceholderWorldArt() {
    static const std::vector<std::string> art = {
        // The player, the talkers and the scene's own animations, buttons, water and music.
        "Quon", "Pirra", "Quon_GestureLib", "Pirra_GestureLib", "LipFlap", "MrTrumbal", "MrTrumbal_LipFlap", "VinKel",
        "VinKel_LipFlap", "FoamNibs_Tally", "PuppyPark_Collectables_Tally", "City_Collectables_Tally",
        "DinoDig_Collectables_Tally", "water", "MUS_Pokol_PupPark", "MUS_Pokol_BubCity", "MUS_Pokol_Dinos",
        "SFX_BubbleBlast", "SFX_Limit", "Quon_Anims", "Pirra_Anims", "ForwardArrow", "Park_Collectables",
        "City_Collectables", "Dino_Collectables", "BackButton", "HintButton", "PauseButton", "PauseOverlay",
        // The openings and greetings.
        "PKQN0001", "PKQN0002", "PKQN0003", "PKQN0004", "PKPR0001", "PKNA0350", "PKNA0351", "PKNA0352", "PKNA0092",
        "PKNA0092b", "PKNA0093", "PKNA0093b", "PKQN0260", "PKQN0261", "PKQN0262", "PKQN0263", "PKPR0260",
        "PKPR0261", "PKPR0262", "PKPR0263", "PKQN0264", "PKQN0265", "PKQN0266", "PKQN0267",
        // The props the sections place, by style, with the collectibles' overlays and covers.
        "StarPickup", "FoamNibs", "Park_Items", "City_Items", "DinoDig_Items", "Park_HiddenCollectable",
        "City_HiddenCollectable", "DinoDig_HiddenCollectable", "HiddenCollectable", "Dino_HiddenCollectable",
        "BubbleFlourish", "SparklesCollectable", "BubbleBlast", "Frothdog", "Pelo", "Ysra", "Bezzo", "Lumsa",
        "MrTrumbal_NIS", "Pirra_NIS", "Quon_NIS", "Rabbit", "Sprinkler", "Fence", "RecycleBin", "GoldenPuppy",
        "EndSlide", "Park_MiniGame", "FireHydrant", "TrafficLight", "Mailbox", "Awning", "Manhole", "Pretzel", "Hole",
        "DinoDisco", "EggRock", "Tent", "PileOBones", "Dino_MiniGame", "Ladder"};
    return art;
}

} // namespace worldtest

#endif
