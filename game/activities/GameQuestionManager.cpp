/*
 * Connects the framework's answer flow with the game's own state. Construction takes level and
 * sublevel from the scene manager and three counts from the save record; RoundComplete writes the
 * counts back, and the two level setters write the level entries. Every access to the record goes
 * through SaveIndex, whose -1 makes the caller skip the save while the flow itself goes on. The
 * answer steps call the base first and then add their test line or reward, so what they read is
 * the state the base has left.
 */
#include "game/activities/GameQuestionManager.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/sound/StreamingSound.h"
#include "framework/log/Logger.h"
#include "framework/sequencer/PlayInCategory.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/DeviceSounds.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const char* const kPromptSound = sounds::kPrompt;

// Keeps the low 16 bits: 65535 passes unchanged, 65536 becomes 0.
std::uint16_t Cut16(std::uint32_t value) { return static_cast<std::uint16_t>(value); }
// Keeps the low 8 bits, so a level or sublevel above 255 would wrap in the save.
std::uint8_t Cut8(std::uint32_t value) { return static_cast<std::uint8_t>(value); }

} // namespace

// The calls name the base explicitly because a plain SetMaxLevel here would run this class's
// override, and its StoreLevel would write to the save before the level is known.
GameQuestionManager::GameQuestionManager(std::uint32_t activityId) : m_bFirstVisit(0), m_ActivityId(activityId) {
    // The base's own: the activity's level entry keeps what it holds until the level is set.
    QuestionManager::SetMaxLevel(3);
    QuestionManager::SetMaxLevel(3);
    if (const GameSceneManager* scenes = GameSceneManager::Get()) {
        QuestionManager::SetLevel(scenes->Story().m_Level);
        // Sublevels start at 1: theme 0 gives sublevel 1, theme 1 gives 2.
        QuestionManager::SetSublevel(scenes->Story().m_Theme + 1);
    }
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    const int index = SaveIndex("GameQuestionManager");
    if (save && index >= 0) {
        QuestionManager::SetRoundCount(save->GetData_ActivityRound(index));
        QuestionManager::SetCaCount(save->GetData_ActivityCa(index));
        QuestionManager::SetWaCount(save->GetData_ActivityWa(index));
    }
}

GameQuestionManager::~GameQuestionManager() {}

// Turns the activity id into a position in the save arrays. The lower bound is tested first so
// that the unsigned subtraction is not relied on below the base: with base 13, id 13 gives 0 and
// id 14 gives 1, while 12 - 13 would wrap to a huge number.
int GameQuestionManager::SaveIndex(const char* caller) const {
    if (m_ActivityId < kBaseActivityId || m_ActivityId - kBaseActivityId >= GameSaveGameData::kActivities) {
        mw::AutomationPrintf("%s: activity %u has no save entry\n", caller, m_ActivityId);
        return -1;
    }
    return static_cast<int>(m_ActivityId - kBaseActivityId);
}

std::uint32_t GameQuestionManager::GetActivityId() const { return m_ActivityId; }

// Advances the queue of steps and nothing more; the base's Update is not called.
void GameQuestionManager::Update(std::uint32_t ms) { m_Sequencer.Update(ms); }

void GameQuestionManager::Setup() {
    QuestionManager::Setup();
    switch (GetActivityId()) {
    case SceneId::eParkSearch: mw::AutomationPrintf("Name=A1"); break;
    case SceneId::eFillInTheBlank: mw::AutomationPrintf("Name=A2"); break;
    case SceneId::eYesOrNo: mw::AutomationPrintf("Name=A3"); break;
    default: break;
    }
}

void GameQuestionManager::Introduction() { QuestionManager::Introduction(); }
void GameQuestionManager::Instruction() { QuestionManager::Instruction(); }
void GameQuestionManager::SetupQuestion() { QuestionManager::SetupQuestion(); }

// The base runs first, so the printed level and sublevel are those in force once the question has
// been asked.
void GameQuestionManager::AskQuestion() {
    QuestionManager::AskQuestion();
    mw::AutomationPrintf("Level=[%d],Sublevel=[%d]", static_cast<int>(GetLevel()), static_cast<int>(GetSublevel()));
}

void GameQuestionManager::WaitForAnswer() { QuestionManager::WaitForAnswer(); }
void GameQuestionManager::ProcessAnswer() { QuestionManager::ProcessAnswer(); }

void GameQuestionManager::FeedbackCa() {
    QuestionManager::FeedbackCa();
    mw::AutomationPrintf("[Correct Answer]");
}

void GameQuestionManager::FeedbackWa() {
    QuestionManager::FeedbackWa();
    mw::AutomationPrintf("[Wrong Answer]");
}

// A missing scene manager costs only the achievement; the prompt sound still plays.
void GameQuestionManager::PlayHint() {
    QuestionManager::PlayHint();
    if (GameSceneManager* scenes = GameSceneManager::Get()) scenes->AwardAchievement(GameBadge::eHintPlayed);
    else mw::AutomationPrintf("GameQuestionManager::PlayHint: no game scene manager for the hint's achievement\n");
    mw::StreamingSound sound(kPromptSound, true);
    mwfw::PlayInCategory(sound, SoundCategory::eClick, true, "GameQuestionManager::PlayHint");
}

void GameQuestionManager::FeedbackComplete() { QuestionManager::FeedbackComplete(); }

void GameQuestionManager::RoundComplete() {
    QuestionManager::RoundComplete();
    // The reset comes before the save, so the zeros are what the next visit reads. With a round
    // count of 1 the counts are stored as they are; with 2 the three counts and both runs are
    // cleared and 0, 0, 0 is stored.
    if (GetRoundCount() > 1) {
        SetCaCount(0);
        SetWaCount(0);
        SetCaRun(0);
        SetWaRun(0);
        SetRoundCount(0);
    }
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    const int index = SaveIndex("GameQuestionManager::RoundComplete");
    // Without a record the reset above still holds for the running activity.
    if (!save || index < 0) return;
    save->SetData_ActivityRound(index, Cut16(GetRoundCount()));
    save->SetData_ActivityCa(index, Cut16(GetCaCount()));
    save->SetData_ActivityWa(index, Cut16(GetWaCount()));
}

void GameQuestionManager::Leaving() { QuestionManager::Leaving(); }

void GameQuestionManager::SetMaxLevel(std::uint32_t max) {
    QuestionManager::SetMaxLevel(max);
    StoreLevel();
}

void GameQuestionManager::SetSublevelsPerLevel(std::uint32_t level, std::uint32_t count) {
    QuestionManager::SetSublevelsPerLevel(level, count);
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    const int index = SaveIndex("GameQuestionManager::SetSublevelsPerLevel");
    // Writes the sublevel alone; the stored level is left untouched.
    if (save && index >= 0) save->SetData_ActivitySublevel(index, Cut8(GetSublevel()));
}

// Runs after the base has taken the new maximum, so the pair stored is the one left in force.
void GameQuestionManager::StoreLevel() {
    GameSaveGame* save = GameSaveGame::s_pSaveGame;
    const int index = SaveIndex("GameQuestionManager::SetMaxLevel");
    if (!save || index < 0) return;
    save->SetData_ActivityLevel(index, Cut8(GetLevel()));
    save->SetData_ActivitySublevel(index, Cut8(GetSublevel()));
}

void GameQuestionManager::StartTutorial(std::string path, std::string tutorialId, std::string extra) {
    QuestionManager::StartTutorial(path, tutorialId, extra);
}

// Both replace the base's versions and change nothing, so moving between sublevels is refused.
bool GameQuestionManager::SublevelUp() { return false; }
bool GameQuestionManager::SublevelDown() { return false; }

void GameQuestionManager::AwardAchievement(unsigned char id) {
    mwfw::Logger* logger = mwfw::Logger::sm_pInstance;
    if (!logger) {
        mw::AutomationPrintf("GameQuestionManager::AwardAchievement: no activity log for achievement %u\n",
                             static_cast<unsigned>(id));
        return;
    }
    logger->LogBadge(id);
}

std::string GameQuestionManager::GetMilestoneName() { return std::string(); }

std::uint32_t GameQuestionManager::GetMilestoneId() { return 0; }

} // namespace game
