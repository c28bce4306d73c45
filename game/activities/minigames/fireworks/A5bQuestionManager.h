#ifndef GAME_A5BQUESTIONMANAGER_H
#define GAME_A5BQUESTIONMANAGER_H

#include <cstdint>
#include <string>

#include "engine/core/RandomExhaustiveList.h"
#include "game/activities/GameQuestionManager.h"

namespace game {

class A5bScene;

// The clip names the counting-fireworks game speaks. The count of n (1 to 75) is
// CountClip(n), built by the naming rule of the narrator's number clips.
struct A5bDialogue {
    static constexpr std::uint32_t kMaxCount = 75;

    A5bDialogue();
    const std::string& CountClip(std::uint32_t count) const;

    std::string m_Unused = "RPAN0097a";
    std::string m_Intro = "PKPR0129";
    std::string m_Instruction = "PKPR0130";
    std::string m_Praise1 = "PKPR0131b";
    std::string m_Praise2 = "PKPR0131c";
    std::string m_NothingHit = "PKPR0131";
    std::string m_Closing = "PKPR0132";
    std::string m_CountLeadIn = "PKNA0123";
    // [0] stays empty.
    std::string m_CountClips[kMaxCount + 1];
    std::string m_Hint1 = "PKPR0133";
    std::string m_Hint2 = "PKPR0134";
    std::string m_Unused2 = "PKNA0161";
};

// The fireworks game's voice and timeline: the introduction and instruction, the step
// that starts the round, praise now and then after a pop, the line for the first tap on
// nothing, the two alternating hint lines and, after the round, the spoken count. There
// are no questions and no answer records.
class A5bQuestionManager : public GameQuestionManager {
public:
    static constexpr std::uint32_t kHintItemId = 123;

    explicit A5bQuestionManager(A5bScene* scene);

    // The introduction, the instruction, the round's start, then rest in state 5.
    void Setup() override;
    void Instruction() override;
    // The hint click, then the next of the two hint lines (cut by the next hint or reminder).
    void PlayHint() override;
    // The round saved as won, then the count spoken while the tally animates.
    void RoundComplete() override;

    // Praise, one pop in ten, and only while nothing else is queued.
    void PlayFWHitVO();
    // The first tap on nothing of the scene only.
    void PlayNothingHitVO();

    const A5bDialogue& GetDialogue() const { return m_Dialogue; }
    const mw::RandomExhaustiveList<std::string>& GetPraiseBag() const { return m_PraiseBag; }

private:
    void QueueLine(const std::string& name);

    A5bScene* m_pScene;
    A5bDialogue m_Dialogue;
    mw::RandomExhaustiveList<std::string> m_PraiseBag;
    bool m_bNothingHitPlayed;
    bool m_bHintToggle;
};

} // namespace game

#endif
