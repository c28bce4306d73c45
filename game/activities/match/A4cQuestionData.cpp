/*
 * Fills in one matching question: the item and its voice line, the right choice, two wrong ones,
 * the prompt and closing lines and a log id. SetData looks up the row by id and sorts the id by
 * range into park, city or dig, which settles the voice lines and the source of the wrong choices.
 * The dig's are fixed in the table; for the park and the city GetRandomWrongAnswers collects
 * candidates through AddCandidates, shuffles them and takes the first two. Tables are indexed
 * straight from the id, so their order must follow A4cQuestionId.
 */
#include "game/activities/match/A4cQuestionData.h"

#include <cstddef>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/RandomExhaustiveList.h"

namespace game {

namespace {

using namespace A4cAnswerChoice;
typedef A4cAnswerChoice::AnswerChoiceID Choice;

struct Row {
    const char* item;
    const char* itemVo;
    Choice right;
    // Fixed wrong choices of the dig; the park and the city draw theirs.
    Choice wrong1;
    Choice wrong2;
    // The three city questions of one place share an id, such as 74 for Meats, Produce and
    // GroceryBag; park and dig rows each have their own.
    std::uint32_t logId;
};

// Stands for "drawn" in the table below.
constexpr Choice kDrawn = eGrass;

// Indexed by question id: 12 park rows, 27 city rows, then 15 dig rows. A row left out would not
// stop the build; the tail would be zero-filled and later questions would shift. kDrawn equals
// eGrass, which is also Rabbit's right answer, so drawn rows are told apart by id range and not by
// that value.
const Row kRows[A4cQuestionId::eCount] = {
    {"Rabbit", "PKPR0217", eGrass, kDrawn, kDrawn, 70},
    {"Bird", "PKPR0218", eSeeds, kDrawn, kDrawn, 71},
    {"Squirrel", "PKPR0219", eAcorns, kDrawn, kDrawn, 72},
    {"Frothdog", "PKPR0226", eFoamNibs, kDrawn, kDrawn, 73},
    {"Raccoon", "PKPR0220", eFruit, kDrawn, kDrawn, 80},
    {"Goose", "PKPR0221", eWaterPlants, kDrawn, kDrawn, 81},
    {"Skunk", "PKPR0222", eFruit, kDrawn, kDrawn, 82},
    {"Frothdog", "PKPR0226", eFoamNibs, kDrawn, kDrawn, 83},
    {"Earthworm", "PKPR0223", eSoil, kDrawn, kDrawn, 93},
    {"Duck", "PKPR0224", eWaterPlants, kDrawn, kDrawn, 94},
    {"Beaver", "PKPR0225", eWaterPlants, kDrawn, kDrawn, 95},
    {"Frothdog", "PKPR0226", eFoamNibs, kDrawn, kDrawn, 96},
    {"Meats", "PKQN0214", eGroceryStore, kDrawn, kDrawn, 74},
    {"Produce", "PKQN0215", eGroceryStore, kDrawn, kDrawn, 74},
    {"GroceryBag", "PKQN0216", eGroceryStore, kDrawn, kDrawn, 74},
    {"Hammer", "PKQN0217", eHardwareStore, kDrawn, kDrawn, 75},
    {"Screwdriver", "PKQN0218", eHardwareStore, kDrawn, kDrawn, 75},
    {"Shovel", "PKQN0219", eHardwareStore, kDrawn, kDrawn, 75},
    {"Bread", "PKQN0220", eBakery, kDrawn, kDrawn, 76},
    {"Cupcakes", "PKQN0221", eBakery, kDrawn, kDrawn, 76},
    {"Cake", "PKQN0222", eBakery, kDrawn, kDrawn, 76},
    {"ScienceBook", "PKQN0223", eLibrary, kDrawn, kDrawn, 84},
    {"MathBook", "PKQN0224", eLibrary, kDrawn, kDrawn, 84},
    {"StoryBook", "PKQN0225", eLibrary, kDrawn, kDrawn, 84},
    {"Dog", "PKQN0226", eDogPark, kDrawn, kDrawn, 85},
    {"DogTreats", "PKQN0227", eDogPark, kDrawn, kDrawn, 85},
    {"Ball", "PKQN0228", eDogPark, kDrawn, kDrawn, 85},
    {"FramedPainting", "PKQN0229", eMuseum, kDrawn, kDrawn, 86},
    {"DinosaurSkeleton", "PKQN0230", eMuseum, kDrawn, kDrawn, 86},
    {"Statue", "PKQN0231", eMuseum, kDrawn, kDrawn, 86},
    {"TeacherWithBook", "PKQN0232", eSchool, kDrawn, kDrawn, 97},
    {"Computer", "PKQN0233", eSchool, kDrawn, kDrawn, 97},
    {"SetOfBooks", "PKQN0234", eSchool, kDrawn, kDrawn, 97},
    {"Firefighter", "PKQN0235", eFireStation, kDrawn, kDrawn, 98},
    {"FireTruck", "PKQN0236", eFireStation, kDrawn, kDrawn, 98},
    {"FireHose", "PKQN0237", eFireStation, kDrawn, kDrawn, 98},
    {"DoctorLabcoat", "PKQN0238", eHospital, kDrawn, kDrawn, 99},
    {"HospitalBed", "PKQN0239", eHospital, kDrawn, kDrawn, 99},
    {"Stethoscope", "PKQN0240", eHospital, kDrawn, kDrawn, 99},
    {"TriceraSkull", "PKPR0228", eTriceratops, eTyrannosaurusRex, eCompsognathus, 77},
    {"TyrannoRexSkull", "PKPR0228", eTyrannosaurusRex, eTriceratops, eCompsognathus, 78},
    {"CompsoSkull", "PKPR0228", eCompsognathus, eTyrannosaurusRex, eTriceratops, 79},
    {"AnkyloTailBone", "PKPR0229", eAnkylosaurus, eVelociraptor, eTriceratops2, 87},
    {"VelociTailBone", "PKPR0229", eVelociraptor, eAnkylosaurus, eTriceratops2, 88},
    {"TriceratopsTailBone", "PKPR0229", eTriceratops2, eVelociraptor, eAnkylosaurus, 89},
    {"StegoRibBackBone", "PKPR0230", eStegosaurus, eBrachiosaurus, eVelociraptor2, 90},
    {"BrachioRibBack", "PKPR0230", eBrachiosaurus, eStegosaurus, eVelociraptor2, 91},
    {"VelociRibBackBone", "PKPR0230", eVelociraptor2, eBrachiosaurus, eStegosaurus, 92},
    {"BrachioNeckBone", "PKPR0231", eBrachiosaurus2, eTyrannosaurusRex2, eCompsognathus2, 100},
    {"TyrannoNeckBone", "PKPR0231", eTyrannosaurusRex2, eBrachiosaurus2, eCompsognathus2, 101},
    {"CompsoNeckBone", "PKPR0231", eCompsognathus2, eTriceratops2, eTyrannosaurusRex2, 102},
    {"CompsoLegBone", "PKPR0232", eCompsognathus3, eAnkylosaurus2, eTriceratops2, 103},
    {"VelociLegBone", "PKPR0232", eVelociraptor3, eAnkylosaurus2, eTriceratops2, 104},
    {"AnkyloLegBone", "PKPR0232", eAnkylosaurus2, eVelociraptor3, eCompsognathus3, 105},
};

// The wrong-choice candidates of the city, three questions (one place) per row, in the
// order they go into the bag.
struct CityCandidates {
    // How many entries of choices are in use. Shorter rows leave the rest zero-initialised, which
    // is still a Choice value, so a reader must stop at count.
    std::size_t count;
    Choice choices[5];
};
// With 27 city questions at three per place this comes to 9, one row for each place below.
constexpr std::size_t kCityPlaces =
    (A4cQuestionId::kFirstDig - A4cQuestionId::kFirstCity) / A4cQuestionId::kCityPerPlace;
// Rows follow the order of the places in kRows. No row lists its own place or repeats a choice, so
// the right answer cannot turn up among the wrong ones; keep that, and at least two entries, when
// editing. Reordering a row changes which choices a given shuffle yields.
const CityCandidates kCityCandidates[kCityPlaces] = {
    {4, {eDogPark, eHospital, eLibrary, eMuseum}},                // grocery store
    {4, {eDogPark, eBakery, eLibrary, eMuseum}},                  // hardware store
    {3, {eDogPark, eLibrary, eMuseum}},                           // bakery
    {3, {eDogPark, eBakery, eGroceryStore}},                      // library
    {3, {eLibrary, eMuseum, eHospital}},                          // dog park
    {3, {eDogPark, eFireStation, eGroceryStore}},                 // museum
    {4, {eBakery, eGroceryStore, eDogPark, eFireStation}},        // school
    {4, {eBakery, eGroceryStore, eLibrary, eMuseum}},             // fire station
    {5, {eBakery, eGroceryStore, eLibrary, eMuseum, eDogPark}},   // hospital
};

// The park's candidates: fossils, the nest and the tree; the bone fossil and the foam
// nibs too unless the foam nibs are the answer.
const Choice kParkCandidates[] = {eToothFossil, ePlantFossil, eEggFossil, eNestFossil, eFootprintFossil, eNest, eTree};
// Kept apart because eFoamNibs is the right answer of the Frothdog questions and would otherwise
// be offered twice. Those questions draw from 7 candidates, the other park questions from 9.
const Choice kParkExtraCandidates[] = {eBoneFossil, eFoamNibs};

// Takes park and city ids only; a dig id would index past kCityCandidates.
void AddCandidates(mw::RandomExhaustiveList<Choice>& bag, std::uint32_t id, Choice right) {
    if (id < A4cQuestionId::kFirstCity) {
        for (Choice c : kParkCandidates) bag.Add(c);
        if (right != eFoamNibs)
            for (Choice c : kParkExtraCandidates) bag.Add(c);
        return;
    }
    // Integer division maps three neighbouring ids to one row: Screwdriver is the fifth city
    // question, offset 4, and 4 / 3 = 1 is the hardware store.
    const CityCandidates& row = kCityCandidates[(id - A4cQuestionId::kFirstCity) / A4cQuestionId::kCityPerPlace];
    for (std::size_t i = 0; i < row.count; ++i) bag.Add(row.choices[i]);
}

} // namespace

// The choices and ids set here are placeholders that SetData overwrites before the constructor
// returns.
A4cQuestionData::A4cQuestionData(A4cQuestionId::QuestionIdEnum id)
    : m_Choices{eGrass, eGrass, eGrass}, m_LogId(0), m_QuestionId(0) {
    SetData(id);
}

A4cQuestionData::~A4cQuestionData() {}

// Can be called again to turn the object into another question, since each field is rewritten.
// Slot 0 of m_Choices gets the right choice, slots 1 and 2 the wrong ones.
void A4cQuestionData::SetData(unsigned long id) {
    // Keeps the id as asked for, even when it is unknown and the contents come from question 0.
    m_QuestionId = static_cast<std::uint32_t>(id);
    const bool known = id < A4cQuestionId::eCount;
    if (!known) mw::AutomationPrintf("A4cQuestionData::SetData: no question %lu, question 0 instead\n", id);
    const Row& row = kRows[known ? id : 0];
    m_ItemName = row.item;
    m_ItemVo = row.itemVo;
    m_Choices[0] = row.right;
    m_LogId = row.logId;
    // An unknown id counts as 0 here too, so its voice lines are the park's and match the row
    // used.
    const std::uint32_t group = known ? static_cast<std::uint32_t>(id) : 0;
    if (group < A4cQuestionId::kFirstCity) {
        m_PromptVo = "PKPR0125";
        m_ClosingVo = "PKPR0127";
    } else if (group < A4cQuestionId::kFirstDig) {
        m_PromptVo = "PKQN0108";
        m_ClosingVo = "PKQN0112";
    } else {
        m_PromptVo = "PKPR0126";
        m_ClosingVo = "PKPR0128";
    }
    if (!known) {
        // Something defined to show, and no draw that would shift a scripted sequence.
        m_Choices[1] = kParkCandidates[0];
        m_Choices[2] = kParkCandidates[1];
    } else if (group < A4cQuestionId::kFirstDig) {
        GetRandomWrongAnswers(static_cast<A4cQuestionId::QuestionIdEnum>(group));
    } else {
        m_Choices[1] = row.wrong1;
        m_Choices[2] = row.wrong2;
    }
}

// Rewrites only slots 1 and 2, and leaves them alone for a dig id. The bag is built afresh on each
// call, so earlier draws have no effect on which candidates are in it.
void A4cQuestionData::GetRandomWrongAnswers(A4cQuestionId::QuestionIdEnum id) {
    if (id >= A4cQuestionId::kFirstDig) return;
    mw::RandomExhaustiveList<Choice> bag;
    AddCandidates(bag, id, kRows[id].right);
    bag.Shuffle();
    // order refers to the bag's own storage, so the two choices are copied out before the bag goes
    // away. They differ because no candidate is added twice.
    const std::vector<Choice>& order = bag.GetItems();
    m_Choices[1] = order[0];
    m_Choices[2] = order[1];
}

} // namespace game
