#ifndef GAME_GAMEREWARDPOPUP_H
#define GAME_GAMEREWARDPOPUP_H

#include <cstddef>
#include <cstdint>

#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/screen/Window.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/sequencer/SequencerItem.h"
#include "game/scenes/DeviceSounds.h"

namespace game {

// The small notice in the screen's bottom-right corner when the child earns a badge: the
// pop-up plays "Badge" while a text shows the badge's name (frame n of "Achieved" is the
// name of badge n) and a jingle sounds. A top window for the whole run, so it draws over
// every scene and menu. Notices queue: each one shows for the length of "Badge", the
// next starts after it.
//
// Each notice is one step of the pop-up's sequencer: it begins (Begin...Notice: the text
// shown on its frame, the jingle, "Badge" from its first frame), runs while
// IsPopUpPlaying, and ends (EndNotice: the text hidden) in the update that sees "Badge"
// ended, so the next notice begins in the frame after.
class GameRewardPopUp : public mw::Window {
public:
    static constexpr const char* kBadgeSound = sounds::kBadge;
    static constexpr const char* kLevelUpSound = sounds::kLevelUp;
    static constexpr std::uint32_t kSoundPriority = 50;

    GameRewardPopUp();
    ~GameRewardPopUp() override;

    // Queues a notice.
    void ShowBadge(unsigned char badge);
    void ShowLevelUp();
    // A notice is queued or showing.
    bool IsNotificationShowing() const;
    std::size_t GetQueuedNotices() const { return m_Sequencer.GetCount(); }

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
    // One notice, from its beginning to its end.
    class NoticeSeqItem : public mwfw::SequencerItem {
    public:
        NoticeSeqItem(GameRewardPopUp& popUp, bool levelUp, unsigned char badge);
        void Initialize() override;
        bool Update(std::uint32_t ms) override;
        void Terminate() override;

    private:
        GameRewardPopUp& m_PopUp;
        bool m_bLevelUp;
        unsigned char m_Badge;
    };

    void MoveTextsToPopUp();
    static void PlaySound(const char* name);

    mw::AnimationEngine m_AnimEngine;
    mw::TileAnimData* m_pPopUpData;
    mw::TileAnimation* m_pPopUpAnim;
    mw::TileAnimData* m_pBadgeTextData;
    mw::TileAnimation* m_pBadgeTextAnim;
    mw::TileAnimData* m_pLevelUpTextData;
    mw::TileAnimation* m_pLevelUpTextAnim;
    mwfw::Sequencer m_Sequencer;
    bool m_bShowing;
};

} // namespace game

#endif
