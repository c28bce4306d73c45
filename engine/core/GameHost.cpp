/*
 * Runs the engine's frame clock as a singleton and passes random requests on to RandomSource. The
 * constructor takes the kernel time as the base that later readings are measured from; Update then
 * shifts the current stamp into m_LastTime before reading a new one.
 */
#include "engine/core/GameHost.h"

#include "engine/math/RandomSource.h"

namespace mw {

GameHost* GameHost::s_pGameHost = nullptr;

void GameHost::Create() {
    if (s_pGameHost == nullptr) s_pGameHost = new GameHost();
}

void GameHost::Destroy() {
    delete s_pGameHost;
    s_pGameHost = nullptr;
}

GameHost::GameHost() {
    // Creating a host reseeds the shared generator, so a seed set before Create is lost.
    GenerateRandomSeed();
    m_StartTime = GetKernelMilliseconds();
}

GameHost::~GameHost() {}

std::uint32_t GameHost::Update() {
    ++m_FrameCount;
    m_LastTime = m_CurrentTime;
    m_CurrentTime = GetCurrentMilliseconds();
    m_DeltaTime = m_CurrentTime - m_LastTime;
    return m_DeltaTime;
}

std::uint32_t GameHost::GetCurrentMilliseconds() const {
    return GetKernelMilliseconds() - m_StartTime;
}

void GameHost::Sleep(std::uint32_t ms) const {
    KernelSleep(ms);
}

FixedPoint GameHost::GetFrameSeconds() const {
    // With m_FrameTicks at 2 this gives 2 * 0x444 = 0x888, or 2184 / 65536, about 0.0333 seconds.
    return FixedPoint::FromRaw(static_cast<std::int32_t>(m_FrameTicks) * 0x444);
}

std::uint32_t GameHost::GetFramePeriodMs() const {
    return m_TargetFrameRate ? 1000u / m_TargetFrameRate : 0u;
}

void GameHost::SetRandomSeed(std::uint32_t seed) {
    RandomSource::Seed(seed);
}

std::uint32_t GameHost::GenerateRandomSeed() {
    const std::uint32_t seed = GetTimeOfDaySeconds();
    RandomSource::Seed(seed);
    return seed;
}

std::uint32_t GameHost::GetRandomU32(std::uint32_t n) {
    return RandomSource::Draw(n);
}

} // namespace mw
