#ifndef GAME_A4CQUESTIONDATA_H
#define GAME_A4CQUESTIONDATA_H

#include <cstdint>
#include <string>

namespace game {

// The questions of match one of three: 0..11 in the park (an animal and its food),
// 12..38 in the city (a thing and its shop or place), 39..53 at the dig (a bone and its
// dinosaur).
namespace A4cQuestionId {
enum QuestionIdEnum : std::uint32_t {
    eRabbit = 0,
    eBird,
    eSquirrel,
    eFrothdogPark1,
    eRaccoon,
    eGoose,
    eSkunk,
    eFrothdogPark2,
    eEarthworm,
    eDuck,
    eBeaver,
    eFrothdogPark3,
    eMeats = 12,
    eProduce,
    eGroceryBag,
    eHammer,
    eScrewdriver,
    eShovel,
    eBread,
    eCupcakes,
    eCake,
    eScienceBook,
    eMathBook,
    eStoryBook,
    eDog,
    eDogTreats,
    eBall,
    eFramedPainting,
    eDinosaurSkeleton,
    eStatue,
    eTeacherWithBook,
    eComputer,
    eSetOfBooks,
    eFirefighter,
    eFireTruck,
    eFireHose,
    eDoctorLabcoat,
    eHospitalBed,
    eStethoscope,
    eTriceraSkull = 39,
    eTyrannoRexSkull,
    eCompsoSkull,
    eAnkyloTailBone,
    eVelociTailBone,
    eTriceratopsTailBone,
    eStegoRibBackBone,
    eBrachioRibBack,
    eVelociRibBackBone,
    eBrachioNeckBone,
    eTyrannoNeckBone,
    eCompsoNeckBone,
    eCompsoLegBone,
    eVelociLegBone,
    eAnkyloLegBone,
    eCount = 54
};
constexpr std::uint32_t kFirstCity = eMeats;
constexpr std::uint32_t kFirstDig = eTriceraSkull;
// A park level's questions, asked in order from the level's first.
constexpr std::uint32_t kParkPerLevel = 4;
// The city's questions come three to a place, and three places to a level.
constexpr std::uint32_t kCityPerPlace = 3;
constexpr std::uint32_t kCityLevel1 = eMeats;
constexpr std::uint32_t kCityLevel2 = eScienceBook;
constexpr std::uint32_t kCityLevel3 = eTeacherWithBook;
// The dig's levels: the skulls, then the tail and rib bones, then the neck and leg bones.
constexpr std::uint32_t kDigLevel1 = eTriceraSkull;
constexpr std::uint32_t kDigLevel2 = eAnkyloTailBone;
constexpr std::uint32_t kDigLevel3 = eBrachioNeckBone;
static_assert(kFirstCity == 3 * kParkPerLevel, "the park's three levels come first");
} // namespace A4cQuestionId

// What a choice slot shows. The dinosaurs have one id per dig question (16 + question -
// 39), so some dinosaurs appear under several ids.
namespace A4cAnswerChoice {
enum AnswerChoiceID : std::uint32_t {
    eGrass = 0,
    eSeeds,
    eAcorns,
    eFoamNibs,
    eFruit,
    eWaterPlants,
    eSoil,
    eGroceryStore = 7,
    eHardwareStore,
    eBakery,
    eLibrary,
    eDogPark,
    eMuseum,
    eSchool,
    eFireStation,
    eHospital,
    eTriceratops = 16,
    eTyrannosaurusRex,
    eCompsognathus,
    eAnkylosaurus,
    eVelociraptor,
    eTriceratops2,
    eStegosaurus,
    eBrachiosaurus,
    eVelociraptor2,
    eBrachiosaurus2,
    eTyrannosaurusRex2,
    eCompsognathus2,
    eCompsognathus3,
    eVelociraptor3,
    eAnkylosaurus2,
    eNest = 31,
    eTree,
    eBurrow,
    eTreeDen,
    eGroundDen,
    eBoneFossil = 36,
    eToothFossil,
    ePlantFossil,
    eEggFossil,
    eNestFossil,
    eFootprintFossil,
    eCount = 42
};
} // namespace A4cAnswerChoice

// One question of match one of three, filled from its id: the item, its voice line, the
// character's question and closing line, the right choice (entry 0) and two wrong ones,
// and the number its answers are logged under. The dig questions have fixed wrong
// choices; the others draw theirs from a shuffled list of candidates of their group.
class A4cQuestionData {
public:
    static constexpr std::uint32_t kChoiceCount = 3;

    explicit A4cQuestionData(A4cQuestionId::QuestionIdEnum id);
    ~A4cQuestionData();

    // An id above 53 gets question 0's content and the first two of its candidates as
    // wrong choices, without drawing.
    void SetData(unsigned long id);
    // Entries 1 and 2 of m_Choices for a park or city question (0..38): the first two
    // of its candidates after the bag's shuffle. Other ids change nothing.
    void GetRandomWrongAnswers(A4cQuestionId::QuestionIdEnum id);

    A4cAnswerChoice::AnswerChoiceID m_Choices[kChoiceCount];
    std::string m_ItemName;
    std::string m_ItemVo;
    std::string m_PromptVo;
    std::string m_ClosingVo;
    std::uint32_t m_LogId;
    std::uint32_t m_QuestionId;
};

} // namespace game

#endif
