/*
 * Installs itself as the random source's script, so draws arrive at OnDraw, which hands out queued
 * values first and the generated value once the queue is empty, logging what it returned. Nested
 * instances must be destroyed in reverse order, because each restores the script and state it
 * found.
 */
#include "tests/support/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedRandom::ScriptedRandom(std::uint32_t seed, std::initializer_list<std::uint32_t> values)
    : m_savedState(mw::RandomSource::GetState()), m_script(values) {
    // Seeding overwrites the generator state, so the initializer list has to save it first.
    mw::RandomSource::Seed(seed);
    m_pPrevious = mw::RandomSource::SetScript(this);
}

ScriptedRandom::~ScriptedRandom() {
    mw::RandomSource::SetScript(m_pPrevious);
    mw::RandomSource::SetState(m_savedState);
}

void ScriptedRandom::Push(std::uint32_t value) {
    m_script.push_back(value);
}

void ScriptedRandom::Push(std::initializer_list<std::uint32_t> values) {
    m_script.insert(m_script.end(), values.begin(), values.end());
}

void ScriptedRandom::Push(const std::vector<std::uint32_t>& values) {
    m_script.insert(m_script.end(), values.begin(), values.end());
}

std::vector<std::uint32_t> ScriptedRandom::Bounds() const {
    std::vector<std::uint32_t> bounds;
    for (const Draw& draw : m_log) bounds.push_back(draw.n);
    return bounds;
}

std::vector<std::uint32_t> ScriptedRandom::Values() const {
    std::vector<std::uint32_t> values;
    for (const Draw& draw : m_log) values.push_back(draw.value);
    return values;
}

std::uint32_t ScriptedRandom::RawForFraction(mw::FixedPoint f) {
    const std::int32_t raw = f.Raw();
    if (raw <= 0) return 0;
    // Shifting 0x10000 would give 2^31, the bound itself, which no draw can return.
    if (raw >= 0x10000) return mw::RandomSource::kRawRange - 1;
    // Below 2^16 x 2^15 the value is exact in single precision, so rand_real reads f back.
    return static_cast<std::uint32_t>(raw) << 15;
}

std::uint32_t ScriptedRandom::OnDraw(std::uint32_t n, std::uint32_t generated) {
    std::uint32_t value = generated;
    if (!m_script.empty()) {
        value = m_script.front();
        m_script.pop_front();
        if (value >= n) {
            // The draw number counts from the last ClearLog.
            ADD_FAILURE() << "ScriptedRandom: scripted value " << value << " for a draw below " << n
                          << " (draw " << m_log.size() + 1 << ")";
            // A scripted 7 for bound 3 is returned and logged as 1.
            value %= n;
        }
    }
    m_log.push_back(Draw{n, value});
    return value;
}

} // namespace testsupport
