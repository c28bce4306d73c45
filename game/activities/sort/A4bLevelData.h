#ifndef GAME_A4BLEVELDATA_H
#define GAME_A4BLEVELDATA_H

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The bins of the park and the fossil trays of the dig.
struct A4bAnswerChoice {
    enum eChoice : std::uint32_t {
        eRecycle = 0,
        eTrash = 1,
        eCompost = 2,
        eBoneTray = 3,
        eToothTray = 4,
        ePlantTray = 5,
        eNestTray = 6,
        eEggTray = 7,
        eFootTray = 8,
        eNone = 9
    };
};

// The 42 things that can be sorted: 24 pieces of park litter, then 18 fossils.
struct ItemID {
    enum eItemID : std::uint32_t {
        eJuiceBottle = 0,
        ePaperBag = 1,
        eCerealBox = 2,
        eCrackerBox = 3,
        eMilkJug = 4,
        eYogurtContainer = 5,
        eSodaCan = 6,
        eAluminumFoil = 7,
        eSoupCan = 8,
        eAppleCore = 9,
        eEggShells = 10,
        eTeaBags = 11,
        eBananaPeel = 12,
        eOrangePeel = 13,
        eCarrotTop = 14,
        eOldFlowers = 15,
        eFallenLeaves = 16,
        eDamagedBicycleTire = 17,
        eRuinedBaseballCap = 18,
        eBone = 19,
        eFeather = 20,
        eBrokenMirror = 21,
        eEmptyAerosolSprayCan = 22,
        eCandyWrapper = 23,
        eBoneFossil1 = 24,
        eBoneFossil2 = 25,
        eBoneFossil3 = 26,
        eToothFossil1 = 27,
        eToothFossil2 = 28,
        eToothFossil3 = 29,
        eLeafFossil1 = 30,
        eLeafFossil2 = 31,
        eLeafFossil3 = 32,
        eEggFossil1 = 33,
        eEggFossil2 = 34,
        eEggFossil3 = 35,
        eNestFossil1 = 36,
        eNestFossil2 = 37,
        eNestFossil3 = 38,
        eFootprintFossil1 = 39,
        eFootprintFossil2 = 40,
        eFootprintFossil3 = 41,
        eFirstFossil = eBoneFossil1,
        eCount = 42
    };
};

// One row of the item table: where its art is, what it is called, what Pirra says when it
// is picked up and the bin it belongs in.
struct A4bItemRow {
    const char* animData;
    const char* sequence;
    const char* vo;
    A4bAnswerChoice::eChoice bin;
};

// One round of sorting, drawn from the story's theme and level when it is made: the items
// laid out in the order the scene places them, the question line, the tray in each of the
// three bin slots and the activity-log id. Every theme but the dig plays the park.
class A4bLevelData {
public:
    // The activity-log id each round's records carry, by place and level.
    static constexpr std::uint32_t kParkLevel1LogId = 37;
    static constexpr std::uint32_t kDigLevel1LogId = 38;
    static constexpr std::uint32_t kParkLevel2LogId = 39;
    static constexpr std::uint32_t kDigLevel2LogId = 40;
    static constexpr std::uint32_t kParkLevel3LogId = 41;
    static constexpr std::uint32_t kDigLevel3LogId = 42;
    // The bin slots a round lays out; the last may stay empty.
    static constexpr int kSlots = 3;
    static constexpr int kLastSlot = kSlots - 1;

    A4bLevelData();
    ~A4bLevelData();

    // The row of an id; an id outside the table takes row 0, the juice bottle.
    static const A4bItemRow& ItemRow(std::uint32_t id);
    // The sequence of a bin or tray in "A4b_Choices" (a value without a bin reads as the
    // bone tray).
    static std::string BinSequence(A4bAnswerChoice::eChoice choice);
    // Pirra's introduction of a bin or tray.
    static std::string BinIntroVo(A4bAnswerChoice::eChoice choice);
    // The line said when the child touches a bin or tray.
    static std::string BinNameVo(A4bAnswerChoice::eChoice choice);

    bool IsDig() const { return m_bDig != 0; }

    std::vector<ItemID::eItemID> m_Items;
    std::string m_QuestionVo;
    // The bin each slot stands for: at the dig the tray in slot 0, 1, 2 (eNone: no tray);
    // in the park trash, recycling, compost, the bins' fixed places.
    A4bAnswerChoice::eChoice m_Bins[kSlots];
    std::uint32_t m_LogId;

private:
    std::uint8_t m_bDig;
};

} // namespace game

#endif
