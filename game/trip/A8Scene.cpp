/*
 * Shows and reads out what a trip collected, then records the trip as finished. The constructor
 * does nearly all the work: it takes the two counts from the save record, queues the spoken lines,
 * updates progress, badges and trip counters, and queues the pet's trick and the done item. Those
 * record changes happen once per constructed scene and do not wait for the script to play. Update
 * then runs the queue, turns the pet's animation markers into sounds and redraws both counts on
 * the board. Without a scene manager or save record the counts are 0 and the scene still ends.
 */
#include "game/trip/A8Scene.h"

#include <cstdio>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/text/FontManager.h"
#include "game/save/GameSaveGame.h"
#include "game/save/Theme.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const std::uint32_t kLevels = GameSaveGameData::kLevels;
// Update compares the pet's markers with the hashes of these names, so a marker whose name is not
// listed here stays silent.
const char* const kTrickSounds[] = {"SFX_FrDogTrick_01A", "SFX_FrDogTrick_01B", "SFX_FrDogTrick_02",
                                    "SFX_FrDogTrick_03"};

// The theme's board sequence and its singular and plural collectible lines.
struct ThemeLines {
    const char* board;
    // Used for a count of exactly 1; the plural line also serves 0.
    const char* one;
    const char* many;
};
// Indexed by the theme's value, so the rows must keep the order of the theme enum.
const ThemeLines kThemeLines[Theme::kCount] = {
    {"Park", "PKNA0197", "PKNA0196"}, {"City", "PKNA0199", "PKNA0198"}, {"Dino", "PKNA0201", "PKNA0200"}};

// A tally of the record; 0 for a theme or level outside the record.
std::uint32_t Tally(const std::uint32_t (&tally)[Theme::kCount][kLevels], std::uint32_t theme, std::uint32_t level) {
    // Levels count from 1, so level 1 reads column 0. Rejecting level 0 here also keeps level - 1
    // from wrapping to a huge index.
    if (theme >= Theme::kCount || level < 1 || level > kLevels) {
        mw::AutomationPrintf("A8Scene: theme %u level %u has no tally\n", theme, level);
        return 0;
    }
    return tally[theme][level - 1];
}

} // namespace

// The number clips lie in two runs: 0 to 30 map to PKNA0165 to PKNA0195, and 31 onwards starts at
// PKNA0405. The gap is needed because PKNA0196 to PKNA0201 are the collectible lines above. The
// sum is 64-bit so that a very large count cannot wrap round to a low clip number.
std::string A8Scene::NumberClip(std::uint32_t count) {
    const std::uint64_t number = count <= 30 ? std::uint64_t(count) + 165 : std::uint64_t(count) + 374;
    return "PKNA0" + std::to_string(number);
}

// Cycles by the remainder of three: trip 1 gives "Trick2", trip 2 "Trick1", trip 3 "Trick0". At
// the counter's ceiling, 0xFFFFFFFF, the first test already matches, so the + 1 never gets to
// wrap.
const char* A8Scene::Trick(std::uint32_t tripCount) {
    if (tripCount % 3 == 0) return "Trick0";
    if ((tripCount + 1) % 3 == 0) return "Trick1";
    return "Trick2";
}

A8Scene::A8Scene(bool firstVisit)
    : GameActivityScene(firstVisit), m_pTallyAnim(nullptr), m_pFrothdogAnim(nullptr), m_CollectibleCount(0),
      m_FoamNibCount(0), m_pCollectFont(nullptr), m_pFoamNibFont(nullptr) {
    const mw::Vector2 screen = GetScreenSize();
    m_pTallyAnim = NewAnimation("A7_Tally", mw::Vector3(screen.x.ToInt() / 2, screen.y.ToInt() / 2, 2));
    mw::Vector3 pet = m_pTallyAnim->GetPoint(mw::HashConst("Frothdog"), -1, mw::CURRENT_SEQUENCE_HASH);
    // The pet takes its x and y from the board's point but its own depth, 1, against the board's
    // 2.
    pet.z = mw::FixedPoint(1);
    m_pFrothdogAnim = NewAnimation("A7_Frothdog", pet);
    m_pFrothdogAnim->Hold(mw::HashConst("Idle"));

    m_TextProperties.colour = mw::Vector3(1, 1, 1);
    m_TextProperties.alpha = mw::FixedPoint(1);
    m_TextProperties.shadowColour = mw::Vector3();
    m_TextProperties.shadowAlpha = mw::FixedPoint();
    m_TextProperties.horizontalAlign = mw::TextProperties::eAlignCentre;
    m_TextProperties.verticalAlign = mw::TextProperties::eAlignMiddle;
    m_TextProperties.shadowOffsetX = 0;
    m_TextProperties.shadowOffsetY = 0;
    m_TextProperties.shadow = 0;
    m_TextSurface.SetPosition(mw::Vector3());
    m_TextSurface.SetClearAlpha(mw::FixedPoint(255));
    m_TextSurface.SetClearColor(mw::Vector3());
    // The scene's size is the fallback; the device's own size replaces it when a screen exists.
    std::uint32_t width = static_cast<std::uint32_t>(screen.x.ToInt()), height = static_cast<std::uint32_t>(screen.y.ToInt());
    if (const mw::Screen* device = mw::ScreenManager::Get()) {
        width = device->GetDeviceWidth();
        height = device->GetDeviceHeight();
    }
    m_TextSurface.Initialise(width, height, 3000);
    // The engine is given the address of the surface, so the destructor has to take it out again.
    m_AnimationEngine.AddAnimation(&m_TextSurface);

    if (mw::FontManager* fonts = mw::FontManager::sm_pInstance) {
        // One request per count, even though the font is the same, matched by one release each in
        // the destructor.
        m_pFoamNibFont = fonts->GetFont("VKCurry", 36);
        m_pCollectFont = fonts->GetFont("VKCurry", 36);
    } else {
        mw::AutomationPrintf("A8Scene: no font manager for the counts\n");
    }

    GameSceneManager* scenes = GameSceneManager::Get();
    GameSaveGameData* record = GameSaveGame::s_pSaveGame ? &GameSaveGame::s_pSaveGame->GetData() : nullptr;
    // Theme::kCount and level 0 are deliberately out of range: the checks below then skip the
    // board, the tallies and the progress.
    const std::uint32_t theme = scenes ? scenes->Story().m_Theme : Theme::kCount;
    const std::uint32_t level = scenes ? scenes->Story().m_Level : 0;
    if (!scenes || !record) mw::AutomationPrintf("A8Scene: no scene manager or save record; nothing is tallied\n");

    m_QuestionManager.SeqStreamingSound("PKNA0162", false, SoundCategory::eVoice);
    // Kept in a member because Update draws the same number that is spoken here.
    if (record) m_CollectibleCount = Tally(record->CollectibleTally, theme, level);
    m_QuestionManager.SeqStreamingSound(NumberClip(m_CollectibleCount), false, SoundCategory::eVoice);
    if (theme < Theme::kCount) {
        m_pTallyAnim->Hold(mw::HashString(kThemeLines[theme].board));
        m_QuestionManager.SeqStreamingSound(m_CollectibleCount == 1 ? kThemeLines[theme].one : kThemeLines[theme].many,
                                            false, SoundCategory::eVoice);
    }
    m_QuestionManager.SeqStreamingSound("PKNA0163", false, SoundCategory::eVoice);
    if (record) m_FoamNibCount = Tally(record->FoamNibTally, theme, level);
    m_QuestionManager.SeqStreamingSound(NumberClip(m_FoamNibCount), false, SoundCategory::eVoice);
    m_QuestionManager.SeqStreamingSound(m_FoamNibCount == 1 ? "PKNA0164b" : "PKNA0164", false, SoundCategory::eVoice);

    if (scenes && record) {
        // Finishing the highest open level opens the next in the theme menu; the record
        // keeps the hand-over until the menu has taken it, across a restart too.
        if (theme < Theme::kCount && level == record->ThemeProgress[theme]) {
            scenes->Story().m_PathFinished = 1;
            scenes->Story().m_FinishedLevel = level;
            scenes->Story().m_FinishedTheme = theme;
            if (level >= 1 && level <= kLevels)
                record->PathHandOver = GameSaveGameData::HandOver(theme, level);
        }
        if (theme < Theme::kCount) ++record->ThemeTripCount[theme];
        if (level >= 1 && level <= kLevels) {
            // Another theme takes the dig's badges, as the badge table has always read.
            const std::uint32_t row = theme < Theme::kCount ? theme : Theme::eDig;
            // Badges are numbered theme by theme, kLevels to a row: row 0 level 1 is badge 0, and
            // row 1 level 1 is badge kLevels.
            scenes->AwardBadge(static_cast<GameBadge::eGameBadge>(kLevels * row + level - 1));
        }
        // The time limit is inclusive, and an untimed path never earns this one.
        if (scenes->Story().m_PathTimed && scenes->Story().m_PathTimeMs <= kTimedTripMs)
            scenes->AwardAchievement(GameBadge::eTripTallied);
        // Stops at the maximum rather than wrapping to 0. The trick below uses the raised count,
        // so a first trip is already trip 1.
        if (record->TripCount < 0xFFFFFFFFu) ++record->TripCount;
        m_QuestionManager.SeqAnim(m_pFrothdogAnim, mw::HashString(Trick(record->TripCount)), false);
    }
    LockInput();
    m_QuestionManager.SeqSequenceItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

A8Scene::~A8Scene() {
    // Queued steps refer to the pet's animation, so the queue is emptied before the animations go.
    m_QuestionManager.SeqEmpty();
    DeleteAnimation(m_pTallyAnim);
    DeleteAnimation(m_pFrothdogAnim);
    if (mw::FontManager* fonts = mw::FontManager::sm_pInstance) {
        if (m_pFoamNibFont) fonts->ReleaseFont(m_pFoamNibFont);
        if (m_pCollectFont) fonts->ReleaseFont(m_pCollectFont);
    }
    m_AnimationEngine.RemoveAnimation(&m_TextSurface);
}

void A8Scene::Update(std::uint32_t ms) {
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    m_QuestionManager.GetSequencer().Update(ms);

    const std::uint32_t marker = m_pFrothdogAnim->GetCallback(mw::HashConst("SoundFX"));
    // Zero means no marker is pending. The marker is cleared before the names are compared, so an
    // unknown one is dropped too and each plays at most once.
    if (marker != 0) {
        m_pFrothdogAnim->ClearPendingCallback(mw::HashConst("SoundFX"));
        for (const char* name : kTrickSounds) {
            if (marker != mw::HashString(name)) continue;
            if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->Play(name, SoundCategory::eEffect, 100);
        }
    }

    // The surface keeps its contents between ticks, so it is wiped first or a new frame's digits
    // would be drawn over the old ones.
    m_TextSurface.Clear();
    char text[20];
    const struct {
        std::uint32_t count;
        mw::Font* font;
        const char* point;
    } counts[] = {{m_FoamNibCount, m_pFoamNibFont, "BitesTally"}, {m_CollectibleCount, m_pCollectFont, "CollectTally"}};
    for (const auto& c : counts) {
        // A font is null when there was no font manager; the count is then spoken but not drawn.
        if (!c.font) continue;
        // Pads to two characters, so 7 becomes " 7" and 12 stays "12".
        std::snprintf(text, sizeof text, "%2d", static_cast<int>(c.count));
        // Read afresh on every tick, so the numbers stay on the board's points while its current
        // sequence moves them.
        const mw::Vector3 at = m_pTallyAnim->GetPoint(mw::HashString(c.point), -1, mw::CURRENT_SEQUENCE_HASH);
        m_TextSurface.DrawText(text, c.font, at.x, at.y, m_TextProperties);
    }
}

void A8Scene::StylusDown(const mw::Vector2&) {
    m_QuestionManager.SeqSequenceItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

} // namespace game
