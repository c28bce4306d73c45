/*
 * Holds one setting's value, announces its changes and prints it. SetValue clamps and then relies
 * on Assign, which stores and notifies for both routes.
 */
#include "engine/core/Setting.h"

#include <cstdio>

namespace mw {

Setting::Setting(const char* name, std::uint32_t type, FixedPoint value, FixedPoint min, FixedPoint max,
                 FixedPoint step, SettingChangedNotifier* notifier)
    : m_pName(name), m_Type(type), m_Value(value), m_Min(min), m_Max(max), m_Step(step), m_pNotifier(notifier) {}

Setting::~Setting() {}

void Setting::SetValue(FixedPoint value) {
    if (value < m_Min) value = m_Min;
    if (value > m_Max) value = m_Max;
    Assign(value);
}

void Setting::Assign(FixedPoint value) {
    const FixedPoint old = m_Value;
    m_Value = value;
    // The value is stored before this test, so the callback already reads the new one; storing an
    // equal value notifies nobody.
    if (m_Value == old || m_pNotifier == nullptr) return;
    SettingChangedNotifier& n = *m_pNotifier;
    // The busy flag sits in the notifier, so while its callback runs, changes to other settings
    // sharing it are stored but not announced either.
    if (n.m_pObject == nullptr || n.m_bBusy != 0 || n.m_pCallback == nullptr) return;
    n.m_bBusy = 1;
    n.m_pCallback(n.m_pObject, m_pName);
    n.m_bBusy = 0;
}

int Setting::PrintValue(char* buffer, std::uint32_t size) const {
    switch (m_Type) {
    case SettingType::Bool:
        return std::snprintf(buffer, size, "%s", m_Value > FixedPoint() ? "TRUE" : "FALSE");
    case SettingType::Real:
        return std::snprintf(buffer, size, "%f", m_Value.ToDouble());
    case SettingType::U32:
    case SettingType::S32:
    case SettingType::U16:
    case SettingType::S16:
        return std::snprintf(buffer, size, "%d", m_Value.ToInt());
    case SettingType::Char:
        // 'A' is held as 65.0, so the integer part 65 turns back into the character.
        return std::snprintf(buffer, size, "%c", static_cast<char>(m_Value.ToInt() & 0xFF));
    default:
        // An unknown type prints as nothing; the text is still terminated.
        return std::snprintf(buffer, size, "%s", "");
    }
}

} // namespace mw
