#ifndef GAME_GAMEQUESTIONMANAGER_H
#define GAME_GAMEQUESTIONMANAGER_H

#include <cstdint>
#include <string>

#include "framework/question/QuestionManager.h"
#include "game/scenes/SceneIds.h"

namespace game {

// The base of the question managers of all the game's activities and story scenes: the
// framework's answer flow joined to the game. It starts at the level and theme the child
// chose (level = the scene manager's level, sublevel = its theme + 1), keeps each
// activity's round, correct and wrong counts in the save record between visits, rewards
// a hint with achievement 0 and the prompt sound, and writes the test harness's lines
// ("Name=A1", "Level=[..],Sublevel=[..]", "[Correct Answer]", "[Wrong Answer]").
//
// The activity id is the number under which the results are kept: the save record's
// per-activity entries are at index activity id - 13, for reading and for writing. An
// activity gives its id to the constructor (a constructor cannot ask the subclass), and
// GetActivityId reports it.
class GameQuestionManager : public mwfw::QuestionManager {
public:
    // The save's first activity entry is the park search's.
    static constexpr std::uint32_t kBaseActivityId = SceneId::eParkSearch;

    // Reads the counts of the activity's save entry (none without a save game, or for an
    // id without an entry, with a debug line).
    explicit GameQuestionManager(std::uint32_t activityId = kBaseActivityId);
    ~GameQuestionManager() override;

    void Update(std::uint32_t ms) override;
    void Setup() override;
    void Introduction() override;
    void Instruction() override;
    void SetupQuestion() override;
    void AskQuestion() override;
    void WaitForAnswer() override;
    void ProcessAnswer() override;
    void FeedbackCa() override;
    void FeedbackWa() override;
    // The hint record, achievement 0 and the prompt sound.
    void PlayHint() override;
    void FeedbackComplete() override;
    // Counts cover at most two rounds: a second round complete sets them all back to 0.
    // Then the round, correct and wrong counts go to the save record.
    void RoundComplete() override;
    void Leaving() override;
    // Also store the level and sublevel in the save record.
    void SetMaxLevel(std::uint32_t max) override;
    void SetSublevelsPerLevel(std::uint32_t level, std::uint32_t count) override;
    void StartTutorial(std::string path, std::string tutorialId, std::string extra) override;
    bool SublevelUp() override;
    bool SublevelDown() override;

    // The id given at construction; fixed, so that reading and writing use one entry.
    virtual std::uint32_t GetActivityId() const final;
    // Writes the achievement to the activity log, unchecked (the scene manager's
    // AwardAchievement is the checked way).
    virtual void AwardAchievement(unsigned char id);
    virtual std::string GetMilestoneName();
    virtual std::uint32_t GetMilestoneId();

    // Copied from the scene by activities that want it; nothing here reads it.
    std::uint8_t m_bFirstVisit;

private:
    // The save entry's index, or -1 (with a debug line) without one.
    int SaveIndex(const char* caller) const;
    void StoreLevel();

    std::uint32_t m_ActivityId;
};

} // namespace game

#endif
