#include "game/activities/yesno/A3QuestionData.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/GameHost.h"
#include "engine/core/RandomExhaustiveList.h"
#include "game/scenes/GameSceneManager.h"

namespace game {

namespace {

struct FixedSet {
    const char* items[A3QuestionData::kMaxItems];
    const char* question;
    bool yes;
    std::uint32_t loggingId;
};

const FixedSet kFixedSets[] = {
    {{"Milk", nullptr, nullptr}, "PKMT0008", true, 1},
    {{"JuiceBottle", nullptr, nullptr}, "PKMT0009", true, 1},
    {{"AppleCore", nullptr, nullptr}, "PKMT0010", false, 2},
    {{"CandyWrapper", nullptr, nullptr}, "PKMT0011", false, 3},
    {{"Milk", "Paperbag", "SodaCan"}, "PKMT0012", true, 12},
    {{"CandyWrapper", "Feather", nullptr}, "PKMT0013", false, 13},
    {{"CarrotTop", "BananaPeel", nullptr}, "PKMT0014", false, 14},
    {{"KetchupBottle", "CerealBox", "Milk"}, "PKMT0012", true, 23},
    {{"BicycleTire", "RuinedCap", nullptr}, "PKMT0013", false, 24},
    {{"CarrotTop", "OrangePeel", "EggShells"}, "PKMT0014", false, 25},
    {{"Map", nullptr, nullptr}, "PKMT0018", true, 109},
    {{"LeafFossil2", nullptr, nullptr}, "PKMT0205", true, 110},
};
const unsigned long kFixedCount = sizeof(kFixedSets) / sizeof(kFixedSets[0]);
static_assert(kFixedCount == eA3FossilKind, "the fixed sets come before the drawing ones");
const unsigned long kLastSet = eA3SetCount - 1;

// Two items of one kind and the item taken when both are avoided (which belongs to
// another kind).
struct Pair {
    const char* first;
    const char* second;
    const char* fallback;
};

const Pair kLeafPair = {"LeafFossil1", "LeafFossil2", "ToothFossil2"};
const Pair kToothPair = {"ToothFossil1", "ToothFossil2", "BoneFossil1"};
const Pair kBonePair = {"BoneFossil1", "BoneFossil2", "ToothFossil2"};
const Pair kTracePair = {"LeafFossil1", "LeafFossil2", "FootprintFossil2"};

// Which of two body parts is shown; the question names one of them.
struct BodyPartSet {
    unsigned long set;
    const char* questionFirst; // asked when q is 1
    std::uint32_t loggingFirst;
    const char* questionSecond; // asked when q is 0
    std::uint32_t loggingSecond;
    Pair firstPair;
    Pair secondPair;
};

const BodyPartSet kBodyPartSets[] = {
    {eA3SkullOrLeg, "PKMT0019", 6, "PKMT0020", 7, {"DinoSkull1", "DinoSkull2", "DinoLeg1"}, {"DinoLeg1", "DinoLeg2", "DinoSkull2"}},
    {eA3TailOrRib, "PKMT0021", 17, "PKMT0022", 18, {"DinoTail1", "DinoTail2", "DinoRib1"}, {"DinoRib1", "DinoRib2", "DinoTail2"}},
    {eA3NeckOrLeg, "PKMT0023", 27, "PKMT0020", 28, {"DinoNeck1", "DinoNeck2", "DinoLeg1"}, {"DinoLeg1", "DinoLeg2", "DinoNeck2"}},
};

const char* const kTraceItems[] = {"FootprintFossil1", "FootprintFossil2", "NestFossil", "EggFossil"};
const char* const kAnyFossil[] = {"ToothFossil1",     "ToothFossil2",     "BoneFossil1", "BoneFossil2", "LeafFossil1",
                                  "LeafFossil2",      "FootprintFossil1", "FootprintFossil2", "NestFossil", "EggFossil"};
const char* const kNotFossil[] = {"Feather", "CarrotTop", "BananaPeel"};

// The teacher's line after a right answer, by the item drawn (the leaves' line depends
// on the set that showed them).
struct ItemLine {
    const char* prefix; // the item's name without its digit
    const char* line;
};

const ItemLine kItemLines[] = {
    {"ToothFossil", "PKMT0054"}, {"BoneFossil", "PKMT0056"}, {"FootprintFossil", "PKMT0057"},
    {"NestFossil", "PKMT0058"},  {"EggFossil", "PKMT0059"},  {"DinoSkull", "PKMT0063"},
    {"DinoTail", "PKMT0065"},    {"DinoRib", "PKMT0066"},    {"DinoNeck", "PKMT0067"},
    {"DinoLeg", "PKMT0068"},
};

bool IsAvoided(const std::string& item, const std::string& avoidA, const std::string& avoidB) {
    return item == avoidA || item == avoidB;
}

// Whether item is prefix followed by nothing or one digit.
bool IsOfKind(const std::string& item, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    if (item.compare(0, length, prefix) != 0) return false;
    return item.size() == length || (item.size() == length + 1 && item[length] >= '0' && item[length] <= '9');
}

std::string ItemLineFor(const std::string& item, unsigned long set) {
    if (IsOfKind(item, "LeafFossil")) return set == eA3LeafOrFootprint ? "PKMT0060" : "PKMT0055";
    for (const ItemLine& row : kItemLines)
        if (IsOfKind(item, row.prefix)) return row.line;
    return std::string();
}

// The pair's items that are not avoided, or its fallback when both are, shuffled; the
// first of them. fellBack tells which way it went.
std::string DrawFromPair(const Pair& pair, const std::string& avoidA, const std::string& avoidB, bool& fellBack) {
    mw::RandomExhaustiveList<std::string> candidates;
    if (!IsAvoided(pair.first, avoidA, avoidB)) candidates.Add(pair.first);
    if (!IsAvoided(pair.second, avoidA, avoidB)) candidates.Add(pair.second);
    fellBack = candidates.GetCount() == 0;
    if (fellBack) candidates.Add(pair.fallback);
    candidates.Start();
    return candidates.GetNext();
}

// The list shuffled; its first entry that is not avoided, or its last entry when every
// one is.
template <std::size_t N>
std::string FirstNotAvoided(const char* const (&items)[N], const std::string& avoidA, const std::string& avoidB) {
    mw::RandomExhaustiveList<std::string> candidates;
    for (const char* item : items) candidates.Add(item);
    candidates.Start();
    const std::vector<std::string>& order = candidates.GetItems();
    for (const std::string& item : order)
        if (!IsAvoided(item, avoidA, avoidB)) return item;
    return order.back();
}

std::uint32_t CurrentLevel() {
    const GameSceneManager* scenes = GameSceneManager::Get();
    return scenes ? scenes->Story().m_Level : 1;
}

} // namespace

A3QuestionData::A3QuestionData(unsigned long questionSet, std::string avoidA, std::string avoidB)
    : m_AnswerYes(false), m_NumItems(0), m_LoggingId(0), m_QuestionSet(0) {
    SetData(questionSet, std::move(avoidA), std::move(avoidB));
}

A3QuestionData::~A3QuestionData() {}

void A3QuestionData::SetData(unsigned long questionSet, std::string avoidA, std::string avoidB) {
    m_QuestionSet = static_cast<std::uint32_t>(questionSet);
    for (std::string& item : m_Items) item.clear();
    m_AnswerVo.clear();
    if (questionSet < kFixedCount || questionSet > kLastSet) {
        SetFixed(questionSet > kLastSet ? eA3ParkLevel1 : questionSet);
        return;
    }
    switch (questionSet) {
    case eA3FossilKind:
        SetFossilKind(avoidA, avoidB);
        break;
    case eA3SkullOrLeg:
    case eA3TailOrRib:
    case eA3NeckOrLeg:
        SetBodyPart(questionSet, avoidA, avoidB);
        break;
    case eA3Traces:
        SetOnly("PKMT0028");
        m_LoggingId = kTraceQuestionLogId;
        m_AnswerYes = true;
        // Drawn again until not avoided: at most two of the four are, so this ends.
        do {
            m_Items[0] = kTraceItems[mw::GameHost::GetRandomU32(std::size(kTraceItems))];
        } while (IsAvoided(m_Items[0], avoidA, avoidB));
        break;
    case eA3LeafOrFootprint:
        SetLeafOrFootprint(avoidA, avoidB);
        break;
    case eA3AnyFossil:
        SetOnly("PKMT0029");
        m_LoggingId = kFossilQuestionLogId;
        m_AnswerYes = true;
        m_Items[0] = FirstNotAvoided(kAnyFossil, avoidA, avoidB);
        m_AnswerVo = "PKMT0061";
        return;
    default: // eA3NotFossil
        SetOnly("PKMT0029");
        m_LoggingId = kFossilQuestionLogId;
        m_AnswerYes = false;
        m_Items[0] = FirstNotAvoided(kNotFossil, avoidA, avoidB);
        m_AnswerVo = "PKMT0062";
        return;
    }
    m_AnswerVo = ItemLineFor(m_Items[0], questionSet);
}

void A3QuestionData::SetOnly(const char* question) {
    m_QuestionVo = question;
    m_NumItems = 1;
}

void A3QuestionData::SetFixed(unsigned long questionSet) {
    const FixedSet& row = kFixedSets[questionSet];
    m_NumItems = 0;
    for (const char* item : row.items)
        if (item) m_Items[m_NumItems++] = item;
    m_QuestionVo = row.question;
    m_AnswerYes = row.yes;
    m_LoggingId = row.loggingId;
    if (questionSet != eA3DigIntro) return;
    const std::uint32_t level = CurrentLevel();
    m_AnswerVo = level == 3 ? "PKMT0053" : level == 2 ? "PKMT0052" : "PKMT0051";
}

// A leaf, a tooth or a bone fossil under one of two questions; the right answer
// is drawn first and decides which pair the item comes from.
void A3QuestionData::SetFossilKind(const std::string& avoidA, const std::string& avoidB) {
    bool yes = mw::GameHost::GetRandomU32(2) == 1;
    const std::uint32_t q = mw::GameHost::GetRandomU32(3);
    const Pair* pair;
    if (q == 0) {
        SetOnly("PKMT0250");
        m_LoggingId = kLeafQuestionLogId;
        pair = yes ? &kLeafPair : mw::GameHost::GetRandomU32(2) == 1 ? &kToothPair : &kBonePair;
    } else {
        SetOnly("PKMT0027");
        m_LoggingId = kToothOrBoneQuestionLogId;
        pair = !yes ? &kLeafPair : q == 1 ? &kToothPair : &kBonePair;
    }
    bool fellBack = false;
    m_Items[0] = DrawFromPair(*pair, avoidA, avoidB, fellBack);
    if (fellBack && pair == &kLeafPair) {
        // No leaf left to show: the fallback tooth comes with the other question, whose
        // answer for a tooth is yes.
        SetOnly("PKMT0027");
        m_LoggingId = kToothOrBoneQuestionLogId;
        yes = true;
    }
    m_AnswerYes = yes;
}

void A3QuestionData::SetBodyPart(unsigned long questionSet, const std::string& avoidA, const std::string& avoidB) {
    const BodyPartSet* row = &kBodyPartSets[0];
    for (const BodyPartSet& candidate : kBodyPartSets)
        if (candidate.set == questionSet) row = &candidate;
    bool yes = mw::GameHost::GetRandomU32(2) == 1;
    const std::uint32_t q = mw::GameHost::GetRandomU32(2);
    SetOnly(q == 1 ? row->questionFirst : row->questionSecond);
    m_LoggingId = q == 1 ? row->loggingFirst : row->loggingSecond;
    const bool first = q == 1 ? yes : !yes;
    bool fellBack = false;
    m_Items[0] = DrawFromPair(first ? row->firstPair : row->secondPair, avoidA, avoidB, fellBack);
    // The fallback is a part of the other pair, so the right answer turns round.
    if (fellBack) yes = !yes;
    m_AnswerYes = yes;
}

// The traces' question asked of a leaf (no) or, with both leaves avoided, of a
// footprint (yes).
void A3QuestionData::SetLeafOrFootprint(const std::string& avoidA, const std::string& avoidB) {
    SetOnly("PKMT0028");
    m_LoggingId = kTraceQuestionLogId;
    bool fellBack = false;
    m_Items[0] = DrawFromPair(kTracePair, avoidA, avoidB, fellBack);
    m_AnswerYes = fellBack;
}

} // namespace game
