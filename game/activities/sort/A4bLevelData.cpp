/*
 * Chooses what a sorting round contains: up to three bins and a short random list of items that
 * belong to the theme and level. The constructor does all the choosing: it reads theme and level
 * from the story, fills a list of candidate ids, shuffles it and keeps the first few. The
 * accessors at the end translate ids and bins into art and voice names through fixed tables. Those
 * tables are indexed by the enums, so their order and the enums' order must change together.
 */
#include "game/activities/sort/A4bLevelData.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/core/GameHost.h"
#include "engine/core/RandomExhaustiveList.h"
#include "game/save/Theme.h"
#include "game/scenes/GameSceneManager.h"

namespace game {

namespace {

typedef A4bAnswerChoice C;

const char* const kPark = "A4b_ParkQuestions";
const char* const kDino = "A4b_DinoQuestions";

// Indexed by ItemID. Two places also rely on runs of neighbouring ids: each tray's three fossils
// must be adjacent, and the recycling items must be followed directly by the compost items,
// because the park's last level takes both as one range.
const A4bItemRow kItems[ItemID::eCount] = {
    {kPark, "JuiceBottle", "PKPR0084", C::eRecycle},
    {kPark, "PaperBag", "PKPR0085", C::eRecycle},
    {kPark, "CerealBox", "PKPR0086", C::eRecycle},
    {kPark, "CrackerBox", "PKPR0087", C::eRecycle},
    {kPark, "MilkJug", "PKPR0088", C::eRecycle},
    {kPark, "YogurtContainer", "PKPR0089", C::eRecycle},
    {kPark, "SodaCan", "PKPR0090", C::eRecycle},
    {kPark, "AluminumFoil", "PKPR0091", C::eRecycle},
    {kPark, "SoupCan", "PKPR0092", C::eRecycle},
    {kPark, "AppleCore", "PKPR0093", C::eCompost},
    {kPark, "EggShells", "PKPR0094", C::eCompost},
    {kPark, "TeaBags", "PKPR0095", C::eCompost},
    {kPark, "BananaPeel", "PKPR0096", C::eCompost},
    {kPark, "OrangePeel", "PKPR0097", C::eCompost},
    {kPark, "CarrotTop", "PKPR0098", C::eCompost},
    {kPark, "OldFlowers", "PKPR0099", C::eCompost},
    {kPark, "FallenLeaves", "PKPR0100", C::eCompost},
    {kPark, "DamagedBicycleTire", "PKPR0101", C::eTrash},
    {kPark, "RuinedBaseballCap", "PKPR0102", C::eTrash},
    {kPark, "Bone", "PKPR0103", C::eTrash},
    {kPark, "Feather", "PKPR0104", C::eTrash},
    {kPark, "BrokenMirror", "PKPR0105", C::eTrash},
    {kPark, "EmptyAerosolSprayCan", "PKPR0106", C::eTrash},
    {kPark, "CandyWrapper", "PKPR0142_b", C::eTrash},
    {kDino, "BoneFossil1", "PKPR0107", C::eBoneTray},
    {kDino, "BoneFossil2", "PKPR0107", C::eBoneTray},
    {kDino, "BoneFossil3", "PKPR0107", C::eBoneTray},
    {kDino, "ToothFossil1", "PKPR0108", C::eToothTray},
    {kDino, "ToothFossil2", "PKPR0108", C::eToothTray},
    {kDino, "ToothFossil3", "PKPR0108", C::eToothTray},
    {kDino, "LeafFossil1", "PKPR0109", C::ePlantTray},
    {kDino, "LeafFossil2", "PKPR0109", C::ePlantTray},
    {kDino, "LeafFossil3", "PKPR0109", C::ePlantTray},
    {kDino, "EggFossil1", "PKPR0111", C::eEggTray},
    {kDino, "EggFossil2", "PKPR0111", C::eEggTray},
    {kDino, "EggFossil3", "PKPR0111", C::eEggTray},
    {kDino, "NestFossil1", "PKPR0112", C::eNestTray},
    {kDino, "NestFossil2", "PKPR0112", C::eNestTray},
    {kDino, "NestFossil3", "PKPR0112", C::eNestTray},
    {kDino, "FootprintFossil1", "PKPR0113", C::eFootTray},
    {kDino, "FootprintFossil2", "PKPR0113", C::eFootTray},
    {kDino, "FootprintFossil3", "PKPR0113", C::eFootTray},
};

// The art sequence of a bin and its two voice lines, one to introduce it and one to name it.
struct BinRow {
    const char* sequence;
    const char* intro;
    const char* name;
};

// Sized by eNone, which therefore has to follow each real bin in the enum and has no row itself.
const BinRow kBins[C::eNone] = {
    {"Recycle", "PKPR0073", "PKPR0243"},   {"Trash", "PKPR0074", "PKPR0244"},
    {"Compost", "PKPR0075", "PKPR0245"},   {"BoneTray", "PKPR0078", "PKPR0266"},
    {"ToothTray", "PKPR0079", "PKPR0267"}, {"PlantTray", "PKPR0080", "PKPR0268"},
    {"NestTray", "PKPR0081", "PKPR0269"},  {"EggTray", "PKPR0082", "PKPR0264"},
    {"FootTray", "PKPR0083", "PKPR0265"},
};

// A value with no row of its own reads as the bone tray.
const BinRow& Bin(A4bAnswerChoice::eChoice choice) {
    // The fallback also covers eNone, which the dig's first level leaves in its third place.
    return kBins[choice < C::eNone ? choice : C::eBoneTray];
}

// Has to match the length of each fossil run in the item table; a larger value would pull in the
// next tray's fossils.
const std::uint32_t kFossilsPerTray = 3;

// The first fossil of each tray's three, in id order.
ItemID::eItemID FirstFossil(A4bAnswerChoice::eChoice tray) {
    switch (tray) {
    case C::eBoneTray: return ItemID::eBoneFossil1;
    case C::eToothTray: return ItemID::eToothFossil1;
    case C::ePlantTray: return ItemID::eLeafFossil1;
    case C::eEggTray: return ItemID::eEggFossil1;
    case C::eNestTray: return ItemID::eNestFossil1;
    // The foot tray has no case of its own, and a value that is not a fossil tray ends here as
    // well.
    default: return ItemID::eFootprintFossil1;
    }
}

// For the tooth tray this adds the ids of ToothFossil1, ToothFossil2 and ToothFossil3, counting up
// from the first.
void CollectTray(A4bAnswerChoice::eChoice tray, mw::RandomExhaustiveList<ItemID::eItemID>& ids) {
    const std::uint32_t first = FirstFossil(tray);
    for (std::uint32_t id = first; id < first + kFossilsPerTray; ++id) ids.Add(static_cast<ItemID::eItemID>(id));
}

} // namespace

// The bins set here are the park's and stay for each of its levels; only the dig replaces them. A
// theme other than the dig counts as the park, and a level other than 1 or 2 is handled as the
// hardest one.
A4bLevelData::A4bLevelData() : m_Bins{C::eTrash, C::eRecycle, C::eCompost}, m_LogId(0), m_bDig(0) {
    std::uint32_t theme = Theme::ePark;
    std::uint32_t level = 1;
    if (GameSceneManager* scenes = GameSceneManager::Get()) {
        theme = scenes->Story().m_Theme;
        level = scenes->Story().m_Level;
    } else {
        mw::AutomationPrintf("A4bLevelData: no game scene manager; a park round at level 1\n");
    }

    mw::RandomExhaustiveList<ItemID::eItemID> ids;
    // Every park round uses three items; the dig sets its own number below.
    std::size_t count = 3;
    if (theme == Theme::eDig) {
        m_bDig = 1;
        if (level == 1) {
            // The draw gives 0 or 1, so bones and teeth are equally likely to join the plant tray.
            const bool bones = mw::GameHost::GetRandomU32(2) == 1;
            m_Bins[0] = bones ? C::eBoneTray : C::eToothTray;
            CollectTray(m_Bins[0], ids);
            m_Bins[1] = C::ePlantTray;
            CollectTray(C::ePlantTray, ids);
            m_Bins[2] = C::eNone;
            m_LogId = kDigLevel1LogId;
            // Four of the six collected fossils are used. A tray supplies at most three, so both
            // trays get at least one.
            count = 4;
        } else {
            mw::RandomExhaustiveList<A4bAnswerChoice::eChoice> trays;
            if (level == 2) {
                // Exactly as many trays as places, so the shuffle below only changes which place
                // each one takes.
                for (C::eChoice t : {C::eEggTray, C::eFootTray, C::eNestTray}) trays.Add(t);
                m_LogId = kDigLevel2LogId;
            } else {
                // Six trays for three places: the shuffle decides which three are in the round.
                for (C::eChoice t : {C::ePlantTray, C::eBoneTray, C::eToothTray, C::eFootTray, C::eEggTray, C::eNestTray})
                    trays.Add(t);
                m_LogId = kDigLevel3LogId;
            }
            trays.Shuffle();
            for (int slot = 0; slot < kSlots; ++slot) {
                m_Bins[slot] = trays.GetItems()[slot];
                // Fossils are collected only for trays that were chosen, so each item has a bin on
                // screen to go to.
                CollectTray(m_Bins[slot], ids);
            }
            // Six of nine fossils are used, so at least two of the three trays get something, but
            // the third may stay empty.
            count = 6;
        }
        m_QuestionVo = "PKPR0077";
    } else {
        typedef ItemID I;
        // Three recycling and three trash items. The compost bin is still shown, though nothing in
        // this list belongs in it.
        static const I::eItemID kLevel1[] = {I::eMilkJug, I::eJuiceBottle, I::eYogurtContainer,
                                             I::eDamagedBicycleTire, I::eRuinedBaseballCap, I::eCandyWrapper};
        // Three recycling and two trash items, so a round of three can lack trash but has at least
        // one item to recycle.
        static const I::eItemID kLevel2[] = {I::eSodaCan, I::eAluminumFoil, I::eSoupCan, I::eBone, I::eFeather};
        if (level == 1) {
            for (I::eItemID id : kLevel1) ids.Add(id);
            m_LogId = kParkLevel1LogId;
        } else if (level == 2) {
            for (I::eItemID id : kLevel2) ids.Add(id);
            m_LogId = kParkLevel2LogId;
        } else {
            // Every recycling and compost item, then the two trash items no other level has.
            for (std::uint32_t id = I::eJuiceBottle; id <= I::eFallenLeaves; ++id) ids.Add(static_cast<I::eItemID>(id));
            // The range above gives 17 ids and these two make 19. Three are drawn, so a round may
            // have no trash at all.
            ids.Add(I::eBrokenMirror);
            ids.Add(I::eEmptyAerosolSprayCan);
            m_LogId = kParkLevel3LogId;
        }
        m_QuestionVo = "PKPR0072";
    }
    ids.Shuffle();
    // Taking the front of a shuffled list of distinct ids gives a random choice without repeats.
    // The list must hold at least count ids; the shortest one has five for a count of three.
    m_Items.assign(ids.GetItems().begin(), ids.GetItems().begin() + count);
}

A4bLevelData::~A4bLevelData() {}

// An id outside the table reads as the first row, the juice bottle, so the returned reference is
// valid for any id.
const A4bItemRow& A4bLevelData::ItemRow(std::uint32_t id) { return kItems[id < ItemID::eCount ? id : 0]; }

std::string A4bLevelData::BinSequence(A4bAnswerChoice::eChoice choice) { return Bin(choice).sequence; }

std::string A4bLevelData::BinIntroVo(A4bAnswerChoice::eChoice choice) { return Bin(choice).intro; }

std::string A4bLevelData::BinNameVo(A4bAnswerChoice::eChoice choice) { return Bin(choice).name; }

} // namespace game
