#ifndef GAME_A3QUESTIONDATA_H
#define GAME_A3QUESTIONDATA_H

#include <cstdint>
#include <string>

namespace game {

// The question sets of yes or no. The park's levels ask their three sets in turn, from
// the first named here.
enum A3QuestionSet : unsigned long {
    eA3ParkIntro = 0,
    eA3ParkLevel1 = 1,
    eA3ParkLevel2 = 4,
    eA3ParkLevel3 = 7,
    eA3CityIntro = 10,
    eA3DigIntro = 11,
    // The dig's drawing sets, by what they ask about.
    eA3FossilKind = 12,
    eA3SkullOrLeg = 13,
    eA3Traces = 14,
    eA3LeafOrFootprint = 15,
    eA3TailOrRib = 16,
    eA3AnyFossil = 17,
    eA3NeckOrLeg = 18,
    eA3NotFossil = 19,
    eA3SetCount = 20
};

// One question of yes or no: the items the teacher shows, the line that asks about them,
// whether yes is right, the teacher's line after a right answer at the dig, and the id
// its answer is logged under.
//
// Sets 0 to 9 are the park's, 10 the city's, 11 to 19 the dig's. Sets 0 to 11 are fixed
// (any number above 19 asks set 1). Sets 12 to 19 draw one fossil or scrap, and some the
// question and the answer too, and never take an avoided item while another candidate
// remains: the scene passes the items of the play's earlier questions, so a play never
// shows one item twice.
//
// A plain record, filled once by its constructor.
class A3QuestionData {
public:
    // The activity-log ids of the drawing sets' own questions (the fixed and the
    // body-part sets carry theirs in their rows): the fossil-kind set's question that a
    // leaf answers yes and the one that a tooth or a bone does, the question of the
    // traces, and the one that any fossil answers yes.
    static constexpr std::uint32_t kLeafQuestionLogId = 4;
    static constexpr std::uint32_t kToothOrBoneQuestionLogId = 5;
    static constexpr std::uint32_t kTraceQuestionLogId = 15;
    static constexpr std::uint32_t kFossilQuestionLogId = 26;
    static constexpr std::uint32_t kMaxItems = 3;

    A3QuestionData(unsigned long questionSet, std::string avoidA, std::string avoidB);
    ~A3QuestionData();

    // Fills the record for the set; avoidA and avoidB (either may be empty) are read by
    // the drawing sets only. Draws through GameHost::GetRandomU32 before the candidate
    // list's own shuffle.
    void SetData(unsigned long questionSet, std::string avoidA, std::string avoidB);

    bool m_AnswerYes;
    // Sequences of "A3_Questions", in display order; entries past m_NumItems are empty.
    std::string m_Items[kMaxItems];
    std::string m_QuestionVo;
    std::uint32_t m_NumItems;
    // Spoken after a right answer at the dig; empty in sets 0 to 10.
    std::string m_AnswerVo;
    std::uint32_t m_LoggingId;
    std::uint32_t m_QuestionSet;

private:
    void SetFixed(unsigned long questionSet);
    void SetFossilKind(const std::string& avoidA, const std::string& avoidB);
    void SetBodyPart(unsigned long questionSet, const std::string& avoidA, const std::string& avoidB);
    void SetLeafOrFootprint(const std::string& avoidA, const std::string& avoidB);
    // One item, asked with that line.
    void SetOnly(const char* question);
};

} // namespace game

#endif
