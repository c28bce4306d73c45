#ifndef GAME_A2QUESTIONDATA_H
#define GAME_A2QUESTIONDATA_H

#include <cstdint>
#include <string>

namespace game {

// The fill-in-the-blank questions: 27 of them, asked in sets of three consecutive ids.
// Ids 0 to 8 ask for animal homes, 9 to 26 for places and things of a town.
struct A2QuestionId {
    enum QuestionIdEnum : std::uint32_t {
        eFirst = 0,
        eLast = 26,
        eCount = 27,
    };
};

// The 33 answer pictures. CrossWalk (20) and Crosswalk (25) are two pictures with
// sequences of their own, not a misspelling.
struct A2AnswerChoice {
    enum AnswerChoiceID : std::uint32_t {
        // Animal homes.
        eNest = 0,
        eTreeRoot,
        eBurrow,
        eTreeDen,
        eGroundDen,
        eLakeMarsh,
        eSkunkDen,
        eUndergroundSoil,
        eLodge,
        // Town.
        eGroceryStore,
        eHardwareStore,
        eBakery,
        eBicycle,
        eBus,
        eSubway,
        eLibrary,
        eDogPark,
        eMuseum,
        eTrafficLight,
        eStopSign,
        eCrossWalk,
        eSchool,
        eFireStation,
        eHospital,
        eSidewalk,
        eCrosswalk,
        eStreet,
        eBoat,
        eTractor,
        ePlane,
        eFlag,
        eStreetLamp,
        eParkingMeter,
        eCount
    };

    // The picture's sequence in "A2_Choices" and the pupil's line naming it; a value
    // outside the table gives the first row's.
    static const char* GetPicture(AnswerChoiceID choice);
    static const char* GetVo(AnswerChoiceID choice);
};

// One question, built from its id: the teacher's lines, the three pictures (the right
// one and two wrong ones, most of them drawn from the question's own candidates) and
// the id its answers and hints are logged under. An id above the table asks question 0.
// The wrong pictures are drawn anew whenever a record is built.
class A2QuestionData {
public:
    static constexpr int kChoiceCount = 3;

    explicit A2QuestionData(unsigned long questionId);
    ~A2QuestionData();
    A2QuestionData(const A2QuestionData&) = delete;
    A2QuestionData& operator=(const A2QuestionData&) = delete;

    void SetData(unsigned long questionId);
    // Draws m_Choices[1] and [2] from the question's candidates; the count is not read.
    // Questions with fixed wrong pictures (and ids outside the table) are left as they are.
    void GetWrongAnswers(unsigned long count, A2QuestionId::QuestionIdEnum questionId);
    // Draws wrong pictures from whole groups by the story's theme: the animal homes when
    // otherThemes equals (theme is not the park), the town pictures 9 to 26 when it
    // equals (theme is not the city), never the right one. Count 1 writes the slot,
    // count 2 or more writes slots 1, 2, ... A bag too small for the count leaves the
    // choices as they are (with a debug line): nothing undrawn is ever shown.
    void GetRandomWrongAnswer(unsigned long count, bool otherThemes, unsigned long slot);

    // [0] the right answer, [1] and [2] the wrong ones.
    A2AnswerChoice::AnswerChoiceID m_Choices[kChoiceCount];
    // The question board's sequence.
    std::string m_LevelName;
    // The sentence with the blank.
    std::string m_QuestionVo;
    // Spoken once, before a play's first question.
    std::string m_CategoryVo;
    // The whole sentence, after the right answer.
    std::string m_AnswerVo;
    // 43 to 69; they do not follow the question ids.
    std::uint32_t m_LoggingId;
    A2QuestionId::QuestionIdEnum m_QuestionId;
};

} // namespace game

#endif
