#ifndef GAME_PLACESEARCHSCENE_H
#define GAME_PLACESEARCHSCENE_H

#include <cstdint>
#include <string>

#include "engine/core/RandomExhaustiveList.h"
#include "engine/math/Vector2.h"
#include "game/activities/GameActivityScene.h"
#include "game/activities/IdlePrompt.h"

namespace mw {
class TileAnimation;
}

namespace game {

class Talker;

// One place (object) of a place search: its name (its point on the backdrop and the
// first part of its sequences), the asker's question and VinKel's line naming it.
struct SearchPlace {
    const char* name;
    const char* question;
    const char* naming;
};

// The play of the city-map and dig searches: a character (the asker) asks for three
// places in turn; every tapped place is highlighted and VinKel swims in to name it. The
// right place is found; a wrong one costs one of VinKel's four remarks and the question
// again, and the third wrong tap on a question, or the second hint press, shows the
// answer, which then counts as found without the asker's remark. Taps are judged when
// the stylus is lifted, and are ignored from an accepted tap until the last item it
// queued has run; an idle child hears the question again after 10 s, then every 30 s.
//
// A scene sets its places, targets, remark order, VinKel and the tables in its
// constructor, and tells the find's own animation, the end of the play and who asks.
class PlaceSearchScene : public GameActivityScene {
public:
    static constexpr std::uint32_t kQuestions = 3;
    static constexpr std::uint32_t kMaxPlaces = 9;

    struct Tables {
        const SearchPlace* places;
        std::uint32_t placeCount;
        // The asker's three remarks after a find, picked by the remark order.
        const char* const* feedBacks;
        // The tapped place's sequence while VinKel names it.
        const char* highlight;
        // The dig shows the asked place once more before VinKel swims off with the answer.
        bool highlightAnswerTwice;
        bool askerFacesRight;
    };

    // Judges the tap at the lift; (-1, -1) is the forced answer's wrong tap.
    void StylusUp(const mw::Vector2& point) override;
    // First press: the question again; second press before a find: the answer.
    void PressedHint() override;

    // The idle reminder runs from now.
    void InactiveReset();
    void RepeatQuestion();
    // The answer of the asked question, shown and counted as found.
    void ForceCA();
    void SetClickLock(bool lock) { m_bClickLock = lock; }
    void SetHintLock(bool lock) { m_bHintLock = lock; }

    // For whoever watches the play.
    std::uint32_t GetTarget(std::uint32_t question) const { return m_Target[question]; }
    std::uint32_t GetRemarkOrder(std::uint32_t question) const { return m_RemarkOrder[question]; }
    std::uint32_t GetCurrentTarget() const { return m_iCurrentTarget; }
    std::uint32_t GetWrongCount() const { return m_iWrongCount; }
    std::uint32_t GetHintCount() const { return m_iHintCount; }
    bool IsClickLocked() const { return m_bClickLock; }
    bool IsHintLocked() const { return m_bHintLock; }
    mw::TileAnimation* GetPlaceAnim(std::uint32_t row) const { return m_ppPlaceAnims[row]; }

protected:

    PlaceSearchScene(bool firstVisit, const Tables& tables, mw::TileAnimation* const* placeAnims,
                     const std::uint32_t* placeNames);
    ~PlaceSearchScene() override;

    // VinKel's four remarks, shuffled (unless every bag's shuffling is off).
    void FillVinKelRemarks();
    // The idle reminder's share of an update: the question again when one is due.
    void UpdateIdle(std::uint32_t ms);
    // Each place's pending "SoundFX" value, cleared, to OnSoundFXCallback.
    void PumpPlaceSoundMarkers();
    // Twenty adjacent swaps of 0, 1, 2, each drawn as 0 or 1.
    static void ShuffleRemarkOrder(std::uint32_t (&order)[kQuestions]);

    void Says(Talker* talker, bool facingRight, const char* line);
    void AskerSays(const char* line);
    void QueueLoop(mw::TileAnimation* animation, bool loop);
    void QueueFlag(void (*thunk)(void*, bool), bool value);
    void QueueInactiveReset();
    std::uint32_t PlaceSequence(std::uint32_t row, const char* suffix) const;
    mwfw::QuestionManager& Questions() { return *GetQuestionManager(); }
    std::uint32_t AskedRow() const { return m_Target[m_iCurrentTarget]; }

    virtual void OnSoundFXCallback(std::uint32_t value) = 0;

    std::uint32_t m_Target[kQuestions];
    std::uint32_t m_RemarkOrder[kQuestions];
    std::uint32_t m_iCurrentTarget;
    mw::TileAnimation* m_pVinKelAnim;
    Talker* m_pVinKelTalker;
    mw::RandomExhaustiveList<std::string> m_VinKelRemarks;
    std::uint32_t m_iHintCount;
    IdlePrompt m_IdlePrompt;
    std::uint32_t m_iWrongCount;
    bool m_bHintLock;
    bool m_bSkipDeadClick;
    bool m_bClickLock;

private:
    // Whose question it is: the scene's asker and its animation.
    virtual Talker* AskerTalker() = 0;
    virtual mw::TileAnimation* AskerAnim() = 0;
    // Queues the found place's own show.
    virtual void QueueFind(std::uint32_t row) = 0;
    // After the third find: the badge and the outro.
    virtual void Completed() = 0;

    void TappedPlace(std::uint32_t row);
    void WrongFollowUp();
    void Find(std::uint32_t row, bool forced);

    Tables m_Tables;
    mw::TileAnimation* const* m_ppPlaceAnims;
    const std::uint32_t* m_pPlaceNames;
};

} // namespace game

#endif
