#include "game/activities/minigames/fireworks/A5bFireworks.h"

#include <iterator>
#include <string>

#include "engine/anim/TileAnimation.h"
#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/math/Vector3.h"
#include "framework/question/ActivityScene.h"
#include "framework/sequencer/FunctionSeqItem.h"
#include "framework/sequencer/PlayMemorySoundSeqItem.h"
#include "framework/sequencer/WaitOnAnimSeqItem.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

const std::string FireworksPrefix = "FW";
const std::string ExplosionPrefix = "EX";

const std::uint32_t kOrigin = mw::HashConst("Origin");

// 65 / 65536: a millisecond in seconds, as the rise has always been reckoned.
const mw::FixedPoint kMillisecond = mw::FixedPoint::FromRaw(65);

mw::TileAnimation* NewRocketPart(mw::TileAnimData* data, const std::string& sequence) {
    mw::TileAnimation* animation = new mw::TileAnimation(data);
    animation->SetAnchorHash(kOrigin);
    animation->SetVisible(false);
    animation->Hold(mw::HashString(sequence.c_str()), 0, animation->GetHFlip(), animation->GetVFlip());
    animation->SetPosition(mw::Vector3(mw::FixedPoint(), mw::FixedPoint(Fireworks::kLaunchY), mw::FixedPoint()));
    animation->SetLoop(false);
    return animation;
}

} // namespace

Fireworks::Fireworks(std::uint32_t index, std::uint32_t type, std::uint32_t speed, mw::TileAnimData* rocketData,
                     mw::TileAnimData* burstData)
    : m_UpdateFunc([this](std::uint32_t ms) { UpdateInactive(ms); }), m_Index(index), m_Type(type), m_Speed(speed),
      m_State(eInactive), m_Delay(0), m_bWaitEntryPending(false), m_pRocket(nullptr), m_pExplosion(nullptr) {
    m_pRocket = NewRocketPart(rocketData, FireworksPrefix + std::to_string(m_Type));
    m_Delay = mw::GameHost::GetRandomU32(5000);
    m_State = eInactive;
    m_pExplosion = NewRocketPart(burstData, ExplosionPrefix + "1");
}

Fireworks::~Fireworks() {
    // Queued steps point at the animations: they go first. The scene deletes the animations.
    m_Sequencer.Empty();
}

void Fireworks::Update(std::uint32_t ms) {
    m_Sequencer.Update(ms);
    m_UpdateFunc(ms);
}

void Fireworks::SeqState(State state) {
    switch (state) {
    case eInactive:
        m_State = state;
        m_bWaitEntryPending = true;
        m_Sequencer.AppendItem(new mwfw::FunctionSeqItem([this] { Inactive(); }));
        m_UpdateFunc = [this](std::uint32_t ms) { UpdateInactive(ms); };
        break;
    case eActive:
        m_State = state;
        m_Sequencer.AppendItem(new mwfw::FunctionSeqItem([this] { Active(); }));
        m_UpdateFunc = [this](std::uint32_t ms) { UpdateActive(ms); };
        break;
    case eExplode:
        m_State = state;
        m_Sequencer.AppendItem(new mwfw::FunctionSeqItem([this] { Explode(false); }));
        m_UpdateFunc = [this](std::uint32_t ms) { UpdateExplode(ms); };
        break;
    case eFinal:
        m_State = state;
        // A burst sound still playing from a tap stops, and its return to waiting goes.
        m_Sequencer.Empty();
        m_Sequencer.AppendItem(new mwfw::FunctionSeqItem([this] { Explode(true); }));
        m_UpdateFunc = [this](std::uint32_t ms) { UpdateNull(ms); };
        break;
    }
}

void Fireworks::Inactive() {
    m_pRocket->SetVisible(false);
    m_pRocket->SetLoop(false);
    m_pExplosion->SetVisible(false);
    m_Delay = mw::GameHost::GetRandomU32(1000);
    m_bWaitEntryPending = false;
}

void Fireworks::UpdateInactive(std::uint32_t ms) {
    // The wait starts when Inactive() has drawn it: counting the old delay (0 since the
    // launch) would relaunch a burst or missed rocket at once, without its launch sound.
    if (m_bWaitEntryPending) return;
    if (m_Delay > ms) {
        m_Delay -= ms;
        return;
    }
    // The launch waits for its sound: the rocket shows only when the sound has ended.
    if (m_Sequencer.IsEmpty())
        m_Sequencer.AppendItem(new mwfw::PlayMemorySoundSeqItem("SFX_FireworksLaunch", SoundCategory::eEffect, 0, false, 0));
    m_Delay = 0;
    SeqState(eActive);
}

void Fireworks::Active() {
    const std::uint32_t width = static_cast<std::uint32_t>(mwfw::ActivityScene::GetScreenSize().x.ToInt());
    const std::uint32_t span = width > 40 ? width - 40 : 1;
    const int x = 20 + static_cast<int>(mw::GameHost::GetRandomU32(span));
    m_pRocket->SetPosition(mw::Vector3(mw::FixedPoint(x), mw::FixedPoint(kLaunchY), m_pRocket->GetPosition().z));
    m_pRocket->SetLoop(true);
    m_pRocket->Play(mw::HashString((FireworksPrefix + std::to_string(m_Type)).c_str()), 0);
    m_pRocket->SetVisible(true);
    static const mw::Vector3 kTints[] = {
        mw::Vector3(mw::FixedPoint(1), mw::FixedPoint::FromRaw(0x8000), mw::FixedPoint::FromRaw(0x8000)),
        mw::Vector3(mw::FixedPoint::FromRaw(0x8000), mw::FixedPoint(1), mw::FixedPoint::FromRaw(0x8000)),
        mw::Vector3(mw::FixedPoint::FromRaw(0x8000), mw::FixedPoint::FromRaw(0x8000), mw::FixedPoint(1))};
    const mw::Vector3& tint = kTints[mw::GameHost::GetRandomU32(std::size(kTints))];
    m_pRocket->ModulateColor(tint, tint, 1);
}

void Fireworks::UpdateActive(std::uint32_t ms) {
    const mw::Vector3 position = m_pRocket->GetPosition();
    if (position.y <= mw::FixedPoint(kTopY)) {
        // Back to the launch height: left up here, the next launch would find it gone at
        // once and flip between waiting and rising while its launch sound plays.
        m_pRocket->SetPosition(mw::Vector3(position.x, mw::FixedPoint(kLaunchY), position.z));
        SeqState(eInactive);
        return;
    }
    const mw::FixedPoint step = mw::FixedPoint(static_cast<int>(m_Speed)) * (mw::FixedPoint(static_cast<int>(ms)) * kMillisecond);
    m_pRocket->SetPosition(mw::Vector3(position.x, position.y - step, position.z));
}

void Fireworks::Explode(bool final) {
    // Drawn also for the final burst, which is silent.
    const std::uint32_t burst = mw::GameHost::GetRandomU32(A5bSfx::kExplodeSounds) + 1;
    const std::string sound = m_Sfx.ExplodeStem() + std::to_string(burst);
    if (!final)
        m_Sequencer.AppendItem(new mwfw::PlayMemorySoundSeqItem(sound.c_str(), SoundCategory::eEffect, 0, false, 100));
    m_pRocket->SetVisible(false);
    m_pExplosion->SetPosition(m_pRocket->GetPosition());
    m_pExplosion->SetVisible(true);
    m_pExplosion->Play(mw::HashString((ExplosionPrefix + "1").c_str()), 0);
    m_Sequencer.AppendItem(new mwfw::WaitOnAnimSeqItem(m_pExplosion));
    if (!final) m_Sequencer.AppendItem(new mwfw::FunctionSeqItem([this] { SeqState(eInactive); }));
}

} // namespace game
