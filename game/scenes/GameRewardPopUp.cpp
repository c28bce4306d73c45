#include "game/scenes/GameRewardPopUp.h"

#include "engine/anim/AnimInfo.h"
#include "engine/core/HashString.h"
#include "engine/math/Rectangle.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const std::uint32_t kBadgeSequence = mw::HashConst("Badge");
const std::uint32_t kAchievedSequence = mw::HashConst("Achieved");
const std::uint32_t kOrigin = mw::HashConst("Origin");
const std::uint32_t kBadgeText = mw::HashConst("BadgeText");

mw::FixedPoint Whole(mw::FixedPoint length) {
    const std::int32_t raw = length.Raw() < 0 ? -length.Raw() : length.Raw();
    return mw::FixedPoint(static_cast<int>(raw >> 16));
}

// A text animation over its own data, held on the first name, hidden.
mw::TileAnimation* MakeText(mw::TileAnimData* data, mw::AnimationEngine& engine) {
    mw::TileAnimation* text = data->CreateCellAnimation();
    text->Hold(kAchievedSequence);
    text->SetAnchor(kOrigin);
    engine.AddAnimation(text);
    text->SetVisible(false);
    return text;
}

void Drop(mw::AnimationEngine& engine, mw::TileAnimation*& animation, mw::TileAnimData*& data) {
    engine.RemoveAnimation(animation);
    delete animation;
    animation = nullptr;
    delete data;
    data = nullptr;
}

} // namespace

GameRewardPopUp::GameRewardPopUp()
    : m_pPopUpData(new mw::TileAnimData("RewardPopUp", false, false)), m_pPopUpAnim(nullptr),
      m_pBadgeTextData(new mw::TileAnimData("RewardPopUpText", false, false)), m_pBadgeTextAnim(nullptr),
      m_pLevelUpTextData(new mw::TileAnimData("LevelUpText", false, false)), m_pLevelUpTextAnim(nullptr),
      m_bShowing(false) {
    m_pPopUpAnim = m_pPopUpData->CreateCellAnimation();
    m_pPopUpAnim->Hold(kBadgeSequence);
    m_pPopUpAnim->SetAnchor(kOrigin);
    // The screen's bottom-right corner.
    mw::FixedPoint width = m_Size.x;
    mw::FixedPoint height = m_Size.y;
    if (const mw::Screen* screen = mw::ScreenManager::Get()) {
        mw::Rectangle mapping;
        screen->GetVirtualPixelMapping(mapping);
        width = mapping.right - mapping.left;
        height = mapping.bottom - mapping.top;
    }
    m_pPopUpAnim->SetPosition(mw::Vector3(Whole(width), Whole(height), mw::FixedPoint(1)));
    m_AnimEngine.AddAnimation(m_pPopUpAnim);
    m_pBadgeTextAnim = MakeText(m_pBadgeTextData, m_AnimEngine);
    m_pLevelUpTextAnim = MakeText(m_pLevelUpTextData, m_AnimEngine);
    MoveTextsToPopUp();
}

GameRewardPopUp::~GameRewardPopUp() {
    // The notices end (texts hidden) while the animations are still there.
    m_Sequencer.Empty();
    Drop(m_AnimEngine, m_pPopUpAnim, m_pPopUpData);
    Drop(m_AnimEngine, m_pBadgeTextAnim, m_pBadgeTextData);
    Drop(m_AnimEngine, m_pLevelUpTextAnim, m_pLevelUpTextData);
}

GameRewardPopUp::NoticeSeqItem::NoticeSeqItem(GameRewardPopUp& popUp, bool levelUp, unsigned char badge)
    : m_PopUp(popUp), m_bLevelUp(levelUp), m_Badge(badge) {}

void GameRewardPopUp::NoticeSeqItem::Initialize() {
    if (m_bLevelUp) m_PopUp.BeginLevelUpNotice();
    else m_PopUp.BeginBadgeNotice(m_Badge);
}

bool GameRewardPopUp::NoticeSeqItem::Update(std::uint32_t) { return m_PopUp.IsPopUpPlaying(); }

void GameRewardPopUp::NoticeSeqItem::Terminate() { m_PopUp.EndNotice(); }

void GameRewardPopUp::ShowBadge(unsigned char badge) {
    m_Sequencer.AppendItem(new NoticeSeqItem(*this, false, badge));
    m_bShowing = true;
}

void GameRewardPopUp::ShowLevelUp() {
    m_Sequencer.AppendItem(new NoticeSeqItem(*this, true, 0));
    m_bShowing = true;
}

bool GameRewardPopUp::IsNotificationShowing() const {
    // A notice still queued behind one that just ended counts as showing; the one that
    // ended, still at the head until its end step, does not.
    const mwfw::SequencerItem* head = m_Sequencer.GetHead();
    const std::size_t waiting = m_Sequencer.GetCount() - (head && head->IsActive() ? 1 : 0);
    return m_bShowing && (IsPopUpPlaying() || waiting != 0);
}

void GameRewardPopUp::BeginBadgeNotice(unsigned char badge) {
    m_pBadgeTextAnim->SetVisible(true);
    PlaySound(kBadgeSound);
    m_pBadgeTextAnim->Hold(kAchievedSequence, badge, false, false);
    m_pPopUpAnim->Play(kBadgeSequence, 0);
}

void GameRewardPopUp::BeginLevelUpNotice() {
    m_pLevelUpTextAnim->SetVisible(true);
    PlaySound(kLevelUpSound);
    m_pPopUpAnim->Play(kBadgeSequence, 0);
}

bool GameRewardPopUp::IsPopUpPlaying() const { return !m_pPopUpAnim->IsAnimEnded(); }

void GameRewardPopUp::EndNotice() {
    m_pBadgeTextAnim->SetVisible(false);
    m_pLevelUpTextAnim->SetVisible(false);
}

void GameRewardPopUp::MoveTextsToPopUp() {
    const mw::Vector3 point = m_pPopUpAnim->GetPoint(kBadgeText, -1, mw::CURRENT_SEQUENCE_HASH);
    const mw::Vector3 at(point.x, point.y, mw::FixedPoint());
    m_pBadgeTextAnim->SetPosition(at);
    m_pLevelUpTextAnim->SetPosition(at);
}

void GameRewardPopUp::Update(std::uint32_t ms) {
    m_Sequencer.Update(ms);
    m_AnimEngine.Update(ms);
    MoveTextsToPopUp();
    if (m_bShowing && !IsPopUpPlaying() && m_Sequencer.IsEmpty()) m_bShowing = false;
}

void GameRewardPopUp::Draw() { m_AnimEngine.Draw(); }

void GameRewardPopUp::PlaySound(const char* name) {
    mw::SoundManager* manager = mw::SoundManager::sm_pInstance;
    if (!manager) return;
    // Played as the category's own copy, so it plays on after this sound is gone.
    mw::StreamingSound sound(name, true);
    sound.SetPriority(kSoundPriority);
    manager->Play(&sound, SoundCategory::eEffect, true);
}

} // namespace game
