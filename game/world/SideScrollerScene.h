#ifndef GAME_SIDESCROLLERSCENE_H
#define GAME_SIDESCROLLERSCENE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RandomExhaustiveList.h"
#include "engine/math/Vector3.h"
#include "framework/level/ScrollerScene.h"
#include "engine/view/ScrollableQuad.h"
#include "framework/sequencer/Sequencer.h"
#include "game/save/GameFlowStep.h"
#include "game/talk/PlayerHold.h"
#include "game/world/PopUpTally.h"
#include "game/world/WaterCaustics.h"
#include "game/world/WorldShared.h"
#include "game/world/WorldStage.h"

namespace mw {
class Camera;
class Rectangle;
class TileAnimData;
class TileAnimation;
}

namespace mwfw {
class Button;
class PlatformerCharacter;
}

namespace game {

class Clickable;
class FreeMoving;
class BubbleBlast;
class FrothdogPopup;
class HiddenCollectible;
class NISCharacter;
class SwimBy;

// The swimming world of the story, scene 26: one section (1 to 5) of a theme's trip,
// chosen by the story step. The level "<Theme>_Level<section>.fun" is loaded with its
// props; the player (Quon, or Pirra in the city) starts at "PlayerOne" and swims to
// "EndPos", where the section's end-of-section character takes over. The scene owns the
// player's animation data and the talkers, runs the world's scripts on its sequencer and
// keeps the trip's tallies in the save record.
//
// Themes and levels outside the save record's tables are refused before they index it:
// the tallies are then neither read nor written.
//
// What its props, characters and scripts share lives in one record the scene owns
// (GetShared), made fresh for each scene; what lasts the run is in the run memory that
// record points at, which one factory (MakeFactory) hands to every world scene it makes.
class SideScrollerScene : public mwfw::ScrollerScene, public PlayerHold, public WorldStage {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kDefaultSection = 4;

    // Without a run memory the scene makes one of its own, as if the title had just started.
    explicit SideScrollerScene(bool firstVisit, std::shared_ptr<WorldRunMemory> runMemory = nullptr);
    ~SideScrollerScene() override;

    // The scene manager's factory for the world: every scene it makes shares one run memory.
    static std::function<SideScrollerScene*(bool firstVisit)> MakeFactory();

    // Nothing while paused; else the world steps on, then the player's place is watched:
    // the left edge, the end, the blasts, the first finds, the mini game's call-out, the
    // idle hints, the swim-by and the pet's pop-up.
    void Update(std::uint32_t ms) override;
    void Enter() override;
    void Leave() override;
    // Unpaused, the back button active again.
    void Resume() override;
    std::uint32_t GetNumViews() override { return 1; }
    // The pause, hint and back buttons, the d-pad's reminder, taps on props, then the
    // player's steering. True when the frame's input was used here.
    bool HandleInput(mwfw::ScrollerView& view) override;
    std::string GetLevelFunFile(std::uint32_t sceneId) const override;
    std::string GetLevelBackgroundFile(std::uint32_t sceneId) const override;
    void RegisterFactories() override;
    void SetupPhysics() override;
    // The base layer, then "<name>_FG" (scroll factor 1.125) and "<name>_Distant_BG" (0.85)
    // when both their tile file and tile texture are found.
    void LoadBackgrounds(const std::string& name) override;
    void UpdateBackgrounds(mwfw::ScrollerView& view) override;
    // The far layer, then the base layer.
    void DrawBackgrounds() override;
    // The caustics, then the foreground, alpha-tested so its clear pixels leave the world.
    void DrawForegrounds() override;
    void ClearStop() override;
    // The stage's input lock is the scene's own.
    void LockInput() override;
    void UnlockInput() override;

    static const mw::FixedPoint kForegroundFactor;
    static const mw::FixedPoint kDistantFactor;

    // "Park_Level3" and the like; empty for a theme outside 0..2 or a section above 5.
    static std::string LevelFileName(std::uint32_t theme, std::uint32_t section);
    static std::string BackgroundFileName(std::uint32_t theme, std::uint32_t section);
    // The section a story step shows; any other step the default 4.
    static std::uint32_t SectionOfStep(std::uint32_t step);
    static std::uint32_t CountBits(std::uint32_t bits);
    // Whether the step re-enters the fifth section after the bonus path.
    static bool IsReentryStep(std::uint32_t step) {
        return step == GameFlowStep::eParkWorld5AfterBonus || step == GameFlowStep::eDigWorld5AfterBonus;
    }

    static constexpr std::uint32_t kIdleHintMs = 9999;
    // The narrator's hint lines: the treats' line only once the run's first treat has been
    // pointed out, one line the same everywhere, and one the park and the dig share that
    // the city says its own way.
    enum HintLine : std::uint32_t { eTreatHint, eCommonHint, eParkDigHint, eCityHint, kHintLines };
    // A hint is drawn among the lines before the city's own, which is never drawn: it only
    // stands in for the park's and the dig's.
    static constexpr std::uint32_t kDrawnHints = eCityHint;
    static const char* const sHints[kHintLines];

    // The narrator's hint (the hint button with its sound, the idle timer without); once
    // at a time.
    void HintPressed(bool withSound);

    // Operations of the world's agents, talkers and scripts.
    void SetHintProcessing(bool value) { m_bHintProcessing = value; }
    void SetLoopAndPlayBlastAnim(std::uint32_t sequence);
    mw::TileAnimation* GetVinKelAnim() const override { return m_pVinKelAnim; }
    // The animation of the agent "RabbitHideAway", if the level has one.
    mw::TileAnimation* GetRabbitTileAnim() const override;
    mw::Camera& GetCamera() { return m_View.GetCamera(); }
    // The section's "DinoDisco" or "EndSlide" prop starts; IsInDDClick is true while it plays.
    void TriggerDinoDisco() override;
    void TriggerFrothdogSlide() override;
    bool IsInDDClick() override;
    // The prop plays once each time its hotspot comes wholly into the view.
    void AutoFire(Clickable* prop, const mw::Rectangle& view);
    void PosBackMainChar();
    void QuonAnimOnMainCharOff();
    void QuonAnimOffMainCharOn();
    mw::Vector3 GetMainCharPos() const override;
    mw::TileAnimation* GetMainCharTileAnim() const override;
    void SaveTallies() override;
    // A found treat (collectible): the pop-up shows the trip's count and ticks it on; the
    // section's count grows; the last one of the park's fifth section may award a badge.
    void DoFoamNibPopUpTally() override;
    void DoCollectiblePopUpTally() override;
    SwimBy* FindSwimBy();
    FrothdogPopup* FindFrothdogPopup();
    void InitButtons() {}
    void RabbitHide() {}

    // What the world's props, characters and scripts share; the run memory through it.
    WorldShared& GetShared() override { return m_Shared; }
    const WorldShared& GetShared() const { return m_Shared; }

    // The end-of-section script has started: the props' voice markers fall silent for the
    // rest of the scene.
    void MarkEndOfSection() override { m_bEndOfSection = true; }
    bool IsEndOfSection() const override { return m_bEndOfSection; }

    FreeMoving* GetPlayer() const override { return m_pPlayer; }
    std::uint32_t GetSection() const override { return m_Section; }
    std::uint32_t GetWorldTheme() const override { return m_WorldTheme; }
    std::int32_t GetLevelIndex() const { return m_LevelIndex; }
    mw::FixedPoint GetEndX() const { return m_EndX; }
    mwfw::Sequencer& GetSequencer() override { return m_Sequencer; }
    NISCharacter* GetNISCharacter() const { return m_pNISCharacter; }
    std::uint32_t GetIdleHintCount() const { return m_IdleHintCount; }
    bool IsHintProcessing() const { return m_bHintProcessing; }
    mw::TileAnimation* GetQuonAnim() const override { return m_pQuonAnim; }
    mw::TileAnimation* GetCharacterAnim() const { return m_pCharacterAnim; }
    mw::TileAnimation* GetCollectibleBubble() const { return m_pCollectibleBubble; }
    mw::TileAnimation* GetForwardArrow() const { return m_pForwardArrow; }
    mwfw::Button* GetBackButton() const { return m_pBackButton; }
    mwfw::Button* GetHintButton() const { return m_pHintButton; }
    mwfw::Button* GetPauseButton() const { return m_pPauseButton; }
    mw::TileAnimation* GetPauseOverlay() const { return m_pPauseOverlay; }
    // The companions' bags of remarks on a find.
    mw::RandomExhaustiveList<const char*>& GetQuonHints() override { return m_QuonHints; }
    mw::RandomExhaustiveList<const char*>& GetPirraHints() override { return m_PirraHints; }
    // The trip's tallies so far, as the pop-ups show them.
    std::uint32_t GetFoamNibTally() const { return m_FoamNibTally; }
    std::uint32_t GetCollectibleTally() const override { return m_CollectibleTally; }
    PopUpTally& GetFoamNibPopUp() { return *m_FoamNibPopUp; }
    // The section's finds: on this level, already found at entry, found so far.
    std::uint32_t GetItemsTotal() const { return m_ItemsTotal; }
    std::uint32_t GetItemsAtEntry() const { return m_ItemsAtEntry; }
    std::uint32_t GetItemsFound() const { return m_ItemsFound; }
    std::uint32_t GetFoamNibsTotal() const { return m_FoamNibsTotal; }
    std::uint32_t GetFoamNibsAtEntry() const { return m_FoamNibsAtEntry; }
    std::uint32_t GetFoamNibsFound() const { return m_FoamNibsFound; }
    const std::vector<HiddenCollectible*>& GetHiddenCollectibles() const { return m_HiddenCollectibles; }
    // The section's swim-by and pet pop-up (null without one), and whether each has started.
    SwimBy* GetSwimBy() const { return m_pSwimBy; }
    FrothdogPopup* GetFrothdogPopup() const { return m_pFrothdogPopup; }
    bool IsSwimByDone() const { return m_bSwimByDone; }
    bool IsPopUpDone() const { return m_bPopupDone; }
    const mwfw::Sequencer& GetSwimBySequencer() const { return m_SwimBySequencer; }
    bool IsParkMiniGameCalled() const { return m_bParkMiniGameCalled; }
    // The layers around the base background, and the water's light over them.
    const mw::ScrollableQuad& GetDistantBackground() const { return m_DistantBG; }
    const mw::ScrollableQuad& GetForeground() const { return m_Foreground; }
    bool IsDistantBackgroundLoaded() const { return m_bDistantBGLoaded; }
    bool IsForegroundLoaded() const { return m_bForegroundLoaded; }
    const WaterCaustics& GetCaustics() const { return m_Caustics; }

private:
    mw::ScrollableQuad m_DistantBG;
    bool m_bDistantBGLoaded;
    mw::ScrollableQuad m_Foreground;
    bool m_bForegroundLoaded;
    WaterCaustics m_Caustics;
    mwfw::Sequencer m_Sequencer;
    mwfw::Sequencer m_SwimBySequencer;
    std::unique_ptr<PopUpTally> m_FoamNibPopUp;
    std::unique_ptr<PopUpTally> m_CollectiblePopUp;
    std::uint32_t m_WorldTheme;
    std::uint32_t m_Section;
    std::int32_t m_LevelIndex;
    mw::FixedPoint m_EndX;
    bool m_bHintProcessing;
    bool m_bEndOfSection;
    SwimBy* m_pSwimBy;
    bool m_bSwimByDone;
    FrothdogPopup* m_pFrothdogPopup;
    bool m_bPopupDone;
    std::int32_t m_TallyTheme;
    std::uint32_t m_FoamNibTally;
    std::uint32_t m_FoamNibsFound;
    std::uint32_t m_CollectibleTally;
    std::uint32_t m_ItemsFound;
    std::uint32_t m_ItemsAtEntry;
    std::uint32_t m_FoamNibsAtEntry;
    std::uint32_t m_ItemsTotal;
    std::uint32_t m_FoamNibsTotal;
    mw::RandomExhaustiveList<const char*> m_QuonHints;
    mw::RandomExhaustiveList<const char*> m_PirraHints;
    std::vector<HiddenCollectible*> m_HiddenCollectibles;
    mw::TileAnimation* m_pVinKelAnim;
    bool m_bParkMiniGameCalled;
    bool m_bDigMiniGameCalled;
    std::uint32_t m_IdleHintCount;
    bool m_bDPadHintShown;
    bool m_bLeftStopSpoken;

    // The save record's tally slot of this trip, or null when theme or level is out of range.
    std::uint32_t* TallySlot(bool foamNibs) const;
    void MakeButtons();
    // The section's animations, buttons and the player's talker (Leave, or the destructor
    // of a scene never left).
    void ReleaseSectionObjects();
    void MakeSectionAnimations();
    mw::TileAnimation* NewAnimation(const char* name, mw::AnimationEngine& engine);
    void DeleteAnimation(mw::TileAnimation*& animation, mw::AnimationEngine& engine);
    void QueueShow(mw::TileAnimation* animation, bool show);
    void QueueNarrator(const char* code);
    void QueueArrowLesson(const char* first, const char* second);
    void FindEndOfSectionCharacter();
    // The little fish beside the start, with its talker.
    void MakeVinKel();
    // What the section holds to find on this level, and its hidden collectibles.
    void CountSectionTargets();
    // The agents of the props arena, cell by cell.
    std::vector<mw::Agent*> PropAgents() const;
    void PlacePlayer();
    void QueueOpening();
    void UnlockAfterOpening();
    mw::Agent* FindGlobalSpawn(std::uint32_t nameHash) const;
    // The first agent of that kind and name in the props' arena, or null.
    template <typename T>
    T* FindProp(std::uint32_t nameHash) const;
    // The agent's hotspot lies wholly inside the view (false when it has none).
    static bool IsHotspotInView(const mw::TileAnimation* animation, const mw::Rectangle& view);
    void WatchLeftEdge(mw::FixedPoint x);
    void WatchEnd(mw::FixedPoint x);
    void WatchBubbleBlasts(mw::FixedPoint x);
    void Fire(BubbleBlast& blast);
    void WatchHiddenCollectibles(const mw::Rectangle& view);
    void WatchFirstTreat(const mw::Rectangle& view);
    void WatchFirstHiddenCollectible(const mw::Rectangle& view);
    void WatchMiniGame(const mw::Rectangle& view);
    void WatchIdle();
    void WatchSwimByAndPopUp(mw::FixedPoint x);
    // A script that holds the player ends by letting go.
    void QueueRelease(mwfw::Sequencer& sequencer);
    // The section ends without a character to speak: saved and ended as it would.
    void EndWithoutCharacter();
    void DPadPressed();
    // A tap on a prop: true when the prop took it.
    bool TapProp(const mw::Vector2& screenPoint, mwfw::ScrollerView& view, bool& handled);

    mw::TileAnimData* m_pPlayerAnimData;
    FreeMoving* m_pPlayer;
    mw::TileAnimation* m_pCharacterAnim;
    mw::TileAnimation* m_pQuonAnim;
    mw::TileAnimation* m_pCollectibleBubble;
    mw::TileAnimation* m_pForwardArrow;
    mw::TileAnimation* m_pPauseOverlay;
    mwfw::Button* m_pBackButton;
    mwfw::Button* m_pHintButton;
    mwfw::Button* m_pPauseButton;
    NISCharacter* m_pNISCharacter;
    bool m_bHiddenCollectiblesSought;
    // The end-of-section character's own talker, apart from the player's: when it is the
    // player's own character both exist and each is deleted once.
    Talker* m_pNISTalker;
    WorldShared m_Shared;
};

} // namespace game

#endif
