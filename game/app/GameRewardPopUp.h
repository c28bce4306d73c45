#ifndef GAME_GAMEREWARDPOPUP_H
#define GAME_GAMEREWARDPOPUP_H

#include <cstdint>
#include <deque>

#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/screen/Window.h"

namespace game {

// The small notice in the screen's bottom-right corner when the child earns a badge: the
// pop-up plays "Badge" while a text shows the badge's name (frame n of "Achieved" is the
// name of badge n) and a jingle sounds. A top window for the whole run, so it draws over
// every scene and menu. Notices queue: each one shows for the length of "Badge", the
// next starts after it.
//
// A notice runs in three steps, each a plain call: Begin...Notice (text shown on its
// frame, jingle, "Badge" from its first frame), then waiting while IsPopUpPlaying, then
// EndNotice (text hidden).
class GameRewardPopUp : public mw::Window {
public:
    static constexpr const char* kBadgeSound = "h_TROM_BadgeSfx_6";
    static constexpr const char* kLevelUpSound = "h_TROM_Level_Up_6";
    static constexpr std::uint32_t kSoundCategory = 10;
    static constexpr std::uint32_t kSoundPriority = 50;

    GameRewardPopUp();
    ~GameRewardPopUp() override;

    // Queues a notice.
    void ShowBadge(unsigned char badge);
    void ShowLevelUp();
    // A notice is queued or showing.
    bool IsNotificationShowing() const;

    // The sequencer, then the engine; the texts follow the pop-up's point "BadgeText".
    void Update(std::uint32_t ms) override;
    void Draw() override;

    // The steps of one notice.
    void BeginBadgeNotice(unsigned char badge);
    void BeginLevelUpNotice();
    bool IsPopUpPlaying() const;
    void EndNotice();

    mw::TileAnimation* GetPopUpAnimation() const { return m_pPopUpAnim; }
    mw::TileAnimation* GetBadgeTextAnimation() const { return m_pBadgeTextAnim; }
    mw::TileAnimation* GetLevelUpTextAnimation() const { return m_pLevelUpTextAnim; }

private:
    struct Notice {
        bool levelUp;
        unsigned char badge;
    };

    // One step of the queued notices per frame, as a sequencer takes them.
    void RunNotices();
    void MoveTextsToPopUp();
    static void PlaySound(const char* name);

    mw::AnimationEngine m_AnimEngine;
    mw::TileAnimData* m_pPopUpData;
    mw::TileAnimation* m_pPopUpAnim;
    mw::TileAnimData* m_pBadgeTextData;
    mw::TileAnimation* m_pBadgeTextAnim;
    mw::TileAnimData* m_pLevelUpTextData;
    mw::TileAnimation* m_pLevelUpTextAnim;
    // Stands in for the pop-up's sequencer: the notices not started yet.
    std::deque<Notice> m_Pending;
    bool m_bNoticeRunning;
    bool m_bShowing;
};

} // namespace game

#endif
