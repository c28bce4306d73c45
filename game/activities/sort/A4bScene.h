#ifndef GAME_A4BSCENE_H
#define GAME_A4BSCENE_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "game/activities/sort/A4bLevelData.h"
#include "game/activities/sort/A4bQuestionManager.h"
#include "game/activities/GameActivityScene.h"

namespace mw {
class TileAnimation;
}

namespace game {

class CharacterBob;
class SortingItem;
class Talker;

// Sort into bins: Pirra swims in and introduces the bins (recycling, trash and at level 3
// compost in the park; two or three fossil trays at the dig), the child drags each item of
// the round into its bin, VinKel praises every right drop, wrong drops get a remark and
// from the third on the right bin is shown. Hints repeat the question, then show where
// the first unsorted item goes. Thirty seconds without a press ask the question again,
// whatever is going on. When everything is sorted Pirra comes back, says goodbye and the
// scene ends completed. Sorted items count towards two badges over all plays.
//
// Bin slots stand at the background's points "Trash" (0), "Recycle" (1) and "Compost"
// (2). The hover and highlight members number bins by bin code instead: the park's bin
// value, recycling (0), trash (1), compost (2), or kNoBin.
// Every step is queued on the question manager's sequencer, with the talkers' lines.
class A4bScene : public GameActivityScene {
public:
    static constexpr std::uint32_t kNoBin = 3;
    // The park's bins stand in these slots; at the dig the third holds the third tray.
    static constexpr int kTrashSlot = 0;
    static constexpr int kRecycleSlot = 1;
    static constexpr int kCompostSlot = 2;
    // The level whose round lays out every bin (at the dig, the one with a third tray).
    static constexpr std::uint32_t kAllBinsLevel = 3;
    // Queued steps that the child's next action, a hint or the idle prompt cut.
    static constexpr std::uint32_t kTaggedId = 123;
    static constexpr std::int32_t kIdleLimitMs = 30000;
    static constexpr std::uint32_t kParkBadge = 13;
    static constexpr std::uint32_t kFossilBadge = 14;
    // Sorted items over all plays beyond which the badge of the theme is given.
    static constexpr std::uint32_t kBadgeAfter = 14;

    explicit A4bScene(bool firstVisit);
    ~A4bScene() override;

    void Update(std::uint32_t ms) override;
    void StylusDown(const mw::Vector2& p) override;
    void StylusUp(const mw::Vector2& p) override;
    void StylusHeld(const mw::Vector2& p) override;
    void PressedHint() override;
    mwfw::QuestionManager* GetQuestionManager() override { return &m_QuestionManager; }

    // --- Called by the question manager --------------------------------------------------
    void CorrectAnswer(std::uint32_t index);
    void WrongAnswer(std::uint32_t index);
    void HighlightBin(std::uint32_t binCode, bool on);
    void MoveObject(std::uint32_t index, const mw::Vector2& position, bool dragging);
    // Whether the bin of a slot is on the screen (the park's compost bin below level 3 and
    // the dig's empty third slot are not).
    bool IsSlotShown(int slot) const;
    // The bin a slot expects.
    A4bAnswerChoice::eChoice SlotBin(int slot) const;

    // --- Own steps --------------------------------------------------------------------------
    void PlayIntro();
    // The start of play.
    void LoadAnims();
    void UnloadAnims();
    void PlayOutro();
    void Finished();
    bool CheckOver(std::uint32_t binCode, const mw::Vector2& p);
    void PlayTrayVo(std::uint32_t slot);
    void SetIsPanning(bool panning);

    // The item of an id, on a new animation over its data (not in the engine, not placed).
    SortingItem* CreateItem(ItemID::eItemID id);
    // The look and Pirra's introduction of a tray; values outside 4 to 8 give the bone tray's.
    std::string GetTrayAnimation(A4bAnswerChoice::eChoice tray) const;
    std::string GetTrayQuestionVo(A4bAnswerChoice::eChoice tray) const;

    std::uint32_t m_SortedCount;
    std::uint32_t m_BinLevel;
    mw::FixedPoint m_IdleTimer;
    mw::FixedPoint m_IdleLimit;
    std::uint32_t m_HintCount;
    std::uint32_t m_WrongCount;
    bool m_bIsPanning;
    bool m_bIntroDone;
    std::uint32_t m_HighlightedBin;
    mw::TileAnimation* m_pBins[A4bLevelData::kSlots];
    mw::TileAnimation* m_pPirraAnim;
    Talker* m_pPirraTalker;
    CharacterBob* m_pPirraBob;
    mw::TileAnimation* m_pVinKelAnim;
    Talker* m_pVinKelTalker;
    std::vector<SortingItem*> m_SortingItems;
    mw::TileAnimation* m_pBackground;
    A4bLevelData* m_pLevelData;
    A4bQuestionManager m_QuestionManager;

private:
    static int SlotOfCode(std::uint32_t binCode);
    // The slot that shows a bin: the first of slots 0 and 1 expecting it, else slot 2.
    int SlotOfBin(A4bAnswerChoice::eChoice bin) const;
    // The sequence a slot shows when not highlighted.
    std::string SlotLook(int slot) const;
    // The slot's name line, cutting the tagged steps first.
    void SayBinName(int slot);
    // Queued: the line (category 1, priority 100), waiting for it.
    void SeqLine(const std::string& name, std::uint32_t id);
    void SeqSetLoop(mw::TileAnimation* anim, bool loop);
    void SeqSetVisible(mw::TileAnimation* anim, bool visible);
    void SeqBob(bool enabled);
    void SeqPanning(bool panning);
    mw::Vector3 BackgroundPoint(const char* name) const;
};

} // namespace game

#endif
