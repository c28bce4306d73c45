/*
 * Builds a fill-in question from constant tables. SetData looks up the row for an id, copies its
 * lines and right picture, and has GetWrongAnswers shuffle the row's candidates for the other two
 * slots, unless the row fixes them. GetRandomWrongAnswer is a separate draw from whole picture
 * groups and overwrites slots 1 and 2 of a record already filled, since it compares with the right
 * picture in slot 0. Both tables are indexed directly by their enum values, so the order of their
 * rows is part of the data.
 */
#include "game/activities/fillin/A2QuestionData.h"

#include <cstddef>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/RandomExhaustiveList.h"
#include "game/save/Theme.h"
#include "game/scenes/GameSceneManager.h"

namespace game {

namespace {

typedef A2AnswerChoice C;
// Used in a fixed order: Add the values, Start to shuffle, then read GetItems.
typedef mw::RandomExhaustiveList<A2AnswerChoice::AnswerChoiceID> ChoiceBag;

const char* const kLevelName = "Level1a";

// How a question's wrong pictures are chosen.
enum class Wrong {
    Fixed,   // first[0] and first[1], as they stand
    OneBag,  // both from one shuffle of first
    TwoBags, // one from a shuffle of first, one from a shuffle of second
};

// The position of a row is its question id. OneBag needs at least two candidates in first, and
// TwoBags at least one in each list, because GetWrongAnswers reads those items without checking
// the bag's size. No list may hold the row's own right picture or, for TwoBags, a picture of the
// other list; the draw does not test for either, and a slip would show the same picture twice.
struct QuestionRow {
    const char* category;
    const char* question;
    const char* answer;
    C::AnswerChoiceID correct;
    Wrong wrong;
    // Candidates in the order they go into the bag; kEnd ends a list.
    C::AnswerChoiceID first[6];
    // A list that fills its array needs no end mark, as with the school's fire station and
    // hospital; the array size stops the reading there.
    C::AnswerChoiceID second[2];
    std::uint32_t logId;
};

// One past the last picture, so it cannot be mistaken for a candidate. The mark matters in short
// lists: array entries left out are zero, which is the nest, and without it the nest would slip
// into the bag.
const C::AnswerChoiceID kEnd = C::eCount;

#define END kEnd
// The array has a fixed 27 places, so a forgotten row would not stop the build: it would be filled
// with zeros, and its null texts would be assigned to std::string, which is undefined.
const QuestionRow kQuestions[A2QuestionId::eCount] = {
    // Animal homes.
    {"PKMT0074", "PKMT0081", "PKMT0115", C::eNest, Wrong::Fixed, {C::eLodge, C::eBurrow, END}, {END}, 43},
    {"PKMT0074", "PKMT0082", "PKMT0116", C::eTreeRoot, Wrong::Fixed, {C::eLodge, C::eNest, END}, {END}, 44},
    {"PKMT0074", "PKMT0083", "PKMT0117", C::eBurrow, Wrong::OneBag, {C::eLodge, C::eNest, C::eTreeRoot, END}, {END}, 45},
    {"PKMT0074", "PKMT0084", "PKMT0118", C::eGroundDen, Wrong::OneBag, {C::eLodge, C::eNest, C::eUndergroundSoil, END},
     {END}, 52},
    {"PKMT0074", "PKMT0085", "PKMT0119", C::eLakeMarsh, Wrong::OneBag,
     {C::eBurrow, C::eTreeDen, C::eUndergroundSoil, END}, {END}, 53},
    {"PKMT0074", "PKMT0086", "PKMT0120", C::eSkunkDen, Wrong::OneBag, {C::eLodge, C::eNest, C::eTreeRoot, END}, {END}, 54},
    {"PKMT0074", "PKMT0087", "PKMT0121", C::eUndergroundSoil, Wrong::OneBag,
     {C::eNest, C::eTreeDen, C::eLakeMarsh, C::eTreeRoot, END}, {END}, 61},
    {"PKMT0074", "PKMT0088", "PKMT0122", C::eLakeMarsh, Wrong::OneBag,
     {C::eBurrow, C::eTreeDen, C::eUndergroundSoil, C::eNest, C::eTreeRoot, END}, {END}, 62},
    {"PKMT0074", "PKMT0089", "PKMT0123", C::eLodge, Wrong::OneBag, {C::eBurrow, C::eNest, C::eGroundDen, C::eTreeDen, END},
     {END}, 63},
    // Shops.
    {"PKMT0075", "PKMT0090", "PKMT0124", C::eGroceryStore, Wrong::OneBag,
     {C::eLibrary, C::eMuseum, C::eSchool, C::eFireStation, C::eHospital, END}, {END}, 46},
    {"PKMT0075", "PKMT0091", "PKMT0125", C::eHardwareStore, Wrong::OneBag,
     {C::eLibrary, C::eMuseum, C::eSchool, C::eFireStation, C::eHospital, C::eGroceryStore}, {END}, 47},
    {"PKMT0075", "PKMT0092", "PKMT0126", C::eBakery, Wrong::OneBag,
     {C::eLibrary, C::eMuseum, C::eSchool, C::eFireStation, C::eHospital, END}, {END}, 48},
    // Getting about.
    {"PKMT0078", "PKMT0100", "PKMT0133", C::eBicycle, Wrong::OneBag,
     {C::eBoat, C::eTractor, C::ePlane, C::eBus, C::eSubway, END}, {END}, 49},
    {"PKMT0078", "PKMT0101", "PKMT0134", C::eBus, Wrong::OneBag, {C::eBoat, C::eTractor, C::ePlane, C::eBicycle, END},
     {END}, 50},
    {"PKMT0078", "PKMT0102", "PKMT0136", C::eSubway, Wrong::OneBag,
     {C::eBoat, C::eTractor, C::ePlane, C::eBus, C::eBicycle, END}, {END}, 51},
    // Places to visit.
    {"PKMT0076", "PKMT0093", "PKMT0127", C::eLibrary, Wrong::OneBag,
     {C::eGroceryStore, C::eHardwareStore, C::eBakery, C::eDogPark, C::eMuseum, END}, {END}, 55},
    {"PKMT0076", "PKMT0094", "PKMT0128", C::eDogPark, Wrong::OneBag,
     {C::eGroceryStore, C::eHardwareStore, C::eBakery, C::eLibrary, C::eMuseum, END}, {END}, 56},
    {"PKMT0076", "PKMT0095", "PKMT0129", C::eMuseum, Wrong::OneBag,
     {C::eGroceryStore, C::eHardwareStore, C::eBakery, C::eLibrary, C::eDogPark, END}, {END}, 57},
    // Street signs.
    {"PKMT0079", "PKMT0103", "PKMT0137", C::eTrafficLight, Wrong::OneBag,
     {C::eFlag, C::eStreetLamp, C::eParkingMeter, C::eStopSign, C::eCrosswalk, END}, {END}, 58},
    {"PKMT0079", "PKMT0104", "PKMT0138", C::eStopSign, Wrong::OneBag,
     {C::eFlag, C::eStreetLamp, C::eParkingMeter, C::eCrosswalk, END}, {END}, 59},
    {"PKMT0079", "PKMT0105", "PKMT0139", C::eCrosswalk, Wrong::OneBag,
     {C::eFlag, C::eStreetLamp, C::eParkingMeter, C::eTrafficLight, C::eStopSign, END}, {END}, 60},
    // Helpers in town.
    {"PKMT0077", "PKMT0096", "PKMT0130", C::eSchool, Wrong::TwoBags, {C::eGroceryStore, C::eHardwareStore, C::eBakery, END},
     {C::eFireStation, C::eHospital}, 64},
    {"PKMT0077", "PKMT0097", "PKMT0131", C::eFireStation, Wrong::TwoBags,
     {C::eGroceryStore, C::eHardwareStore, C::eBakery, END}, {C::eHospital, END}, 65},
    {"PKMT0077", "PKMT0098", "PKMT0132", C::eHospital, Wrong::TwoBags,
     {C::eGroceryStore, C::eHardwareStore, C::eBakery, END}, {C::eFireStation, END}, 66},
    // The street.
    {"PKMT0080", "PKMT0106", "PKMT0140", C::eSidewalk, Wrong::TwoBags, {C::eFlag, C::eStreetLamp, C::eParkingMeter, END},
     {C::eStreet, END}, 67},
    {"PKMT0080", "PKMT0105", "PKMT0139", C::eCrosswalk, Wrong::TwoBags, {C::eFlag, C::eStreetLamp, C::eParkingMeter, END},
     {C::eSidewalk, C::eStreet}, 68},
    {"PKMT0080", "PKMT0108", "PKMT0142", C::eStreet, Wrong::TwoBags, {C::eFlag, C::eStreetLamp, C::eParkingMeter, END},
     {C::eSidewalk, END}, 69},
};
#undef END

// Rows follow the AnswerChoiceID values. Rows 20 and 25 share one voice line and differ in the
// picture's name by a single capital letter, so the spelling must be kept.
struct ChoiceRow {
    const char* picture;
    const char* vo;
};

// The animal homes are Quon's lines, the town Pirra's: the pupil of the theme each set
// is asked in.
const ChoiceRow kChoices[C::eCount] = {
    {"nest", "PKQN0099"},          {"TreeRoot", "PKQN0100"},      {"Burrow", "PKQN0101"},
    {"TreeDen", "PKQN0102"},       {"GroundDen", "PKQN0103"},     {"LakeMarsh", "PKQN0104"},
    {"SkunkDen", "PKQN0105"},      {"UndergroundSoil", "PKQN0106"}, {"Lodge", "PKQN0107"},
    {"GroceryStore", "PKPR0054"},  {"HardwareStore", "PKPR0055"}, {"Bakery", "PKPR0056"},
    {"Bicycle", "PKPR0063"},       {"Bus", "PKPR0064"},           {"Subway", "PKPR0065"},
    {"Library", "PKPR0057"},       {"DogPark", "PKPR0058"},       {"Museum", "PKPR0059"},
    {"TrafficLight", "PKPR0066"},  {"StopSign", "PKPR0067"},      {"CrossWalk", "PKPR0070"},
    {"School", "PKPR0060"},        {"FireStation", "PKPR0061"},   {"Hospital", "PKPR0062"},
    {"Sidewalk", "PKPR0069"},      {"Crosswalk", "PKPR0070"},     {"Street", "PKPR0071"},
    {"Boat", "PKPR0210"},          {"Tractor", "PKPR0211"},       {"Plane", "PKPR0212"},
    {"Flag", "PKPR0213"},          {"StreetLamp", "PKPR0214"},    {"ParkingMeter", "PKPR0215"},
};

// The enum is unsigned, so one comparison covers each value outside the table; eCount itself, 33,
// gives the nest's row.
const ChoiceRow& ChoiceRowOf(A2AnswerChoice::AnswerChoiceID choice) {
    return choice < C::eCount ? kChoices[choice] : kChoices[0];
}

// A bag of a candidate list (up to kEnd), shuffled once; while shuffling is off it keeps
// the list's order.
void FillAndShuffle(ChoiceBag& bag, const C::AnswerChoiceID* list, std::size_t size) {
    // Stops at the end mark or at the array's size, whichever comes first. The hardware store's
    // row has six candidates and no mark, so there the size ends it.
    for (std::size_t i = 0; i < size && list[i] != kEnd; ++i) bag.Add(list[i]);
    bag.Start();
}

} // namespace

const char* A2AnswerChoice::GetPicture(AnswerChoiceID choice) { return ChoiceRowOf(choice).picture; }

const char* A2AnswerChoice::GetVo(AnswerChoiceID choice) { return ChoiceRowOf(choice).vo; }

// The initial values only stand until SetData, which overwrites them at once.
A2QuestionData::A2QuestionData(unsigned long questionId)
    : m_Choices{C::eNest, C::eNest, C::eNest}, m_LoggingId(0), m_QuestionId(A2QuestionId::eFirst) {
    SetData(questionId);
}

A2QuestionData::~A2QuestionData() {}

void A2QuestionData::SetData(unsigned long questionId) {
    // The record keeps the id it was given; an id past the table asks question 0.
    m_QuestionId = static_cast<A2QuestionId::QuestionIdEnum>(questionId);
    // Id 30, for example, leaves 30 in m_QuestionId but reads row 0, so the texts, pictures and
    // log id all come from the first question.
    const unsigned long row = questionId < A2QuestionId::eCount ? questionId : 0;
    const QuestionRow& q = kQuestions[row];
    m_LevelName = kLevelName;
    m_CategoryVo = q.category;
    m_QuestionVo = q.question;
    m_AnswerVo = q.answer;
    // Slot 0 is the right answer by position alone; nothing else in the record marks it, and the
    // scene judges a touch by that index.
    m_Choices[0] = q.correct;
    if (q.wrong == Wrong::Fixed) {
        m_Choices[1] = q.first[0];
        m_Choices[2] = q.first[1];
    } else {
        // Passes the checked row and not the id received: GetWrongAnswers returns early for an id
        // past the table, and slots 1 and 2 would keep their former pictures.
        GetWrongAnswers(2, static_cast<A2QuestionId::QuestionIdEnum>(row));
    }
    m_LoggingId = q.logId;
}

// Can be called again on a filled record to draw anew; slot 0 is not touched.
void A2QuestionData::GetWrongAnswers(unsigned long, A2QuestionId::QuestionIdEnum questionId) {
    if (questionId >= A2QuestionId::eCount) return;
    const QuestionRow& q = kQuestions[questionId];
    if (q.wrong == Wrong::Fixed) return;
    ChoiceBag first;
    FillAndShuffle(first, q.first, sizeof(q.first) / sizeof(q.first[0]));
    m_Choices[1] = first.GetItems()[0];
    if (q.wrong == Wrong::OneBag) {
        // Both pictures come from different places of one shuffle, so they differ as long as the
        // list has no duplicates. If lodge, nest and tree root are shuffled to tree root, lodge,
        // nest, slot 1 gets the tree root and slot 2 the lodge.
        m_Choices[2] = first.GetItems()[1];
        return;
    }
    // One wrong picture comes from each list. For the fire station the second list holds just the
    // hospital, so slot 2 is the hospital each time while slot 1 varies among three shops.
    ChoiceBag second;
    FillAndShuffle(second, q.second, sizeof(q.second) / sizeof(q.second[0]));
    m_Choices[2] = second.GetItems()[0];
}

// False for otherThemes draws from the current theme's own group and true from the other one: in
// the park false fills the bag with animal homes and true with town pictures, in the city the
// reverse. A theme that is neither gets an empty bag for false and both groups for true. Without a
// scene manager the park is assumed.
void A2QuestionData::GetRandomWrongAnswer(unsigned long count, bool otherThemes, unsigned long slot) {
    const GameSceneManager* scenes = GameSceneManager::Get();
    const std::uint32_t theme = scenes ? scenes->Story().m_Theme : Theme::ePark;
    ChoiceBag bag;
    if (otherThemes == (theme != Theme::ePark))
        for (std::uint32_t c = C::eNest; c <= C::eLodge; ++c)
            if (c != m_Choices[0]) bag.Add(static_cast<C::AnswerChoiceID>(c));
    if (otherThemes == (theme != Theme::eCity))
        for (std::uint32_t c = C::eGroceryStore; c <= C::eStreet; ++c)
            if (c != m_Choices[0]) bag.Add(static_cast<C::AnswerChoiceID>(c));
    bag.Start();

    // Only slots 1 and 2 hold wrong pictures. A bag short of values has nothing to give:
    // a made-up value would show a picture nobody drew, perhaps the right one.
    const std::vector<C::AnswerChoiceID>& drawn = bag.GetItems();
    if (count == 0) return;
    if (count == 1) {
        // Slot 0 is refused as well, since writing there would replace the right answer.
        if (slot < 1 || slot > 2 || drawn.empty()) {
            mw::AutomationPrintf("A2QuestionData::GetRandomWrongAnswer: nothing to draw for slot %lu (%lu in the bag)\n",
                                 slot, static_cast<unsigned long>(drawn.size()));
            return;
        }
        m_Choices[slot] = drawn[0];
        return;
    }
    // Three or more are refused because writing starts at slot 1 and m_Choices ends at 2. The slot
    // argument plays no part from here on.
    if (count > 2 || drawn.size() < count) {
        mw::AutomationPrintf("A2QuestionData::GetRandomWrongAnswer: %lu asked, %lu in the bag\n", count,
                             static_cast<unsigned long>(drawn.size()));
        return;
    }
    for (unsigned long i = 0; i < count; ++i) m_Choices[1 + i] = drawn[i];
}

} // namespace game
