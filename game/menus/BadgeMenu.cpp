/*
 * Shows the earned and unearned badges page by page, with a tally of how many are held. The page
 * number is the central state: ShowPage and SayBadge both work out a badge from it and a slot, so
 * what is drawn and what is spoken agree. HandleInput turns touches and keys into a selection
 * followed by Activate, which turns the page or leaves. Awards are read from the badge manager
 * each time they are needed, not copied into the menu.
 */
#include "game/menus/BadgeMenu.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/screen/Screen.h"
#include "framework/log/BadgeManager.h"
#include "framework/scene/ExitReason.h"
#include "framework/scene/SceneManager.h"
#include "framework/ui/Button.h"
#include "game/scenes/DeviceSounds.h"
#include "game/scenes/GameBadge.h"
#include "game/sound/SoundCategory.h"

namespace game {

const char* const BadgeMenu::kBackground = "M3_Background";

namespace {

const char* const kFirstVisitLine = "PKNA0022";
const char* const kAllBadgesLine = "PKNA0073";

const mw::FixedPoint kButtonDepth(10);
const mw::FixedPoint kBadgeDepth(20);
const std::uint32_t kHotspot = mw::HashConst("Hotspot0");
const std::uint32_t kAchieved = mw::HashConst("Achieved");
const std::uint32_t kUnachieved = mw::HashConst("Unachieved");
const std::uint32_t kTally = mw::HashConst("Tally");
const std::uint32_t kWithStar = mw::HashConst("WithStar");
const char* const kSlotPoints[BadgeMenu::kSlots] = {"Badge1", "Badge2", "Badge3", "Badge4", "Badge5"};

// Keys without a job in this menu; HandleInput answers them with a click and keeps them from the
// framework's menu.
const std::uint32_t kClickKeys =
    mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_A | mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER;

mw::Controller* PlayerController() {
    mw::Input* input = mw::Input::s_pInput;
    return input ? input->GetController(mwfw::Menu::kControllerPlayer) : nullptr;
}

} // namespace

BadgeMenu::BadgeMenu(bool firstVisit, const char*, const char*)
    : GameMenu(kBackground), m_pBackButton(nullptr), m_pSlots(), m_pTally(nullptr), m_pPageTurnButton(nullptr),
      m_pPreviousButton(nullptr), m_Page(1), m_PageCount(kPageCount), m_bFirstVisit(firstVisit), m_bDone(false) {
    // The background may be missing. When it is there, its current flips are handed back so that
    // only the sequence changes.
    if (m_pBackground && IsEarned(GameBadge::eAllBadges))
        m_pBackground->Hold(kWithStar, 0, m_pBackground->GetHFlip(), m_pBackground->GetVFlip());

    m_pBackButton = MakeButton("BackButton", mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), kButtonDepth), kBackId);
    // Loaded once and shared by all the slots, which differ in sequence and frame alone.
    mw::TileAnimData* badges = LoadArt("M3_Badge");
    for (int i = 0; i < kSlots; ++i) m_pSlots[i] = MakeAnimation(badges, kSlotPoints[i], kBadgeDepth);
    m_pTally = MakeAnimation(LoadArt("M3_BadgeTally"), "Tally", kBadgeDepth);
    m_pPageTurnButton = MakeButton("M3_PageTurn", GetBackgroundPoint("PageTurn", kButtonDepth), kPageTurnId);
    m_pPreviousButton = MakeButton("M3_Previous", GetBackgroundPoint("Previous", kButtonDepth), kPreviousId);

    mwfw::Button* back = m_pBackButton;
    mwfw::Button* turn = m_pPageTurnButton;
    mwfw::Button* previous = m_pPreviousButton;
    AddButton(back, turn, turn, turn, turn, back, turn);
    AddButton(turn, previous, back, previous, previous, back, back);
    AddButton(previous, back, back, turn, turn, back, back);

    // Both draw into animations made above, so they come last in the constructor.
    ShowTally();
    ShowPage();
}

SceneMenu* BadgeMenu::CreateSceneMenu(const GameSceneManager::MenuFlags& flags) {
    return MakeSceneMenu(new BadgeMenu(flags.firstVisit, nullptr, nullptr));
}

bool BadgeMenu::IsEarned(std::uint32_t badge) {
    const mwfw::BadgeManager* badges = mwfw::BadgeManager::sm_pInstance;
    return badges && badges->IsAwarded(badge);
}

// Capped at the number of badges, because ShowTally uses the result as a frame number. Without a
// badge manager it is 0.
std::uint32_t BadgeMenu::HeldBadges() {
    const mwfw::BadgeManager* badges = mwfw::BadgeManager::sm_pInstance;
    const std::uint32_t held = badges ? badges->GetAwardedCount() : 0;
    return held < GameBadge::eNumBadges ? held : static_cast<std::uint32_t>(GameBadge::eNumBadges);
}

void BadgeMenu::ShowTally() {
    if (m_pTally) m_pTally->Hold(kTally, static_cast<std::int32_t>(HeldBadges()), false, false);
}

void BadgeMenu::ShowPage() {
    for (int i = 0; i < kSlots; ++i) {
        // Pages count from 1 and slots from 0: with five slots, slot 3 on page 2 shows badge (2 -
        // 1) * 5 + 3 = 8.
        const std::uint32_t badge = static_cast<std::uint32_t>((m_Page - 1) * kSlots + i);
        mw::TileAnimation* slot = m_pSlots[i];
        if (!slot) continue;
        // On a last page that is not full, slots past the final badge are hidden, which also keeps
        // touches from reaching them in HandleInput.
        slot->SetVisible(badge < GameBadge::eNumBadges);
        // The sequence tells whether the badge is earned, the frame which badge it is.
        slot->Hold(IsEarned(badge) ? kAchieved : kUnachieved, static_cast<std::int32_t>(badge), false, false);
    }
}

void BadgeMenu::Open() {
    Menu::Open();
    // Cleared before queueing so that only this opening's lines are spoken. Both can follow: the
    // first-visit line, then the one for a full set.
    m_Sequencer.Empty();
    if (m_bFirstVisit) QueueLine(kFirstVisitLine, SoundCategory::eMenuVoice, true);
    if (HeldBadges() >= GameBadge::eNumBadges) QueueLine(kAllBadgesLine, SoundCategory::eMenuVoice, true);
}

bool BadgeMenu::HandleInput() {
    // Reports the input as handled, so nothing else acts on it while the menu is locked.
    if (IsInputLocked()) return true;
    mw::Controller* controller = PlayerController();
    const std::uint32_t pressed = controller ? controller->GetTriggeredButtons(mw::BUTTON_ALL) : 0u;
    const std::uint32_t released = controller ? controller->GetReleasedButtons(mw::BUTTON_ALL) : 0u;
    const mw::Screen::MultiTouchState* touch = FirstTouch();

    // The branches run in order of precedence and all but the last end the call, so one frame's
    // input triggers one of them: home and B come before touch, touch before the other keys.
    if (pressed & mw::BUTTON_HOME) {
        PlayNow(sounds::kHome, SoundCategory::eSystem);
        return Menu::HandleInput();
    }
    if (pressed & mw::BUTTON_B) {
        PlayNow(sounds::kBack, SoundCategory::eSystem);
        return Menu::HandleInput();
    }
    if (touch && touch->m_bPressed) {
        const mw::Vector2 p = touch->m_DownPosition;
        if (mwfw::Button* button = FindButton(p)) {
            // Activate works on the selected id, so the touched button has to be selected first.
            Select(button);
            Activate();
            return true;
        }
        mw::Animation* hit = m_AnimEngine.FindAnimation(p, false);
        // A touch on empty space or on a hidden slot is swallowed without a sound.
        if (!hit || !hit->GetVisible()) return true;
        for (std::uint8_t i = 0; i < kSlots; ++i) {
            mw::TileAnimation* slot = m_pSlots[i];
            // Only the badge's own rectangle speaks, not every drawn tile of the slot.
            if (hit == slot && slot->HasRect(kHotspot, -1, mw::CURRENT_SEQUENCE_HASH) &&
                slot->HitTestBounds(p, kHotspot)) {
                SayBadge(i);
                return true;
            }
        }
        // Something visible was hit but no badge spoke, so the touch gets a plain click.
        PlayNow(sounds::kDefaultClick, SoundCategory::eMenuEffect);
        return true;
    }
    // The page turns on the press, further down; the release only puts the button back to its
    // active state.
    if ((touch && touch->m_bReleased) || (released & mw::BUTTON_DPAD_RIGHT)) {
        m_pPageTurnButton->SetState(mwfw::Button::kActive);
        return Menu::HandleInput();
    }
    if (pressed & mw::BUTTON_DPAD_RIGHT) {
        // Selecting first makes the key take the same path as a touch on the button.
        Select(m_pPageTurnButton);
        Activate();
        return true;
    }
    if (pressed & mw::BUTTON_DPAD_LEFT) {
        Select(m_pPreviousButton);
        Activate();
        return true;
    }
    if (released & mw::BUTTON_DPAD_LEFT) {
        m_pPreviousButton->SetState(mwfw::Button::kActive);
        return true;
    }
    if (pressed & kClickKeys) {
        PlayNow(sounds::kDefaultClick, SoundCategory::eMenuEffect);
        return true;
    }
    if (pressed & mw::BUTTON_HINT) {
        PlayNow(sounds::kHintButton, SoundCategory::eMenuEffect);
        return true;
    }
    return Menu::HandleInput();
}

void BadgeMenu::Activate() {
    Menu::Activate();
    // The button id picks the action; an id without a case does nothing beyond the framework's
    // part.
    switch (GetSelectedId()) {
    case kBackId:
        PlayNow(sounds::kBack, SoundCategory::eSystem);
        Back();
        break;
    case kPageTurnId:
        TurnPage(true);
        break;
    case kPreviousId:
        TurnPage(false);
        break;
    default:
        break;
    }
}

void BadgeMenu::TurnPage(bool forward) {
    // A description being spoken goes on.
    if (forward) m_Page = m_Page >= m_PageCount ? 1 : m_Page + 1;
    else m_Page = m_Page <= 1 ? m_PageCount : m_Page - 1;
    PlayNow(sounds::kMenuSelect, SoundCategory::eMenuEffect);
    // Redraws after m_Page has changed, since the badges shown follow from it.
    ShowPage();
}

void BadgeMenu::SayBadge(std::uint8_t slot) {
    // The same sum as in ShowPage; with five slots, slot 2 on page 3 is badge 12. The two must
    // change together.
    const std::uint32_t badge = static_cast<std::uint32_t>(slot + (m_Page - 1) * kSlots);
    // Touching another badge cuts the description still being spoken, so only the latest is heard.
    m_Sequencer.Empty();
    QueueLine(m_Dialogue.ForBadge(badge, IsEarned(badge)), SoundCategory::eMenuDescription, true);
}

void BadgeMenu::Back() {
    // The input stays open: a second B still clicks, and asks nothing more.
    if (m_bDone) return;
    // Keeps the answer to the request, so a refused one leaves the flag clear and a later press
    // can ask again.
    m_bDone = RequestSceneEnd(mwfw::ExitReason::eExitConfirmed);
}

void BadgeMenu::Resume() {
    // The selection is dropped before the framework resumes the menu, so it comes back with no
    // button selected by an earlier visit.
    Deselect();
    Menu::Resume();
}

} // namespace game
