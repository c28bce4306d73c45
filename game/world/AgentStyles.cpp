#include "game/world/AgentStyles.h"

#include <cstring>

#include "engine/core/HashString.h"

namespace game {

namespace {

constexpr std::uint32_t H(const char* name) { return mw::HashConst(name); }
constexpr std::uint32_t kType = H("type");
constexpr std::uint32_t kDepth = H("d");

} // namespace

// The pairs of the styles below, in their order.
const mw::KeyValuePair g_StyleAttributes[] = {
    {kDepth, 0}, // StarPickup
    {kType, H("FoamNibs")}, {kDepth, 0}, // FoamNibs
    {kDepth, 0}, // Park_Items
    {kDepth, 0}, // City_Items
    {kDepth, 0}, // DinoDig_Items
    {kDepth, 0}, // Souvenirs
    {kDepth, 0}, // Park_HiddenCollectable
    {kDepth, 0}, // City_HiddenCollectable
    {kDepth, 0}, // DinoDig_HiddenCollectable
    {kType, H("BubbleBlast")}, {kDepth, 1}, // BubbleBlast
    {kType, H("PopUp")}, {kDepth, 0}, // Frothdog
    {kType, H("SwimBy")}, {kDepth, 0}, // Pelo
    {kType, H("SwimBy")}, {kDepth, 0}, // Ysra
    {kType, H("SwimBy")}, {kDepth, 0}, // Bezzo
    {kType, H("SwimBy")}, {kDepth, 0}, // Lumsa
    {kType, H("Rabbit")}, {kDepth, 1}, // Rabbit
    {kType, H("Sprinkler")}, {kDepth, 1}, // Sprinkler
    {kType, H("Fence")}, {kDepth, 1}, // Fence
    {kType, H("RecycleBin")}, {kDepth, 1}, // RecycleBin
    {kType, H("GoldenPuppy")}, {kDepth, 1}, // GoldenPuppy
    {kType, H("Slide")}, {kDepth, 1}, // EndSlide
    {kType, H("MiniGame")}, {kDepth, 1}, // Park_MiniGame
    {kType, H("FireHydrant")}, {kDepth, 1}, // FireHydrant
    {kType, H("TrafficLight")}, {kDepth, 1}, // TrafficLight
    {kType, H("Mailbox")}, {kDepth, 1}, // Mailbox
    {kType, H("Awning")}, {kDepth, 1}, // Awning
    {kType, H("Manhole")}, {kDepth, 1}, // Manhole
    {kType, H("Pretzel")}, {kDepth, 1}, // Pretzel
    {kType, H("Hole")}, {kDepth, 1}, // Hole
    {kType, H("Finale")}, {kDepth, 1}, // DinoDisco
    {kType, H("EggRock")}, {kDepth, 1}, // EggRock
    {kType, H("Tent")}, {kDepth, 1}, // Tent
    {kType, H("PileOBones")}, {kDepth, 1}, // PileOBones
    {kType, H("MiniGame")}, {kDepth, 1}, // Dino_MiniGame
    {kType, H("Ladder")}, {kDepth, 2}, // Ladder
};
const std::uint32_t g_StyleAttributeCount = sizeof(g_StyleAttributes) / sizeof(g_StyleAttributes[0]);

// {pairs, count, id, animation data}
const mw::AgentStyle g_AgentStyles[kAgentStyleCount] = {
    {g_StyleAttributes + 0, 1, 1, "StarPickup"}, // collectible, the default art
    {g_StyleAttributes + 1, 2, 2, "FoamNibs"}, // collectible: the pet's treats
    {g_StyleAttributes + 3, 1, 3, "Park_Items"}, // collectibles of the park
    {g_StyleAttributes + 4, 1, 4, "City_Items"}, // collectibles of the city
    {g_StyleAttributes + 5, 1, 5, "DinoDig_Items"}, // collectibles of the dino dig
    {g_StyleAttributes + 6, 1, 6, "Souvenirs"}, // collectibles of the downloaded packs
    {g_StyleAttributes + 7, 1, 7, "Park_HiddenCollectable"}, // hidden collectible covers of the park
    {g_StyleAttributes + 8, 1, 8, "City_HiddenCollectable"}, // hidden collectible pots of the city
    {g_StyleAttributes + 9, 1, 9, "DinoDig_HiddenCollectable"}, // hidden collectible mounds of the dig
    {g_StyleAttributes + 10, 2, 10, "BubbleBlast"}, // bubble blast
    {g_StyleAttributes + 12, 2, 11, "Frothdog"}, // the pet's pop-up (and its cut-scene art)
    {g_StyleAttributes + 14, 2, 12, "Pelo"}, // swim-by
    {g_StyleAttributes + 16, 2, 13, "Ysra"}, // swim-by
    {g_StyleAttributes + 18, 2, 14, "Bezzo"}, // swim-by
    {g_StyleAttributes + 20, 2, 15, "Lumsa"}, // swim-by
    {nullptr, 0, 16, "MrTrumbal_NIS"}, // end-of-section character
    {nullptr, 0, 17, "Pirra_NIS"}, // end-of-section character
    {nullptr, 0, 18, "Quon_NIS"}, // end-of-section character
    {g_StyleAttributes + 22, 2, 19, "Rabbit"}, // clickable: the park's rabbit that hides away
    {g_StyleAttributes + 24, 2, 20, "Sprinkler"}, // clickable, park
    {g_StyleAttributes + 26, 2, 21, "Fence"}, // clickable, park
    {g_StyleAttributes + 28, 2, 22, "RecycleBin"}, // clickable, park
    {g_StyleAttributes + 30, 2, 23, "GoldenPuppy"}, // clickable, park (also holds the statue)
    {g_StyleAttributes + 32, 2, 24, "EndSlide"}, // clickable, park: the slide of the finale
    {g_StyleAttributes + 34, 2, 25, "Park_MiniGame"}, // clickable, park: the way to the shell game
    {g_StyleAttributes + 36, 2, 26, "FireHydrant"}, // clickable, city
    {g_StyleAttributes + 38, 2, 27, "TrafficLight"}, // clickable, city
    {g_StyleAttributes + 40, 2, 28, "Mailbox"}, // clickable, city
    {g_StyleAttributes + 42, 2, 29, "Awning"}, // clickable, city
    {g_StyleAttributes + 44, 2, 30, "Manhole"}, // clickable, city
    {g_StyleAttributes + 46, 2, 31, "Pretzel"}, // clickable, city
    {g_StyleAttributes + 48, 2, 32, "Hole"}, // clickable, dig
    {g_StyleAttributes + 50, 2, 33, "DinoDisco"}, // clickable, dig: the finale's dancing bones
    {g_StyleAttributes + 52, 2, 34, "EggRock"}, // clickable, dig
    {g_StyleAttributes + 54, 2, 35, "Tent"}, // clickable, dig
    {g_StyleAttributes + 56, 2, 36, "PileOBones"}, // clickable, dig
    {g_StyleAttributes + 58, 2, 37, "Dino_MiniGame"}, // clickable, dig: the way to the fossil pairs
    {g_StyleAttributes + 60, 2, 38, "Ladder"}, // clickable, every theme
};

std::uint32_t FindAgentStyleId(const char* name) {
    if (!name) return 0;
    for (const mw::AgentStyle& style : g_AgentStyles)
        if (std::strncmp(style.name, name, sizeof(style.name)) == 0) return style.styleId;
    return 0;
}

} // namespace game
